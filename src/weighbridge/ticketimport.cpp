/*
 * Imports one weighbridge ticket file into vazlab by way of the workstation's work table.
 * importTicket checks that the file exists (manual mode only) and reopens the connection with
 * retries. It then runs takeOver inside db::onAnyNode. takeOver recreates the work table and sends
 * a first script, which inserts one row built from firstScriptHead plus the reader's column
 * fragments. It then checks that row, asks before replacing a duplicate (manual mode only), and
 * sends a second script that deletes the old ticket of that number and year and copies the
 * work-table row in, wrapped with change-history statements. In automatic mode, ClosedAfterwards
 * closes the connection on every return and every throw.
 */
#include "ticketimport.h"

#include "app/dialogue.h"
#include "app/session.h"
#include "db/connection.h"
#include "db/error.h"
#include "db/nodefailover.h"
#include "db/script.h"
#include "db/scriptrunner.h"
#include "db/sqlliteral.h"
#include "ticketnumber.h"
#include "tickets/changehistory.h"
#include "tickets/worktable.h"
#include "weighbridgereader.h"

#include <QDir>
#include <QFile>

namespace weighbridge {

namespace {

const QString errorTitle = QStringLiteral("Chyba");

// Closing first means each import starts on a fresh connection. There are up to connectAttempts
// tries, with a wait after every failed one, including the last. With the defaults that is 11
// tries and 11 waits of 3000 ms, giving up after at least 33 s. If connectAttempts is zero, the
// function returns false without trying.
bool reconnect(db::Connection &connection, const ImportSettings &settings, app::Dialogue &dialogue)
{
    connection.close();
    for (int attempt = 0; attempt < settings.connectAttempts; ++attempt) {
        try {
            connection.open();
            if (connection.isOpen())
                return true;
        } catch (const vk::Error &) {
            // the next attempt may find the server back
        }
        dialogue.wait(settings.retryWaitMilliseconds);
    }
    return false;
}

// Nobody is at an unattended workstation to use the connection afterwards: it is closed when
// the import ends, whether it took the ticket over or failed.
class ClosedAfterwards {
public:
    ClosedAfterwards(db::Connection &connection, bool active)
        : m_connection(connection)
        , m_active(active)
    {
    }
    ~ClosedAfterwards()
    {
        if (m_active)
            m_connection.close();
    }
    ClosedAfterwards(const ClosedAfterwards &) = delete;
    ClosedAfterwards &operator=(const ClosedAfterwards &) = delete;

private:
    db::Connection &m_connection;
    // When this is false, as in manual mode, the destructor leaves the connection as it is.
    bool m_active;
};

db::Script scriptOf(const QStringList &lines)
{
    db::Script script;
    for (const QString &line : lines)
        script.addLine(line);
    return script;
}

QString inWorkingDir(const ImportSettings &settings, const QString &name)
{
    // An empty workingDir puts the dump files in the process's current directory.
    return settings.workingDir.isEmpty() ? name : QDir(settings.workingDir).filePath(name);
}

app::Message stopMessage(const QString &text)
{
    return {errorTitle, text, app::Message::Icon::Stop};
}

} // namespace

ImportSettings importSettingsOf(const app::Session &session)
{
    ImportSettings settings;
    settings.filePath = session.state().importFilePath;
    settings.stationNo = session.state().stationNo;
    settings.workingDir = session.paths().workingDir;
    return settings;
}

QStringList firstScriptHead(const QString &stationNo)
{
    // These lines open the transaction and begin a single INSERT. Each fragment from the reader
    // starts with a comma, so it extends the SET list, e.g. "SET DATUM=NOW()" followed by
    // ",CISLODOKLA = '815'". takeOver then adds ";" and "commit;".
    return {QStringLiteral("BEGIN;"), QStringLiteral("INSERT into ") +
                                          tickets::workTableName(stationNo) +
                                          QStringLiteral(" SET DATUM=NOW()")};
}

QString duplicateQuery(const QString &number, int year)
{
    // The year condition limits the match, so a ticket with the same number from another year is
    // not counted as a duplicate.
    return QStringLiteral("select * from vazlab\n where cislodokla=") + sql::text(number) +
           QStringLiteral("\n and year(datum)=") + QString::number(year);
}

QStringList secondScript(const QString &stationNo, const QString &number, int year)
{
    // The DELETE uses the same number-and-year condition as duplicateQuery. Delete and insert
    // share one transaction, so a failed insert leaves the old row in place. The insert copies
    // every row of the work table.
    return {QStringLiteral("BEGIN;"), QStringLiteral("DELETE from vazlab"),
            QStringLiteral(" where cislodokla=") + sql::text(number) +
                QStringLiteral(" and year(datum)=") + QString::number(year) + u';',
            QStringLiteral("insert into vazlab select * from ") +
                tickets::workTableName(stationNo) + u';',
            QStringLiteral("commit;")};
}

// From the work table to the ticket in vazlab: what is done again, whole, on the next node when
// the one it reached is lost midway (the work table lives on the connection).
static ImportOutcome takeOver(db::Connection &connection, const ImportSettings &settings,
                              bool manual, app::Dialogue &dialogue, QString *importedNumber)
{
    // The work table is recreated on every run, so a repeat on another node starts from an empty
    // table.
    tickets::recreateWorkTable(connection, settings.stationNo);

    QStringList lines = firstScriptHead(settings.stationNo);
    // readTicketFile or checkedTicketNumber throws here if the file is unreadable or the number is
    // invalid, before anything is sent.
    const QString fileNumber = checkedTicketNumber(
        settings.filePath, readTicketFile(settings.filePath, lines, settings.locale));
    lines << QStringLiteral(";") << QStringLiteral("commit;");
    const QString firstPath = inWorkingDir(settings, QStringLiteral("apre.txt"));
    // What runs is loaded back from the saved file, so apre.txt holds exactly the statements
    // executed.
    scriptOf(lines).save(firstPath);
    db::runScript(connection, db::Script::load(firstPath));

    // the copy into vazlab takes every row of the work table: it must be this file's ticket alone
    const db::ResultSet key = connection.query(QStringLiteral("select cislodokla,datum from ") +
                                               tickets::workTableName(settings.stationNo));
    // The comparison is numeric, so a file number of "+815" or "0815" still matches a stored 815.
    if (key.rowCount() != 1 || key.toInteger(0, 0) != fileNumber.toLongLong()) {
        throw vk::Error(
            QStringLiteral("Pracovní tabulka %1 nedrží jen vážní list %2 ze souboru "
                           "%3. Nic nebylo zapsáno.")
                .arg(tickets::workTableName(settings.stationNo), fileNumber, settings.filePath));
    }
    const QString number = key.text(0, 0);
    // DATUM was set by NOW() in the first script, and no mapped element assigns it, so this is the
    // server's year at insert time.
    const int year = key.toDate(0, 1).year();

    // Automatic mode skips the question and replaces any existing ticket without asking.
    if (manual && connection.query(duplicateQuery(number, year)).rowCount() > 0) {
        const app::Message question{QStringLiteral("Tento vážní list již existuje."),
                                    QStringLiteral("Načíst vážní list ") + number +
                                        QStringLiteral(" znovu?"),
                                    app::Message::Icon::Help,
                                    {QStringLiteral("Načíst"), QStringLiteral("Zpět")}};
        // Declining returns before the second script runs, leaving vazlab untouched. The filled
        // work table is left as it is.
        if (!dialogue.ask(question))
            return ImportOutcome::Declined;
    }

    const db::Script second = scriptOf(secondScript(settings.stationNo, number, year));
    // The saved apo.txt holds the second script without the history statements that wrap it when
    // it runs.
    second.save(inWorkingDir(settings, QStringLiteral("apo.txt")));
    // a ticket it replaces leaves what changed in the history, in the same transaction
    const tickets::ChangeHistory history(connection, QStringLiteral("vazlab"),
                                         tickets::replacementAction());
    db::runScript(connection, tickets::wrapped(second, history.aroundReplacement(number, year)));
    if (importedNumber)
        *importedNumber = number;
    return ImportOutcome::Imported;
}

ImportOutcome importTicket(db::Connection &connection, const ImportSettings &settings,
                           ImportMode mode, app::Dialogue &dialogue, QString *importedNumber)
{
    const bool manual = mode == ImportMode::Manual;
    // Only manual mode checks for the file here. In automatic mode a missing file is met by the
    // reader instead.
    if (manual && !QFile::exists(settings.filePath)) {
        dialogue.tell(stopMessage(QStringLiteral("Chyba při přenosu. Opakujte příjem.")));
        return ImportOutcome::MissingFile;
    }
    // The guard is created before reconnect, so the automatic mode's connection is closed even on
    // the NoConnection return.
    const ClosedAfterwards unattended(connection, !manual);
    if (!reconnect(connection, settings, dialogue)) {
        dialogue.tell(stopMessage(QStringLiteral("Chyba SQL. Opakujte příjem.")));
        return ImportOutcome::NoConnection;
    }
    ImportOutcome outcome = ImportOutcome::Imported;
    // outcome holds the result of the last run of takeOver, including one repeated on another
    // node.
    db::onAnyNode(connection, [&] {
        outcome = takeOver(connection, settings, manual, dialogue, importedNumber);
    });
    // Declined returns without any message. The success message is shown in manual mode only.
    if (outcome != ImportOutcome::Imported)
        return outcome;
    if (manual)
        dialogue.tell({QStringLiteral("Soubor přenesen."), QStringLiteral("Vážní list přenesen."),
                       app::Message::Icon::Information});
    return ImportOutcome::Imported;
}

} // namespace weighbridge
