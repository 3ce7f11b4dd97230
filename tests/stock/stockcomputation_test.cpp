/*
 * Tests stock::computeStock, which sums weighing tickets from vazlab over a period into the work
 * table tmp00vala and writes the SQL script it runs to as.txt in the working directory. StockTest
 * gives each test a fresh TestDatabase and temporary directory and writes sklady.txt with
 * warehouse names before every test. The helpers work in sequence: ticket inserts tickets, compute
 * runs the whole month with prefix "00", rows reads the table back in the print's order, and
 * scriptLines reads the script. Further tests cover refused periods, a missing names file, NULL
 * pairs, sharing the table with another connection, and reading names in either encoding.
 */
#include "db/error.h"
#include "stock/stockcomputation.h"
#include "support/testdatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class StockTest : public ::testing::Test {
protected:
    TestDatabase database;
    QTemporaryDir working;

    // Warehouse 05 is listed without a name, so its row's last column comes out empty instead of
    // showing the ticket's remark.
    void SetUp() override { writeNames("01;Sklad U Nováka\r\n02;Sklad O'Brien\r\n05\r\n"); }

    void writeNames(const QString &text)
    {
        QFile file(working.filePath(QStringLiteral("sklady.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The names are written in windows-1250, one of the encodings warehouseNamesText reads.
        file.write(QStringEncoder("windows-1250")(text));
    }
    // warehouse, commodity, type, netto, moisture, remark, weighed at (hour of 2026-08-01)
    void ticket(const char *warehouse, const char *commodity, const char *type, double netto,
                double moisture = 0, const char *remark = "", int hour = 8)
    {
        // Every ticket carries OBJEM_HMOT 70, PODIL_SITO 80 and OBSAH_N 2, which the script copies
        // into the pair's row. The hour orders tickets within the day, so a test chooses which
        // ticket is a pair's first.
        database.connection().exec(
            QStringLiteral(
                "insert into vazlab (DATUM, DATBRUTTO, SKLAD, KOMODITA, TYPDOKLADU, NETTO, "
                "VLHKOST, OBJEM_HMOT, PODIL_SITO, OBSAH_N, POZNAMKA) values ('2026-08-01', "
                "'2026-08-01 %1:00:00', '%2', '%3', '%4', %5, %6, 70, 80, 2, '%7')")
                .arg(hour)
                .arg(QString::fromUtf8(warehouse), QString::fromUtf8(commodity),
                     QString::fromUtf8(type))
                .arg(netto)
                .arg(moisture)
                .arg(QString::fromUtf8(remark)));
    }
    void compute(stock::StockOrder order = stock::StockOrder::WarehouseCommodity)
    {
        // The prefix "00" gives the work table its name tmp00vala; the period spans the whole
        // month the tickets are dated in.
        stock::computeStock(database.connection(), working.path(), QStringLiteral("00"),
                            {QDate(2026, 8, 1), QDate(2026, 8, 31), order});
    }
    // sklad|komodita|brutto|tara|netto|vlhkost|typ|poznamka per row, in the print's order
    QStringList rows(stock::StockOrder order = stock::StockOrder::WarehouseCommodity)
    {
        // section(u'\n', 1) drops the print statement's first line and appends the rest to this
        // select, so rows come in the printed order. concat_ws skips NULL columns, and left(…, 2)
        // keeps only the type's two-digit code.
        const db::ResultSet result = database.connection().query(
            QStringLiteral("select concat_ws('|', sklad, komodita, brutto, tara, netto, vlhkost, "
                           "left(typdokladu, 2), poznamka) from tmp00vala") +
            stock::stockPrintStatement(QStringLiteral("00"), order).section(u'\n', 1));
        QStringList out;
        for (int row = 0; row < result.rowCount(); ++row)
            out << result.text(row, 0);
        return out;
    }
    QStringList scriptLines()
    {
        QFile file(working.filePath(QStringLiteral("as.txt")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // The script is read as Latin-1 and split on '\n', and lines are compared as written.
        return QString::fromLatin1(file.readAll()).split(u'\n');
    }
};

} // namespace

TEST_F(StockTest, noTicketsGiveAnEmptyTable)
{
    // With no tickets, rows() still reads the table without error and the script is still written,
    // beginning with "BEGIN;".
    compute();
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(scriptLines().first(), QStringLiteral("BEGIN;"));
}

// "Od" after "Do" is a slip, not an empty stock: refused before anything is computed or written.
TEST_F(StockTest, aPeriodEndingBeforeItBeginsIsRefused)
{
    ticket("01", "PS", "01 Příjem", 10000);
    compute();
    try {
        stock::computeStock(database.connection(), working.path(), QStringLiteral("00"),
                            {QDate(2026, 8, 31), QDate(2026, 8, 1)});
        ADD_FAILURE() << "computed a period that ends before it begins";
    } catch (const vk::Error &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("je až po „Do data“")))
            << error.message().toStdString();
    }
    EXPECT_EQ(rows().size(), 1); // the last stock computed stays for the others
}

TEST_F(StockTest, oneReceiptWritesItsPairAsTheScriptSays)
{
    ticket("01", "PS", "01 Příjem", 10000, 14.5);
    // The default locale is put back to C right after compute, so no later assertion or test
    // formats numbers under the Czech locale.
    QLocale::setDefault(QLocale(QLocale::Czech)); // numbers keep their point
    compute();
    QLocale::setDefault(QLocale::c());
    const QString id = database.scalar(QStringLiteral("select max(id) from vazlab"));
    const QStringList lines = scriptLines();
    // The expected block for one pair first inserts the pair's first ticket by id and zeroes its
    // sums and qualities. It then sets brutto to the receipts, tara to the issues and the quality
    // columns, and finally computes netto=brutto-tara. ifnull lets a NULL warehouse or commodity
    // match ''.
    const QStringList pair{"insert into tmp00vala",
                           "select * from vazlab where id=" + id + ";",
                           "update tmp00vala",
                           " set brutto=0, tara=0, netto=0,",
                           " \tVLHKOST=0,OBJEM_HMOT=0,PODIL_SITO=0,OBSAH_N=0",
                           " where ifnull(sklad,'')='01' and ifnull(komodita,'')='PS';",
                           "update tmp00vala",
                           " set brutto=10000",
                           " ,tara=0",
                           " ,vlhkost=14.5",
                           " ,objem_hmot=70",
                           " ,podil_sito=80",
                           " ,obsah_N=2",
                           " where ifnull(sklad,'')='01' and ifnull(komodita,'')='PS';",
                           "update tmp00vala",
                           " set netto=brutto-tara;"};
    // The block is located by its first line and the following lines are compared, so statements
    // before and after it do not matter.
    const qsizetype at = lines.indexOf(pair.first());
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines.mid(at, pair.size()), pair);
    EXPECT_TRUE(lines.contains(
        QStringLiteral("ALTER TABLE tmp00vala ADD INDEX `SKLNOME` (`SKLAD`, `NOMENKLA`);")));
    // The receipt's weight lands in brutto, the type column is the ticket's code, and the last
    // column is warehouse 01's name from sklady.txt rather than the remark.
    EXPECT_EQ(rows(), QStringList{"01|PS|10000.00|0.00|10000.00|14.50|01|Sklad U Nováka"});
}

