/*
 * Turns rows of a query into typed export cells. Each export column points at a result column, and
 * cell picks the kind from that column's kind. Numbers are read as doubles and dates straight from
 * the server's text, so no time zone can shift them.
 */
#include "exporttable.h"

#include "db/resultset.h"

namespace exports {

namespace {

// Reads count characters from from as decimal digits, stopping at the text's end; in "yyyy-mm-dd",
// offset 5 for 2 reads the month.
int digits(QByteArrayView text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count && i < text.size(); ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// "yyyy-mm-dd[ hh:nn:ss]" as the server sends it, read without a time zone in between.
void readMoment(QByteArrayView text, ExportCell &cell)
{
    cell.date = QDate(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
    // Only a text long enough to hold the seconds gets a time; a plain date keeps an invalid
    // QTime.
    if (text.size() >= 19)
        cell.time = QTime(digits(text, 11, 2), digits(text, 14, 2), digits(text, 17, 2));
}

} // namespace

ResultSetTable::ResultSetTable(const db::ResultSet &rows, QList<ExportColumn> columns)
    : m_rows(rows)
    , m_columns(std::move(columns))
{
}

QList<ExportColumn> ResultSetTable::allColumns(const db::ResultSet &rows)
{
    QList<ExportColumn> columns;
    for (int i = 0; i < rows.columnCount(); ++i)
        columns.append({i, rows.columns()[i].name});
    return columns;
}

int ResultSetTable::rowCount() const
{
    return m_rows.rowCount();
}

ExportCell ResultSetTable::cell(int row, int column) const
{
    const int c = m_columns[column].column;
    ExportCell cell;
    // A column of -1, or a NULL cell, gives an Empty cell.
    if (c < 0 || m_rows.isNull(row, c))
        return cell;
    switch (m_rows.columns()[c].kind) {
    case db::ColumnKind::Int32:
    case db::ColumnKind::Integer:
    case db::ColumnKind::Decimal:
        cell.kind = ExportCell::Kind::Number;
        cell.number = m_rows.toDouble(row, c);
        break;
    case db::ColumnKind::Date:
        cell.kind = ExportCell::Kind::Date;
        readMoment(m_rows.bytes(row, c), cell);
        break;
    case db::ColumnKind::DateTime:
        cell.kind = ExportCell::Kind::DateTime;
        readMoment(m_rows.bytes(row, c), cell);
        break;
    case db::ColumnKind::Binary:
    case db::ColumnKind::LargeObject: break;
    default:
        cell.kind = ExportCell::Kind::Text;
        cell.text = m_rows.text(row, c);
        break;
    }
    // A zero date gives month 0, so the QDate is invalid and the cell is left empty rather than
    // dated.
    if ((cell.kind == ExportCell::Kind::Date || cell.kind == ExportCell::Kind::DateTime) &&
        !cell.date.isValid())
        cell.kind = ExportCell::Kind::Empty; // a zero date the server keeps
    return cell;
}

} // namespace exports
