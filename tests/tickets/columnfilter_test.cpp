/*
 * Checks the filter text built from a grid cell. addFilterStep appends a comparison both to a
 * where clause for the server and to a readable text for the user. filterCaptions lists the six
 * comparisons offered for a value. Each case starts from a clause and text, which may be empty,
 * applies one step and compares both results.
 */
#include "support/printers.h"
#include "tickets/columnfilter.h"

#include <gtest/gtest.h>

using db::ColumnKind;

TEST(ColumnFilter, stepsBuildTheClauseAndItsReadableText)
{
    const QString sklad = QStringLiteral("SKLAD");
    // The cell is filled as column, title, kind, value for the server and value shown, as the
    // expected clauses and texts bear out.
    const struct {
        QString clauseBefore;
        QString textBefore;
        tickets::FilterCell cell;
        QString op;
        QString clause;
        QString text;
    } cases[] = {
        {{},
         {},
         {sklad, QStringLiteral("Sklad"), ColumnKind::Text, QStringLiteral("12"),
          QStringLiteral("12")},
         QStringLiteral(" = "),
         QStringLiteral("where SKLAD = '12'"),
         QStringLiteral("Sklad = 12")},
        {{},
         {},
         {QStringLiteral("NAZEVPODNI"), QStringLiteral("NAZEVPODNI"), ColumnKind::Text,
          QStringLiteral("O'Brien \\"), QStringLiteral("O'Brien \\")},
         QStringLiteral(" <> "),
         QStringLiteral("where NAZEVPODNI <> 'O''Brien \\\\'"),
         QStringLiteral("NAZEVPODNI <> O'Brien \\")},
        // a value with line breaks keeps the clause and its readable text on one line each
        {{},
         {},
         {QStringLiteral("NAZEVPODNI"), QStringLiteral("NAZEVPODNI"), ColumnKind::Text,
          QStringLiteral("Kovo\r\nNovák\n"), QStringLiteral("Kovo\r\nNovák\n")},
         QStringLiteral(" = "),
         QStringLiteral("where NAZEVPODNI = 'Kovo\\r\\nNovák\\n'"),
         QStringLiteral("NAZEVPODNI = Kovo Novák ")},
        {{},
         {},
         {QStringLiteral("CISLODOKLA"), QStringLiteral("Číslo dokl."), ColumnKind::Int32, {}, {}},
         QStringLiteral(" > "),
         QStringLiteral("where CISLODOKLA > 0"),
         QStringLiteral("Číslo dokl. > 0")},
        // another integer size is quoted text: an empty one stays empty
        {{},
         {},
         {QStringLiteral("STAV"), QStringLiteral("STAV"), ColumnKind::Integer, {}, {}},
         QStringLiteral(" > "),
         QStringLiteral("where STAV > ''"),
         QStringLiteral("STAV > ")},
        {{},
         {},
         {QStringLiteral("DATUM"), QStringLiteral("Datum"), ColumnKind::Date,
          QStringLiteral("2015-02-01"), QStringLiteral("01.02.2015")},
         QStringLiteral(" >= "),
         QStringLiteral("where DATUM >= '2015-02-01'"),
         QStringLiteral("Datum >= 01.02.2015")},
        {QStringLiteral("where SKLAD = '12'"),
         QStringLiteral("Sklad = 12"),
         {QStringLiteral("DATUM"), QStringLiteral("Datum"), ColumnKind::Date,
          QStringLiteral("2015-02-01"), QStringLiteral("01.02.2015")},
         QStringLiteral(" >= "),
         QStringLiteral("where SKLAD = '12' AND DATUM >= '2015-02-01'"),
         QStringLiteral("Sklad = 12, Datum >= 2015-02-01")},
        // a decimal goes to the server with a point, the user keeps reading the regional form
        {{},
         {},
         {QStringLiteral("VLHKOST"), QStringLiteral("Vlhkost"), ColumnKind::Decimal,
          QStringLiteral("14.50"), QStringLiteral("14,5")},
         QStringLiteral(" < "),
         QStringLiteral("where VLHKOST < '14.5'"),
         QStringLiteral("Vlhkost < 14,5")},
        {QStringLiteral("where SKLAD = '12'"),
         QStringLiteral("Sklad = 12"),
         {QStringLiteral("VLHKOST"), QStringLiteral("Vlhkost"), ColumnKind::Decimal,
          QStringLiteral("14.50"), QStringLiteral("14,5")},
         QStringLiteral(" <= "),
         QStringLiteral("where SKLAD = '12' AND VLHKOST <= '14.5'"),
         QStringLiteral("Sklad = 12, Vlhkost <= 14,5")},
        {{},
         {},
         {QStringLiteral("DATBRUTTO"), QStringLiteral("DATBRUTTO"), ColumnKind::DateTime,
          QStringLiteral("2015-02-01 07:05:09"), QStringLiteral("01.02.2015 7:05:09")},
         QStringLiteral(" = "),
         QStringLiteral("where DATBRUTTO = '2015-02-01 07:05:09'"),
         QStringLiteral("DATBRUTTO = 01.02.2015 7:05:09")},
    };
    // A second step joins with AND in the clause and with a comma in the text; after SKLAD the
    // date text takes the server form 2015-02-01, while the decimal keeps 14,5.
    for (const auto &c : cases) {
        QString clause = c.clauseBefore;
        QString text = c.textBefore;
        // In the line-break case, \r\n and \n are escaped in the clause and each becomes one space
        // in the text, giving Kovo Novák with a trailing space.
        tickets::addFilterStep(clause, text, c.cell, c.op);
        EXPECT_EQ(clause, c.clause);
        EXPECT_EQ(text, c.text);
    }
}

TEST(ColumnFilter, captionsNameTitleComparisonAndValue)
{
    // The operator is padded to two characters, so = and > are followed by two spaces and the
    // others by one.
    EXPECT_EQ(tickets::filterCaptions(QStringLiteral("Sklad"), QStringLiteral("12")),
              (QStringList{QStringLiteral("Sklad =  12"), QStringLiteral("Sklad <> 12"),
                           QStringLiteral("Sklad >  12"), QStringLiteral("Sklad >= 12"),
                           QStringLiteral("Sklad <  12"), QStringLiteral("Sklad <= 12")}));
}
