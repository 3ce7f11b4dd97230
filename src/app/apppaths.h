#pragma once

#include <QDir>
#include <QString>

namespace app {

// Where the program finds its files: its own settings and templates beside the executable,
// the shared settings one folder above the working directory, dumps and layout files in the
// working directory.
struct AppPaths {
    AppPaths(QString program, QString working, QString settings = {})
        : programDir(std::move(program))
        , workingDir(std::move(working))
        , settingsDir(std::move(settings))
    {
    }

    QString programDir;
    QString workingDir;
    QString settingsDir; // where vovuvaKOR.ini is kept; empty: the program's folder
    // Templates a site changed: one for all its workstations, beside the connection settings;
    // one for the machine (a group of clerks may write it); the installed ones come last.
    QString systemTemplatesDir = QStringLiteral("/var/lib/vovuvakor/templates");

    QString programIni() const
    {
        return (settingsDir.isEmpty() ? programDir : settingsDir) +
               QStringLiteral("/vovuvaKOR.ini");
    }
    QString logonIni() const { return workingDir + QStringLiteral("/../kavrid05.ini"); }
    QString inWorkingDir(const QString &name) const { return workingDir + u'/' + name; }
    QString inProgramDir(const QString &name) const { return programDir + u'/' + name; }
    QString siteTemplatesDir() const { return workingDir + QStringLiteral("/../fr3"); }
};

// The paths of the program started from `programDir` in the current directory. Its settings
// stay beside it where that folder is writable and not installed under /usr; otherwise (an
// installed package, for root too) they are the user's own in the configuration folder
// ($XDG_CONFIG_HOME/vovuvaKOR), begun as a copy of the settings shipped beside the program.
AppPaths programPaths(const QString &programDir);
// The same, told whether the program's folder can be written.
AppPaths programPaths(const QString &programDir, bool programDirWritable);

} // namespace app
