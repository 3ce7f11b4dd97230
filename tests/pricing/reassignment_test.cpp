/*
 * Checks how the pricing code reassigns tickets: the script builders turn a table name, a list of
 * ticket ids and new values into SQL text, and writeInvoice and changeWarehouse write only into
 * the rows selected in a TicketListing. Each script is one BEGIN, one UPDATE per id in the order
 * given, then commit, with quotes and backslashes doubled inside the literals. The fixture inserts
 * three live tickets with warehouse 12 and selects rows 0 and 2. The database is then read back to
 * check the ticket values, the unchanged rows and the history kept in vazlabzmeny.
 */
#include "db/error.h"
#include "pricing/exchangedata.h"
#include "pricing/reassignment.h"
#include "support/listingselection.h"
#include "support/testdatabase.h"
#include "tickets/ticketlisting.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Reassignment, scriptsNameEverySelectedTicketInListOrder)
{
    // Ids 7 then 3 give the updates in that order, unsorted, and the apostrophe in the invoice
    // number is doubled in each literal.
    EXPECT_EQ(pricing::invoiceScript(QStringLiteral("vazlab_arch"), {7, 3},
                                     QStringLiteral("FV 2026/1'A"), QDate(2026, 12, 11))
                  .text(),
              QByteArray("BEGIN;\n"
                         "UPDATE vazlab_arch\n SET CISLOFAKT='FV 2026/1''A'\n"
                         " ,DATUMFAKT='2026-12-11'\n ,DATCASVST=NOW()\n WHERE id = 7\n;\n"
                         "UPDATE vazlab_arch\n SET CISLOFAKT='FV 2026/1''A'\n"
                         " ,DATUMFAKT='2026-12-11'\n ,DATCASVST=NOW()\n WHERE id = 3\n;\n"
                         "commit;\n"));
    // An empty id list still gives the BEGIN and commit pair, with nothing between them.
    EXPECT_EQ(pricing::warehouseScript(QStringLiteral("vazlab"), {}, QStringLiteral("12")).text(),
              QByteArray("BEGIN;\ncommit;\n"));
    // A null warehouse is written as the empty literal '', not as NULL.
    EXPECT_EQ(pricing::warehouseScript(QStringLiteral("vazlab"), {5}, QString()).text(),
              QByteArray("BEGIN;\nUPDATE vazlab\n SET SKLAD=''\n ,DATCASVST=NOW()\n"
                         " WHERE id = 5\n;\ncommit;\n"));
}

// Three live tickets, document numbers 1 to 3, all in warehouse 12, with rows 0 and 2 selected
// before each test.
class ReassignmentTest : public ::testing::Test {
protected:
    TestDatabase database;
    QTemporaryDir working;
    db::Connection connection;
    // The listing is declared after the connection and the temporary directory, so both already
    // exist when it is constructed.
    tickets::TicketListing listing{connection, working.filePath(QStringLiteral("a.txt"))};

    void SetUp() override
    {
        // The connection gets the test database's settings before the listing reads any rows.
        connection.setSettings(database.settings());
        database.connection().exec(QStringLiteral(
            "insert into vazlab (CISLODOKLA, DATUM, TYPDOKLADU, SKLAD) values "
            "(1, curdate(), '01', '12'), (2, curdate(), '01', '12'), (3, curdate(), '01', '12')"));
        listing.setTypeIndex(2);
        // Ordering by document number makes rows 0, 1 and 2 map to documents 1, 2 and 3.
        listing.setOrderClause(QStringLiteral("order by cislodokla"));
        listing.rebuild();
        listing.waitForAllRows(); // the list is read anew
        // Multi-select is switched on before the selection, so rows 0 and 2 are both selected.
        listing.setMultiSelect(true);
        selectListingRows(listing, {0, 2});
    }
    // Returns one text for all tickets in document order: each ticket's columns are joined by '|'
    // and the tickets by spaces. After the warehouse change, SKLAD gives "12 21 12".
    QString tickets(const QString &columns)
    {
        return database.scalar(QStringLiteral("select group_concat(concat_ws('|', %1) order by "
                                              "cislodokla separator ' ') from vazlab")
                                   .arg(columns));
    }
};

