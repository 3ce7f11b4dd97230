/*
 * Checks maintenance::missingTicketNumbers. It lists the ticket numbers absent from vazlab, from
 * an entered start up to the highest ticket, between a start line and an end line. When an
 * optional limit on listed numbers is reached, it stops listing, gives the count of the rest and
 * names the next ticket present. An entry that is not a number throws vk::Error.
 */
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
    // From 97, the numbers below the lowest ticket are missing too. From 104, or from 200 above
    // the highest ticket, nothing is missing.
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
    // An empty entry, trailing letters and a text with SQL in it all throw.
    for (const char *wrong : {"", "1x", "100 or 1=1", "abc"})
        EXPECT_THROW(
            maintenance::missingTicketNumbers(database.connection(), QString::fromUtf8(wrong)),
            vk::Error)
            << wrong;
}

// A mistyped number far ahead, or a start far below, leaves billions missing: the check lists
// a bounded number of them, says how many more there are and where the next ticket stands.
TEST(SequenceCheck, aHugeGapIsListedUpToTheLimitAndCounted)
{
    TestDatabase database;
    database.connection().exec(
        QStringLiteral("insert into vazlab (CISLODOKLA, DATUM) values (3000, '2026-08-01'), "
                       "(3003, '2026-08-01'), (2147483647, '2026-08-02')"));
    // With a limit of 3, the list gives 3001, 3002 and 3004. The rest run from 3005 to 2147483646,
    // which is 2147483646 − 3005 + 1 = 2147480642 numbers.
    EXPECT_EQ(maintenance::missingTicketNumbers(database.connection(), QStringLiteral("3000"), 3),
              (QStringList{"------- od 3000", "3001", "3002", "3004",
                           "------- a dalších 2147480642 chybějících čísel, další vážní list má "
                           "číslo 2147483647",
                           "------- konec"}));
    const QStringList fromFarBelow =
        maintenance::missingTicketNumbers(database.connection(), QStringLiteral("-10000000"));
    // The default limit is 10000 listed numbers, plus the start line, the count line and the end
    // line.
    EXPECT_EQ(fromFarBelow.size(), 1 + 10000 + 2);
    // Missing are the 10003000 numbers from −10000000 to 2999, then 3001 and 3002, then 2147480643
    // numbers from 3004 up. That makes 2157483645, less the 10000 listed. The last listed is
    // −9990001, so the next ticket is 3000.
    EXPECT_EQ(fromFarBelow[fromFarBelow.size() - 2],
              QStringLiteral("------- a dalších 2157473645 chybějících čísel, další vážní list "
                             "má číslo 3000"));
}
