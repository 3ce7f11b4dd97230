#pragma once

#include "value.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace reports {

enum class ColumnType { Number, Text, DateTime };

// The report's one data set: the rows of the print query in the query's order, fields by
// upper-case column name.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int rowCount() const = 0;
    virtual int columnIndex(const QString &name) const = 0; // -1 when absent
    virtual ColumnType columnType(int column) const = 0;
    virtual Value value(int row, int column) const = 0;    // null for NULL
    virtual QStringList columnNames() const { return {}; } // upper case, in the query's order
    // A field's bytes as stored: a picture kept in the data.
    virtual QByteArray bytes(int row, int column) const
    {
        return value(row, column).toText().toUtf8();
    }
};

// A data set without rows or columns: the report of an empty query.
class NoRows : public RowSource {
public:
    int rowCount() const override { return 0; }
    int columnIndex(const QString &) const override { return -1; }
    ColumnType columnType(int) const override { return ColumnType::Text; }
    Value value(int, int) const override { return {}; }
};

} // namespace reports