TEST_F(ReassignmentTest, invoiceAndWarehouseGoIntoTheSelectedTicketsOnly)
{
    pricing::writeInvoice(listing, connection, QStringLiteral("FV 1'A"), QDate(2026, 12, 11));
    listing.waitForAllRows(); // the list is read anew
    // Documents 1 and 3 carry the invoice; document 2 keeps both columns null, shown as '-'.
    EXPECT_EQ(tickets(QStringLiteral("ifnull(CISLOFAKT, '-'), ifnull(DATUMFAKT, '-')")),
              QStringLiteral("FV 1'A|2026-12-11 -|- FV 1'A|2026-12-11"));
    EXPECT_EQ(listing.currentRow(), 2);

    // Switching multi-select off and on again drops the earlier selection, so the warehouse change
    // reaches row 1 only.
    listing.setMultiSelect(false);
    listing.setMultiSelect(true);
    selectListingRows(listing, {1});
    pricing::changeWarehouse(listing, connection, QStringLiteral("21"));
    listing.waitForAllRows(); // the list is read anew
    EXPECT_EQ(tickets(QStringLiteral("SKLAD")), QStringLiteral("12 21 12"));
    EXPECT_EQ(
        database.scalar(QStringLiteral("select count(*) from vazlab where DATCASVST is null")),
        QStringLiteral("0"));
    // each change is in the tickets' history, under its action
    EXPECT_EQ(database.scalar(QStringLiteral(
                  "select group_concat(concat_ws('|', akce, ifnull(puvodni, '-'), nova) order by "
                  "id) from vazlabzmeny where sloupec in ('CISLOFAKT', 'SKLAD')")),
              QStringLiteral("faktura|-|FV 1'A,faktura|-|FV 1'A,změna skladu|12|21"));
}

// An impossible date is refused before anything is written; an invoice number longer than its
// column is refused by the server, said in Czech, and nothing is cut and stored.
TEST_F(ReassignmentTest, anInvalidInvoiceDateOrATooLongNumberIsRefusedAndNothingWritten)
{
    EXPECT_THROW(pricing::writeInvoice(listing, connection, QStringLiteral("FV 1"), QDate()),
                 vk::Error);
    try {
        pricing::writeInvoice(listing, connection, QString(21, u'9'), QDate(2026, 12, 1));
        ADD_FAILURE() << "stored a number its column cannot hold";
    } catch (const vk::Error &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Nic nebylo uloženo, server by zapsal jinou "
                                                  "hodnotu, než byla zadána: text je delší, než "
                                                  "sloupec CISLOFAKT pojme."));
    }
    // Neither attempt left an invoice number on any ticket.
    EXPECT_EQ(
        database.scalar(QStringLiteral("select count(*) from vazlab where CISLOFAKT is not null")),
        QStringLiteral("0"));
}

TEST(ExchangeData, scriptWritesTheValuesIntoEverySelectedTicket)
{
    pricing::ExchangeData data;
    data.firm = QStringLiteral("O'Neill");
    data.contract = QStringLiteral("K1");
    data.purchasePrice = 1234.5;
    data.currency = QStringLiteral("EUR");
    data.notes[2] = QStringLiteral("a\\b");
    // Fields left unset are still written: the sale price as 0 and the other notes as ''. notes[2]
    // lands in pozn3_burza with its backslash doubled, and the price is an unquoted number.
    EXPECT_EQ(pricing::exchangeScript(QStringLiteral("vazlab_arch"), {9}, data).text(),
              QByteArray("BEGIN;\nUPDATE vazlab_arch\n SET firma_burza='O''Neill'\n"
                         " ,kontrakt_burza='K1'\n ,nc_burza=1234.5\n ,pc_burza=0\n"
                         " ,mena_burza='EUR'\n ,pozn1_burza=''\n ,pozn2_burza=''\n"
                         " ,pozn3_burza='a\\\\b'\n WHERE id = 9\n;\ncommit;\n"));
}