TEST_F(StockTest, pairsSumTheirReceiptsAndIssues)
{
    // Pair 01/PS takes receipts of 10000+30000 = 40000 as brutto and the 5000 issue as tara,
    // giving netto 35000. Its moisture is the netto-weighted mean of the receipts only: (10000·14
    // + 30000·16)/40000 = 15.5.
    ticket("01", "PS", "01 Příjem", 10000, 14, "", 8);
    ticket("01", "PS", "01 Příjem", 30000, 16, "", 9);
    ticket("01", "PS", "04 Výdej", 5000, 13, "", 10);
    // Types 10 and 11 both count as tara, 3000+4000 = 7000, giving netto -7000. Moisture is 0 with
    // no receipt to weigh, and the type shown is 10, from the earlier ticket.
    ticket("02", "PS", "10 Převod", 3000, 15);
    ticket("02", "PS", "11 Převod", 4000, 15, "", 9);
    ticket("03", "KU", "02 Jiný", 999, 15, "první", 7); // counts neither way, but is the first
    ticket("03", "KU", "01 Příjem", 2000, 20, "druhý", 8);
    ticket("", "", "01 Příjem", 1000, 10); // the empty pair has its row too
    ticket("04", "PS", "01 Příjem", 1000, 10, "", 8);
    // Pair 04 averages (1000·10 + 3000·14)/4000 = 13 over both receipts.
    ticket("04", "ps ", "01 Příjem", 3000, 14, "", 9); // the same pair to the server
    // Rows come in warehouse then commodity order, with the empty pair first. The last column
    // holds the warehouse's name where sklady.txt has one, otherwise the first ticket's remark (03
    // shows "první" from its 02 ticket).
    const QStringList expected{
        "||1000.00|0.00|1000.00|10.00|01|",
        "01|PS|40000.00|5000.00|35000.00|15.50|01|Sklad U Nováka",
        "02|PS|0.00|7000.00|-7000.00|0.00|10|Sklad O'Brien",
        "03|KU|2000.00|0.00|2000.00|20.00|02|první",
        "04|PS|4000.00|0.00|4000.00|13.00|01|",
    };
    compute();
    EXPECT_EQ(rows(), expected);

    // In commodity-then-warehouse order the empty pair still leads and KU comes before PS. Sorting
    // both lists checks that the same five rows appear without fixing the order among the PS
    // pairs.
    compute(stock::StockOrder::CommodityWarehouse);
    QStringList byCommodity = rows(stock::StockOrder::CommodityWarehouse);
    EXPECT_EQ(byCommodity.first(), expected.first());
    EXPECT_TRUE(byCommodity[1].startsWith(QStringLiteral("03|KU"))); // KU before PS
    QStringList sorted = expected;
    sorted.sort();
    byCommodity.sort();
    EXPECT_EQ(byCommodity, sorted); // the same pairs
}

