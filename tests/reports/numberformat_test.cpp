/*
 * Tests the report formatters: Delphi-style specifiers rendered with given separators, picture
 * formats with sections, date and time patterns, and displayText, which picks a formatter from a
 * DisplayFormat. Each test runs a table of cases and checks every row, streaming the input on
 * failure. Czech expectations write "_" for the no-break space, and czech() turns it back before
 * comparing.
 */
#include "reports/numberformat.h"
#include "reports/valueformat.h"

#include <gtest/gtest.h>

using namespace reports;

namespace {

// The character that each "_" in an expected text becomes.
const QString Nbsp(QChar(0xA0));

// One table row: the template, the input number, and the expected text in its "_" spelling.
struct FormatCase {
    const char *format;
    double value;
    QString expected;
};

// Works on a copy because the argument is const. It replaces every underscore, so an expected text
// can never hold a literal one.
QString czech(const QString &text)
{
    QString out = text;
    return out.replace(u'_', Nbsp); // "_" stands for the no-break space of Czech grouping
}

} // namespace

TEST(NumberFormat, delphiSpecifiersOnACzechWorkstation)
{
    // Separators built from the Czech locale; the expectations show a decimal comma and
    // no-break-space grouping.
    const Separators cs = Separators::of(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    const FormatCase cases[] = {
        {"%2.2n", 1234567.891, "1_234_567,89"},
        {"%n", 4552.2176, "4_552,22"},
        {"%2.2n", -0.004, "0,00"}, // no minus before a zero
        {"%2.2f", 0.125, "0,13"},  // ties away from zero, not to even
        {"%2.2f", -0.125, "-0,13"},
        {"%2.2f", 2.675, "2,68"}, // the decimal the user sees, not its binary neighbour
        {"%2.2f", 1234567.891, "1234567,89"},
        {"%.0f", 0.5, "1"},
        {"%.1f", 0.05, "0,1"},
        {"%.3f", 99.9996, "100,000"},
        {"%g", 2.2, "2,2"},
        {"%g", 1234567, "1234567"},
        {"%g", 0.1 + 0.2, "0,3"},
        {"%g", 1e-10, "1E-10"},
        {"%e", 1234.5, "1,23450000000000E+003"},
        {"%d", 42.7, "42"},
        {"%5d", 42, "   42"},
        {"%-5d|", 42, "42   |"},
        {"%.4d", -42, "-0042"},
        {"%x", 255, "FF"},
        {"%m", 1234.5, "1_234,50\u00a0Kč"},
        {"Kč %2.2n", 5, "Kč 5,00"},
        {"%2.1f %%", 12.5, "12,5 %"}, // "%%" is one per-cent sign, before or after
        {"%% %d", 3, "% 3"},
    };
    // The stream after EXPECT_EQ names the template and the value of a failing row.
    for (const FormatCase &c : cases)
        EXPECT_EQ(formatDelphi(QString::fromUtf8(c.format), c.value, cs), czech(c.expected))
            << c.format << " of " << c.value;
    // An unknown conversion letter and a template with no specifier at all both throw rather than
    // return text.
    EXPECT_THROW(formatDelphi(QStringLiteral("%2.2q"), 1, cs), FormatError);
    EXPECT_THROW(formatDelphi(QStringLiteral("no specifier"), 1, cs), FormatError);
    // what a hostile template may ask: a string of a billion characters per cell, a number past
    // 64 bits in hexadecimal, a width past int
    for (const char *hostile : {"%999999999d", "%.999999999f", "%99999999999d", "%256d"})
        EXPECT_THROW(formatDelphi(QString::fromLatin1(hostile), 1, cs), FormatError) << hostile;
    // 1e19 lies above the signed 64-bit maximum of about 9.22e18, so hexadecimal refuses it; NaN
    // has no integer form and is refused as well.
    EXPECT_THROW(formatDelphi(QStringLiteral("%x"), 1e19, cs), FormatError);
    EXPECT_THROW(formatDelphi(QStringLiteral("%x"), std::nan(""), cs), FormatError);
    // Width 255 is accepted while 256 throws, so the width ceiling sits exactly at 255.
    EXPECT_EQ(formatDelphi(QStringLiteral("%255d"), 7, cs).size(), 255);

    // The same specifier with United States separators yields comma grouping and a decimal point,
    // so separators come from the argument, not the template.
    const Separators us = Separators::of(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(formatDelphi(QStringLiteral("%2.2n"), 1234567.891, us),
              QStringLiteral("1,234,567.89"));
}

TEST(NumberFormat, picturesAndDates)
{
    const QLocale locale(QLocale::Czech, QLocale::CzechRepublic);
    const Separators cs = Separators::of(locale);
    // In a picture, ';' splits the positive, negative and zero sections and quotes mark literal
    // text. "#" drops a zero digit, so "#.##" of 0 yields empty text.
    const FormatCase pictures[] = {
        {"#,##0.00", 1234567.891, "1_234_567,89"},
        {"#,##0", -1234.5, "-1_235"},
        {"0.0", 0.05, "0,1"},
        {"0.##", 1.5, "1,5"},
        {"0.##", 2, "2"},
        {"#.##", 0, ""},
        {"000", 7, "007"},
        {"0.00 'kg'", 3, "3,00 kg"},
        {"#,##0.00;(#,##0.00)", -5, "(5,00)"},
        {"#,##0.00;(#,##0.00);'nula'", 0, "nula"},
    };
    for (const FormatCase &c : pictures)
        EXPECT_EQ(formatPicture(QString::fromLatin1(c.format), c.value, cs), czech(c.expected))
            << c.format << " of " << c.value;

    // A moment with a single-digit day, month and second, so the padded and unpadded fields
    // differ.
    const QDateTime moment(QDate(2026, 3, 5), QTime(14, 7, 9));
    const struct {
        const char *pattern;
        const char *expected;
    } dates[] = {
        {"dd.mm.yyyy", "05.03.2026"},
        {"d.m.yy hh:nn", "5.3.26 14:07"},
        {"yyyy-mm-dd hh:mm:ss", "2026-03-05 14:07:09"}, // mm after hh is minutes
        {"dd/mm/yyyy", "05.03.2026"},                   // the locale's date separator
        {"'den' d", "den 5"},
    };
    for (const auto &d : dates)
        EXPECT_EQ(formatDateTimePattern(QString::fromLatin1(d.pattern), moment, locale),
                  QString::fromUtf8(d.expected))
            << d.pattern;
}

TEST(NumberFormat, memoValuesByTheirDisplayFormat)
{
    const Separators cs = Separators::of(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    // Builds a DisplayFormat from a kind, a format text and an optional decimal override, leaving
    // the fourth member default.
    const auto format = [](FormatKind kind, const char *text, const char *decimal = "") {
        return DisplayFormat{kind, QString::fromUtf8(text), QString::fromUtf8(decimal), {}};
    };
    const QDateTime day(QDate(2026, 8, 1), QTime(0, 0));
    const struct {
        Value value;
        DisplayFormat format;
        bool hideZeros;
        QString expected;
    } cases[] = {
        {12.5, {}, false, "12,5"},      // as stored: the locale's decimal comma
        {day, {}, false, "01.08.2026"}, // a date as the workstation writes it
        {Value(), format(FormatKind::Numeric, "%2.2n"), false, ""},
        {0.0, format(FormatKind::Numeric, "%2.2n"), true, ""},
        {0.0, format(FormatKind::Numeric, "%2.2n"), false, "0,00"},
        {1234.5, format(FormatKind::Numeric, "%2.2f", "."), false, "1234.50"},
        {QStringLiteral("12,5"), format(FormatKind::Numeric, "%2.2f"), false, "12,50"},
        {QStringLiteral("n/a"), format(FormatKind::Numeric, "%2.2f"), false, "n/a"},
        {7.0, format(FormatKind::Numeric, "%q"), false, "7"}, // a broken format shows the value
        {day, format(FormatKind::DateTime, "d.m.yyyy"), false, "1.8.2026"},
        {true, format(FormatKind::Boolean, "Ne,Ano"), false, "Ano"},
        {0.125, inlineFormat(u'n', QStringLiteral("%2,2n")), false, "0,13"},
    };
    // In these rows a null Value and a hidden zero give empty text. A string is parsed with the
    // locale's comma before formatting, and an unparsable one passes through unchanged. For a
    // Boolean, "Ne,Ano" shows its second word for true.
    for (const auto &c : cases)
        EXPECT_EQ(displayText(c.value, c.format, c.hideZeros, cs), c.expected)
            << c.expected.toStdString();
}
