/*
 * Tests how db::Script splits text into statements, how db::runScript runs them on a connection,
 * how db::Transaction commits or rolls back, and how read-only queries are screened. Splitting is
 * checked on literal cases alone. The runner and transaction tests use a per-test database and
 * read its vazlab table back through numbers(). Errors are caught as db::DbError or vk::Error and
 * compared by code, message and the refused statement.
 */
#include "db/dberror.h"
#include "db/readonlyquery.h"
#include "db/script.h"
#include "db/scriptrunner.h"
#include "db/transaction.h"
#include "support/testdatabase.h"

#include <QThread>
#include <gtest/gtest.h>
#include <thread>

TEST(Script, splitsAtSemicolonsOutsideQuotedTextAndComments)
{
    // Each script maps to its expected statements: semicolons split only outside quotes, backticks
    // and comments, empty statements are dropped, and the ending ';' is not kept.
    const struct {
        QByteArray script;
        QList<QByteArray> statements;
    } cases[] = {
        {"a;b;", {"a", "b"}},
        {"BEGIN;\n;\n  ;commit;", {"BEGIN", "commit"}},
        {"x='a;b';y", {"x='a;b'", "y"}},
        {"x=\"a;b\";y", {"x=\"a;b\"", "y"}},
        {"x=`a;b`;y", {"x=`a;b`", "y"}},
        {"x='it''s;';y", {"x='it''s;'", "y"}},
        {"x='a\\';b';y", {"x='a\\';b'", "y"}},
        {"x='a\\\\';b", {"x='a\\\\'", "b"}},
        {"x=\"say \\\"hi;\\\"\";y", {"x=\"say \\\"hi;\\\"\"", "y"}},
        {"x='\"';y='`;'", {"x='\"'", "y='`;'"}},
        {"x=`a\\`;b", {"x=`a\\`", "b"}},
        {"", {}},
        // comments: left out, and a ';' or a quote in them splits nothing
        {"a -- it's; done\n;b", {"a", "b"}},
        {"a # it's; done\nb;c", {"a \nb", "c"}},
        {"a/* x; 'y */b;c", {"a b", "c"}},
        {"commit;\n-- end of script\n", {"commit"}},
        {"/* only a comment */;", {}},
        // not comments: arithmetic, text, executable comments, one left open
        {"NETTO--5;b", {"NETTO--5", "b"}},
        {"x='-- a; #b';y", {"x='-- a; #b'", "y"}},
        {"/*!40101 SET x=1; */;y", {"/*!40101 SET x=1; */", "y"}},
        {"a /* open; b", {"a /* open; b"}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(db::Script::fromText(c.script).statements(), c.statements)
            << c.script.toStdString();
    }
}

class ScriptRunnerTest : public ::testing::Test {
protected:
    TestDatabase database;
    db::Connection &connection = database.connection();

    // Comma-joined CISLODOKLA values in ascending order; empty when vazlab has no rows.
    QString numbers()
    {
        return database.scalar(
            QStringLiteral("select group_concat(CISLODOKLA order by CISLODOKLA) from vazlab"));
    }
};

TEST_F(ScriptRunnerTest, rejectedStatementStopsTheRunNamesItselfAndRollsBackItsTransaction)
{
    db::Script script;
    script.addLine(QStringLiteral("BEGIN;"));
    script.addLine(QStringLiteral("insert into vazlab set CISLODOKLA=1;"));
    script.addLine(QStringLiteral("insert into no_such_table set x=1;"));
    script.addLine(QStringLiteral("insert into vazlab set CISLODOKLA=2;"));
    script.addLine(QStringLiteral("commit;"));
    try {
        // The failing third statement stops the run, so the fourth and the commit are never sent.
        db::runScript(connection, script);
        FAIL() << "the script should have failed";
    } catch (const db::DbError &error) {
        EXPECT_EQ(error.code(), 1146u);
        EXPECT_TRUE(error.message().contains(QStringLiteral("no_such_table")));
        // The statement is reported without its ';'.
        EXPECT_EQ(error.statement(), QStringLiteral("insert into no_such_table set x=1"));
    }

    // a later transaction on the same connection commits only its own work
    db::runScript(connection,
                  db::Script::fromText("BEGIN;\ninsert into vazlab set CISLODOKLA=3;\ncommit;\n"));
    // Only 3: row 1 from the failed run was rolled back rather than left for this transaction's
    // commit.
    EXPECT_EQ(numbers(), QStringLiteral("3"));
}

TEST_F(ScriptRunnerTest, scriptRoundTripsThroughItsFileInCp1250)
{
    QTemporaryDir dir;
    db::Script script;
    script.addLine(
        QStringLiteral("insert into vazlab set CISLODOKLA=7, NAZEVPODNI='Řepka; a''s';"));
    // Saved and loaded as cp1250; the line keeps its ';' inside quotes and the doubled quote.
    script.save(dir.filePath(QStringLiteral("apre.txt")));
    const db::Script loaded = db::Script::load(dir.filePath(QStringLiteral("apre.txt")));
    EXPECT_EQ(loaded.text(), script.text());
    EXPECT_TRUE(loaded.text().contains("\xD8"
                                       "epka")); // Ř in cp1250
    db::runScript(connection, loaded);
    EXPECT_EQ(database.scalar(QStringLiteral("select NAZEVPODNI from vazlab")),
              QStringLiteral("Řepka; a's"));
}

TEST_F(ScriptRunnerTest, transactionRollsBackUnlessCommitted)
{
    try {
        // The second insert names an unknown column and throws, so commit() is skipped and leaving
        // the scope rolls back the first insert.
        db::Transaction transaction(connection);
        connection.exec(QStringLiteral("insert into vazlab set CISLODOKLA=1"));
        connection.exec(QStringLiteral("insert into vazlab set NOSUCH=2"));
        transaction.commit();
    } catch (const db::DbError &) {
    }
    EXPECT_EQ(numbers(), QString());

    {
        db::Transaction transaction(connection);
        connection.exec(QStringLiteral("insert into vazlab set CISLODOKLA=4"));
        transaction.commit();
        // A committed transaction is no longer active, and the 4 it inserted survives the end of
        // its scope.
        EXPECT_FALSE(transaction.isActive());
    }
    {
        db::Transaction transaction(connection);
        connection.exec(QStringLiteral("insert into vazlab set CISLODOKLA=5"));
    }
    // 4 only: the transaction holding 5 ended without commit() and was rolled back.
    EXPECT_EQ(numbers(), QStringLiteral("4"));
}

// Another session changes rows 2…50 and holds them; the script changes row 1 and waits for row
// 2; the other then asks for row 1: a deadlock, and the script (the lighter transaction) is the
// one the server refuses. It is run again once the other has committed, and commits once.
TEST_F(ScriptRunnerTest, scriptRefusedForAConflictWithAnotherCommitRunsAgain)
{
    // Fifty rows let the other session lock rows 2 to 50 in one update, which makes it the heavier
    // transaction.
    connection.exec(QStringLiteral("create table conflict (id int primary key, v int)"));
    connection.exec(QStringLiteral("insert into conflict select seq, 0 from seq_1_to_50"));
    db::Connection other;
    other.setSettings(database.settings());
    other.exec(QStringLiteral("begin"));
    other.exec(QStringLiteral("update conflict set v=v+10 where id>=2"));
    QString rivalFailure;
    // After 300 ms the rival asks for row 1, which by then the script normally holds while it
    // waits for row 2, closing the deadlock.
    std::thread rival([&] {
        QThread::msleep(300);
        try {
            other.exec(QStringLiteral("update conflict set v=v+10 where id=1"));
            other.exec(QStringLiteral("commit"));
        } catch (const vk::Error &error) {
            rivalFailure = error.message();
        }
    });
    QString scriptFailure;
    try {
        db::runScript(connection, db::Script::fromText("BEGIN;\n"
                                                       "update conflict set v=v+1 where id=1;\n"
                                                       "update conflict set v=v+1 where id=2;\n"
                                                       "commit;\n"));
    } catch (const vk::Error &error) {
        scriptFailure = error.message();
    }
    rival.join();
    // Neither side sees an error: runScript handles the script's refusal by running it again.
    EXPECT_EQ(scriptFailure, QString());
    EXPECT_EQ(rivalFailure, QString());
    // Rows 1 and 2 get +10 from the rival and +1 from the script once, giving 11,11; row 3 gets
    // only the rival's +10.
    EXPECT_EQ(database.scalar(QStringLiteral("select group_concat(v order by id) from conflict "
                                             "where id<=3")),
              QStringLiteral("11,11,10"));
}

// What a user writes for a print or a filter only reads: one SELECT without INTO, run where
// nothing it calls can write.
TEST(ReadOnlyQuery, onlyOneSelectWithoutIntoIsSentAndNothingItCallsWrites)
{
    // Screening alone: quoted words, a backquoted into and comments don't count, but a second
    // statement, INTO in an executable comment, a non-select or an empty text is refused.
    const struct {
        const char *statement;
        bool reads;
    } cases[] = {
        {"select * from vazlab where NAZEVPODNI = 'insert into; delete'", true},
        {"  (select 1) union (select 2)", true},
        {"with t as (select 1 a) select a from t", true},
        {"select `into` from (select 1 `into`) x -- into", true},
        {"delete from vazlab", false},
        {"select 1; delete from vazlab", false},
        {"select * from vazlab into outfile '/tmp/x'", false},
        {"select 1 /*!50100 into @x */", false},
        {"call wipe()", false},
        {"set global max_connections=1", false},
        {"create table x as select 1", false},
        {"", false},
    };
    for (const auto &c : cases) {
        bool refused = false;
        try {
            db::requireReadOnlySelect(QString::fromUtf8(c.statement));
        } catch (const vk::Error &error) {
            refused = true;
            // Every refusal carries this Czech message prefix.
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Dotaz smí jen číst")));
        }
        EXPECT_EQ(refused, !c.reads) << c.statement;
    }

    TestDatabase database;
    db::Connection &connection = database.connection();
    connection.exec(QStringLiteral("insert into vazlab (CISLODOKLA) values (1), (2)"));
    database.createWipeFunction();
    // select wipe() passes the screening, but the server refuses it because the query runs where
    // writing fails; the count staying at 2 shows vazlab is unchanged.
    EXPECT_THROW(db::readOnlyQuery(connection, QStringLiteral("select wipe()")), db::DbError);
    EXPECT_EQ(database.count(QStringLiteral("vazlab")), 2);
    EXPECT_EQ(
        db::readOnlyQuery(connection, QStringLiteral("select count(*) from vazlab")).text(0, 0),
        QStringLiteral("2"));
    // The read-only setting does not outlast readOnlyQuery: the same connection writes again.
    connection.exec(QStringLiteral("insert into vazlab (CISLODOKLA) values (3)")); // writes again
    EXPECT_EQ(database.count(QStringLiteral("vazlab")), 3);
}
