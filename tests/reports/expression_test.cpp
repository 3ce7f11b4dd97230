/*
 * Checks the report expression language. Expression::parse builds an expression that is evaluated
 * against an ExpressionContext, which supplies field values, variables, aggregate results, locale
 * separators and a hook for unknown functions. OneRow is a context with one row of four fields and
 * the Czech separators. The tests cover operators, strings and comparisons, the function library,
 * aggregate calls kept with their band and flags, and MemoText splitting text into literals and
 * bracketed expressions. They also check the limits on nesting depth.
 */
#include "reports/expression.h"
#include "reports/memotext.h"
#include "reports/numberformat.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace reports;

namespace {

// One row of fields and nothing else.
class OneRow : public ExpressionContext {
public:
    // Fields are looked up by column name alone; field() ignores the data-set name, so both
    // frxDBDataset1 and ds reach these values.
    QHash<QString, Value> fields{{"NETTO", 100.0},
                                 {"SUSENI", 20.5},
                                 {"CISTENI", 4.5},
                                 {"NAZEV", QStringLiteral("Zlatovka")}};
    // With Czech separators FormatFloat groups with a non-breaking space and uses a decimal comma,
    // giving "1 234,50", and FloatToStr(2.5) gives "2,5".
    Separators czech = Separators::of(QLocale(QLocale::Czech, QLocale::CzechRepublic));

    Value field(const QString &, const QString &column) const override
    {
        // A column not in the map throws, which is why <frxDBDataset1."X"> fails to evaluate.
        if (!fields.contains(column))
            throw ExpressionError{QStringLiteral("no field ") + column};
        return fields.value(column);
    }
    Value variable(const QString &name) const override
    {
        // Page# is the only known variable; its integer 3 takes part in arithmetic, so <Page#> + 1
        // equals 4.0.
        if (name == QStringLiteral("Page#"))
            return 3;
        throw ExpressionError{QStringLiteral("no variable ") + name};
    }
    // Every aggregate evaluates to 0.0 here; the aggregate test checks the argument through
    // aggregateArgument instead.
    Value aggregate(const AggregateCall &) const override { return 0.0; }
    const Separators &separators() const override { return czech; }
    // Records each unknown function name; unknown is mutable because this hook is called through a
    // const context.
    void unknownFunction(const QString &name) const override { unknown << name; }
    mutable QStringList unknown;
};

// The default argument builds a new OneRow for each call, so names recorded as unknown do not
// carry over between cases.
Value evaluate(const char *text, const OneRow &row = OneRow())
{
    return Expression::parse(QString::fromUtf8(text)).evaluate(row);
}

} // namespace

TEST(Expression, valuesOfTheReportLanguage)
{
    const struct {
        const char *text;
        Value expected;
    } cases[] = {
        {"<frxDBDataset1.\"SUSENI\">+<frxDBDataset1.\"CISTENI\">", 25.0},
        {"frxDBDataset1.\"NETTO\" * 1.21", 121.0},
        {"(1 + 2) * 3 - -1", 10.0},
        {"10 / 4", 2.5},
        {"7 div 2 + 7 mod 2", 4.0},
        {"'Dodavatel: ' + <frxDBDataset1.\"NAZEV\">", QStringLiteral("Dodavatel: Zlatovka")},
        {"'It''s'", QStringLiteral("It's")},
        {"<frxDBDataset1.\"NETTO\"> >= 100", true},
        {"(1 < 2) and not (2 <> 2)", true},
        {"IIF(<frxDBDataset1.\"NETTO\"> > 50, 'velký', 'malý')", QStringLiteral("velký")},
        {"FormatFloat('#,##0.00', 1234.5)", QStringLiteral("1\u00a0234,50")},
        {"Copy(UpperCase('zlato'), 2, 3)", QStringLiteral("LAT")},
        {"<Page#> + 1", 4.0},
        {"IIF(<Page#>=3, 'třetí', 'jiná')", QStringLiteral("třetí")}, // ">=" closes and compares
    };
    for (const auto &c : cases)
        EXPECT_EQ(evaluate(c.text), c.expected) << c.text;

    // An open bracket, a dangling operator, an open string, division by zero, a missing field and
    // an unknown bare name each throw. An unknown function call, by contrast, gives an empty
    // value.
    for (const char *broken :
         {"(1 + 2", "1 +", "'open", "1 / 0", "<frxDBDataset1.\"X\">", "Neznama"})
        EXPECT_THROW(evaluate(broken), ExpressionError) << broken;
}

