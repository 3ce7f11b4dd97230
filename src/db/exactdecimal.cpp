/*
 * Holds a decimal as a 128-bit count of units of 10^-scale. Addition, subtraction and comparison
 * first bring both sides to the larger scale through unitsAt. Multiplication adds the scales,
 * shifted only raises the scale, and rounded lowers it. shown turns the units back into digits in
 * the locale's form.
 */
#include "exactdecimal.h"

#include <QRegularExpression>
#include <algorithm>

namespace db {

ExactDecimal::ExactDecimal(Units units, int scale)
    : m_units(units)
    , m_scale(scale)
{
}

ExactDecimal::Units ExactDecimal::powerOfTen(int power)
{
    // A zero or negative power gives 1, because the loop does not run.
    Units out = 1;
    for (int i = 0; i < power; ++i)
        out *= 10;
    return out;
}

ExactDecimal::Units ExactDecimal::unitsAt(int scale) const
{
    // For example, 1.5 (15 at scale 1) brought to scale 3 is 15 × 100 = 1500.
    return m_units * powerOfTen(scale - m_scale);
}

std::optional<ExactDecimal> ExactDecimal::fromText(const QString &text)
{
    // the server's DECIMAL has at most 65 digits; more than 30 here is no value of ours
    static const QRegularExpression form(QStringLiteral("^(-?)(\\d{1,30})(?:\\.(\\d{0,30}))?$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QString digits = match.captured(2) + match.captured(3);
    // With at most 36 digits the value stays below the 128-bit limit of about 1.7·10^38.
    if (digits.size() > 36)
        return std::nullopt;
    Units units = 0;
    for (const QChar digit : digits)
        units = units * 10 + digit.digitValue();
    if (!match.captured(1).isEmpty())
        units = -units;
    // The scale is the number of decimals as written, so "2.50" gives 250 at scale 2.
    return ExactDecimal(units, int(match.captured(3).size()));
}

ExactDecimal ExactDecimal::whole(qint64 value)
{
    return ExactDecimal(value, 0);
}

ExactDecimal ExactDecimal::operator+(const ExactDecimal &other) const
{
    const int scale = std::max(m_scale, other.m_scale);
    return ExactDecimal(unitsAt(scale) + other.unitsAt(scale), scale);
}

ExactDecimal ExactDecimal::operator-(const ExactDecimal &other) const
{
    const int scale = std::max(m_scale, other.m_scale);
    return ExactDecimal(unitsAt(scale) - other.unitsAt(scale), scale);
}

ExactDecimal ExactDecimal::operator*(const ExactDecimal &other) const
{
    // For example, 1.5 × 0.25 gives 15 × 25 = 375 at scale 3, which is 0.375.
    return ExactDecimal(m_units * other.m_units, m_scale + other.m_scale);
}

ExactDecimal ExactDecimal::shifted(int power) const
{
    return ExactDecimal(m_units, m_scale + power);
}

ExactDecimal ExactDecimal::rounded(int decimals) const
{
    if (decimals >= m_scale)
        return *this;
    const Units step = powerOfTen(m_scale - decimals);
    const Units magnitude = m_units < 0 ? -m_units : m_units;
    // Rounding works on the magnitude, so halves go away from zero. For example, -2.345 to 2
    // decimals gives (2345 + 5) / 10 = 235, which is -2.35.
    const Units roundedMagnitude = (magnitude + step / 2) / step;
    return ExactDecimal(m_units < 0 ? -roundedMagnitude : roundedMagnitude, decimals);
}

std::strong_ordering ExactDecimal::operator<=>(const ExactDecimal &other) const
{
    const int scale = std::max(m_scale, other.m_scale);
    const Units left = unitsAt(scale);
    const Units right = other.unitsAt(scale);
    return left < right   ? std::strong_ordering::less
           : left > right ? std::strong_ordering::greater
                          : std::strong_ordering::equal;
}

QString ExactDecimal::shown(int minDecimals, const QLocale &locale) const
{
    Units magnitude = m_units < 0 ? -m_units : m_units;
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude > 0);
    // Padding leaves at least one whole digit. For example, 5 at scale 3 becomes "0005", so the
    // whole part is "0" and the decimals are "005".
    if (digits.size() <= m_scale)
        digits.prepend(QString(m_scale - digits.size() + 1, u'0'));
    QString whole = digits.left(digits.size() - m_scale);
    QString decimals = digits.right(m_scale);
    // Trailing zeros are dropped down to minDecimals, and the next line pads back up to it.
    while (decimals.size() > minDecimals && decimals.endsWith(u'0'))
        decimals.chop(1);
    decimals += QString(std::max(0, minDecimals - int(decimals.size())), u'0');
    if (!(locale.numberOptions() & QLocale::OmitGroupSeparator)) {
        // Separators go every three digits from the right. Stopping at a position above 0 keeps
        // one from going before the first digit.
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, locale.groupSeparator());
    }
    return (m_units < 0 ? locale.negativeSign() : QString()) + whole +
           (decimals.isEmpty() ? QString() : locale.decimalPoint() + decimals);
}

} // namespace db
