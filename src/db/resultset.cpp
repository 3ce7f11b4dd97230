#include "resultset.h"

#include "cp1250.h"

#include <cstring>

namespace db {

namespace {

QString latinPrefix(QByteArrayView value, qsizetype length)
{
    return QString::fromLatin1(value.first(std::min(length, value.size())));
}

} // namespace

ResultSet::ResultSet(QList<Column> columns)
    : m_columns(std::move(columns))
{
}

int ResultSet::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

namespace {

// Each cell is kept as the server sends it: its length as a length-encoded integer, then its
// bytes; NULL is the one byte 0xFB.
constexpr unsigned char NullCell = 0xFB;

size_t lengthSize(unsigned long length)
{
    return length < 251 ? 1 : length < (1u << 16) ? 3 : length < (1u << 24) ? 4 : 9;
}

char *writeLength(char *at, unsigned long length)
{
    const size_t size = lengthSize(length);
    if (size == 1) {
        *at = char(length);
        return at + 1;
    }
    *at++ = char(size == 3 ? 0xFC : size == 4 ? 0xFD : 0xFE);
    for (size_t i = 0; i + 1 < size; ++i)
        *at++ = char((quint64(length) >> (8 * i)) & 0xFF);
    return at;
}

struct Cell {
    const char *data;
    size_t length;
    bool null;
    const char *next;
};

Cell readCell(const char *at)
{
    const auto first = static_cast<unsigned char>(*at);
    if (first == NullCell)
        return {at + 1, 0, true, at + 1};
    if (first < 251)
        return {at + 1, first, false, at + 1 + first};
    const size_t bytes = first == 0xFC ? 2 : first == 0xFD ? 3 : 8;
    quint64 length = 0;
    for (size_t i = 0; i < bytes; ++i)
        length |= quint64(static_cast<unsigned char>(at[1 + i])) << (8 * i);
    const char *data = at + 1 + bytes;
    return {data, size_t(length), false, data + length};
}

} // namespace

void ResultSet::appendRow(const char *const *values, const unsigned long *lengths)
{
    const int count = columnCount();
    size_t rowSize = 0;
    for (int i = 0; i < count; ++i)
        rowSize += values[i] ? lengthSize(lengths[i]) + lengths[i] : 1;

    if (m_blocks.empty() || m_blockCapacity - m_blockUsed < rowSize) {
        // small results (a look-up, one ticket) take little; large ones grow to big blocks
        const size_t next = m_blocks.empty() ? FirstBlockSize : m_blockCapacity * 2;
        m_blockCapacity = std::max(std::min(next, BlockSize), rowSize);
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(m_blockCapacity));
        m_blockUsed = 0;
        m_cursor = {}; // a new block may lie where a freed one held the cell read last
    }
    char *const start = m_blocks.back().get() + m_blockUsed;
    char *at = start;
    for (int i = 0; i < count; ++i) {
        if (!values[i]) {
            *at++ = char(NullCell);
            continue;
        }
        at = writeLength(at, lengths[i]);
        if (lengths[i] > 0)
            std::memcpy(at, values[i], lengths[i]);
        at += lengths[i];
    }
    m_blockUsed += rowSize;
    m_rowStarts.push_back(start);
}

void ResultSet::removeRow(int row)
{
    m_rowStarts.erase(m_rowStarts.begin() + row);
}

// Where a cell begins. A cell is found by stepping over those before it in its row; reading a
// row's cells left to right (the grid, the export) steps from the cell read last instead.
const char *ResultSet::cellAt(int row, int column) const
{
    const char *const rowStart = m_rowStarts[size_t(row)];
    const bool onward = m_cursor.rowStart == rowStart && m_cursor.column <= column;
    const char *at = onward ? m_cursor.at : rowStart;
    for (int i = onward ? m_cursor.column : 0; i < column; ++i)
        at = readCell(at).next;
    m_cursor = {rowStart, column, at};
    return at;
}

bool ResultSet::isNull(int row, int column) const
{
    return readCell(cellAt(row, column)).null;
}

QByteArrayView ResultSet::bytes(int row, int column) const
{
    const Cell cell = readCell(cellAt(row, column));
    return QByteArrayView(cell.data, qsizetype(cell.length));
}

QString ResultSet::text(int row, int column) const
{
    const QByteArrayView value = bytes(row, column);
    return cp1250::decode(value.data(), value.size());
}

qint64 ResultSet::toInteger(int row, int column) const
{
    return bytes(row, column).toLongLong();
}

double ResultSet::toDouble(int row, int column) const
{
    return bytes(row, column).toDouble();
}

QDate ResultSet::toDate(int row, int column) const
{
    return QDate::fromString(latinPrefix(bytes(row, column), 10), u"yyyy-MM-dd");
}

QDateTime ResultSet::toDateTime(int row, int column) const
{
    const QString value = latinPrefix(bytes(row, column), 19);
    return QDateTime::fromString(value, u"yyyy-MM-dd HH:mm:ss");
}

QTime ResultSet::toTime(int row, int column) const
{
    return QTime::fromString(latinPrefix(bytes(row, column), 8), u"HH:mm:ss");
}

} // namespace db
