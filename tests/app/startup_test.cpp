/*
 * Runs app::startDatabase against a real test database and a temporary site folder, then checks
 * what it leaves in the session: the workstation number, the module code, the connection's
 * settings and whether a login row lands in historiem. Each test has TestSite write a logon file
 * whose SQLport, OPENport and CisloPC lines choose the ports tried and the workstation number.
 * app::historyInsertStatement is also checked alone, with values holding quotes, backslashes and
 * statement text.
 */
#include "app/connectdatabase.h"
#include "app/dialogue.h"
#include "app/loginhistory.h"
#include "app/platforminfo.h"
#include "app/session.h"
#include "app/startup.h"
#include "db/dberror.h"
#include "support/testdatabase.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Used as a port on which no database answers, so any connection through it fails.
const QString unreachablePort = QStringLiteral("1");

} // namespace

class StartupTest : public ::testing::Test {
protected:
    TestDatabase database;
    TestSite site;
    app::SilentDialogue dialogue;
    // Declared after site and dialogue because members are built in declaration order and the
    // session is built from both. state and connection are references into this session, so they
    // follow it.
    app::Session session{{site.programDir(), site.workingDir()}, dialogue};
    app::MainState &state = session.state();
    db::Connection &connection = session.connection();

    QString port() const { return QString::number(database.settings().port); }
    // Reads the SQL mode of the session's own connection, so it shows what startDatabase set up on
    // that connection.
    QString sqlMode()
    {
        return connection.query(QStringLiteral("select @@session.sql_mode")).text(0, 0);
    }
};

TEST_F(StartupTest, withoutSettingsFileTheDefaultsApply)
{
    // No logon file has been written, so every value checked comes from the defaults.
    app::startDatabase(session);
    EXPECT_EQ(state.stationNo, QStringLiteral("00"));
    EXPECT_EQ(state.moduleCode, QStringLiteral("vlkor"));
    const db::ConnectionSettings &settings = connection.settings();
    EXPECT_EQ(settings.host, QStringLiteral("localhost"));
    EXPECT_EQ(settings.port, 3306u);
    EXPECT_EQ(settings.database, QStringLiteral("kavrid"));
    EXPECT_EQ(settings.user, QStringLiteral("root"));
    EXPECT_EQ(settings.password, QString());
}

TEST_F(StartupTest, reachableOpenPortConnectsWithoutHistoryAndReconnectsOnSqlPort)
{
    // SQLport names the dead port and OPENport the live one, so a successful start can only have
    // gone through OPENport.
    site.writeLogonFor(
        database,
        QStringLiteral("SQLport=%1\r\nOPENport=%2\r\nCisloPC=07\r\n").arg(unreachablePort, port()));
    app::startDatabase(session);
    ASSERT_TRUE(connection.isOpen());
    EXPECT_EQ(state.stationNo, QStringLiteral("07"));
    EXPECT_EQ(sqlMode(), QString()); // the session is set up on this path too
    // A start through OPENport writes no login history row.
    EXPECT_EQ(database.count(QStringLiteral("historiem")), 0);

    // Once closed, the connection keeps SQLport as its port, so opening again targets the dead
    // port and throws; OPENport served the first connection only.
    connection.close();
    EXPECT_EQ(connection.settings().port, 1u);
    EXPECT_THROW(connection.open(), db::DbError);
}