TEST_F(StockTest, warehouseNamesComeFromTheFileAndAMissingFileStopsBeforeTheScript)
{
    ticket("05", "PS", "01 Příjem", 1000, 10, "poznámka");
    compute();
    EXPECT_EQ(rows(), QStringList{"05|PS|1000.00|0.00|1000.00|10.00|01|"}); // "05" without a name

    // as.txt is removed too, so its absence afterwards shows that a missing names file stops
    // computeStock before the script is written.
    QFile::remove(working.filePath(QStringLiteral("sklady.txt")));
    QFile::remove(working.filePath(QStringLiteral("as.txt")));
    ticket("06", "PS", "01 Příjem", 1000);
    try {
        compute();
        ADD_FAILURE() << "computed without sklady.txt";
    } catch (const vk::Error &error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Chybí soubor se jmény skladů")))
            << error.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(working.filePath(QStringLiteral("as.txt"))));
    EXPECT_EQ(rows().size(), 1); // the table as it was
    // stockTemplate chooses the report template from the order and the flag; commodity-warehouse
    // with true gives "skl2n".
    EXPECT_EQ(stock::stockTemplate(stock::StockOrder::CommodityWarehouse, true),
              QStringLiteral("skl2n"));
}

// A receipt whose warehouse or commodity is stored as NULL belongs with the empty pair.
TEST_F(StockTest, anEmptyWarehouseStoredAsNullSumsWithTheEmptyPair)
{
    ticket("", "PS", "01 Příjem", 10000, 14, "", 8);
    ticket("01", "PS", "01 Příjem", 2000, 14, "", 8);
    // The NULL/PS receipt (netto 10000, moisture 16) sums with the ''/PS one: brutto 20000,
    // moisture (10000·14 + 10000·16)/20000 = 15. The NULL/NULL issue makes a row of its own with
    // only tara 3000 and netto -3000.
    database.connection().exec(QStringLiteral(
        "insert into vazlab (DATUM, DATBRUTTO, SKLAD, KOMODITA, TYPDOKLADU, BRUTTO, TARA, NETTO, "
        "VLHKOST) values ('2026-08-01', '2026-08-01 09:00:00', NULL, 'PS', '01 Příjem', 24000, "
        "14000, 10000, 16), ('2026-08-01', '2026-08-01 10:00:00', NULL, NULL, '04 Výdej', 9000, "
        "6000, 3000, 0)"));
    compute();
    // the NULL pair's row is its first ticket's, NULLs and all (concat_ws leaves them out)
    EXPECT_EQ(rows(),
              (QStringList{"0.00|3000.00|-3000.00|0.00|04", "|PS|20000.00|0.00|20000.00|15.00|01|",
                           "01|PS|2000.00|0.00|2000.00|14.00|01|Sklad U Nováka"}));
}