// The functions templates call, on a Czech workstation; an unknown one gives an empty value and
// is told, a wrong argument fails the expression.
TEST(Expression, theFunctionLibrary)
{
    const struct {
        const char *text;
        Value expected;
    } cases[] = {
        {"IntToStr(12.7) + '|' + FloatToStr(2.5)", QStringLiteral("12|2,5")},
        {"StrToInt('42') + StrToFloat('12,5') + StrToIntDef('x', 7)", 61.5},
        {"Pos('b', 'abc') * 10 + Length('abc')", 23.0},
        {"Copy('abcdef', 3) + TrimLeft('  a ') + TrimRight(' b  ')", QStringLiteral("cdefa  b")},
        {"NameCase('jan NOVÁK') + StringReplace('a-b-c', '-', '/')", QStringLiteral("Jan Novák"
                                                                                    "a/b/c")},
        {"Chr(65) + IntToStr(Ord('B')) + QuotedStr('it''s')", QStringLiteral("A66'it''s'")},
        {"DateToStr(EncodeDate(2026, 8, 3))", QStringLiteral("03.08.2026")},
        {"YearOf(EncodeDate(2026, 8, 3)) * 100 + MonthOf(EncodeDate(2026, 8, 3))", 202608.0},
        {"DayOfWeek(EncodeDate(2026, 12, 13))", 1.0}, // a Sunday
        {"FormatDateTime('dd.mm.yyyy', IncMonth(EncodeDate(2026, 1, 31), 1))",
         QStringLiteral("28.02.2026")},
        {"Round(2.5) + Round(-2.5) + Frac(2.75) + Power(2, 10) + Abs(-1)", 1025.75},
        {"IIF(IsLeapYear(2028) and ValidInt('12') and not ValidFloat('x'), 'ano', 'ne')",
         QStringLiteral("ano")},
        {"AnsiUpperCase('žluťoučký')", QStringLiteral("ŽLUŤOUČKÝ")},
    };
    // Traced sums: 42 + 12.5 + 7 = 61.5. Round takes 2.5 to 2 and -2.5 to -2, so 2 - 2 + 0.75 +
    // 1024 + 1 = 1025.75. Adding a month to the 31st lands on the last day of the shorter month.
    for (const auto &c : cases)
        EXPECT_EQ(evaluate(c.text), c.expected) << c.text;

    // A non-numeric StrToInt, an impossible date and Copy with one argument each fail the
    // expression.
    for (const char *broken : {"StrToInt('abc')", "EncodeDate(2026, 2, 30)", "Copy('a')"})
        EXPECT_THROW(evaluate(broken), ExpressionError) << broken;

    const OneRow row;
    EXPECT_EQ(evaluate("'[' + Nic(1) + ']'", row), QStringLiteral("[]"));
    // The name is recorded in upper case although it was written as Nic.
    EXPECT_EQ(row.unknown, QStringList{"NIC"});
}

