#include "db/resultset.h"
#include "support/printers.h"

#include <gtest/gtest.h>

// Rows at the edge of the 16-bit cell offsets: a long text followed by an empty (NULL) cell.
TEST(ResultSet, rowsAroundThe16BitLimitKeepTheirCellsAndNulls)
{
    db::ResultSet rows({{QStringLiteral("text")}, {QStringLiteral("empty")}});
    for (unsigned long length : {32766ul, 32767ul, 32768ul}) {
        const QByteArray text(qsizetype(length), 'x');
        const char *values[] = {text.constData(), nullptr};
        const unsigned long lengths[] = {length, 0};
        rows.appendRow(values, lengths);
    }
    for (int row = 0; row < rows.rowCount(); ++row) {
        EXPECT_EQ(rows.bytes(row, 0).size(), 32766 + row) << row;
        EXPECT_FALSE(rows.isNull(row, 0)) << row;
        EXPECT_TRUE(rows.isNull(row, 1)) << row;
        EXPECT_EQ(rows.text(row, 1), QString()) << row;
    }
}
