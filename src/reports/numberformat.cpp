/*
 * Formats numbers and dates for report templates by working on decimal digit strings rather than
 * on doubles. toDecimal reads a value as fifteen significant digits with a decimal exponent,
 * roundDigits rounds that digit string half away from zero, and fixedParts splits the rounded
 * digits into whole and fraction text; most number formats build on these three. Separators
 * carries the locale's decimal and group signs, and money also reads the locale's own currency
 * text. Date patterns are walked one run of a repeated letter at a time.
 */
#include "numberformat.h"

#include "app/regionalformat.h"

#include <QByteArray>
#include <cmath>

namespace reports {

namespace {

constexpr int SignificantDigits = 15;

// |value| = 0.d1d2d3… × 10^point; digits carry no trailing zeros ("" for zero).
struct Decimal {
    bool negative = false;
    QByteArray digits;
    int point = 0;
};

Decimal toDecimal(double value)
{
    Decimal d;
    d.negative = std::signbit(value) && value != 0;
    if (value == 0 || !std::isfinite(value))
        return d;
    // Fourteen places after the point give exactly fifteen digits: 1234.5 reads as
    // 1.23450000000000e+03, giving digits 12345 and point 4 once the point and the trailing zeros
    // are gone.
    const QByteArray text = QByteArray::number(std::fabs(value), 'e', SignificantDigits - 1);
    const int e = int(text.indexOf('e'));
    d.digits = text.left(e).replace(".", "");
    d.point = text.mid(e + 1).toInt() + 1;
    while (d.digits.endsWith('0'))
        d.digits.chop(1);
    return d;
}

// Keeps the first `keep` digits, rounding the rest half away from zero.
void roundDigits(Decimal &d, int keep)
{
    // A negative keep means every digit lies below the last place kept, as for 0.001 to one place
    // (point -2, keep -1); the value becomes zero.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    if (keep >= d.digits.size())
        return;
    // The first dropped digit alone decides, and the digits are of the magnitude, so this is half
    // away from zero. With keep 0 it is the first digit itself: 0.6 to no places becomes "1" at
    // point 1.
    const bool up = d.digits[keep] >= '5';
    d.digits.truncate(keep);
    if (!up)
        return;
    // A carry turns trailing nines to zeros; when it runs off the front a 1 is put before them and
    // the point moves, so 0.995 (digits 995, point 0) to two digits becomes 100 at point 1, which
    // reads as 1.00.
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9')
        d.digits[i--] = '0';
    if (i < 0) {
        d.digits.prepend('1');
        d.point += 1;
    } else {
        d.digits[i] = char(d.digits[i] + 1);
    }
}

bool isZero(const Decimal &d)
{
    return d.digits.count('0') == d.digits.size();
}

struct FixedParts {
    bool negative = false;
    QString whole;
    QString fraction;
};

// Rounding at decimals places after the point is rounding at point + decimals digits: 1234.5678 to
// two places keeps 123457 and splits it at point 4 into 1234 and 57.
FixedParts fixedParts(double value, int decimals)
{
    Decimal d = toDecimal(value);
    roundDigits(d, d.point + decimals);
    FixedParts parts;
    // A negative value that rounds to zero loses its sign: -0.001 to two places is 0.00, not
    // -0.00.
    parts.negative = d.negative && !isZero(d);
    const int keep = std::max(0, d.point + decimals);
    QByteArray digits = d.digits.leftJustified(keep, '0', true);
    // Below one the fraction starts with -point zeros: 0.0456 to two places rounds to 5 at point
    // -1, giving 0 and 05.
    if (d.point <= 0) {
        parts.whole = QStringLiteral("0");
        parts.fraction = QString::fromLatin1(QByteArray(-d.point, '0') + digits).left(decimals);
    } else {
        parts.whole = QString::fromLatin1(digits.left(d.point));
        parts.fraction = QString::fromLatin1(digits.mid(d.point));
    }
    if (parts.whole.isEmpty())
        parts.whole = QStringLiteral("0");
    return parts;
}

// A separator goes before each digit that has a multiple of three digits after it, so 1234567
// becomes 1, 234 and 567.
QString grouped(const QString &whole, const QString &separator)
{
    QString out;
    const int n = int(whole.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += whole[i];
    }
    return out;
}

QString joinParts(const FixedParts &parts, bool group, const Separators &s)
{
    QString text = parts.negative ? QStringLiteral("-") : QString();
    text += group ? grouped(parts.whole, s.group) : parts.whole;
    if (!parts.fraction.isEmpty())
        text += s.decimal + parts.fraction;
    return text;
}

// digits is the mantissa's length and exponentDigits the least number of exponent digits: 12345 at
// three and three gives 1.23E+004 with a point as decimal sign.
QString scientific(double value, int digits, int exponentDigits, const Separators &s)
{
    Decimal d = toDecimal(value);
    if (d.digits.isEmpty())
        d.digits = "0", d.point = 1;
    roundDigits(d, digits);
    QByteArray mantissa = d.digits.leftJustified(std::max(1, digits), '0', true);
    QString text = d.negative ? QStringLiteral("-") : QString();
    text += QChar::fromLatin1(mantissa[0]);
    if (mantissa.size() > 1)
        text += s.decimal + QString::fromLatin1(mantissa.mid(1));
    const int exponent = isZero(d) ? 0 : d.point - 1;
    text += exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
    text += QString::number(std::abs(exponent)).rightJustified(exponentDigits, u'0');
    return text;
}

QString general(double value, int precision, const Separators &s)
{
    Decimal d = toDecimal(value);
    if (d.digits.isEmpty())
        return QStringLiteral("0");
    roundDigits(d, precision);
    while (d.digits.endsWith('0'))
        d.digits.chop(1);
    // Scientific when more whole digits than precision are needed or the value is below 0.00001:
    // 1e20 gives 1E+20 and 0.000001 gives 1E-6, while 1234.5 stays fixed with one place.
    if (d.point > precision || std::fabs(value) < 0.00001) {
        QString text = scientific(value, int(d.digits.size()), 1, s);
        return text;
    }
    FixedParts parts = fixedParts(value, std::max(0, int(d.digits.size()) - d.point));
    return joinParts(parts, false, s);
}

// The symbol is placed as the locale places it in its own currency text for 1.0, whose layout
// around the digits is copied.
QString money(double value, int decimals, const Separators &s)
{
    FixedParts parts = fixedParts(value, decimals);
    const bool negative = parts.negative;
    parts.negative = false;
    const QString number = joinParts(parts, true, s);
    // where the locale puts its symbol, and what stands between it and the amount
    const QString symbol = s.locale.currencySymbol();
    const QString sample = s.locale.toCurrencyString(1.0);
    // An empty symbol, or one the sample lacks, leaves the bare grouped number.
    const qsizetype at = symbol.isEmpty() ? -1 : sample.indexOf(symbol);
    QString text = number;
    // Symbol first: all of the sample up to its first digit, the symbol and any space after it,
    // goes before the number.
    if (at == 0) {
        qsizetype firstDigit = symbol.size();
        while (firstDigit < sample.size() && !sample[firstDigit].isDigit())
            ++firstDigit;
        text = sample.left(firstDigit) + number;
    } else if (at > 0) {
        qsizetype afterDigits = at;
        while (afterDigits > 0 && !sample[afterDigits - 1].isDigit())
            --afterDigits;
        text = number + sample.mid(afterDigits);
    }
    return negative ? u'-' + text : text;
}

} // namespace

Separators Separators::of(const QLocale &locale)
{
    return {locale.decimalPoint(), locale.groupSeparator(), locale};
}

QString formatFixed(double value, int decimals, bool grouped, const Separators &separators)
{
    return joinParts(fixedParts(value, decimals), grouped, separators);
}

QString formatShortest(double value, const Separators &separators)
{
    return general(value, SignificantDigits, separators);
}

// The text before the first lone % is the prefix and the text after the type letter the suffix,
// each with %% made a single %; "%8.1f%%" on 3.14159 gives "     3.1%".
QString formatDelphi(const QString &specifier, double value, const Separators &s)
{
    // %[index:][-][width][.precision]type; "%%" around it is a per-cent sign
    int i = 0;
    while ((i = int(specifier.indexOf(u'%', i))) >= 0 &&
           specifier.mid(i, 2) == QStringLiteral("%%"))
        i += 2;
    if (i < 0)
        throw FormatError{QStringLiteral("Chybný formát: ") + specifier};
    const QString percent = QStringLiteral("%");
    const QString prefix = specifier.left(i).replace(QStringLiteral("%%"), percent);
    ++i;
    // a width or precision past what any print shows asks for a string per cell of any size
    constexpr int widest = 255;
    const auto digitsAt = [&](int &at) {
        int number = -1;
        while (at < specifier.size() && specifier[at].isDigit()) {
            number = std::max(number, 0) * 10 + specifier[at++].digitValue();
            if (number > widest)
                throw FormatError{
                    QStringLiteral("Šířka nebo přesnost formátu je větší než %1: ").arg(widest) +
                    specifier};
        }
        return number;
    };
    // Digits followed by a colon are an argument index, read and dropped, as only the one value is
    // formatted.
    int width = digitsAt(i);
    if (i < specifier.size() && specifier[i] == u':') {
        ++i;
        width = -1;
    }
    const bool leftAligned = i < specifier.size() && specifier[i] == u'-';
    if (leftAligned)
        ++i;
    // The width comes after the minus, or before it when neither index nor minus is given: "%-10n"
    // and "%10n" both have width 10.
    if (width < 0)
        width = digitsAt(i);
    int precision = -1;
    if (i < specifier.size() && specifier[i] == u'.') {
        ++i;
        precision = std::max(0, digitsAt(i));
    }
    if (i >= specifier.size())
        throw FormatError{QStringLiteral("Chybný formát: ") + specifier};
    const QChar type = specifier[i].toLower();
    const QString suffix = specifier.mid(i + 1).replace(QStringLiteral("%%"), percent);
    QString text;
    switch (type.unicode()) {
    // f, n and m default to two places; g and e take fifteen significant digits unless given a
    // positive precision.
    case 'f': text = formatFixed(value, precision < 0 ? 2 : precision, false, s); break;
    case 'n': text = formatFixed(value, precision < 0 ? 2 : precision, true, s); break;
    case 'g': text = general(value, precision <= 0 ? SignificantDigits : precision, s); break;
    case 'e': text = scientific(value, precision <= 0 ? SignificantDigits : precision, 3, s); break;
    case 'm': text = money(value, precision < 0 ? 2 : precision, s); break;
    // The fraction is dropped and precision is the least digit count, padded before the sign goes
    // on: -42.7 with "%.5d" gives -00042.
    case 'd':
    case 'u': {
        const double whole = std::trunc(value);
        text = QString::number(std::fabs(whole), 'f', 0);
        if (precision > 0)
            text = text.rightJustified(precision, u'0');
        if (whole < 0)
            text.prepend(u'-');
        break;
    }
    case 'x':
        if (!(std::fabs(value) < 9.2e18)) // beyond a 64-bit whole number, NaN included
            throw FormatError{QStringLiteral("Číslo %1 nelze zapsat formátem ").arg(value) +
                              specifier};
        text = QString::number(qint64(std::trunc(value)), 16).toUpper();
        if (precision > 0)
            text = text.rightJustified(precision, u'0');
        break;
    default: throw FormatError{QStringLiteral("Chybný formát: ") + specifier};
    }
    if (width > text.size())
        text = leftAligned ? text.leftJustified(width) : text.rightJustified(width);
    return prefix + text + suffix;
}

namespace {

// A section's text before its first and after its last placeholder, its count of 0 places before
// the point, its fraction places, the last of them that must show a digit, and whether it groups
// thousands.
struct PictureSection {
    QString prefix, suffix;
    int wholeZeros = 0;
    int fractionZeros = 0;
    int fractionPlaces = 0;
    bool grouped = false;
    bool any = false;
};

QStringList pictureSections(const QString &picture)
{
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : picture) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections << QString();
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

// An unquoted point or comma counts only after a placeholder; before one it is plain text. Each
// placeholder clears the text gathered so far, so only the text before the first and after the
// last placeholder survives.
PictureSection parseSection(const QString &section)
{
    PictureSection p;
    bool afterPoint = false;
    bool placeholderSeen = false;
    QString literal;
    QChar quote;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            if (!placeholderSeen)
                p.prefix = literal;
            placeholderSeen = true;
            literal.clear();
            if (afterPoint) {
                ++p.fractionPlaces;
                // fractionZeros is the place of the last 0 after the point, so "0.0#0" shows all
                // three places and "0.0#" at least one.
                if (c == u'0')
                    p.fractionZeros = p.fractionPlaces;
            } else if (c == u'0') {
                ++p.wholeZeros;
            }
        } else if (c == u'.' && placeholderSeen && !afterPoint) {
            afterPoint = true;
            literal.clear();
        } else if (c == u',' && placeholderSeen && !afterPoint) {
            p.grouped = true;
            literal.clear();
        } else {
            literal += c;
        }
    }
    p.any = placeholderSeen;
    if (placeholderSeen)
        p.suffix = literal;
    else
        p.prefix = literal;
    return p;
}

} // namespace

