#include "regionaldatetime.h"

#include <QRegularExpression>

namespace weighbridge {

namespace {

// Day, month and hour with or without a leading zero, as programs and people write them.
QString lenient(QString format)
{
    return format.replace(QStringLiteral("dd"), QStringLiteral("d"))
        .replace(QStringLiteral("MM"), QStringLiteral("M"))
        .replace(QStringLiteral("HH"), QStringLiteral("H"))
        .replace(QStringLiteral("hh"), QStringLiteral("h"));
}

QString withYear(QString format, const QString &year)
{
    static const QRegularExpression years(QStringLiteral("y+"));
    return format.replace(years, year);
}

// The locale's short date with a four-digit year, then with two.
QStringList dateFormats(const QLocale &locale)
{
    const QString format = lenient(locale.dateFormat(QLocale::ShortFormat));
    return {withYear(format, QStringLiteral("yyyy")), withYear(format, QStringLiteral("yy"))};
}

// The locale's long time without its time zone, its short time, the 24-hour clock (read
// everywhere so far), and none.
QStringList timeFormats(const QLocale &locale)
{
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    const QString longFormat =
        lenient(locale.timeFormat(QLocale::LongFormat).remove(zone)).trimmed();
    const QString shortFormat = lenient(locale.timeFormat(QLocale::ShortFormat));
    QStringList formats{longFormat, shortFormat, QStringLiteral("H:mm:ss"), QStringLiteral("H:mm"),
                        QString()};
    formats.removeDuplicates();
    return formats;
}

// Two-digit years fall within fifty years of today.
QDate withFullYear(const QDate &date)
{
    const int pivot = QDate::currentDate().year() - 50;
    const int century = pivot / 100 * 100;
    const int year = date.year() % 100;
    return QDate(century + year < pivot ? century + 100 + year : century + year, date.month(),
                 date.day());
}

} // namespace

namespace {

std::optional<QDateTime> readInLocale(const QString &value, const QLocale &locale)
{
    for (const QString &time : timeFormats(locale)) {
        for (const QString &date : dateFormats(locale)) {
            const QString format = time.isEmpty() ? date : date + u' ' + time;
            const QDateTime moment = locale.toDateTime(value, format);
            if (!moment.isValid())
                continue;
            if (!date.contains(QStringLiteral("yyyy")))
                return QDateTime(withFullYear(moment.date()), moment.time());
            return moment;
        }
    }
    return std::nullopt;
}

} // namespace

// The workstation's forms first; then the Czech ones the weighbridge writes and ISO, so that a
// service is never refused a file for its environment alone.
std::optional<QDateTime> readRegionalDateTime(const QString &text, const QLocale &locale)
{
    const QString value = text.simplified();
    for (const QLocale &tried : {locale, QLocale(QLocale::Czech, QLocale::Czechia)}) {
        if (const std::optional<QDateTime> moment = readInLocale(value, tried))
            return moment;
    }
    for (const Qt::DateFormat iso : {Qt::ISODate, Qt::ISODateWithMs}) {
        const QDateTime moment = QDateTime::fromString(value, iso);
        if (moment.isValid())
            return QDateTime(moment.date(), moment.time());
    }
    return std::nullopt;
}

} // namespace weighbridge
