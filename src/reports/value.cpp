/*
 * Converts a report value between its kinds: number, text, flag and moment. Moments convert to
 * numbers as day counts from a fixed day zero, with the time of day as the fraction.
 */
#include "value.h"

#include <cmath>

namespace reports {

namespace {

const QDate DayZero(1899, 12, 30);

} // namespace

double toDayNumber(const QDateTime &moment)
{
    const double days = double(DayZero.daysTo(moment.date()));
    // The time of day becomes the fraction, so 31 December 1899 at 12:00 gives 1.5. The time zone
    // is not looked at.
    return days + moment.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime fromDayNumber(double days)
{
    // floor keeps the fraction non-negative for days before zero: -0.25 gives day -1 at 18:00,
    // which is 29 December 1899.
    const double whole = std::floor(days);
    const int msecs = int(std::lround((days - whole) * 86400000.0));
    return QDateTime(DayZero.addDays(qint64(whole)),
                     QTime::fromMSecsSinceStartOfDay(msecs % 86400000), Qt::UTC);
}

double Value::toNumber() const
{
    if (const double *number = std::get_if<double>(&m_value))
        return *number;
    if (const QString *text = std::get_if<QString>(&m_value)) {
        QString plain = text->trimmed();
        // Both ',' and '.' read as the decimal sign. Text that does not parse gives 0.
        plain.replace(u',', u'.');
        return plain.toDouble();
    }
    if (const bool *flag = std::get_if<bool>(&m_value))
        return *flag ? 1 : 0;
    if (const QDateTime *moment = std::get_if<QDateTime>(&m_value))
        return toDayNumber(*moment);
    return 0;
}

QString Value::toText() const
{
    if (const QString *text = std::get_if<QString>(&m_value))
        return *text;
    if (const double *number = std::get_if<double>(&m_value))
        return QString::number(*number, 'g', 15);
    if (const bool *flag = std::get_if<bool>(&m_value))
        return *flag ? QStringLiteral("True") : QStringLiteral("False");
    if (const QDateTime *moment = std::get_if<QDateTime>(&m_value))
        return moment->toString(Qt::ISODate);
    return {};
}

bool Value::toBoolean() const
{
    if (const bool *flag = std::get_if<bool>(&m_value))
        return *flag;
    if (const QString *text = std::get_if<QString>(&m_value))
        return text->compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
    return toNumber() != 0;
}

QDateTime Value::toDateTime() const
{
    if (const QDateTime *moment = std::get_if<QDateTime>(&m_value))
        return *moment;
    if (const QString *text = std::get_if<QString>(&m_value)) {
        const QDateTime parsed = QDateTime::fromString(*text, Qt::ISODate);
        if (parsed.isValid())
            return parsed;
    }
    // A moment is rebuilt from the value's day number, so a null value gives day zero at midnight
    // UTC.
    return fromDayNumber(toNumber());
}

} // namespace reports
