/*
 * Exercises TicketListing against a real test database. The fixture inserts five tickets of three
 * types and sets type index 2 and newest-first order. Each test rebuilds the list, waits for rows
 * that arrive from the event loop, and checks rows, current and selected tickets, refreshes, bulk
 * walks, deletions and read failures. QAbstractItemModelTester watches the model throughout, and
 * the loaded spy counts completed reads.
 */
#include "db/error.h"
#include "support/listingselection.h"
#include "support/testdatabase.h"
#include "tickets/ticketlisting.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

// The listing over five tickets, read newest first; its model is held to the model contract.
class TicketListingTest : public ::testing::Test {
protected:
    // The listing is built over connection before SetUp gives it settings; it reads nothing until
    // rebuild, as the first test checks.
    TestDatabase database;
    QTemporaryDir working;
    db::Connection connection;
    tickets::TicketListing listing{connection, working.filePath(QStringLiteral("a.txt"))};
    // Fatal mode stops at once on any breach of the model contract.
    QAbstractItemModelTester tester{&listing.model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal};
    QSignalSpy loads{&listing, &tickets::TicketListing::loaded};

    void SetUp() override
    {
        connection.setSettings(database.settings());
        database.connection().exec(QStringLiteral(
            "insert into vazlab (CISLODOKLA, DATUM, TYPDOKLADU, NAZEVPODNI) values "
            "(815, '2015-02-01', '01 Příjem', 'ABC'), (816, '2015-03-01', '04 Výdej', 'Kovo'),"
            "(817, '2016-01-10', '01 Příjem', 'O''Brien'), (818, '2016-05-05', '10 Převod', "
            "'Zlatovka'), (819, '2016-06-06', '01 Příjem', 'Provoz Brno')"));
        // Index 2 sets no type condition, so all five tickets are listed.
        listing.setTypeIndex(2);
        listing.setOrderClause(QStringLiteral("order by cislodokla DESC"));
    }

    // The rows arrive while the event loop runs.
    void arrive()
    {
        // qWaitFor spins the event loop, which delivers the rows, for at most ten seconds.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !listing.isReading(); }, 10000));
    }
    QStringList numbers()
    {
        arrive();
        QStringList listed;
        for (int row = 0; row < listing.rowCount(); ++row)
            listed << tickets::TicketRow(listing.rows(), row).text(QStringLiteral("CISLODOKLA"));
        return listed;
    }
    tickets::TicketId idOf(int number)
    {
        // Ids come from the server, so tests look them up by document number.
        return database
            .scalar(QStringLiteral("select id from vazlab where cislodokla=%1").arg(number))
            .toLongLong();
    }
    void selectRows(const QList<int> &rows) { selectListingRows(listing, rows); }
};

