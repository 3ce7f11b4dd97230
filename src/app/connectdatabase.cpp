/*
 * Opens the program's database connection, trying the optional open port first and then the SQL
 * port. tryOpen turns a thrown vk::Error into false. Only a connect on the SQL port fills a
 * LoginRecord from platform and clock data, inserts it into login history, and commits it when
 * auto-commit is off.
 */
#include "connectdatabase.h"

#include "db/connection.h"
#include "db/error.h"
#include "db/sqlliteral.h"
#include "loginhistory.h"
#include "logonsettings.h"
#include "platforminfo.h"

namespace app {

namespace {

// True only when open() neither threw vk::Error nor left the connection closed; any other
// exception passes through to the caller.
bool tryOpen(db::Connection &connection)
{
    try {
        connection.open();
    } catch (const vk::Error &) {
        return false;
    }
    return connection.isOpen();
}

} // namespace

bool connectDatabase(db::Connection &connection, const QString &sqlPort, const QString &openPort,
                     const QString &pc, const QString &stredisko, const QString &modul)
{
    // After a success on openPort the port is set back to sqlPort, so the next open of this
    // connection goes there; a failure falls through to sqlPort.
    if (!openPort.isEmpty()) {
        connection.setPort(portNumber(openPort));
        if (tryOpen(connection)) {
            connection.setPort(portNumber(sqlPort));
            return false;
        }
    }
    connection.setPort(portNumber(sqlPort));
    if (!tryOpen(connection))
        return false;

    LoginRecord record;
    record.modul = modul;
    record.pc = pc;
    record.stredisko = stredisko;
    record.ipadr = platform::localIPAddress();
    record.computeruser = platform::userName();
    record.computername = platform::computerName();

    const QString program = platform::programFilePath();
    record.mdatumcas = sql::dateTimeText(platform::fileDateTime(program));
    record.mverze = platform::exeVersionText();
    record.datumcas = sql::dateTimeText(QDateTime::currentDateTime());
    connection.exec(historyInsertStatement(record));
    // Unattended runs work with auto-commit off; the login row must not vanish with the
    // connection that "do lišty" closes.
    if (!connection.autoCommit())
        connection.exec(QStringLiteral("commit"));
    return true;
}

} // namespace app