TEST(Expression, aggregatesKeepTheirArgumentsAndBand)
{
    const Expression e = Expression::parse(QStringLiteral(
        "SUM(<ds.\"SUSENI\">+<ds.\"CISTENI\">, MasterData1, 2) * 1.21 + COUNT(MasterData1)"));
    // The aggregates are listed in source order, SUM before COUNT.
    ASSERT_EQ(e.aggregates().size(), 2u);
    const AggregateCall &sum = e.aggregates()[0];
    EXPECT_EQ(sum.kind, AggregateKind::Sum);
    EXPECT_EQ(sum.bandName, QStringLiteral("MasterData1"));
    EXPECT_EQ(sum.flags, 2);
    // The SUM argument is evaluated against the row: 20.5 + 4.5 = 25.
    EXPECT_EQ(Expression::aggregateArgument(sum, OneRow()), Value(25.0));
    EXPECT_EQ(e.aggregates()[1].kind, AggregateKind::Count);
}

TEST(MemoText, literalsExpressionsAndTags)
{
    // The eight parts are: "Netto ", the field, " kg, ", the SUM with its format tag after #, "
    // celkem; ", TotalPages#, " ", and 'a]b', whose quoted bracket does not end the expression.
    const MemoText memo =
        MemoText::compile(QStringLiteral("Netto [frxDBDataset1.\"NETTO\"] kg, [SUM(<ds.\"NETTO\">) "
                                         "#n%2,2n] celkem; [TotalPages#] ['a]b']"));
    ASSERT_EQ(memo.parts.size(), 8);
    EXPECT_EQ(memo.parts[0].literal, QStringLiteral("Netto "));
    EXPECT_EQ(memo.parts[1].source, QStringLiteral("frxDBDataset1.\"NETTO\""));
    EXPECT_EQ(memo.parts[3].formatKind, QChar(u'n'));
    EXPECT_EQ(memo.parts[3].formatTag, QStringLiteral("%2,2n"));
    EXPECT_EQ(memo.parts[3].expression.aggregates().size(), 1u);
    EXPECT_TRUE(memo.parts[5].totalPages);
    EXPECT_EQ(memo.parts[7].expression.evaluate(OneRow()), Value(QStringLiteral("a]b")));

    // With the fourth argument false, even bracketed text compiles plain.
    EXPECT_TRUE(MemoText::compile(QStringLiteral("Netto [kg]"), {}, {}, false).isPlain());
    EXPECT_TRUE(MemoText::compile(QStringLiteral("no brackets")).isPlain());
    // Other delimiters can be given; here <% and %> mark the expression 1+1.
    EXPECT_EQ(
        MemoText::compile(QStringLiteral("<%1+1%>"), QStringLiteral("<%"), QStringLiteral("%>"))
            .parts[0]
            .source,
        QStringLiteral("1+1"));
}

// What a hostile template may write: nesting deep enough to exhaust the stack is refused, a
// long flat sum is added up in a loop.
TEST(Expression, deepNestingIsRefusedAndLongSumsAreAddedInALoop)
{
    // Ten thousand nested brackets, IIF calls or unary minuses each throw from parse, while a
    // hundred nested brackets still evaluate to 7.
    const QString brackets = QString(10000, u'(') + u'1' + QString(10000, u')');
    QString conditions;
    for (int i = 0; i < 10000; ++i)
        conditions += QStringLiteral("IIF(1,");
    conditions += u'1' + QString(10000, u')');
    for (const QString &deep : {brackets, conditions, QString(10000, u'-') + u'1'})
        EXPECT_THROW(Expression::parse(deep), ExpressionError);
    EXPECT_EQ(Expression::parse(QString(100, u'(') + u'7' + QString(100, u')'))
                  .evaluate(OneRow())
                  .toNumber(),
              7);

    // A flat sum of 36000 terms is parsed and added up. Left association still holds, (10-2)-3 =
    // 5, and * binds before + and =, so 6+20 = 26.
    QString sum = QStringLiteral("1");
    for (int i = 1; i < 36000; ++i)
        sum += QStringLiteral("+1");
    EXPECT_EQ(Expression::parse(sum).evaluate(OneRow()).toNumber(), 36000);
    EXPECT_EQ(evaluate("10-2-3"), Value(5.0)); // still from the left
    EXPECT_EQ(evaluate("2*3+4*5 = 26"), Value(true));
}
