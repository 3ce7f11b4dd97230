/*
 * Runs weighbridge::importTicket end to end against a test database. Each test writes a ticket XML
 * file into a temporary working directory and runs the import through a dialogue that records
 * notices and questions. It then checks the outcome, the script files left in the working
 * directory, the vazlab rows and the change history. The fixture holds one TestDatabase, one
 * Connection whose settings a test may redirect, and one ImportSettings; SetUp leaves a readable
 * ticket numbered 815 on disk before each test. Tests prepare and inspect data through
 * database.connection(), apart from the connection under test, whose open or closed state after a
 * run is itself asserted.
 */
#include "app/dialogue.h"
#include "db/cp1250.h"
#include "db/dberror.h"
#include "db/scriptrunner.h"
#include "support/testdatabase.h"
#include "tickets/changehistory.h"
#include "weighbridge/ticketimport.h"

#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Records every dialogue call instead of showing anything. ask returns whatever answer holds at
// that moment, and wait only counts its calls, so retry pauses take no time and their number can
// be asserted.
class RecordingDialogue : public app::Dialogue {
public:
    QList<app::Message> notices;
    QList<app::Message> questions;
    bool answer = true;
    // Counts wait calls; the unreachable-server test expects 11 of them.
    int waits = 0;

    void tell(const app::Message &notice) override { notices << notice; }
    bool ask(const app::Message &question) override
    {
        questions << question;
        return answer;
    }
    void wait(int) override { ++waits; }
};

// Expected customer name as stored in vazlab. It equals kunde_zeile1 in writeTicket and contains a
// semicolon and an apostrophe, so the quoting of the generated script is exercised.
const QString ticketName = QStringLiteral("Zemědělské družstvo; O'Neill");

} // namespace

class TicketImportTest : public ::testing::Test {
protected:
    TestDatabase database;
    QTemporaryDir working;
    db::Connection connection;
    RecordingDialogue dialogue;
    weighbridge::ImportSettings settings;
    // Read from today's date because apo.txt deletes only rows whose year(datum) is this year, and
    // each imported row gets DATUM=NOW().
    const int year = QDate::currentDate().year();

    void SetUp() override
    {
        connection.setSettings(database.settings());
        settings.filePath = working.filePath(QStringLiteral("wgschein_data.xml"));
        settings.workingDir = working.path();
        // Kept minimal; RecordingDialogue::wait ignores the value and only counts the call.
        settings.retryWaitMilliseconds = 1;
        // A Czech locale makes the reader accept the decimal comma in 18560,5 and the
        // day.month.year times written by writeTicket.
        settings.locale = QLocale(QLocale::Czech, QLocale::CzechRepublic);
        writeTicket(QStringLiteral("11.12.2026 07:42:10"));
    }

