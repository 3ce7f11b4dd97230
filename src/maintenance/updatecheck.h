#pragma once

#include <QString>
#include <QUrl>

namespace app {
struct AppPaths;
}

namespace maintenance {

struct UpdateSettings {
    QUrl server;         // the update server; files lie under "/soubory/"
    QString folder;      // the program's own folder: version file, installer, "verze.log"
    QString programFile; // the program file whose time stamp is compared
    QString packageName = QStringLiteral("setupvlkor");
    QString programFileName = QStringLiteral("vovuvaKOR.exe"); // as the version file names it
    // What the server may take and send: a version file of a few lines within a minute, an
    // installer within a quarter of an hour; the whole check ends within their sum.
    qint64 versionMaxBytes = 64 * 1024;
    int versionDeadlineMs = 60 * 1000;
    qint64 installerMaxBytes = 512 * 1024 * 1024;
    int installerDeadlineMs = 15 * 60 * 1000;
};

// The server from "vovuvaKOR.ini", section "Update", key "Server".
UpdateSettings updateSettingsOf(const app::AppPaths &paths, const QString &programFile);

struct UpdateResult {
    // A newer build (installer fetched when asked), N none, E no connection, I a newer build
    // whose installer could not be fetched
    QChar result = u'N';
    QString localStamp;
    QString publishedStamp;
    QString reason; // why N or E, for the command line
    QString installerPath;
};

// The published time stamp in line 2 of a version file: what stands between the program
// file's name (any letter case) and ".000".
QString publishedStamp(const QString &line, const QString &programFileName);

// Compares the time stamp the server publishes with the program file's own; writes
// "verze.log"; fetches the installer when there is a newer build and `fetchInstaller`.
UpdateResult checkForUpdate(const UpdateSettings &settings, bool fetchInstaller);

} // namespace maintenance
