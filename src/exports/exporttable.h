#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace db {
class ResultSet;
}

namespace exports {

struct ExportCell {
    enum class Kind { Empty, Number, Text, Date, DateTime };
    Kind kind = Kind::Empty;
    double number = 0;
    QString text;
    QDate date; // dates and date-times, kept apart from any time zone
    QTime time;
};

// What a workbook receives: titled columns and rows of typed cells.
class ExportTable {
public:
    virtual ~ExportTable() = default;
    virtual int columnCount() const = 0;
    virtual QString title(int column) const = 0;
    virtual int rowCount() const = 0;
    virtual ExportCell cell(int row, int column) const = 0;
};

struct ExportColumn {
    int column = -1; // in the result
    QString title;
};

// Rows of a query, the columns chosen in the order given: numbers as numbers, dates as dates,
// large objects and binary values left empty.
class ResultSetTable : public ExportTable {
public:
    ResultSetTable(const db::ResultSet &rows, QList<ExportColumn> columns);
    // Every column, titled with its name.
    static QList<ExportColumn> allColumns(const db::ResultSet &rows);

    int columnCount() const override { return int(m_columns.size()); }
    QString title(int column) const override { return m_columns[column].title; }
    int rowCount() const override;
    ExportCell cell(int row, int column) const override;

private:
    const db::ResultSet &m_rows;
    QList<ExportColumn> m_columns;
};

} // namespace exports
