/*
 * Runs db::Connection against a per-test database. Each test sends statements through exec, query
 * or queries, then checks the returned ResultSet or the thrown error, often against the database's
 * own scalar and count helpers on a separate session. Before each test the fixture hands the
 * connection the database's settings; the connection then opens on its first statement, and after
 * close() the next statement reconnects with the same session setup. The tests cover the cp1250
 * session, timeouts, autocommit, column kinds, server errors, host lists, refusal of smuggled
 * second statements and causal reads on a single server.
 */
#include "db/causalreads.h"
#include "db/dberror.h"
#include "db/sqlliteral.h"
#include "support/testdatabase.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

class ConnectionTest : public ::testing::Test {
protected:
    TestDatabase database;
    // A second session beside the database's own; it stays closed until its first statement.
    db::Connection connection;
    void SetUp() override { connection.setSettings(database.settings()); }
};

TEST_F(ConnectionTest, czechTextRoundTripsThroughTheCp1250Connection)
{
    // The name mixes Czech letters, an en dash, an apostrophe and a backslash, so it checks both
    // the cp1250 mapping and that sql::text escapes the quote and the backslash for the literal.
    const QString name = QStringLiteral("Zemědělské družstvo Kněžice – O'Neill \\ Šťastný");
    connection.exec(QStringLiteral("insert into vazlab set NAZEVPODNI=") + sql::text(name));
    EXPECT_EQ(connection.query(QStringLiteral("select NAZEVPODNI from vazlab")).text(0, 0), name);
    // The fourth character, ě, is read by hex() on the raw stored bytes, so this check does not
    // pass through the client's decoding.
    EXPECT_EQ(
        database.scalar(QStringLiteral("select hex(substring(NAZEVPODNI, 4, 1)) from vazlab")),
        QStringLiteral("EC")); // stored as cp1250
    // length() counts bytes; each of these characters is one byte in cp1250, so the count equals
    // the QString's size, which a multi-byte storage would exceed.
    EXPECT_EQ(connection.query(QStringLiteral("select length(NAZEVPODNI) from vazlab")).text(0, 0),
              QString::number(name.size()));
}

TEST_F(ConnectionTest, everyConnectSetsTheSessionUpForTheProgramsStatements)
{
    // the server runs in its default, strict mode; the program's statements need an empty one
    ASSERT_NE(database.scalar(QStringLiteral("select @@global.sql_mode")), QString());
    // No statement has been sent yet, so the connection is still closed.
    EXPECT_FALSE(connection.isOpen());
    const QString query = QStringLiteral("select @@character_set_client, @@character_set_results, "
                                         "@@character_set_connection, @@session.sql_mode");
    // Two rounds with close() in between show that the character sets and the empty sql_mode are
    // set on every connect, not only the first.
    for (int round = 0; round < 2; ++round) {
        const db::ResultSet rows = connection.query(query);
        EXPECT_TRUE(connection.isOpen());
        EXPECT_EQ(rows.text(0, 0), QStringLiteral("cp1250"));
        EXPECT_EQ(rows.text(0, 1), QStringLiteral("cp1250"));
        EXPECT_EQ(rows.text(0, 2), QStringLiteral("cp1250"));
        EXPECT_EQ(rows.text(0, 3), QString()) << "round " << round;
        connection.close();
    }
    // and so an empty number or a backslash goes in as the statements mean it
    connection.exec(QStringLiteral("insert into vazlab set NECISTOTY='', NAZEVPODNI='C:\\\\x'"));
    // With the empty mode, '' in the numeric NECISTOTY column becomes 0 (read back as 0.00)
    // instead of an error, and the SQL literal 'C:\\x' stores one backslash, giving 0.00C:\x.
    EXPECT_EQ(database.scalar(QStringLiteral("select concat(NECISTOTY, NAZEVPODNI) from vazlab")),
              QStringLiteral("0.00C:\\x"));
}

TEST_F(ConnectionTest, localhostWithAPortMeansThatPortOverTcp)
{
    auto settings = database.settings();
    settings.host = QStringLiteral("localhost");
    connection.setSettings(settings);
    // The server reports the port given in the settings, so localhost plus a port reaches that
    // port.
    EXPECT_EQ(connection.query(QStringLiteral("select @@port")).text(0, 0),
              QString::number(settings.port));
}