TEST_F(TicketListingTest, inputsWaitForTheFirstBuildAndEveryChangeAfterItRebuilds)
{
    EXPECT_FALSE(listing.isOpen());
    EXPECT_EQ(loads.count(), 0);
    EXPECT_FALSE(QFile::exists(working.filePath(QStringLiteral("a.txt"))));

    listing.rebuild();
    EXPECT_TRUE(listing.isReading()); // the statement is answered, its rows are on their way
    EXPECT_EQ(listing.rowCount(), 0);
    EXPECT_EQ(loads.count(), 0);
    EXPECT_EQ(numbers(), (QStringList{"819", "818", "817", "816", "815"}));
    EXPECT_EQ(loads.count(), 1);
    EXPECT_EQ(listing.currentRow(), 0);
    QFile dump(working.filePath(QStringLiteral("a.txt")));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    // Type 2 and no year give no condition, hence the empty line between table and order.
    EXPECT_EQ(dump.readAll(), "select * from vazlab\n\norder by cislodokla DESC");

    listing.setYearText(QStringLiteral("2015"));
    EXPECT_EQ(numbers(), (QStringList{"816", "815"}));
    const qsizetype before = loads.count();
    listing.setYearText(QStringLiteral("2015")); // the year shown already: nothing to do
    listing.setTypeIndex(2);
    EXPECT_EQ(loads.count(), before);

    // Ascending by NAZEVPODNI puts ABC before Kovo.
    listing.sortBy(QStringLiteral("NAZEVPODNI"), false);
    EXPECT_EQ(numbers(), (QStringList{"815", "816"}));
    listing.setFilter(QStringLiteral("where NAZEVPODNI = 'Kovo'"), QStringLiteral("Kovo"));
    EXPECT_EQ(numbers(), QStringList{"816"});
    EXPECT_EQ(tickets::filterCaption(listing.inputs()), QStringLiteral(" filtr: Kovo"));
    // a filter (from a history file edited by hand, say) holding a second statement: refused,
    // the list as it was; a ';' in a quoted value is a value
    EXPECT_THROW(listing.setFilter(QStringLiteral("where 1; delete from vazlab"), QString()),
                 vk::Error);
    EXPECT_EQ(numbers(), QStringList{"816"});
    // The quoted a;b is accepted and matches neither name, so both 2015 tickets return.
    listing.setFilter(QStringLiteral("where NAZEVPODNI <> 'a;b'"), QString());
    EXPECT_EQ(numbers(), (QStringList{"815", "816"}));

    // Right after the switch no row is shown and no ticket is current.
    listing.setArchive(true);
    EXPECT_EQ(listing.table(), QStringLiteral("vazlab_arch"));
    EXPECT_EQ(listing.rowCount(), 0);
    EXPECT_EQ(listing.currentTicket(), std::nullopt);
}

TEST_F(TicketListingTest, currentAndSelectedTicketsAreIdsInListOrder)
{
    listing.rebuild();
    arrive();
    // Row 2 of the newest-first list is 817; column names match without regard to case, and an
    // unknown one throws.
    listing.setCurrentRow(2);
    ASSERT_TRUE(listing.current());
    EXPECT_EQ(listing.current()->text(QStringLiteral("nazevpodni")), QStringLiteral("O'Brien"));
    EXPECT_EQ(listing.current()->date(QStringLiteral("DATUM")), QDate(2016, 1, 10));
    EXPECT_THROW(listing.current()->text(QStringLiteral("NOSUCH")), vk::Error);
    EXPECT_EQ(listing.currentTicket(), idOf(817));

    // one current row, nothing selected: the current ticket is the one chosen
    selectRows({0, 4});
    EXPECT_EQ(listing.selectedTickets(), QList<tickets::TicketId>());
    EXPECT_EQ(listing.chosenTickets(), QList<tickets::TicketId>{idOf(817)});

    QSignalSpy switched(&listing, &tickets::TicketListing::multiSelectChanged);
    listing.setMultiSelect(true);
    // Selected tickets come in list order, 818 at row 1 before 815 at row 4, whatever order they
    // were selected in.
    selectRows({4, 1});
    listing.setCurrentRow(3); // moving the current row keeps the selection
    EXPECT_EQ(listing.selectedTickets(), (QList<tickets::TicketId>{idOf(818), idOf(815)}));
    EXPECT_EQ(listing.selectedCount(), 2);
    EXPECT_EQ(listing.chosenTickets(), listing.selectedTickets());

    // Turning multi-select off clears the selection; two switches give two signals, and current
    // row 3 holds 816.
    listing.setMultiSelect(false);
    EXPECT_EQ(listing.selectedCount(), 0);
    EXPECT_EQ(switched.count(), 2);
    EXPECT_EQ(listing.currentTicket(), idOf(816));
}

