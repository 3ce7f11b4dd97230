/*
 * Checks that searchableFields offers columns by position, leaving out binary and large-object
 * ones while text and integer columns stay.
 */
#include "tickets/recordsearch.h"

#include <gtest/gtest.h>

TEST(RecordSearch, binaryAndLargeObjectColumnsAreNotOffered)
{
    using db::ColumnKind;
    const db::ResultSet rows({{QStringLiteral("SPZ"), ColumnKind::Text},
                              {QStringLiteral("KLIC"), ColumnKind::Binary},
                              {QStringLiteral("STAV"), ColumnKind::Integer},
                              {QStringLiteral("POZNAMKA"), ColumnKind::LargeObject}});
    EXPECT_EQ(tickets::searchableFields(rows), (QList<int>{0, 2}));
}