// A negative value uses the second section and zero the third, when present and not empty; these
// format the magnitude and add no minus, their own text giving any sign.
QString formatPicture(const QString &picture, double value, const Separators &s)
{
    const QStringList sections = pictureSections(picture);
    int chosen = 0;
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty())
        chosen = 1;
    if (value == 0 && sections.size() > 2 && !sections[2].isEmpty())
        chosen = 2;
    const PictureSection p = parseSection(sections[chosen]);
    if (!p.any)
        return p.prefix;
    FixedParts parts = fixedParts(chosen == 0 ? value : std::fabs(value), p.fractionPlaces);
    // "#,##0.0#" on 1234.5 gives 1234 and 50, drops the 0 past the one place that must show, and
    // prints 1,234.5 with the locale's signs.
    while (parts.fraction.size() > p.fractionZeros && parts.fraction.endsWith(u'0'))
        parts.fraction.chop(1);
    // With no 0 before the point a zero whole part vanishes: "#.##" on 0.5 prints .5.
    if (parts.whole == QStringLiteral("0") && p.wholeZeros == 0)
        parts.whole.clear();
    if (parts.whole.size() < p.wholeZeros)
        parts.whole = parts.whole.rightJustified(p.wholeZeros, u'0');
    QString number = p.grouped ? grouped(parts.whole, s.group) : parts.whole;
    if (!parts.fraction.isEmpty())
        number += s.decimal + parts.fraction;
    const bool minus = parts.negative && chosen == 0 && !number.isEmpty();
    return (minus ? QStringLiteral("-") : QString()) + p.prefix + number + p.suffix;
}