TEST_F(ConnectionTest, aServerThatStopsAnsweringFailsTheStatementInsteadOfHoldingIt)
{
    auto settings = database.settings();
    // A one-second read timeout against a ten-second sleep makes the read fail long before the
    // sleep ends.
    settings.readTimeoutSeconds = 1;
    connection.setSettings(settings);
    QElapsedTimer timer;
    timer.start();
    EXPECT_THROW(connection.query(QStringLiteral("select sleep(10)")), db::DbError);
    // Under five seconds shows that the timeout, not the sleep, ended the wait.
    EXPECT_LT(timer.elapsed(), 5000);
    // The same Connection object still serves a following statement after the timeout.
    EXPECT_EQ(connection.query(QStringLiteral("select 1")).text(0, 0), QStringLiteral("1"));
}

TEST_F(ConnectionTest, autoCommitSwitchedOffHoldsWorkUntilCommit)
{
    connection.setAutoCommit(false);
    connection.exec(QStringLiteral("insert into vazlab set CISLODOKLA=1"));
    // Counted through the database's own session, which cannot see the uncommitted row.
    EXPECT_EQ(database.count(QStringLiteral("vazlab")), 0);
    connection.close();
    connection.exec(
        QStringLiteral("insert into vazlab set CISLODOKLA=2")); // reconnected, still off
    connection.exec(QStringLiteral("commit"));
    // Only 2: row 1 was never committed and was lost with close(), while the reconnected session
    // kept autocommit off until the explicit commit.
    EXPECT_EQ(database.scalar(QStringLiteral("select group_concat(CISLODOKLA) from vazlab")),
              QStringLiteral("2"));
}

