/*
 * Writes the ticket list or the workstation's work table to a workbook and returns its path. Both
 * go through ResultSetTable and writeWorkbook and differ only in the columns chosen.
 */
#include "tableexports.h"

#include "db/connection.h"
#include "tickets/gridcolumns.h"
#include "tickets/worktable.h"
#include "workbook.h"

namespace exports {

QList<ExportColumn> listColumns(const db::ResultSet &rows, const QList<tickets::GridColumn> &layout)
{
    QList<ExportColumn> columns;
    for (const tickets::GridColumn &grid : layout) {
        const int column = rows.columnIndex(grid.fieldName);
        // Hidden grid columns and fields the result lacks are both skipped, so the workbook can
        // have fewer columns than the layout.
        if (!grid.visible || column < 0)
            continue;
        columns.append({column, grid.title.isEmpty() ? rows.columns()[column].name : grid.title});
    }
    return columns;
}

QString exportList(const db::ResultSet &rows, const QList<tickets::GridColumn> &layout,
                   const QString &folder, const QString &extension)
{
    const QString path = workbookPath(folder, QStringLiteral("vovuva"), extension);
    writeWorkbook(path, extension, ResultSetTable(rows, listColumns(rows, layout)));
    return path;
}

QString exportStock(db::Connection &connection, const QString &stationNo, const QString &folder,
                    const QString &extension)
{
    // "select *" brings every column in the table's own order, which allColumns keeps.
    const db::ResultSet rows =
        connection.query(QStringLiteral("select * from ") + tickets::workTableName(stationNo));
    const QString path = workbookPath(folder, QStringLiteral("vovuvas"), extension);
    writeWorkbook(path, extension, ResultSetTable(rows, ResultSetTable::allColumns(rows)));
    return path;
}

} // namespace exports