    // Overwrites the ticket file. The first argument fills %1 and the second fills %2, so an empty
    // numberElement drops wg_nummer altogether. The net weight uses a decimal comma and
    // besatz_wert is empty, which the first test expects as NETTO = '18560.5' and NECISTOTY = ''.
    void writeTicket(const QString &grossTime,
                     const QString &numberElement = QStringLiteral("<wg_nummer>815</wg_nummer>"))
    {
        QFile file(settings.filePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<wgschein><kopf>"
                "%2<kunde_zeile1>Zemědělské družstvo; "
                "O'Neill</kunde_zeile1></kopf><gewichte><brutto_gewicht>32480</brutto_gewicht>"
                "<netto_gewicht>18560,5</netto_gewicht><brutto_zeit>%1</brutto_zeit>"
                "</gewichte><besatz_wert></besatz_wert><wiegeart>01 Příjem</wiegeart></wgschein>\n")
                .arg(grossTime, numberElement)
                .toUtf8());
    }

    weighbridge::ImportOutcome run(weighbridge::ImportMode mode = weighbridge::ImportMode::Manual)
    {
        return weighbridge::importTicket(connection, settings, mode, dialogue);
    }
    // Returns "<missing>" for an absent file, so a missing script fails the comparison with
    // readable output instead of matching empty content.
    QByteArray workingFile(const QString &name)
    {
        QFile file(working.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Fingerprint of every vazlab row numbered 815, written as id:year:NC and joined in id order,
    // with '-' for a null NC. An unchanged string therefore means no such row was deleted,
    // re-inserted or re-priced.
    QString rowsOf815()
    {
        return database.scalar(QStringLiteral(
            "select group_concat(concat(id, ':', year(datum), ':', ifnull(NC, '-')) order by id) "
            "from vazlab where cislodokla=815"));
    }
};

// A first import loads tmp00vala through apre.txt, moves the row into vazlab through apo.txt,
// reports one notice and asks nothing.
TEST_F(TicketImportTest, newTicketIsTakenOverThroughTheWorkTableWithItsScriptsKept)
{
    EXPECT_EQ(run(), weighbridge::ImportOutcome::Imported);
    // apre.txt is compared in cp1250 with the apostrophe doubled, the decimal comma turned into a
    // point and the gross time turned into year-month-day order.
    EXPECT_EQ(workingFile(QStringLiteral("apre.txt")),
              cp1250::encode(QStringLiteral(
                  "BEGIN;\nINSERT into tmp00vala SET DATUM=NOW()\n"
                  ",CISLODOKLA = '815'\n,NAZEVPODNI = 'Zemědělské družstvo; O''Neill'\n"
                  ",BRUTTO = '32480'\n,NETTO = '18560.5'\n"
                  ",DATBRUTTO = '2026-12-11 07:42:10'\n,NECISTOTY = ''\n,TYPDOKLADU = '01 Příjem'\n"
                  ";\ncommit;\n")));
    EXPECT_EQ(
        workingFile(QStringLiteral("apo.txt")),
        QStringLiteral("BEGIN;\nDELETE from vazlab\n where cislodokla='815' and year(datum)=%1;\n"
                       "insert into vazlab select * from tmp00vala;\ncommit;\n")
            .arg(year)
            .toLatin1());
    const db::ResultSet rows = database.connection().query(QStringLiteral(
        "select NAZEVPODNI, NETTO, DATBRUTTO, DATUM from vazlab where cislodokla=815"));
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.text(0, 0), ticketName);
    EXPECT_EQ(rows.toDouble(0, 1), 18560.5);
    EXPECT_EQ(rows.toDateTime(0, 2), QDateTime(QDate(2026, 12, 11), QTime(7, 42, 10)));
    // DATUM comes from NOW() in apre.txt, not from the ticket's times.
    EXPECT_EQ(rows.toDate(0, 3), QDate::currentDate());
    ASSERT_EQ(dialogue.notices.size(), 1);
    EXPECT_EQ(dialogue.notices[0].title, QStringLiteral("Soubor přenesen."));
    EXPECT_EQ(dialogue.notices[0].text, QStringLiteral("Vážní list přenesen."));
    EXPECT_TRUE(dialogue.questions.isEmpty());
    // Manual mode leaves the connection open; the automatic run in a later test closes it.
    EXPECT_TRUE(connection.isOpen());
}

TEST_F(TicketImportTest, sameTicketAgainAsksAndZpetKeepsWhileNacistReplaces)
{
    run();
    // NC=5000 marks the row as settled, so the test can see whether a replacement dropped the
    // settlement.
    database.connection().exec(QStringLiteral("update vazlab set NC=5000"));
    const QString settled = rowsOf815();

    dialogue.answer = false;
    EXPECT_EQ(run(), weighbridge::ImportOutcome::Declined);
    ASSERT_EQ(dialogue.questions.size(), 1);
    EXPECT_EQ(dialogue.questions[0].title, QStringLiteral("Tento vážní list již existuje."));
    EXPECT_EQ(dialogue.questions[0].text, QStringLiteral("Načíst vážní list 815 znovu?"));
    EXPECT_EQ(dialogue.questions[0].buttons,
              (QStringList{QStringLiteral("Načíst"), QStringLiteral("Zpět")}));
    EXPECT_EQ(rowsOf815(), settled);

    dialogue.answer = true;
    EXPECT_EQ(run(), weighbridge::ImportOutcome::Imported);
    const QString replaced = rowsOf815();
    // The part before the first ':' is the id of the first row; a different id means the row was
    // deleted and inserted again.
    EXPECT_NE(replaced.section(u':', 0, 0), settled.section(u':', 0, 0)); // a new id
    EXPECT_TRUE(replaced.endsWith(QStringLiteral(":-")));                 // settlement gone
}