// Each run of one letter, matched without case, is expanded by its letter and length; other
// characters are copied as they run.
QString formatDateTimePattern(const QString &pattern, const QDateTime &moment,
                              const QLocale &locale)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    QString out;
    bool afterHour = false;
    const int n = int(pattern.size());
    for (int i = 0; i < n;) {
        const QChar c = pattern[i];
        const QChar lower = c.toLower();
        int run = 1;
        while (i + run < n && pattern[i + run].toLower() == lower)
            ++run;
        if (c == u'\'' || c == u'"') {
            const int end = int(pattern.indexOf(c, i + 1));
            out += pattern.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (pattern.mid(i, 5).compare(QStringLiteral("am/pm"), Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        switch (lower.unicode()) {
        // One or two d give the day padded to that length, three and four the short and long day
        // name, five the regional date and more the long date.
        case 'd':
            if (run == 1 || run == 2)
                out += QString::number(date.day()).rightJustified(run, u'0');
            else if (run == 3)
                out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else if (run == 4)
                out += locale.dayName(date.dayOfWeek());
            else if (run == 5)
                out += regional::formatDate(date, locale);
            else
                out += locale.toString(date, QLocale::LongFormat);
            break;
        case 'm':
            // An m straight after an h is minutes, as in "hh:mm"; afterHour changes only on
            // letters, so the colon between them keeps it.
            if (afterHour && run <= 2)
                out += QString::number(time.minute()).rightJustified(run, u'0');
            else if (run <= 2)
                out += QString::number(date.month()).rightJustified(run, u'0');
            else if (run == 3)
                out += locale.monthName(date.month(), QLocale::ShortFormat);
            else
                out += locale.standaloneMonthName(date.month());
            break;
        case 'y':
            out += run <= 2 ? QString::number(date.year() % 100).rightJustified(2, u'0')
                            : QString::number(date.year());
            break;
        case 'h': out += QString::number(time.hour()).rightJustified(std::min(run, 2), u'0'); break;
        case 'n':
            out += QString::number(time.minute()).rightJustified(std::min(run, 2), u'0');
            break;
        case 's':
            out += QString::number(time.second()).rightJustified(std::min(run, 2), u'0');
            break;
        case 'z': out += QString::number(time.msec()).rightJustified(run >= 3 ? 3 : 1, u'0'); break;
        case 'c':
            out += regional::formatDate(date, locale);
            if (time != QTime(0, 0))
                out += u' ' + regional::formatTime(time);
            break;
        case 't':
            out += run == 1 ? time.toString(QStringLiteral("H:mm")) : regional::formatTime(time);
            break;
        case '/':
            out += locale.dateFormat(QLocale::ShortFormat).contains(u'.') ? u'.' : u'/';
            break;
        default: out += pattern.mid(i, run); break;
        }
        if (lower == u'h')
            afterHour = true;
        else if (lower.isLetter())
            afterHour = false;
        i += run;
    }
    return out;
}

} // namespace reports