TEST_F(TicketListingTest, refreshKeepsTheCurrentTicketWhereverItMoved)
{
    listing.rebuild();
    arrive();
    listing.setCurrentRow(2); // 817
    // 900 is the newest, so it lands on row 0 and pushes 817 to row 3.
    database.connection().exec(QStringLiteral(
        "insert into vazlab (CISLODOKLA, DATUM, TYPDOKLADU) values (900, '2016-07-01', '01')"));
    listing.refresh();
    EXPECT_EQ(listing.currentRow(), 2); // the rows shown stay until the server answers
    EXPECT_EQ(numbers().first(), QStringLiteral("900"));
    EXPECT_EQ(listing.currentRow(), 3);
    EXPECT_EQ(listing.currentTicket(), idOf(817));

    database.connection().exec(QStringLiteral("delete from vazlab where cislodokla=817"));
    listing.refresh(); // gone: the same position stays current
    arrive();
    // Row 3 stays current and now holds 816.
    EXPECT_EQ(listing.currentRow(), 3);
}

TEST_F(TicketListingTest, bulkWalkSettlesTheSelectedInListOrderThenStandsRefreshedOnTheLastRow)
{
    listing.rebuild();
    arrive();
    listing.setMultiSelect(true);
    selectRows({3, 1});
    listing.setCurrentRow(0);
    QStringList settled;
    // Rows 1 and 3 are walked in list order, 818 then 816, each updated with NC=5.
    listing.walkSelected([&](const tickets::TicketRow &ticket) {
        settled << ticket.text(QStringLiteral("CISLODOKLA"));
        connection.exec(QStringLiteral("update vazlab set NC=5 where id=%1").arg(ticket.id()));
    });
    EXPECT_EQ(settled, (QStringList{"818", "816"}));
    arrive();
    // After the walk the list is read anew and stands on row 4 (815, not walked, NC 0); row 1 then
    // shows 818's new NC of 5.
    EXPECT_EQ(listing.currentRow(), 4);
    EXPECT_EQ(listing.current()->number(QStringLiteral("NC")), 0.0);
    listing.setCurrentRow(1);
    EXPECT_EQ(listing.current()->number(QStringLiteral("NC")), 5.0); // read anew

    arrive();
    listing.setMultiSelect(true);
    // Rows 0, 2 and 4 are selected; the update at position 2 names an unknown column, so the walk
    // throws there and does not reread.
    selectRows({0, 2, 4});
    const qsizetype before = loads.count();
    EXPECT_THROW(listing.walkSelected([&](const tickets::TicketRow &ticket) {
        if (ticket.position() == 2)
            connection.exec(QStringLiteral("update vazlab set NOSUCH=1"));
    }),
                 vk::Error);
    EXPECT_EQ(listing.currentRow(), 2); // stopped where it failed, not refreshed
    EXPECT_EQ(loads.count(), before);
}

TEST_F(TicketListingTest, deletedTicketsLeaveTheTableShownAndTheList)
{
    listing.rebuild();
    // Deleting right after rebuild, before the rows arrive, still leaves list and table without
    // 816 and 819.
    listing.deleteTickets({idOf(816), idOf(819)});
    EXPECT_EQ(numbers(), (QStringList{"818", "817", "815"}));
    EXPECT_EQ(database.scalar(QStringLiteral(
                  "select group_concat(CISLODOKLA order by CISLODOKLA) from vazlab")),
              QStringLiteral("815,817,818"));
}

// The list's own connection only reads: a filter calling a function that writes is refused by
// the server and changes nothing.
TEST_F(TicketListingTest, aFilterCallingAWritingFunctionChangesNothing)
{
    // The function lives in the test database; the refusal arrives through readFailed, not as an
    // exception, and all five rows stay.
    database.createWipeFunction();
    QSignalSpy failures(&listing, &tickets::TicketListing::readFailed);
    listing.rebuild();
    listing.setFilter(QStringLiteral("where wipe()=1"), QStringLiteral("wipe"));
    arrive();
    EXPECT_EQ(failures.count(), 1);
    EXPECT_EQ(database.count(QStringLiteral("vazlab")), 5);
}
