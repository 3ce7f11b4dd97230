#include "db/cp1250.h"
#include "db/dberror.h"
#include "db/scriptrunner.h"
#include "pricing/priceassignment.h"
#include "pricing/priceexplanation.h"
#include "support/listingselection.h"
#include "support/testdatabase.h"
#include "tickets/ticketlisting.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The lists of the cases below: each purchase row is wide open but for what its case tests.
const char *const priceLists =
    "insert into vazlabcenik (id, KOMODITA, N_OD, N_DO, OBJEM_OD, OBJEM_DO, SITO_OD, SITO_DO, "
    "NECIST_OD, NECIST_DO, ZAKL_VLHKOST, PC, KURZ) values "
    "(1, '61', 0, 9.99, 0, 99, 0, 100, 0, 2, 14, 5000, 1),"
    "(2, '62', 0, 9.99, 0, 99, 0, 100, 0, 5, 14, 4000, 1),"
    "(3, '65', 0, 9.99, 0, 99, 0, 100, 0, 3, 14, 200, 25),"
    "(4, '63', 0, 9.99, 0, 99, 0, 100, 0, 5, 8, 0, 1),"     // pc 0: never applies
    "(5, '64', 0, 9.99, 0, 99, 0, 100, 0, 5, 14, 6000, 0)," // kurz 0
    "(6, '66', 5, 1, 0, 99, 0, 100, 0, 5, 13, 3000, 1),"    // a reversed range
    "(8, '062,62 x', 0, 9.99, 0, 99, 0, 100, 0, 5, 14, 1000, 1);"
    "insert into vazlabcens (KOMODITA, OD, DO, PC, SLUZBA) values "
    "('61,62', 14.01, 16, 180, 'S'), ('61,62,65', 2.01, 5, 90, 'Č');"
    "insert into adresar (kodpar, ico, kod_platce) values "
    "('10001', 'A1', 'CZA1'), ('10002', 'B1', 'CZB1'), ('10002', 'B2', 'CZB2');";

struct Case {
    int number;
    const char *ticket; // KODPAR, KOMODITA, VLHKOST, NECISTOTY, TYPDOKLADU
    // ICO|DIC|SUSENI|CISTENI|NC|KURZ|SRAZKA_NECI|SRAZKA_VLH|VYKUP|NCCELKEM, worked out by hand
    const char *settled;
};

// NETTO 20000, OBSAH_N 2, OBJEM_HMOT 78 and PODIL_SITO 50 for every ticket.
const Case cases[] = {
    // the plain case: one point of moisture above the base, drying charged
    {1, "'10001', '61', 15, 1, '01'",
     "A1|CZA1|3600.00|0.00|5000.00|1.0000|200.00|200.00|19600.00|98000.00"},
    // partner not in the address book; moisture equal to the base; impurities on a range bound
    {2, "'99999', '61', 14, 2, '01'",
     "OLD|OLDD|0.00|0.00|5000.00|1.0000|400.00|0.00|19600.00|98000.00"},
    // two partner rows: the first; a reversed range never applies, its base moisture does
    {3, "'10002', '66', 15, 1, '01'", "B1|CZB1|0.00|0.00|0.00|0.0000|200.00|400.00|19400.00|0.00"},
    // pc 0 never applies; base moisture 8
    {4, "'', '63', 9, 0, '01'", "-|-|0.00|0.00|0.00|0.0000|0.00|200.00|19800.00|0.00"},
    // kurz 0 gives the price 0
    {5, "'', '64', 14, 0, '01'", "-|-|0.00|0.00|0.00|0.0000|0.00|0.00|20000.00|0.00"},
    // "62" at moisture 25: the price times 1.084; cleaning charged
    {6, "'', '62', 25, 3, '01'",
     "-|-|0.00|1800.00|4336.00|1.0000|600.00|2200.00|17200.00|74579.20"},
    // "062" and "62 " find the row naming them, and get no correction
    {7, "'', '062', 25, 0, '01'", "-|-|0.00|0.00|1000.00|1.0000|0.00|2200.00|17800.00|17800.00"},
    {8, "'', '62 ', 25, 0, '01'", "-|-|0.00|0.00|1000.00|1.0000|0.00|2200.00|17800.00|17800.00"},
    // a one-digit code matches the first longer code that holds it
    {9, "'', '5', 14, 3, '01'", "-|-|0.00|1800.00|5000.00|25.0000|600.00|0.00|19400.00|97000.00"},
    // an issue ticket is priced like a receipt
    {10, "'10001', '61', 15, 1, '04'",
     "A1|CZA1|3600.00|0.00|5000.00|1.0000|200.00|200.00|19600.00|98000.00"},
    // no moisture and no impurities: no reading is invented, so "62" gets no price (NC, the
    // impurity deduction, VYKUP and NCCELKEM stay NULL, which concat_ws leaves out)
    {11, "'', '62', null, null, '01'", "-|-|0.00|0.00|1.0000|0.00"},
};

} // namespace

