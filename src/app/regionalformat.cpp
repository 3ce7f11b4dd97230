#include "regionalformat.h"

#include <QRegularExpression>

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
    return plain.toString(value, 'g', 15);
}

} // namespace regional

namespace regional {

std::optional<QString> typedNumber(const QString &typed, const QLocale &locale)
{
    const QChar decimal = locale.decimalPoint().size() == 1 ? locale.decimalPoint().front() : u'.';
    QString number = typed;
    number.remove(u' ').remove(QChar(0x00A0)).remove(QChar(0x202F));
    const QString group = locale.groupSeparator();
    if (group.size() == 1 && group.front() != decimal)
        number.remove(group.front());
    // a point from the numeric keypad is the decimal separator where it groups nothing
    if (decimal != u'.' && group != u".")
        number.replace(u'.', decimal);
    if (number.isEmpty())
        return QString();
    const QRegularExpression shape(QStringLiteral("^(-?)([0-9]*)(?:") +
                                   QRegularExpression::escape(decimal) +
                                   QStringLiteral("([0-9]*))?$"));
    const QRegularExpressionMatch parts = shape.match(number);
    if (!parts.hasMatch() || parts.captured(2).size() + parts.captured(3).size() == 0)
        return std::nullopt;
    const QString whole = parts.captured(2).isEmpty() ? QStringLiteral("0") : parts.captured(2);
    const QString fraction = parts.captured(3);
    return parts.captured(1) + whole + (fraction.isEmpty() ? QString() : u'.' + fraction);
}

} // namespace regional
