/*
 * Formats dates, times and numbers the way the workstation does, and parses what users type back
 * into dates and server-form numbers. Output and typedDate's reading of separated day, month and
 * year both go through shortDateFormat. So the locale's field order and the four-digit year hold
 * in both directions.
 */
#include "regionalformat.h"

#include <QList>
#include <QRegularExpression>
#include <algorithm>

namespace regional {

QString shortDateFormat(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // two-digit years lose the century; the office works with four
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QRegularExpression(QStringLiteral("y+")), QStringLiteral("yyyy"));
    return format;
}

QString formatDate(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, shortDateFormat(locale));
}

QString formatTime(const QTime &time)
{
    return time.toString(QStringLiteral("H:mm:ss"));
}

QString formatDateTime(const QDateTime &value, const QLocale &locale)
{
    return formatDate(value.date(), locale) + u' ' + formatTime(value.time());
}

QString formatNumber(double value, const QLocale &locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // The 'g' format with 15 significant digits drops trailing zeros, so 2.50 gives "2,5" in a
    // Czech locale and 1234567 stays whole and ungrouped.
    return plain.toString(value, 'g', 15);
}

} // namespace regional

namespace regional {

std::optional<QString> typedNumber(const QString &typed, const QLocale &locale)
{
    // A locale whose decimal point is longer than one character falls back to '.'.
    const QChar decimal = locale.decimalPoint().size() == 1 ? locale.decimalPoint().front() : u'.';
    QString number = typed;
    number.remove(u' ').remove(QChar(0x00A0)).remove(QChar(0x202F));
    const QString group = locale.groupSeparator();
    // Ordinary, no-break and narrow no-break spaces are always removed. The locale's group
    // separator is removed only when it is a single character that differs from the decimal
    // separator.
    if (group.size() == 1 && group.front() != decimal)
        number.remove(group.front());
    // a point from the numeric keypad is the decimal separator where it groups nothing
    if (decimal != u'.' && group != u".")
        number.replace(u'.', decimal);
    // Blanks alone give the empty text, not nullopt.
    if (number.isEmpty())
        return QString();
    const QRegularExpression shape(QStringLiteral("^(-?)([0-9]*)(?:") +
                                   QRegularExpression::escape(decimal) +
                                   QStringLiteral("([0-9]*))?$"));
    const QRegularExpressionMatch parts = shape.match(number);
    // At least one digit is required, so "-" or "," alone is refused. Traced in a Czech locale, "1
    // 234,50" becomes "1234,50", which splits into minus "", whole "1234" and fraction "50",
    // giving "1234.50"; ",5" gives "0.5".
    if (!parts.hasMatch() || parts.captured(2).size() + parts.captured(3).size() == 0)
        return std::nullopt;
    const QString whole = parts.captured(2).isEmpty() ? QStringLiteral("0") : parts.captured(2);
    const QString fraction = parts.captured(3);
    return parts.captured(1) + whole + (fraction.isEmpty() ? QString() : u'.' + fraction);
}

std::optional<QDate> typedDate(const QString &typed, const QLocale &locale)
{
    static const QRegularExpression iso(
        QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[T ].*)?\\s*$"));
    static const QRegularExpression parts(QStringLiteral(
        "^\\s*(\\d{1,4})\\s*[./-]\\s*(\\d{1,2})\\s*[./-]\\s*(\\d{1,4})\\s*\\.?\\s*$"));
    QDate date;
    if (const QRegularExpressionMatch m = iso.match(typed); m.hasMatch()) {
        date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    } else if (const QRegularExpressionMatch m = parts.match(typed); m.hasMatch()) {
        // the fields in the order of the workstation's short date: day first, or month first
        const QString format = shortDateFormat(locale);
        const qsizetype day = format.indexOf(u'd');
        const qsizetype month = format.indexOf(u'M');
        const qsizetype year = format.indexOf(u'y');
        // Fields are ranked by where d, M and y first appear in the format. "d.M.yyyy" orders them
        // day, month, year, and "M/d/yyyy" orders them month, day, year.
        QList<std::pair<qsizetype, char>> order{{day, 'd'}, {month, 'M'}, {year, 'y'}};
        std::sort(order.begin(), order.end());
        int values[3] = {};
        for (int i = 0; i < 3; ++i) {
            const QString field = m.captured(i + 1);
            const char which = order[i].second;
            // The year field must have four digits and only the year may. With the day first,
            // "17.5.2026" passes but "2026.5.17" is refused.
            if ((which == 'y') != (field.size() == 4))
                return std::nullopt; // a year has four digits, a day or month at most two
            values[which == 'd' ? 0 : which == 'M' ? 1 : 2] = field.toInt();
        }
        date = QDate(values[2], values[1], values[0]);
    }
    // QDate marks impossible dates such as 31.2.2026 as invalid, so they are refused rather than
    // moved. Years before 1900 are refused as well.
    if (!date.isValid() || date.year() < 1900)
        return std::nullopt;
    return date;
}

} // namespace regional
