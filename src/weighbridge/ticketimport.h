#pragma once

#include <QLocale>
#include <QString>

namespace app {
class Dialogue;
class Session;
} // namespace app

namespace db {
class Connection;
}

namespace weighbridge {

enum class ImportMode { Manual, Automatic };

enum class ImportOutcome { Imported, MissingFile, NoConnection, Declined };

struct ImportSettings {
    QString filePath;
    QString stationNo = QStringLiteral("00");
    QString workingDir; // where "apre.txt" and "apo.txt" are written
    int connectAttempts = 11;
    int retryWaitMilliseconds = 3000;
    QLocale locale;
};

// The import as the session runs it: the chosen weighbridge file, the workstation's work table,
// the dumps in the working directory, the workstation's regional format.
ImportSettings importSettingsOf(const app::Session &session);

// Takes the ticket in the weighbridge file over into vazlab through the workstation's work
// table, replacing a ticket of the same number and year (in manual mode after asking).
// Failures of reading or of statements throw; the replacement of an old ticket is one
// transaction, so a failure leaves the old row in place. The automatic mode leaves the
// connection closed, also after a failure. The number of the ticket taken over goes to
// `importedNumber` when given.
ImportOutcome importTicket(db::Connection &connection, const ImportSettings &settings,
                           ImportMode mode, app::Dialogue &dialogue,
                           QString *importedNumber = nullptr);

// The statements as they are sent, for the script files and the tests.
QStringList firstScriptHead(const QString &stationNo);
QString duplicateQuery(const QString &number, int year);
QStringList secondScript(const QString &stationNo, const QString &number, int year);

} // namespace weighbridge