class PriceAssignmentTest : public ::testing::Test {
protected:
    TestDatabase database;
    QTemporaryDir working;
    db::Connection connection;
    tickets::TicketListing listing{connection, working.filePath(QStringLiteral("a.txt"))};

    void SetUp() override
    {
        connection.setSettings(database.settings());
        db::runScript(database.connection(),
                      db::Script::fromText(cp1250::encode(QString::fromUtf8(priceLists))));
        for (const Case &c : cases)
            insertTicket(QStringLiteral("vazlab"), c.number, QString::fromLatin1(c.ticket));
        listing.setTypeIndex(2);
        listing.setOrderClause(QStringLiteral("order by cislodokla"));
        listing.rebuild();
        listing.waitForAllRows(); // the list is read anew
    }

    void insertTicket(const QString &table, int number, const QString &values)
    {
        database.connection().exec(
            QStringLiteral("insert into %1 (CISLODOKLA, DATUM, KODPAR, KOMODITA, VLHKOST, "
                           "NECISTOTY, TYPDOKLADU, NETTO, OBSAH_N, OBJEM_HMOT, PODIL_SITO, ICO, "
                           "DIC) values (%2, curdate(), %3, 20000, 2, 78, 50, 'OLD', 'OLDD')")
                .arg(table)
                .arg(number)
                .arg(values));
    }
    tickets::TicketId idOf(int number)
    {
        return database
            .scalar(QStringLiteral("select id from vazlab where cislodokla=%1").arg(number))
            .toLongLong();
    }
    void selectRows(const QList<int> &rows)
    {
        listing.setMultiSelect(true);
        selectListingRows(listing, rows);
    }
    QString settled(int number, const QString &table = QStringLiteral("vazlab"))
    {
        return database.scalar(
            QStringLiteral("select concat_ws('|', ifnull(ICO, '-'), ifnull(DIC, '-'), SUSENI, "
                           "CISTENI, NC, KURZ, SRAZKA_NECI, SRAZKA_VLH, VYKUP, NCCELKEM) from %1 "
                           "where cislodokla=%2")
                .arg(table)
                .arg(number));
    }
};

TEST_F(PriceAssignmentTest, selectedTicketsAreSettledByTheRulesOfBothPriceLists)
{
    QList<int> all;
    for (int row = 0; row < listing.rowCount(); ++row)
        all << row;
    selectRows(all);
    const QList<pricing::UnpricedTicket> unpriced = pricing::assignPrices(listing, connection);
    listing.waitForAllRows(); // the list is read anew
    QStringList told;
    for (const pricing::UnpricedTicket &ticket : unpriced)
        told << ticket.number + u' ' + ticket.reason;
    EXPECT_EQ(told, (QStringList{QStringLiteral("3 bez ceníku"), QStringLiteral("4 bez ceníku"),
                                 QStringLiteral("11 nečistoty neuvedeny, vlhkost neuvedena "
                                                "(korekce „62“)")}));
    for (const Case &c : cases) {
        // the tickets without a partner row keep the ICO and DIC they had
        QString expected = QString::fromLatin1(c.settled);
        if (expected.startsWith(QStringLiteral("-|-|")))
            expected = QStringLiteral("OLD|OLDD|") + expected.mid(4);
        EXPECT_EQ(settled(c.number), expected) << "ticket " << c.number;
    }
    EXPECT_EQ(listing.currentRow(), listing.rowCount() - 1);
    EXPECT_EQ(listing.current()->text(QStringLiteral("KURZ")),
              QStringLiteral("1.0000")); // read anew
    EXPECT_EQ(database.scalar(QStringLiteral(
                  "select concat_ws('|', akce, ifnull(puvodni, '-'), nova) from vazlabzmeny "
                  "where cislodokla='1' and sloupec='NCCELKEM'")),
              QStringLiteral("cena|-|98000.00"));

    // settling again gives the same values
    const QString before = database.scalar(
        QStringLiteral("select group_concat(concat_ws('|', NC, VYKUP, NCCELKEM)) from vazlab"));
    selectRows(all);
    pricing::assignPrices(listing, connection);
    listing.waitForAllRows(); // the list is read anew
    EXPECT_EQ(database.scalar(QStringLiteral(
                  "select group_concat(concat_ws('|', NC, VYKUP, NCCELKEM)) from vazlab")),
              before);
}

