/*
 * Checks the per-workstation work table. It tests the statements and name built from a
 * two-character workstation number. Against a real database, it checks that the temporary copy of
 * vazlab has the same columns without keys or auto-increment, and that each connection keeps a
 * table of its own.
 */
#include "support/testdatabase.h"
#include "tickets/worktable.h"

#include <gtest/gtest.h>

namespace {

// Collects the first column of every row, such as the column names from show columns.
QStringList firstColumn(db::Connection &connection, const QString &query)
{
    const db::ResultSet rows = connection.query(query);
    QStringList values;
    for (int row = 0; row < rows.rowCount(); ++row)
        values << rows.text(row, 0);
    return values;
}

} // namespace

TEST(WorkTable, statementsNameTheWorkstationsTable)
{
    EXPECT_EQ(tickets::workTableStatements(QStringLiteral("07")),
              QStringList({QStringLiteral("DROP TEMPORARY TABLE IF EXISTS tmp07vala"),
                           QStringLiteral("CREATE TEMPORARY TABLE tmp07vala COLLATE "
                                          "cp1250_general_ci ENGINE=MyISAM\n select * from "
                                          "vazlab limit 0,0")}));
    EXPECT_EQ(tickets::workTableName(QStringLiteral("00")), QStringLiteral("tmp00vala"));
}

TEST(WorkTable, copyHasTheColumnsButNoKeysAndRowsCopiedBackDrawNewIds)
{
    TestDatabase database;
    db::Connection &connection = database.connection();
    connection.exec(QStringLiteral("insert into vazlab set CISLODOKLA=1"));
    tickets::recreateWorkTable(connection, QStringLiteral("07"));
    // Running it twice shows that the drop before the create lets the table be remade.
    tickets::recreateWorkTable(connection, QStringLiteral("07")); // again over an existing one

    EXPECT_EQ(firstColumn(connection, QStringLiteral("show columns from tmp07vala")),
              firstColumn(connection, QStringLiteral("show columns from vazlab")));
    // No index, and id with default 0 and nothing in Extra: create table ... select copies columns
    // but not keys or the auto-increment attribute.
    EXPECT_EQ(firstColumn(connection, QStringLiteral("show index from tmp07vala")), QStringList());
    const db::ResultSet id =
        connection.query(QStringLiteral("show columns from tmp07vala like 'id'"));
    EXPECT_EQ(id.text(0, id.columnIndex(QStringLiteral("Default"))), QStringLiteral("0"));
    EXPECT_EQ(id.text(0, id.columnIndex(QStringLiteral("Extra"))), QString());

    connection.exec(QStringLiteral("insert into tmp07vala set CISLODOKLA=2"));
    // Rows inserted into the copy get id 0; copied back, 0 makes vazlab's auto-increment draw a
    // new id.
    EXPECT_EQ(database.scalar(QStringLiteral("select id from tmp07vala")), QStringLiteral("0"));
    connection.exec(QStringLiteral("insert into vazlab select * from tmp07vala"));
    // a new auto number (a cluster draws them in steps of its size)
    EXPECT_GT(database.scalar(QStringLiteral("select id from vazlab where CISLODOKLA=2")).toInt(),
              database.scalar(QStringLiteral("select id from vazlab where CISLODOKLA=1")).toInt());
}

TEST(WorkTable, twoWorkstationsOfTheSameNumberKeepTheirOwnTable)
{
    TestDatabase database;
    db::Connection other;
    other.setSettings(database.settings());
    tickets::recreateWorkTable(database.connection(), QStringLiteral("00"));
    database.connection().exec(QStringLiteral("insert into tmp00vala set CISLODOKLA=5001"));

    // Temporary tables belong to a connection, so the other connection's tmp00vala is separate and
    // the first still holds only 5001.
    tickets::recreateWorkTable(other, QStringLiteral("00"));
    other.exec(QStringLiteral("insert into tmp00vala set CISLODOKLA=5002"));
    EXPECT_EQ(database.scalar(QStringLiteral("select group_concat(CISLODOKLA) from tmp00vala")),
              QStringLiteral("5001"));
    other.close(); // its table goes with its connection
    // The test's own connection still finds its single row, 5001.
    EXPECT_EQ(database.count(QStringLiteral("tmp00vala")), 1);
}
