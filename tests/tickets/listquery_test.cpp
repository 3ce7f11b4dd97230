/*
 * Checks the statement text the ticket list sends: listStatement joins the table, filter clause,
 * type and year conditions and the order from ListInputs, and helpers build order clauses, delete
 * statements and the filter caption.
 */
#include "support/printers.h"
#include "tickets/listquery.h"

#include <gtest/gtest.h>

// Type index 0 keeps types starting 01, index 1 those starting 04 and index 2 all. The year Vše
// adds no condition, and a quote in the year is doubled, as in '20''1'. With no filter, the
// conditions start with a bare where after an empty line.
TEST(ListQuery, statementFollowsArchiveFilterTypeYearAndOrder)
{
    const QString order = QStringLiteral("order by cislodokla DESC");
    const QString filter = QStringLiteral("where SKLAD = '12'");
    const struct {
        tickets::ListInputs inputs;
        QString expected;
    } cases[] = {
        {{false, {}, 0, QStringLiteral("Vše"), order, {}},
         "select * from vazlab\n\n where LEFT(typdokladu,2)=\"01\"\norder by cislodokla DESC"},
        {{false, filter, 2, QStringLiteral("2015"), order, {}},
         "select * from vazlab\nwhere SKLAD = '12'\n AND year(datum) = '2015'\norder by cislodokla "
         "DESC"},
        {{false, {}, 2, QStringLiteral("2015"), order, {}},
         "select * from vazlab\n\n where year(datum) = '2015'\norder by cislodokla DESC"},
        {{false, filter, 1, QStringLiteral("Vše"), order, {}},
         "select * from vazlab\nwhere SKLAD = '12'\n AND LEFT(typdokladu,2)=\"04\"\norder by "
         "cislodokla DESC"},
        {{true, {}, 1, QStringLiteral("2026"), QStringLiteral("order by DATUM DESC"), {}},
         "select * from vazlab_arch\n\n where LEFT(typdokladu,2)=\"04\"\n AND year(datum) = "
         "'2026'\norder by DATUM DESC"},
        {{false, {}, 2, QStringLiteral("Vše"), QString(), {}}, "select * from vazlab\n\n"},
        {{false, {}, 0, QStringLiteral("20'1"), order, {}},
         "select * from vazlab\n\n where LEFT(typdokladu,2)=\"01\"\n AND year(datum) = "
         "'20''1'\norder by cislodokla DESC"},
    };
    // With index 2, Vše and no order, only the table line and an empty filter line remain.
    for (const auto &c : cases)
        EXPECT_EQ(tickets::listStatement(c.inputs), c.expected);
    // the list's own order, for the window and the command line alike: newest first
    EXPECT_TRUE(tickets::listStatement({}).endsWith(u'\n' + order));
}

TEST(ListQuery, orderDeleteAndCaptionTexts)
{
    EXPECT_EQ(tickets::orderClause(QStringLiteral("DATUM"), true),
              QStringLiteral("order by DATUM DESC"));
    EXPECT_EQ(tickets::orderClause(QStringLiteral("SPZ"), false), QStringLiteral("order by SPZ"));
    EXPECT_EQ(tickets::deleteTicketStatement(QStringLiteral("vazlab_arch"), 42),
              QStringLiteral("delete from vazlab_arch where id='42'"));
    tickets::ListInputs inputs;
    inputs.filterText = QStringLiteral("Sklad = 12");
    // Once the clause is set, the caption starts with a space before filtr.
    EXPECT_EQ(tickets::filterCaption(inputs), QString()); // no clause, no caption
    inputs.filterClause = QStringLiteral("where SKLAD = '12'");
    EXPECT_EQ(tickets::filterCaption(inputs), QStringLiteral(" filtr: Sklad = 12"));
}