TEST_F(PriceAssignmentTest, noSelectedTicketChangesNothingAndTheListEndsOnItsLastRow)
{
    listing.setCurrentRow(0);
    pricing::assignPrices(listing, connection);
    listing.waitForAllRows(); // the list is read anew
    EXPECT_EQ(database.scalar(QStringLiteral("select count(*) from vazlab where NC is not null")),
              QStringLiteral("0"));
    EXPECT_EQ(listing.currentRow(), listing.rowCount() - 1);
}

TEST_F(PriceAssignmentTest, oneTicketsScriptReadsAsSent)
{
    const tickets::TicketRow ticket(listing.rows(), 0); // number 1
    const QString id = QString::number(ticket.id());
    const QString expected =
        QStringLiteral(
            "BEGIN;\n"
            "UPDATE vazlab\n SET ICO='A1'\n ,DIC='CZA1'\n WHERE id = '%1'\n;\n"
            "UPDATE vazlab\n SET SUSENI=NETTO*180/1000\n WHERE id = '%1'\n;\n"
            "UPDATE vazlab\n SET CISTENI=NETTO*0/1000\n WHERE id = '%1'\n;\n"
            "SET @zakVlh = 14;\n"
            "UPDATE vazlab\n SET NC=5000\n ,KURZ=1\n ,NC=NC*KURZ\n WHERE id = '%1'\n;\n"
            "UPDATE vazlab\n SET SRAZKA_NECI=ROUND(NETTO*NECISTOTY/100,0)\n"
            " ,SRAZKA_VLH=IF(VLHKOST>@zakVlh,ROUND(NETTO*(VLHKOST-@zakVlh)/100,0),0)\n"
            " ,VYKUP=NETTO-SRAZKA_NECI-SRAZKA_VLH\n ,NCCELKEM=VYKUP*NC/1000\n ,DATCASVST=NOW()\n"
            " WHERE id = '%1'\n;\n"
            "commit;\n")
            .arg(id);
    EXPECT_EQ(QString::fromLatin1(
                  pricing::settlementScript(connection, ticket, QStringLiteral("vazlab")).text()),
              expected);
}

TEST_F(PriceAssignmentTest, archiveViewWritesOnlyTheArchive)
{
    insertTicket(QStringLiteral("vazlab_arch"), 1, QString::fromLatin1(cases[0].ticket));
    listing.setArchive(true);
    listing.waitForAllRows(); // the list is read anew
    selectRows({0});
    pricing::assignPrices(listing, connection);
    listing.waitForAllRows(); // the list is read anew
    EXPECT_EQ(settled(1, QStringLiteral("vazlab_arch")), QString::fromLatin1(cases[0].settled));
    EXPECT_EQ(
        database.scalar(QStringLiteral("select ifnull(NC, '-') from vazlab where cislodokla=1")),
        QStringLiteral("-"));
}

