#pragma once

#include "inifile.h"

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
    // The machine's settings for every user and service of an installed program: read beneath
    // each one's own, above the settings shipped beside the program.
    QString machineSettings = QStringLiteral("/etc/vovuvakor/vovuvaKOR.ini");

    // Where the program writes its own files: beside itself, or the user's configuration folder
    // where the program's folder is not its to write.
    QString ownDir() const { return settingsDir.isEmpty() ? programDir : settingsDir; }
    QString programIni() const { return ownDir() + QStringLiteral("/vovuvaKOR.ini"); }
    // The program's settings as they read: a user's own over the machine's and the shipped ones
    // where the program keeps them apart from its folder. Loaded by the caller.
    IniFile programSettings() const;
    QString logonIni() const { return workingDir + QStringLiteral("/../kavrid05.ini"); }
    QString inWorkingDir(const QString &name) const { return workingDir + u'/' + name; }
    QString inProgramDir(const QString &name) const { return programDir + u'/' + name; }
    QString siteTemplatesDir() const { return workingDir + QStringLiteral("/../fr3"); }
};

// The paths of the program started from `programDir` in the current directory. Its settings
// stay beside it where that folder is writable and not installed under /usr; otherwise (an
// installed package, for root too) they are the user's own in the configuration folder
// ($XDG_CONFIG_HOME/vovuvaKOR), holding what the user changed over the machine's settings.
AppPaths programPaths(const QString &programDir);
// The same, told whether the program's folder can be written.
AppPaths programPaths(const QString &programDir, bool programDirWritable);

} // namespace app
