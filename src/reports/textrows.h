#pragma once

#include "rowsource.h"

#include <QList>

namespace reports {

// A data set made by the program itself: named text columns, rows of texts.
class TextRows : public RowSource {
public:
    explicit TextRows(QStringList columns)
        : m_columns(std::move(columns))
    {
    }

    void append(QStringList row) { m_rows << std::move(row); }

    int rowCount() const override { return int(m_rows.size()); }
    int columnIndex(const QString &name) const override
    {
        return int(m_columns.indexOf(name.toUpper()));
    }
    ColumnType columnType(int) const override { return ColumnType::Text; }
    Value value(int row, int column) const override { return m_rows.at(row).value(column); }
    QStringList columnNames() const override { return m_columns; }

private:
    QStringList m_columns; // upper case
    QList<QStringList> m_rows;
};

} // namespace reports
