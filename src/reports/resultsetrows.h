/*
 * Wraps a database result set as the report's RowSource, either borrowing it or taking it over.
 * Every read goes through the one reference `m_rows`, whichever constructor set it.
 */
#pragma once

#include "db/resultset.h"
#include "rowsource.h"

#include <memory>

namespace reports {

// A query's result as the report's data set: numbers as numbers, dates as dates.
class ResultSetRows : public RowSource {
public:
    // Borrows the rows, so the result set must outlive this object and every copy of it.
    explicit ResultSetRows(const db::ResultSet &rows)
        : m_rows(rows)
    {
    }
    // Keeping the rows itself.
    explicit ResultSetRows(db::ResultSet &&rows)
        : m_owned(std::make_shared<const db::ResultSet>(std::move(rows)))
        , m_rows(*m_owned)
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
    // This is declared before `m_rows`, so it is built first and the moving constructor can bind
    // `m_rows` to it; copies share the owned rows.
    std::shared_ptr<const db::ResultSet> m_owned;
    const db::ResultSet &m_rows;
};

} // namespace reports
