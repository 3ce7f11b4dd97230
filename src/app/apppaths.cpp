#include "apppaths.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace app {

AppPaths programPaths(const QString &programDir)
{
    // a program installed by the package lives in files dpkg owns: even root keeps its settings
    // elsewhere, so that an upgrade neither loses them nor finds its files changed
    const bool installed = QDir::cleanPath(QFileInfo(programDir).absoluteFilePath())
                               .startsWith(QStringLiteral("/usr/"));
    return programPaths(programDir, !installed && QFileInfo(programDir).isWritable());
}

AppPaths programPaths(const QString &programDir, bool programDirWritable)
{
    AppPaths paths{programDir, QDir::currentPath()};
    if (programDirWritable)
        return paths;
    paths.settingsDir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                        QStringLiteral("/vovuvaKOR");
    QDir().mkpath(paths.settingsDir); // the user's own settings are written there at any moment
    return paths;
}

IniFile AppPaths::programSettings() const
{
    if (settingsDir.isEmpty())
        return IniFile(programIni());
    return IniFile(programIni(), {machineSettings, inProgramDir(QStringLiteral("vovuvaKOR.ini"))});
}

} // namespace app
