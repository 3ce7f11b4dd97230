/*
 * Maps each database column kind to one of the report's three column types, and reads each cell as
 * a Value: numeric kinds as doubles, date, date-time and time kinds as UTC date-times, and every
 * other kind as text. A NULL cell gives an empty Value before its kind is looked at.
 */
#include "resultsetrows.h"

namespace reports {

ColumnType ResultSetRows::columnType(int column) const
{
    switch (m_rows.columns()[column].kind) {
    case db::ColumnKind::Int32:
    case db::ColumnKind::Integer:
    case db::ColumnKind::Decimal: return ColumnType::Number;
    case db::ColumnKind::Date:
    case db::ColumnKind::DateTime:
    case db::ColumnKind::Time: return ColumnType::DateTime;
    default: return ColumnType::Text;
    }
}

Value ResultSetRows::value(int row, int column) const
{
    if (m_rows.isNull(row, column))
        return {};
    switch (m_rows.columns()[column].kind) {
    case db::ColumnKind::Int32:
    case db::ColumnKind::Integer:
    case db::ColumnKind::Decimal: return m_rows.toDouble(row, column);
    // moments without a time zone: the report only shows them, and a local time would look
    // the zone up for every cell
    case db::ColumnKind::Date: return QDateTime(m_rows.toDate(row, column), QTime(0, 0), Qt::UTC);
    case db::ColumnKind::DateTime:
        // The time is read from bytes 11 to 18 of the stored text, so a shorter value gives null
        // rather than a half-read moment.
        if (m_rows.bytes(row, column).size() < 19)
            return {};
        return QDateTime(
            m_rows.toDate(row, column),
            QTime::fromString(QString::fromLatin1(m_rows.bytes(row, column).sliced(11, 8)),
                              QStringLiteral("HH:mm:ss")),
            Qt::UTC);
    case db::ColumnKind::Time:
        // A time alone lands on the same day ENCODETIME puts its times on, so times from the data
        // and times from the script compare and subtract alike.
        return QDateTime(QDate(1899, 12, 30), m_rows.toTime(row, column), Qt::UTC);
    default: return m_rows.text(row, column);
    }
}

} // namespace reports