TEST_F(PriceAssignmentTest, aCommodityWithQuotesOrWildcardsMatchesOnlyItself)
{
    database.connection().exec(QStringLiteral(
        "insert into vazlabcenik (KOMODITA, N_OD, N_DO, OBJEM_OD, OBJEM_DO, SITO_OD, SITO_DO, "
        "NECIST_OD, NECIST_DO, ZAKL_VLHKOST, PC, KURZ) values "
        "('7\"\\\\_', 0, 9.99, 0, 99, 0, 100, 0, 5, 14, 700, 1), "
        "('7x\\\\ab', 0, 9.99, 0, 99, 0, 100, 0, 5, 14, 800, 1)"));
    const struct {
        int number;
        QString commodity; // as the SQL literal writes it
        QString price;
    } codes[] = {
        {20, QStringLiteral("'7\"\\\\_'"),
         QStringLiteral("700.00")},                           // quote, backslash, underscore
        {21, QStringLiteral("'%'"), QStringLiteral("0.00")},  // not every commodity
        {22, QStringLiteral("'7_'"), QStringLiteral("0.00")}, // not "7x"
    };
    for (const auto &code : codes) {
        insertTicket(QStringLiteral("vazlab"), code.number,
                     QStringLiteral("'', %1, 14, 0, '01'").arg(code.commodity));
    }
    listing.refresh();
    listing.waitForAllRows(); // the list is read anew
    selectRows({listing.rowCount() - 3, listing.rowCount() - 2, listing.rowCount() - 1});
    pricing::assignPrices(listing, connection);
    listing.waitForAllRows(); // the list is read anew
    for (const auto &code : codes) {
        EXPECT_EQ(database.scalar(
                      QStringLiteral("select NC from vazlab where cislodokla=%1").arg(code.number)),
                  code.price)
            << code.commodity.toStdString();
    }
}

TEST_F(PriceAssignmentTest, aFailingStatementRollsBackItsTicketAndKeepsThoseBefore)
{
    // a compound statement: one to the server, though it holds a ';' (sent as a batch of one)
    database.connection().execBatch(
        {QByteArray("create trigger refuse before update on vazlab for each row begin "
                    "if new.CISLODOKLA = 3 and new.NC is not null then "
                    "signal sqlstate '45000' set message_text = 'refused'; end if; end")});
    selectRows({0, 2, 4});
    try {
        pricing::assignPrices(listing, connection);
        listing.waitForAllRows(); // the list is read anew
        ADD_FAILURE() << "the refused ticket went unnoticed";
    } catch (const db::DbError &error) {
        // which ticket failed, how many were settled before it, and the server's word
        EXPECT_TRUE(error.message().startsWith(
            QStringLiteral("Vážní list 3 se nepodařilo ocenit (oceněno před ním: 1).")))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("refused")));
    }
    EXPECT_NE(database.scalar(QStringLiteral("select NC from vazlab where cislodokla=1")),
              QString());
    EXPECT_EQ(
        database.scalar(QStringLiteral(
            "select concat(ifnull(SUSENI, '-'), ifnull(NC, '-')) from vazlab where cislodokla=3")),
        QStringLiteral("--"));
    EXPECT_EQ(
        database.scalar(QStringLiteral("select ifnull(NC, '-') from vazlab where cislodokla=5")),
        QStringLiteral("-"));
    EXPECT_EQ(listing.currentRow(), 2);
}

// The command line's settlement by ids: a missing id stops it there, those before settled.
TEST_F(PriceAssignmentTest, aMissingIdStopsTheSettlementByIdsAfterThoseBefore)
{
    EXPECT_THROW(pricing::settleTickets(connection, {idOf(1), 999999, idOf(3)}, false), vk::Error);
    EXPECT_NE(database.scalar(QStringLiteral("select NC from vazlab where cislodokla=1")),
              QString());
    EXPECT_EQ(
        database.scalar(QStringLiteral("select ifnull(NC, '-') from vazlab where cislodokla=3")),
        QStringLiteral("-"));
}

