#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <memory>
#include <vector>

namespace db {

// The column kinds the program tells apart (filter values, search, exports). Int32 is the 32-bit
// INT alone; the other integer sizes (TINYINT … BIGINT, YEAR, unsigned INT) are Integer. Binary
// is BINARY and VARBINARY; LargeObject the BLOB and TEXT types.
enum class ColumnKind { Text, Int32, Integer, Decimal, Date, DateTime, Time, Binary, LargeObject };

struct Column {
    QString name;
    ColumnKind kind = ColumnKind::Text;
    int displaySize = 0; // characters, as the server reports the column's length
    int decimals = 0;    // digits after the point of a DECIMAL; 31 and more: not fixed
    bool isUnsigned = false;
};

// All rows of one query, kept as the server sent them (cp1250 text) and converted on access.
// Rows sit back to back in large blocks, each cell as on the wire (its length, then its bytes),
// so the memory held stays close to the bytes received; a cell is found by stepping over the
// cells before it in its row.
class ResultSet {
public:
    ResultSet() = default;
    explicit ResultSet(QList<Column> columns);
    ResultSet(ResultSet &&) noexcept = default;
    ResultSet &operator=(ResultSet &&) noexcept = default;

    const QList<Column> &columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    int columnIndex(const QString &name) const; // case-insensitive, -1 when absent
    int rowCount() const { return int(m_rowStarts.size()); }

    bool isNull(int row, int column) const;
    QByteArrayView bytes(int row, int column) const;
    QString text(int row, int column) const; // empty for NULL
    qint64 toInteger(int row, int column) const;
    double toDouble(int row, int column) const;
    QDate toDate(int row, int column) const;
    QDateTime toDateTime(int row, int column) const;
    QTime toTime(int row, int column) const;

    // Used by the connection while rows arrive: lengths[i] is ignored where values[i] is null.
    void appendRow(const char *const *values, const unsigned long *lengths);
    // Removes one row from the result (the list deletes rows it has deleted on the server).
    void removeRow(int row);

private:
    static constexpr size_t FirstBlockSize = 16u << 10;
    static constexpr size_t BlockSize = 4u << 20;

    const char *cellAt(int row, int column) const;

    QList<Column> m_columns;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    size_t m_blockUsed = 0;
    size_t m_blockCapacity = 0;
    std::vector<const char *> m_rowStarts;
    // the cell read last, where reading on along its row starts
    struct Cursor {
        const char *rowStart = nullptr;
        int column = 0;
        const char *at = nullptr;
    };
    mutable Cursor m_cursor;
};

} // namespace db
