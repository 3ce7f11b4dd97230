#include "db/error.h"
#include "maintenance/sequencecheck.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

TEST(SequenceCheck, listsTheMissingNumbersAndEnds)
{
    TestDatabase database;
    // 100 comes twice (two years), the types differ: the check reads them all
    database.connection().exec(
        QStringLiteral("insert into vazlab (CISLODOKLA, DATUM, TYPDOKLADU) values (100, "
                       "'2025-08-01', '01 Příjem'),"
                       "(100, '2026-08-01', '01 Příjem'), (101, '2026-08-02', '04 Výdej'), "
                       "(104, '2026-08-03', '01 Příjem'), (105, '2026-08-04', '10 Převod')"));
    const struct {
        const char *entry;
        QStringList lines;
    } cases[] = {
        {"100", {"------- od 100", "102", "103", "------- konec"}},
        {"97", {"------- od 97", "97", "98", "99", "102", "103", "------- konec"}},
        {"104", {"------- od 104", "------- konec"}},
        {"200", {"------- od 200", "------- konec"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            maintenance::missingTicketNumbers(database.connection(), QString::fromUtf8(c.entry)),
            c.lines)
            << c.entry;
    for (const char *wrong : {"", "1x", "100 or 1=1", "abc"})
        EXPECT_THROW(
            maintenance::missingTicketNumbers(database.connection(), QString::fromUtf8(wrong)),
            vk::Error)
            << wrong;
}