// "Rozpis ceny" works the settlement out with its own look-ups and script, taken back: each
// case's figures are what the settlement then writes; after the lists change it says so.
TEST_F(PriceAssignmentTest, theExplanationGivesTheFiguresTheSettlementWrites)
{
    const QLocale runs;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    const auto putBack = qScopeGuard([&] { QLocale::setDefault(runs); });
    std::map<int, pricing::PriceExplanation> explained;
    for (int row = 0; row < listing.rowCount(); ++row) {
        const tickets::TicketRow ticket(listing.rows(), row);
        explained[ticket.text(QStringLiteral("CISLODOKLA")).toInt()] =
            pricing::explainSettlement(connection, ticket, QStringLiteral("vazlab"));
    }
    EXPECT_EQ(database.scalar(QStringLiteral("select count(*) from vazlab where NC is not null")),
              QStringLiteral("0")); // nothing written
    QList<int> all;
    for (int row = 0; row < listing.rowCount(); ++row)
        all << row;
    selectRows(all);
    pricing::assignPrices(listing, connection);
    listing.waitForAllRows(); // the list is read anew
    for (const Case &c : cases) {
        const pricing::PriceExplanation &e = explained[c.number];
        EXPECT_FALSE(e.settledBefore);
        QStringList today;
        for (const char *column : {"ICO", "DIC", "SUSENI", "CISTENI", "NC", "KURZ", "SRAZKA_NECI",
                                   "SRAZKA_VLH", "VYKUP", "NCCELKEM"})
            if (!e.today.value(QLatin1String(column)).isEmpty())
                today << e.today.value(QLatin1String(column));
        EXPECT_EQ(today.join(u'|'), settled(c.number)) << "ticket " << c.number;
    }
    const QString nbsp = QStringLiteral("\u00A0");
    EXPECT_TRUE(explained[1].lines.contains(QStringLiteral("Srážka vlhkosti: 20") + nbsp +
                                            QStringLiteral("000 kg × (15,00 − 14,00) % = 200 kg")))
        << explained[1].lines.join(u'\n').toStdString();
    EXPECT_TRUE(explained[11].lines.contains(
        QStringLiteral("Celkem bez ceny: nečistoty neuvedeny, vlhkost neuvedena (korekce „62“)")));

    database.connection().exec(QStringLiteral("update vazlabcenik set PC=5200 where id=1"));
    listing.rebuild();
    listing.waitForAllRows(); // the list is read anew
    const pricing::PriceExplanation again = pricing::explainSettlement(
        connection, tickets::TicketRow(listing.rows(), 0), QStringLiteral("vazlab"));
    EXPECT_TRUE(again.settledBefore);
    EXPECT_TRUE(again.differs);
    // every column that differs, named, and no other
    EXPECT_EQ(
        again.lines.mid(again.lines.indexOf(QStringLiteral("Dnešní ceníky by daly jiné hodnoty:"))),
        (QStringList{QStringLiteral("Dnešní ceníky by daly jiné hodnoty:"),
                     QStringLiteral("  Nákupní cena (NC): 5") + nbsp +
                         QStringLiteral("000,00 → 5") + nbsp + QStringLiteral("200,00"),
                     QStringLiteral("  Nákup celkem (NCCELKEM): 98") + nbsp +
                         QStringLiteral("000,00 → 101") + nbsp + QStringLiteral("920,00")}))
        << again.lines.join(u'\n').toStdString();
    EXPECT_EQ(settled(1), QStringLiteral("A1|CZA1|3600.00|0.00|5000.00|1.0000|200.00|200.00|"
                                         "19600.00|98000.00")); // the ticket keeps its price
}

// A cluster node that leaves the primary component midway: the ticket whose transaction it
// voided and those after it are settled on the next node named in IP.
TEST_F(PriceAssignmentTest, aNodeLostMidSettlementIsLeftAndTheRestSettledOnTheNext)
{
    database.loseNodeOnce("vazlab", "update");
    db::ConnectionSettings twoNodes = database.settings();
    twoNodes.host = QStringLiteral("127.0.0.1:%1,localhost:%1").arg(twoNodes.port);
    db::Connection program;
    program.setSettings(twoNodes);
    pricing::settleTickets(program, {idOf(1), idOf(3), idOf(5)}, false);
    EXPECT_EQ(database.count(QStringLiteral("vazlab where NC is not null and cislodokla in "
                                            "(1, 3, 5)")),
              3);
    EXPECT_EQ(program.answeredBy(), QStringLiteral("localhost:%1").arg(twoNodes.port));
    EXPECT_EQ(database.count(QStringLiteral("lose_once")), 0);
}
