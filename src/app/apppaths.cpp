#include "apppaths.h"

#include <QFile>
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
    const QString own = paths.programIni();
    const QString shipped = programDir + QStringLiteral("/vovuvaKOR.ini");
    if (!QFileInfo::exists(own) && QDir().mkpath(paths.settingsDir) && QFileInfo::exists(shipped) &&
        QFile::copy(shipped, own))
        QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                       QFile::ReadOther);
    return paths;
}

} // namespace app