TEST_F(TicketImportTest, aReplacedTicketLeavesWhatChangedInTheHistoryOfItsNewRow)
{
    // An author is set before any change, so the history rows written later carry it.
    tickets::setChangeAuthor({QStringLiteral("00"), QStringLiteral("vahy")});
    run();
    db::Connection &db = database.connection();
    const QString oldId = database.scalar(QStringLiteral("select id from vazlab"));
    db::Script settle;
    settle.addLine(QStringLiteral("BEGIN;"));
    settle.addLine(QStringLiteral("update vazlab set NC=5000, SKLAD='S''1' where id=") + oldId +
                   u';');
    settle.addLine(QStringLiteral("commit;"));
    // The settle script is wrapped by ChangeHistory for oldId, so setting NC and SKLAD is recorded
    // before the ticket is replaced.
    db::runScript(db, tickets::ChangeHistory(db, QStringLiteral("vazlab"), QStringLiteral("cena"))
                          .wrap(settle, {oldId.toLongLong()}));

    writeTicket(QStringLiteral("11.12.2026 07:42:10"));
    run(weighbridge::ImportMode::Automatic);
    const QString newId = database.scalar(QStringLiteral("select id from vazlab"));
    // One history row for each column that differs between the old and new row, recorded against
    // the new id and ordered by sloupec. The id goes from oldId to newId, NC from 5000.00 to NULL
    // and SKLAD from S'1 to NULL.
    EXPECT_EQ(database.scalar(QStringLiteral(
                  "select group_concat(concat_ws('|', idvazlab, sloupec, ifnull(puvodni, 'NULL'), "
                  "ifnull(nova, 'NULL')) order by sloupec separator ' ') from vazlabzmeny where "
                  "akce='příjem'")),
              QStringLiteral("%1|id|%2|%1 %1|NC|5000.00|NULL %1|SKLAD|S'1|NULL").arg(newId, oldId));

    // the new row's history goes on with the old row's
    const QStringList lines = tickets::historyOf(db, QStringLiteral("vazlab"), newId.toLongLong());
    // Five lines: the new row's history includes the old row's settle entries as well as the
    // import's. lines[1] and lines[3] are checked below.
    ASSERT_EQ(lines.size(), 5) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(
        lines[1].contains(QStringLiteral("  dosazení cen  Nákupní cena (NC): (prázdné) → ")))
        << lines[1].toStdString();
    EXPECT_TRUE(
        lines[3].contains(QStringLiteral("  nový příjem z váhy  Sklad (SKLAD): „S'1“ → (prázdné)")))
        << lines[3].toStdString();

    // a new ticket replaces nothing
    writeTicket(QStringLiteral("11.12.2026 08:00:00"),
                QStringLiteral("<wg_nummer>816</wg_nummer>"));
    run(weighbridge::ImportMode::Automatic);
    // Still five rows, because importing a number that does not exist yet records no differences.
    EXPECT_EQ(database.count(QStringLiteral("vazlabzmeny")), 5);
}

TEST_F(TicketImportTest, numberOfAnotherYearIsANewTicketAndOldRowsOfThisYearAllGo)
{
    run();
    // Moving the row into last year frees number 815 for this year, so the next run imports a
    // second row without asking.
    database.connection().exec(QStringLiteral("update vazlab set datum = datum - interval 1 year"));
    run();
    EXPECT_EQ(database.count(QStringLiteral("vazlab")), 2);
    EXPECT_EQ(dialogue.questions.size(), 0);

    // This adds a second row with 815 this year, giving three in total. The automatic import
    // deletes both of this year's rows and inserts one, so 3 − 2 + 1 leaves 2.
    database.connection().exec(
        QStringLiteral("insert into vazlab (CISLODOKLA, DATUM) values (815, curdate())"));
    EXPECT_EQ(run(weighbridge::ImportMode::Automatic), weighbridge::ImportOutcome::Imported);
    EXPECT_EQ(
        database.scalar(
            QStringLiteral("select count(*) from vazlab where cislodokla=815 and year(datum)=%1")
                .arg(year)),
        QStringLiteral("1"));
    EXPECT_EQ(database.count(QStringLiteral("vazlab")), 2);
    EXPECT_FALSE(connection.isOpen()); // automatic mode closes it
    EXPECT_EQ(dialogue.questions.size(), 0);
}

