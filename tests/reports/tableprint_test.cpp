/*
 * Checks the SELECT text built to print a ticket list, and the command-line test for design mode.
 */
#include "reports/reportfiles.h"
#include "reports/tableprint.h"
#include "tickets/listquery.h"

#include <gtest/gtest.h>

TEST(TablePrint, statementRepeatsTheListsTableFilterAndTypeButNotItsYearOrOrder)
{
    // Every expected statement ends with this fixed order; the inputs' own year and order clause
    // appear nowhere in the output.
    const QString order = QStringLiteral(" order by kodpar,komodita,cislodokla");
    const struct {
        bool archive;
        const char *filter;
        int type;
        QStringList lines;
    } cases[] = {
        {false, "", 0, {"select * from vazlab", "", " where LEFT(typdokladu,2)=\"01\"", order}},
        {false,
         "where SKLAD='12'",
         1,
         {"select * from vazlab", "where SKLAD='12'", " AND LEFT(typdokladu,2)=\"04\"", order}},
        {false, "", 2, {"select * from vazlab", "", order}},
        {true, "where SKLAD='12'", 2, {"select * from vazlab_arch", "where SKLAD='12'", order}},
    };
    // Types 0 and 1 add a LEFT(typdokladu,2) test, joined by where or AND depending on whether a
    // filter exists. Type 2 adds none. archive swaps the table, and an empty filter still keeps
    // its own empty line.
    for (const auto &c : cases) {
        tickets::ListInputs inputs;
        inputs.archive = c.archive;
        inputs.filterClause = QString::fromUtf8(c.filter);
        inputs.typeIndex = c.type;
        inputs.yearText = QStringLiteral("2026");
        inputs.orderClause = QStringLiteral("order by DATUM DESC");
        EXPECT_EQ(reports::tablePrintStatement(inputs), c.lines.join(u'\n'));
    }
}

TEST(TablePrint, designModeOnlyWithExactlyTheFirstArgument)
{
    // Only an exact, case-sensitive /ES as the first argument counts; later arguments do not
    // matter.
    EXPECT_TRUE(reports::isDesignMode({"/ES"}));
    EXPECT_TRUE(reports::isDesignMode({"/ES", "/M"}));
    for (const QStringList &other : {QStringList{}, QStringList{"/es"}, QStringList{"/M", "/ES"},
                                     QStringList{"/ESX"}, QStringList{" /ES"}})
        EXPECT_FALSE(reports::isDesignMode(other)) << other.join(u' ').toStdString();
}