// Another program (a second connection) reads the last complete stock by the work table's name.
TEST_F(StockTest, theResultIsTheSharedWorkTableForOtherPrograms)
{
    ticket("01", "PS", "01 Příjem", 1000, 10);
    // A second Connection with the same settings computes, standing in for another program while
    // the fixture's connection reads.
    db::Connection computing;
    computing.setSettings(database.settings());
    stock::computeStock(computing, working.path(), QStringLiteral("00"),
                        {QDate(2026, 8, 1), QDate(2026, 8, 31)});
    EXPECT_EQ(database.scalar(QStringLiteral("select concat(sklad, '|', netto) from tmp00vala")),
              QStringLiteral("01|1000.00"));
    ticket("02", "PS", "01 Příjem", 500, 10);
    stock::computeStock(computing, working.path(), QStringLiteral("00"),
                        {QDate(2026, 8, 1), QDate(2026, 8, 31)});
    // Closing the computing connection must leave tmp00vala in place, and the table now holds both
    // pairs from the second run.
    computing.close(); // "do lišty": the result stays
    EXPECT_EQ(database.count(QStringLiteral("tmp00vala")), 2);
    // The pattern matches any table whose name starts with tmp00vala, and exactly one such table
    // must exist.
    EXPECT_EQ(database.scalar(QStringLiteral("select count(*) from information_schema.tables "
                                             "where table_schema = database() "
                                             "and table_name like 'tmp00vala%'")),
              QStringLiteral("1")); // no staging table left behind
}

TEST(WarehouseNames, readAsCp1250OrAsUtf8WhereAnEditorSavedThemSo)
{
    const QString name = QStringLiteral("Sklad Dvanáct");
    // The same name reads back from windows-1250 bytes, from plain UTF-8 and from UTF-8 after a
    // BOM, so the reader tells the encodings apart from the bytes alone.
    EXPECT_EQ(stock::warehouseNamesText(QStringEncoder("windows-1250")(name)), name);
    EXPECT_EQ(stock::warehouseNamesText(name.toUtf8()), name);
    EXPECT_EQ(stock::warehouseNamesText("\xEF\xBB\xBF" + name.toUtf8()), name);

    QTemporaryDir working;
    // In a directory without sklady.txt, ensureWarehouseNamesFile creates an empty file and
    // returns its path; that file reads as no names.
    const QString made = stock::ensureWarehouseNamesFile(working.path());
    EXPECT_EQ(QFileInfo(made).size(), 0);
    EXPECT_TRUE(stock::readWarehouseNames(made).isEmpty());
}
