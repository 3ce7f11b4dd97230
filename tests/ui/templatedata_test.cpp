#include "app/session.h"
#include "support/listfixture.h"
#include "tickets/ticketlisting.h"
#include "ui/templatedata.h"

// The designer opened from "Servis" gets the data the template's print would give now; a
// template the program does not print itself gets none (the clerk may give a query).
TEST_F(ListFixture, theDesignerGetsTheDataEachTemplatePrints)
{
    app::Session &session = window->session();
    const std::unique_ptr<reports::RowSource> table =
        ui::printedRows(session, QStringLiteral("tab1"));
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->columnNames().contains(QStringLiteral("CISLODOKLA")));
    EXPECT_EQ(table->rowCount(), listing().rowCount());

    const std::unique_ptr<reports::RowSource> explained =
        ui::printedRows(session, QStringLiteral("rozpis"));
    ASSERT_TRUE(explained);
    EXPECT_EQ(explained->columnNames(),
              (QStringList{QStringLiteral("CISLODOKLA"), QStringLiteral("KODPAR"),
                           QStringLiteral("NAZEVPODNI"), QStringLiteral("ROZPIS")}));
    ASSERT_GT(explained->rowCount(), 0);
    EXPECT_TRUE(explained->value(0, 3).toText().startsWith(QStringLiteral("Vážní list ")));

    EXPECT_TRUE(ui::printedRows(session, QStringLiteral("cmr")));
    EXPECT_FALSE(ui::printedRows(session, QStringLiteral("dodaci-list")));
}
