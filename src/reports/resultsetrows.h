#pragma once

#include "db/resultset.h"
#include "rowsource.h"

namespace reports {

// A query's result as the report's data set: numbers as numbers, dates as dates.
class ResultSetRows : public RowSource {
public:
    explicit ResultSetRows(const db::ResultSet &rows)
        : m_rows(rows)
    {
    }

    int rowCount() const override { return m_rows.rowCount(); }
    int columnIndex(const QString &name) const override { return m_rows.columnIndex(name); }
    ColumnType columnType(int column) const override;
    Value value(int row, int column) const override;
    QStringList columnNames() const override
    {
        QStringList names;
        for (const db::Column &column : m_rows.columns())
            names << column.name.toUpper();
        return names;
    }
    QByteArray bytes(int row, int column) const override
    {
        return m_rows.bytes(row, column).toByteArray();
    }

private:
    const db::ResultSet &m_rows;
};

} // namespace reports