TEST_F(TicketImportTest, unreachableServerIsTriedElevenTimes)
{
    auto unreachable = database.settings();
    // Nothing is expected to listen on port 1, so every connection attempt fails. The test expects
    // 11 waits, one notice and NoConnection.
    unreachable.port = 1;
    connection.setSettings(unreachable);
    EXPECT_EQ(run(), weighbridge::ImportOutcome::NoConnection);
    EXPECT_EQ(dialogue.waits, 11);
    ASSERT_EQ(dialogue.notices.size(), 1);
    EXPECT_EQ(dialogue.notices[0].title, QStringLiteral("Chyba"));
    EXPECT_EQ(dialogue.notices[0].text, QStringLiteral("Chyba SQL. Opakujte příjem."));
}

TEST_F(TicketImportTest, missingFileInManualModeIsReported)
{
    settings.filePath = working.filePath(QStringLiteral("none.xml"));
    EXPECT_EQ(run(), weighbridge::ImportOutcome::MissingFile);
    ASSERT_EQ(dialogue.notices.size(), 1);
    EXPECT_EQ(dialogue.notices[0].text, QStringLiteral("Chyba při přenosu. Opakujte příjem."));
    // A missing file is reported without the connection being left open.
    EXPECT_FALSE(connection.isOpen());
}

TEST_F(TicketImportTest, failingInsertOfTheReplacementKeepsTheOldTicket)
{
    run();
    const QString before = rowsOf815();
    // The trigger fails every insert into vazlab. The DbError must reach the caller while
    // rowsOf815 stays the same, so the delete that comes first in apo.txt must not persist.
    database.connection().exec(
        QStringLiteral("create trigger refuse before insert on vazlab for each row "
                       "signal sqlstate '45000' set message_text = 'refused'"));
    EXPECT_THROW(run(weighbridge::ImportMode::Automatic), db::DbError);
    EXPECT_EQ(rowsOf815(), before);
    EXPECT_FALSE(connection.isOpen());

    // and the connection goes on working for the next script
    database.connection().exec(QStringLiteral("drop trigger refuse"));
    // Once the trigger is dropped, the same connection object imports again and replaces the row.
    EXPECT_EQ(run(weighbridge::ImportMode::Automatic), weighbridge::ImportOutcome::Imported);
    EXPECT_NE(rowsOf815(), before);
}

TEST_F(TicketImportTest, unreadableFileLeavesAnEmptyWorkTableAndTheTicketsAlone)
{
    run();
    const QString before = rowsOf815();
    // The time cannot be parsed, so reading throws before vazlab is touched. The test expects
    // tmp00vala to be empty and the 815 rows unchanged afterwards.
    writeTicket(QStringLiteral("kdysi ráno"));
    try {
        run();
        FAIL();
    } catch (const vk::Error &error) {
        EXPECT_EQ(error.message(), QStringLiteral("'kdysi ráno' is not a valid date and time"));
    }
    EXPECT_EQ(connection.query(QStringLiteral("select count(*) from tmp00vala")).text(0, 0),
              QStringLiteral("0"));
    EXPECT_EQ(rowsOf815(), before);
}