TEST_F(ConnectionTest, resultSetReportsColumnKindsAndConvertsOnAccess)
{
    connection.exec(
        QStringLiteral("insert into vazlab set CISLODOKLA=815, DATUM='2015-02-01', NETTO=980.5, "
                       "DATBRUTTO='2015-02-01 07:05:09', NAZEVPODNI='x'"));
    const db::ResultSet rows = connection.query(QStringLiteral(
        "select id, CISLODOKLA, DATUM, NETTO, DATBRUTTO, NAZEVPODNI, SPZ, count(*) as n, "
        "cast('10:20:30' as time) t, cast('abc' as binary) b from vazlab"));
    using db::ColumnKind;
    // id and CISLODOKLA come back as Int32 while count(*) is Integer, and the binary cast is
    // Binary, not Text.
    const ColumnKind kinds[] = {ColumnKind::Int32,   ColumnKind::Int32,    ColumnKind::Date,
                                ColumnKind::Decimal, ColumnKind::DateTime, ColumnKind::Text,
                                ColumnKind::Text,    ColumnKind::Integer,  ColumnKind::Time,
                                ColumnKind::Binary};
    ASSERT_EQ(rows.columnCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(rows.columns()[i].kind, kinds[i]) << rows.columns()[i].name.toStdString();
    EXPECT_EQ(rows.columns()[1].name, QStringLiteral("CISLODOKLA"));
    // Lookup by name ignores case: netto finds NETTO at index 3.
    EXPECT_EQ(rows.columnIndex(QStringLiteral("netto")), 3);
    EXPECT_EQ(rows.toInteger(0, 1), 815);
    EXPECT_EQ(rows.toDate(0, 2), QDate(2015, 2, 1));
    EXPECT_DOUBLE_EQ(rows.toDouble(0, 3), 980.5);
    EXPECT_EQ(rows.toDateTime(0, 4), QDateTime(QDate(2015, 2, 1), QTime(7, 5, 9)));
    // SPZ was not set by the insert, so it is NULL; NAZEVPODNI holds 'x'.
    EXPECT_TRUE(rows.isNull(0, 6));
    EXPECT_FALSE(rows.isNull(0, 5));
    EXPECT_EQ(rows.toTime(0, 8), QTime(10, 20, 30));
}

TEST_F(ConnectionTest, integerSizesAndBinaryStringsHaveTheirKinds)
{
    connection.exec(QStringLiteral(
        "create table kinds (a tinyint, b smallint, c mediumint, d year, e int, f int unsigned, "
        "g bigint, h binary(4), i varbinary(8), j varchar(8), k blob, l text)"));
    // The table is empty, so the kinds come from the column metadata alone.
    const db::ResultSet rows = connection.query(QStringLiteral("select * from kinds"));
    using db::ColumnKind;
    // Types smaller than int and YEAR map to Integer, plain int to Int32, int unsigned and bigint
    // to Integer; binary and varbinary are Binary, varchar is Text, and both blob and text are
    // LargeObject.
    const ColumnKind kinds[] = {
        ColumnKind::Integer, ColumnKind::Integer, ColumnKind::Integer,     ColumnKind::Integer,
        ColumnKind::Int32,   ColumnKind::Integer, ColumnKind::Integer,     ColumnKind::Binary,
        ColumnKind::Binary,  ColumnKind::Text,    ColumnKind::LargeObject, ColumnKind::LargeObject};
    ASSERT_EQ(rows.columnCount(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(rows.columns()[i].kind, kinds[i]) << rows.columns()[i].name.toStdString();
}

TEST_F(ConnectionTest, serverErrorsCarryNumberMessageAndTheRefusedStatement)
{
    // The backslash escapes the closing quote and leaves the literal open, so the server answers
    // 1064, a syntax error; the error keeps the statement exactly as it was sent.
    const QString refused = QStringLiteral("insert into vazlab set NAZEVPODNI='Řepa\\'");
    try {
        connection.exec(refused);
        FAIL();
    } catch (const db::DbError &error) {
        EXPECT_EQ(error.code(), 1064u);
        EXPECT_EQ(error.statement(), refused);
    }
    try {
        connection.query(QStringLiteral("select nosuch from vazlab"));
        FAIL();
    } catch (const db::DbError &error) {
        EXPECT_EQ(error.code(), 1054u);
        EXPECT_EQ(error.statement(), QStringLiteral("select nosuch from vazlab"));
    }
    // Nothing listens on port 1: open() throws and leaves the connection closed.
    db::Connection nowhere;
    auto settings = database.settings();
    settings.port = 1;
    nowhere.setSettings(settings);
    EXPECT_THROW(nowhere.open(), db::DbError);
    EXPECT_FALSE(nowhere.isOpen());
}

TEST_F(ConnectionTest, manyRowsKeepTheirValuesAcrossStorageBlocksAndLongRows)
{
    // 20000 rows from the sequence table span several storage blocks; every thousandth row adds a
    // text over 40000 bytes, and every third row a NULL.
    const db::ResultSet rows = connection.query(
        QStringLiteral("select seq, repeat('Ž', seq % 500), if(seq % 3 = 0, null, 'x'), "
                       "if(seq % 1000 = 0, repeat('W', 40000 + seq), null) "
                       "from seq_1_to_20000 order by seq"));
    ASSERT_EQ(rows.rowCount(), 20000);
    // Sampled every 499 rows (0, 499, 998 …), with seq one above the row index.
    for (int row = 0; row < rows.rowCount(); row += 499) {
        const int seq = row + 1;
        EXPECT_EQ(rows.toInteger(row, 0), seq);
        EXPECT_EQ(rows.text(row, 1), QString(seq % 500, QChar(u'Ž')));
        EXPECT_EQ(rows.isNull(row, 2), seq % 3 == 0);
        EXPECT_EQ(rows.isNull(row, 3), seq % 1000 != 0);
    }
    // Row 999 has seq 1000: 1000 % 1000 = 0 gives a cell of 40000 + 1000 = 41000 bytes, 1000 % 3 =
    // 1 leaves column 2 as 'x', and 1000 % 500 = 0 makes column 1 empty.
    EXPECT_EQ(rows.bytes(999, 3).size(), 41000);
    EXPECT_EQ(rows.text(999, 2), QStringLiteral("x"));
    EXPECT_EQ(rows.text(999, 1), QString(500 % 500 + 1000 % 500, QChar(u'Ž')));

    // A 40000-byte cell sits in the first row, and removeRow(0) must leave the second row's cells,
    // including its NULL, intact.
    db::ResultSet copy = connection.query(
        QStringLiteral("select repeat('W', 40000), 'a' union all select 'b', null"));
    EXPECT_EQ(copy.bytes(0, 0).size(), 40000); // read last: row 0 is now another row
    copy.removeRow(0);
    ASSERT_EQ(copy.rowCount(), 1);
    EXPECT_TRUE(copy.isNull(0, 1));
    EXPECT_EQ(copy.text(0, 0), QStringLiteral("b"));
}

TEST_F(ConnectionTest, severalAddressesAreTriedInTurn)
{
    db::ConnectionSettings settings = database.settings();
    const QString port = QString::number(settings.port);
    // Comma-separated host:port lists, with or without a space after the comma, are tried in order
    // until one answers; a bare host uses the settings' port.
    for (const QString &hosts :
         {QStringLiteral("127.0.0.1:1, 127.0.0.1:") + port, // the second answers
          QStringLiteral("127.0.0.1:") + port + QStringLiteral(",127.0.0.1:1"),
          QStringLiteral("127.0.0.1")}) { // one address, the settings' port
        settings.host = hosts;
        db::Connection connection;
        connection.setSettings(settings);
        EXPECT_EQ(connection.query(QStringLiteral("select 7")).text(0, 0), QStringLiteral("7"))
            << hosts.toStdString();
        // answeredBy() names the address that accepted, with its port, even when the host was
        // given without one.
        EXPECT_EQ(connection.answeredBy(), QStringLiteral("127.0.0.1:") + port);
    }
    // Ports 1 and 2 both refuse, so open() must fail after trying each.
    settings.host = QStringLiteral("127.0.0.1:1,127.0.0.1:2");
    db::Connection nowhere;
    nowhere.setSettings(settings);
    try {
        nowhere.open();
        ADD_FAILURE() << "connected to nowhere";
    } catch (const db::DbError &error) { // the last one's refusal, said in Czech before it
        // The message begins with the Czech prefix naming the last address tried, then carries the
        // client library's own refusal text.
        EXPECT_TRUE(error.message().startsWith(
            QStringLiteral("Nelze se připojit k databázovému serveru 127.0.0.1:2 (databáze ")))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("Can't connect to server on")))
            << error.message().toStdString();
    }
}

// Only the program's own batches carry several statements: a statement, a query or a look-up
// holding a second one (a filter, a value that breaks out of its quotes) is refused unsent.
TEST_F(ConnectionTest, aSecondStatementSmuggledIntoOneIsRefusedUnsent)
{
    connection.exec(QStringLiteral("create table t (id int primary key, n int)"));
    connection.exec(QStringLiteral("insert into t values (1, 5), (2, 5)"));
    // A select followed by an update: query() must refuse it before anything reaches the server.
    const QString smuggled =
        QStringLiteral("select * from t where id=1; update t set n=1 where id=2");
    EXPECT_THROW(connection.query(smuggled), vk::Error);
    EXPECT_THROW(connection.exec(QStringLiteral("update t set n=2 where id=1; drop table t")),
                 vk::Error);
    // In the batch, the double-quoted "%x" closes before the ';', so the update is a real second
    // statement; the trailing -- comment hides a stray quote that would otherwise look like an
    // open string.
    EXPECT_THROW(connection.queries({QStringLiteral("select 1"),
                                     QStringLiteral("select * from t where n LIKE \"%x\";"
                                                    " update t set n=3; -- \"")}),
                 vk::Error);
    // Both rows still hold 5, so none of the smuggled updates and not the drop ran.
    EXPECT_EQ(database.scalar(QStringLiteral("select group_concat(n order by id) from t")),
              QStringLiteral("5,5"));
    // a ';' in quotes or at the end is still one statement
    EXPECT_EQ(connection.query(QStringLiteral("select 'a;b';")).text(0, 0), QStringLiteral("a;b"));
}

// A single server is no cluster node: causal reads send nothing and change no setting.
TEST_F(ConnectionTest, causalReadsOnASingleServerChangeNothing)
{
    // Constructing CausalReads on a non-cluster connection must leave wsrep_sync_wait at its
    // default of 0.
    const db::CausalReads causal(connection);
    EXPECT_FALSE(connection.isClusterNode());
    EXPECT_EQ(connection.query(QStringLiteral("select @@session.wsrep_sync_wait")).text(0, 0),
              QStringLiteral("0"));
}
