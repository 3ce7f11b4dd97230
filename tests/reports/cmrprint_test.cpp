/*
 * Checks the CMR preparation. cmrColumnList takes the names from SHOW FIELDS, keeps the first 63,
 * drops id and joins them with commas. cmrCopyStatement builds an INSERT…SELECT of those columns
 * for one ticket id. prepareCmr fills vazlabcmr with four copies of one ticket, from either the
 * live or the archive table. cmrUpdateStatement then sets the sender, carrier and place texts on
 * those copies.
 */
#include "reports/cmrprint.h"
#include "support/testdatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(CmrPrint, copiesTheFirstColumnsOfTheTicketFourTimes)
{
    TestDatabase database;
    db::Connection &connection = database.connection();
    const db::ResultSet fields = connection.query(QStringLiteral("SHOW FIELDS FROM vazlab"));
    QStringList expected;
    // Only the first 63 columns count; id is then removed, so the expected list has at most 62
    // names.
    for (int row = 0; row < fields.rowCount() && row < 63; ++row)
        expected << fields.text(row, 0);
    expected.removeAll(QStringLiteral("id")); // the first column
    const QString columns = reports::cmrColumnList(fields);
    EXPECT_EQ(columns, expected.join(u','));
    EXPECT_FALSE(columns.contains(u' '));
    EXPECT_EQ(
        reports::cmrCopyStatement(QStringLiteral("A,B"), QStringLiteral("vazlab_arch"), 42),
        QStringLiteral("INSERT into vazlabcmr (A,B) select A,B from vazlab_arch where id=42"));

    connection.exec(
        QStringLiteral("insert into vazlab (CISLODOKLA, NAZEVPODNI) values (815, 'Živa')"));
    connection.exec(
        QStringLiteral("insert into vazlab_arch (CISLODOKLA, NAZEVPODNI) values (700, 'Archiv')"));
    QTemporaryDir working;
    const QString dump = working.filePath(QStringLiteral("a.txt"));
    const qint64 live = database.scalar(QStringLiteral("select id from vazlab")).toLongLong();
    const qint64 archived =
        database.scalar(QStringLiteral("select id from vazlab_arch")).toLongLong();
    reports::prepareCmr(connection, dump, QStringLiteral("vazlab"), live);
    // The second call still leaves four rows, not eight, because vazlabcmr is emptied before the
    // copies go in.
    reports::prepareCmr(connection, dump, QStringLiteral("vazlab"), live); // emptied first
    EXPECT_EQ(database.scalar(QStringLiteral("select group_concat(CISLODOKLA) from vazlabcmr")),
              QStringLiteral("815,815,815,815"));
    // Taking the ticket from the archive table replaces the live ticket's copies.
    reports::prepareCmr(connection, dump, QStringLiteral("vazlab_arch"), archived);
    EXPECT_EQ(database.scalar(QStringLiteral("select group_concat(NAZEVPODNI) from vazlabcmr")),
              QStringLiteral("Archiv,Archiv,Archiv,Archiv"));

    reports::CmrValues values;
    // The sender has four lines but only two are filled; the apostrophe and the trailing backslash
    // must survive escaping.
    values.sender = {QStringLiteral("O'Brien & syn"), QStringLiteral("Na Výsluní 1\\"), {}, {}};
    values.place = QStringLiteral("Kněžice");
    connection.exec(reports::cmrUpdateStatement(values));
    // One distinct combination means all four copies got the same values.
    EXPECT_EQ(database.scalar(QStringLiteral("select count(distinct concat_ws('|', odes1, odes2, "
                                             "dopra1, mistonakla)) from vazlabcmr")),
              QStringLiteral("1"));
    EXPECT_EQ(
        database.scalar(QStringLiteral("select concat_ws('|', odes1, odes2, dopra1, mistonakla) "
                                       "from vazlabcmr limit 1")),
        QStringLiteral("O'Brien & syn|Na Výsluní 1\\||Kněžice")); // no carrier: empty texts
}