TEST_F(TicketImportTest, numberThatIsNotAWholeNumberOfTheColumnIsRefusedBeforeAnythingIsWritten)
{
    run();
    database.connection().exec(QStringLiteral("update vazlab set NC=5000"));
    // These rows hold the numbers a bad value could be misread as: 0 from an empty value, 5001
    // from "5001.7" or "5001abc", 1000 from "1e3" and the column's maximum 2147483647 from an
    // overflow. Deleting any of them would change `before`.
    database.connection().exec(
        QStringLiteral("insert into vazlab (CISLODOKLA, DATUM) values (0, curdate()), "
                       "(5001, curdate()), (1000, curdate()), (2147483647, curdate())"));
    const QString before = database.scalar(QStringLiteral(
        "select group_concat(concat(id, ':', CISLODOKLA, ':', ifnull(NC, '-')) order by id) "
        "from vazlab"));
    // Each of these must be refused: no element, an empty one, a fraction, an exponent, trailing
    // letters, and 2147483648, which is one above 2147483647.
    const QString elements[] = {
        QString(), // no number at all
        QStringLiteral("<wg_nummer></wg_nummer>"),
        QStringLiteral("<wg_nummer>5001.7</wg_nummer>"),
        QStringLiteral("<wg_nummer>1e3</wg_nummer>"),
        QStringLiteral("<wg_nummer>5001abc</wg_nummer>"),
        QStringLiteral("<wg_nummer>2147483648</wg_nummer>"),
    };
    for (const QString &element : elements) {
        writeTicket(QStringLiteral("11.12.2026 07:42:10"), element);
        try {
            run(weighbridge::ImportMode::Automatic);
            ADD_FAILURE() << element.toStdString();
        } catch (const vk::Error &error) {
            EXPECT_TRUE(error.message().contains(settings.filePath))
                << error.message().toStdString();
            // For "<wg_nummer>5001.7</wg_nummer>" the text after the first '>' is
            // "5001.7</wg_nummer>", and the part before '<' is "5001.7". An empty element gives
            // "", which is expected to appear as ''.
            const QString value = element.section(u'>', 1).section(u'<', 0, 0);
            // With no element there is no value to quote, so only the file path is checked.
            if (!element.isEmpty()) {
                EXPECT_TRUE(error.message().contains(u'\'' + value + u'\''))
                    << error.message().toStdString();
            }
        }
    }
    EXPECT_EQ(database.scalar(QStringLiteral(
                  "select group_concat(concat(id, ':', CISLODOKLA, ':', ifnull(NC, '-')) order by "
                  "id) from vazlab")),
              before);

    // Spaces around the number are accepted, and 816 is imported.
    writeTicket(QStringLiteral("11.12.2026 07:42:10"),
                QStringLiteral("<wg_nummer> 816 </wg_nummer>"));
    EXPECT_EQ(run(weighbridge::ImportMode::Automatic), weighbridge::ImportOutcome::Imported);
    EXPECT_EQ(database.count(QStringLiteral("vazlab where cislodokla=816")), 1);
}

// A cluster node that leaves the primary component in the middle of the import (it answered
// the connect as ready): the whole import is done again on the next node named in IP, once.
TEST_F(TicketImportTest, aNodeLostMidImportIsLeftAndTheImportDoneAgainOnTheNext)
{
    database.loseNodeOnce("vazlab", "insert");
    db::ConnectionSettings twoNodes = database.settings();
    // Two addresses for the same server and port, separated by a comma. The import is expected to
    // finish on the second one, localhost.
    twoNodes.host = QStringLiteral("127.0.0.1:%1,localhost:%1").arg(twoNodes.port);
    connection.setSettings(twoNodes);
    QSignalSpy servedBy(&connection, &db::Connection::servedBy);
    EXPECT_EQ(run(weighbridge::ImportMode::Automatic), weighbridge::ImportOutcome::Imported)
        << (dialogue.notices.isEmpty() ? std::string()
                                       : dialogue.notices.last().text.toStdString());
    EXPECT_EQ(database.count(QStringLiteral("vazlab where cislodokla=815")), 1);
    EXPECT_EQ(connection.answeredBy(), QStringLiteral("localhost:%1").arg(twoNodes.port));
    EXPECT_EQ(database.count(QStringLiteral("lose_once")), 0); // it was lost, once
    ASSERT_EQ(servedBy.size(), 1); // said once, where the window and the watch show it
    EXPECT_EQ(servedBy[0][0].toString(), connection.answeredBy());
    // A second import keeps the count at one, so servedBy is not emitted again while the same node
    // keeps answering.
    EXPECT_EQ(run(weighbridge::ImportMode::Automatic), weighbridge::ImportOutcome::Imported);
    EXPECT_EQ(servedBy.size(), 1);
}
