/*
 * Checks tickets::ChangeHistory. Its wrap extends a BEGIN…commit script so that, in the same
 * transaction, each changed column of the given vazlab ids is recorded in vazlabzmeny with the
 * author set by setChangeAuthor. historyOf formats one ticket's records for display. When the
 * table is missing, wrap returns the script unchanged and leaves a notice for takeHistoryNotice.
 * The fixture seeds tickets 7 and 8 of 2026, and its history reads the whole table back as text.
 */
#include "db/dberror.h"
#include "db/scriptrunner.h"
#include "support/testdatabase.h"
#include "tickets/changehistory.h"

#include <QThread>
#include <gtest/gtest.h>
#include <thread>

// The history of the tickets' changes, written in the change's own transaction.
class ChangeHistoryTest : public ::testing::Test {
protected:
    TestDatabase database;

    void SetUp() override
    {
        // The station "04" and the user "vahy" appear as cislopc and uzivatel in every record.
        tickets::setChangeAuthor({QStringLiteral("04"), QStringLiteral("vahy")});
        database.connection().exec(QStringLiteral(
            "insert into vazlab (id, CISLODOKLA, DATUM, SKLAD, SPZ, NAZEVPODNI) values "
            "(7, 101, '2026-08-03', 'A''s', null, 'zd'), (8, 102, '2026-08-04', null, 'x', null)"));
    }
    db::Script script(const QString &statements)
    {
        db::Script s;
        s.addLine(QStringLiteral("BEGIN;"));
        s.addLine(statements);
        s.addLine(QStringLiteral("commit;"));
        return s;
    }
    QString history()
    {
        // A NULL value reads as the word NULL. The column order puts id between DATUM and SPZ, so
        // it ignores letter case.
        return database.scalar(QStringLiteral(
            "select group_concat(concat_ws('|', idvazlab, cislodokla, rok, sloupec, "
            "ifnull(puvodni, 'NULL'), ifnull(nova, 'NULL'), cislopc, uzivatel, akce) order by "
            "idvazlab, sloupec separator '\\n') from vazlabzmeny"));
    }
};

TEST_F(ChangeHistoryTest, eachChangedColumnIsOneRowWithItsOldAndNewValueExactly)
{
    db::Connection &connection = database.connection();
    // Records compare each row before and after the whole script. Row 8 lists only its columns
    // that were non-null before, each now NULL. Row 7's SPZ, null both before and after, is
    // absent.
    db::runScript(
        connection,
        tickets::ChangeHistory(connection, QStringLiteral("vazlab"), QStringLiteral("zkouška"))
            .wrap(script(QStringLiteral("update vazlab set SKLAD='x\"y''z', SPZ=null, "
                                        "NAZEVPODNI=upper(NAZEVPODNI) where id in (7, 8); "
                                        "delete from vazlab where id=8;")),
                  {7, 8}));
    // a change of letter case is a change
    EXPECT_EQ(history(), QStringLiteral("7|101|2026|NAZEVPODNI|zd|ZD|04|vahy|zkouška\n"
                                        "7|101|2026|SKLAD|A's|x\"y'z|04|vahy|zkouška\n"
                                        "8|102|2026|CISLODOKLA|102|NULL|04|vahy|zkouška\n"
                                        "8|102|2026|DATUM|2026-08-04|NULL|04|vahy|zkouška\n"
                                        "8|102|2026|id|8|NULL|04|vahy|zkouška\n"
                                        "8|102|2026|SPZ|x|NULL|04|vahy|zkouška"))
        << history().toStdString();
    // historyOf gives ticket 7's two records, one line each, with the column's title before its
    // name.
    const QStringList lines = tickets::historyOf(connection, QStringLiteral("vazlab"), 7);
    ASSERT_EQ(lines.size(), 2);
    // a text in quotes, the column by its title
    EXPECT_TRUE(lines[0].endsWith(
        QStringLiteral("  zkouška  Sklad (SKLAD): „A's“ → „x\"y'z“  (stanice 04, vahy)")))
        << lines[0].toStdString();
}

TEST_F(ChangeHistoryTest, aFailingScriptWritesNoHistoryAndAMissingTableIsToldOnce)
{
    db::Connection &connection = database.connection();
    // The second statement names an unknown column, so the script throws. The history and the
    // first update are both rolled back.
    EXPECT_THROW(
        db::runScript(
            connection,
            tickets::ChangeHistory(connection, QStringLiteral("vazlab"), QStringLiteral("zkouška"))
                .wrap(script(QStringLiteral("update vazlab set SKLAD='B' where id=7; "
                                            "update vazlab set NEZNAMY=1 where id=7;")),
                      {7})),
        db::DbError);
    EXPECT_EQ(database.count(QStringLiteral("vazlabzmeny")), 0);
    EXPECT_EQ(database.scalar(QStringLiteral("select SKLAD from vazlab where id=7")),
              QStringLiteral("A's"));

    // Without vazlabzmeny, wrap returns a script of the same text.
    connection.exec(QStringLiteral("drop table vazlabzmeny"));
    const db::Script plain = script(QStringLiteral("update vazlab set SKLAD='B' where id=7;"));
    EXPECT_EQ(
        tickets::ChangeHistory(connection, QStringLiteral("vazlab"), QStringLiteral("zkouška"))
            .wrap(plain, {7})
            .text(),
        plain.text());
    EXPECT_EQ(tickets::takeHistoryNotice(),
              QStringLiteral("Historie změn se nezapisuje: databáze nemá tabulku vazlabzmeny."));
    tickets::ChangeHistory(connection, QStringLiteral("vazlab"), QStringLiteral("x"))
        .wrap(plain, {7});
    EXPECT_EQ(tickets::takeHistoryNotice(), QString()); // told once
}

// Two workstations settle the same ticket at once: the second, waiting on the first's lock,
// changes nothing, and so writes no history (it once recorded the first's change as its own).
TEST_F(ChangeHistoryTest, aChangeAnotherWorkstationCommittedMeanwhileIsNotRecordedAgain)
{
    // One pass names SKLAD as the column to record; the other passes an empty list.
    for (const QStringList &columns : {QStringList{QStringLiteral("SKLAD")}, QStringList()}) {
        // Each pass restores SKLAD and empties the history so the passes do not affect each other.
        database.connection().exec(QStringLiteral("update vazlab set SKLAD='A''s' where id=7"));
        database.connection().exec(QStringLiteral("delete from vazlabzmeny"));
        db::Connection first;
        first.setSettings(database.settings());
        // The first connection's open transaction holds the lock on row 7 until its commit.
        first.exec(QStringLiteral("BEGIN"));
        first.exec(QStringLiteral("update vazlab set SKLAD='B' where id=7"));

        // The second workstation uses its own connection in a thread, since its update blocks on
        // that lock.
        std::thread second([&] {
            db::Connection connection;
            connection.setSettings(database.settings());
            const tickets::ChangeHistory history(connection, QStringLiteral("vazlab"),
                                                 QStringLiteral("cena"), columns);
            db::runScript(connection,
                          history.wrap(script(QStringLiteral("update vazlab set SKLAD='B' "
                                                             "where id=7;")),
                                       {7}));
        });
        QThread::msleep(500); // the second now waits for the first's lock
        first.exec(QStringLiteral("commit"));
        second.join();
        // After the first commits, the second's update finds SKLAD already 'B' and changes
        // nothing. No record is written under either column list.
        EXPECT_EQ(database.count(QStringLiteral("vazlabzmeny")), 0)
            << columns.join(u',').toStdString() << history().toStdString();
    }
}
