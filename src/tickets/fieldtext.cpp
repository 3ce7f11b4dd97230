/*
 * Formats database values as the ticket grid shows them, either from a result-set cell or from a
 * value already in the server's text form. Both paths send decimals, dates and date-times through
 * the regional helpers with the given locale, and return other kinds as plain text.
 */
#include "fieldtext.h"

#include "app/regionalformat.h"

namespace tickets {

bool isNumberKind(db::ColumnKind kind)
{
    return kind == db::ColumnKind::Int32 || kind == db::ColumnKind::Integer ||
           kind == db::ColumnKind::Decimal;
}

QString fieldText(const db::ResultSet &rows, int row, int column, const QLocale &locale)
{
    // NULL becomes an empty text before the kind is checked.
    if (rows.isNull(row, column))
        return QString();
    switch (rows.columns()[column].kind) {
    case db::ColumnKind::Decimal: return regional::formatNumber(rows.toDouble(row, column), locale);
    case db::ColumnKind::Date: return regional::formatDate(rows.toDate(row, column), locale);
    case db::ColumnKind::DateTime:
        return regional::formatDateTime(rows.toDateTime(row, column), locale);
    // Times are formatted without the locale argument.
    case db::ColumnKind::Time: return regional::formatTime(rows.toTime(row, column));
    default: return rows.text(row, column);
    }
}

QString valueText(db::ColumnKind kind, const QString &value, const QLocale &locale)
{
    if (value.isEmpty())
        return value;
    switch (kind) {
    case db::ColumnKind::Decimal: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        // A value that fails to parse is returned as given, not emptied.
        return ok ? regional::formatNumber(number, locale) : value;
    }
    case db::ColumnKind::Date: {
        // Only the first ten characters are read, so a "yyyy-MM-dd HH:mm:ss" value also yields its
        // date.
        const QDate date = QDate::fromString(value.left(10), Qt::ISODate);
        return date.isValid() ? regional::formatDate(date, locale) : value;
    }
    case db::ColumnKind::DateTime: {
        const QDateTime moment = QDateTime::fromString(value, u"yyyy-MM-dd HH:mm:ss");
        return moment.isValid() ? regional::formatDateTime(moment, locale) : value;
    }
    default: return value;
    }
}

} // namespace tickets
