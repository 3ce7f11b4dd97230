#pragma once

#include "exporttable.h"

#include <QList>
#include <QString>

namespace db {
class Connection;
}
namespace tickets {
struct GridColumn;
}

namespace exports {

// The list's columns as the grid shows them: visible ones in display order, with their titles
// (the column's name where the grid gives none).
QList<ExportColumn> listColumns(const db::ResultSet &rows,
                                const QList<tickets::GridColumn> &layout);

// "vovuva.<ext>": the ticket list's rows in the list's order, its shown columns.
QString exportList(const db::ResultSet &rows, const QList<tickets::GridColumn> &layout,
                   const QString &folder, const QString &extension);
// "vovuvas.<ext>": every row and column of the workstation's work table.
QString exportStock(db::Connection &connection, const QString &stationNo, const QString &folder,
                    const QString &extension);

} // namespace exports