TEST_F(StartupTest, unreachableOpenPortFallsBackToSqlPortAndWritesOneHistoryRow)
{
    // Only OPENport is given, and it is dead. The SQL port left by writeLogonFor is the test
    // database's own, as the port check below shows.
    site.writeLogonFor(database,
                       QStringLiteral("OPENport=%1\r\nCisloPC=07\r\n").arg(unreachablePort));
    // One second back, because the stored time holds whole seconds and may fall just below the
    // moment taken here.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    app::startDatabase(session);
    ASSERT_TRUE(connection.isOpen());
    EXPECT_EQ(connection.settings().port, database.settings().port);
    EXPECT_EQ(sqlMode(), QString());

    const db::ResultSet rows = database.connection().query(QStringLiteral(
        "select modul, pc, stredisko, datumcas, ipadr, computeruser, computername, mdatumcas, "
        "mverze from historiem"));
    // Exactly one row: the fallback start writes the login history once.
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.text(0, 0), QStringLiteral("Vážní list KOR"));
    EXPECT_EQ(rows.text(0, 1), QStringLiteral("07"));
    EXPECT_EQ(rows.text(0, 2), QString());
    const QDateTime written =
        QDateTime::fromString(rows.text(0, 3), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_GE(written, before);
    EXPECT_LE(written, QDateTime::currentDateTime());
    EXPECT_EQ(rows.text(0, 4), platform::localIPAddress());
    EXPECT_EQ(rows.text(0, 5), platform::userName());
    EXPECT_EQ(rows.text(0, 6), platform::computerName());
    // mdatumcas must be the program file's modification time and mverze its version text, both as
    // the platform helpers report them in this process.
    EXPECT_EQ(rows.text(0, 7), platform::fileDateTime(platform::programFilePath())
                                   .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    EXPECT_EQ(rows.text(0, 8), platform::exeVersionText());
}

TEST_F(StartupTest, portsThatAreNotNumbersAreConversionErrors)
{
    // Each pass rewrites the logon file, so the two bad ports are tried one at a time on the same
    // session.
    for (const QString &lines :
         {QStringLiteral("SQLport=abc\r\n"), QStringLiteral("OPENport=33x\r\n")}) {
        site.writeLogonFor(database, lines);
        try {
            app::startDatabase(session);
            // Reached only if startDatabase returned instead of throwing.
            ADD_FAILURE() << lines.toStdString();
        } catch (const vk::Error &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("is not a valid integer value")));
        }
        // The conversion error comes before any login row is written.
        EXPECT_EQ(database.count(QStringLiteral("historiem")), 0);
    }
}

TEST_F(StartupTest, historyValuesAreStoredExactlyWhateverTheyHold)
{
    app::LoginRecord record;
    record.modul = QStringLiteral("Vážní list KOR");
    record.pc = QStringLiteral("01");
    record.computeruser = QStringLiteral("jan\"; drop table historiem; -- \\");
    record.computername = QStringLiteral("PC'\\");
    // Fields not set in the record appear as empty quoted strings. Single quotes and backslashes
    // are doubled, while the double quote, semicolon and comment mark stay as typed inside the
    // single-quoted literal.
    const QString statement = app::historyInsertStatement(record);
    EXPECT_TRUE(statement.startsWith(QStringLiteral(
        "insert into historiem \nset modul = 'Vážní list KOR', pc = '01', stredisko = '',\n"
        "datumcas = '',\nipadr = '', computeruser = 'jan\"; drop table historiem; -- \\\\', "
        "computername = 'PC''\\\\',\nmdatumcas = '', mverze=''")));
    // Running the statement and reading the values back shows the escaping round-trips: the stored
    // text equals the record's exactly.
    database.connection().exec(statement);
    EXPECT_EQ(database.scalar(
                  QStringLiteral("select concat(computeruser, '|', computername) from historiem")),
              record.computeruser + u'|' + record.computername);
}

// The workstation number names its tables: anything but letters and digits is refused before
// a statement is sent, and no table is made by it.
TEST_F(StartupTest, aWorkstationNumberOtherThanLettersAndDigitsIsRefused)
{
    // The number holds a semicolon and a second statement, so it fails the letters-and-digits
    // rule.
    site.writeLogonFor(database, QStringLiteral("CisloPC=01vala; create table x (i int); --\r\n"));
    try {
        app::startDatabase(session);
        ADD_FAILURE() << "started with a workstation number that is a statement";
    } catch (const vk::Error &error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Číslo pracoviště CisloPC")))
            << error.message().toStdString();
    }
    // No table x exists afterwards, so nothing of the number reached the server as a statement.
    EXPECT_EQ(database.scalar(QStringLiteral("select count(*) from information_schema.tables "
                                             "where table_name='x'")),
              QStringLiteral("0"));
    // A number with a letter, A7, is accepted by the same session after the refusal.
    site.writeLogonFor(database, QStringLiteral("CisloPC=A7\r\n"));
    app::startDatabase(session);
    EXPECT_EQ(state.stationNo, QStringLiteral("A7"));
}
