#include "db/tableeditor.h"
#include "support/printers.h"

#include <gtest/gtest.h>

TEST(TableEditor, statementsQuoteTextsAndWriteNumbersWithAPoint)
{
    using db::ColumnKind;
    const db::Column text{QStringLiteral("POZN"), ColumnKind::Text};
    const db::Column number{QStringLiteral("NC"), ColumnKind::Decimal};
    const db::Column date{QStringLiteral("DATUMFAKT"), ColumnKind::Date};
    EXPECT_EQ(db::TableEditor::updateStatement(QStringLiteral("vazlab_arch"), 7,
                                               {{text, QStringLiteral("O'Brien \\")},
                                                {number, QStringLiteral("1 234,50")},
                                                {date, QString()}}),
              QStringLiteral("update vazlab_arch set POZN='O''Brien \\\\', NC='1234.50', "
                             "DATUMFAKT=NULL where id=7"));
    const struct {
        QString typed;
        QString literal;
    } numbers[] = {{QStringLiteral("1234.5"), QStringLiteral("'1234.5'")},
                   {QStringLiteral("1.234,5"), QStringLiteral("'1234.5'")},
                   {QString::fromUtf8("12\u00a0345"), QStringLiteral("'12345'")},
                   {QStringLiteral("  "), QStringLiteral("NULL")}};
    for (const auto &n : numbers) {
        EXPECT_EQ(db::TableEditor::insertStatement(QStringLiteral("t"), {{number, n.typed}}),
                  QStringLiteral("insert into t (NC) values (%1)").arg(n.literal))
            << n.typed.toStdString();
    }
}
