#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace db {
class Connection;
class ResultSet;
class Script;
} // namespace db

namespace stock {

enum class StockOrder { WarehouseCommodity, CommodityWarehouse };

struct StockRequest {
    QDate from;
    QDate to;
    StockOrder order = StockOrder::WarehouseCommodity;
};

struct WarehouseName {
    QString code;
    QString name;
};

// The period's tickets of `vazlab` in the walk's order; four lines.
QString stockSourceStatement(const StockRequest &request);
// "sklady.txt": "code;name" per line (cp1250); a line without ";" is a code with no name.
// Throws vk::Error when the file cannot be read.
QList<WarehouseName> readWarehouseNames(const QString &path);
// The text of "sklady.txt": cp1250 as the office writes it, or UTF-8 where it is valid UTF-8.
QString warehouseNamesText(const QByteArray &bytes);
// "sklady.txt" of the working folder, made empty when there is none; its path.
QString ensureWarehouseNamesFile(const QString &workingDir);
// The script that rebuilds the work table with one row per warehouse and commodity pair of
// `source` (rows in the walk's order). `eachRow` runs after every source row.
db::Script stockScript(const db::ResultSet &source, const QString &stationNo,
                       const QList<WarehouseName> &names,
                       const std::function<void()> &eachRow = {});

// The whole computation: source query (dumped to "ab.txt"), walk, script (dumped to "as.txt")
// run on the connection in a table of its own, then the result published as the work table,
// which stays, for other programs too, until the next computation replaces it.
void computeStock(db::Connection &connection, const QString &workingDir, const QString &stationNo,
                  const StockRequest &request, const std::function<void()> &eachRow = {});

// The statements that put the connection's computed table in the place of the shared work
// table in one step.
QStringList publishStatements(const QString &stationNo, const QString &connectionId);

// The print's query and template by sort order and language.
QString stockPrintStatement(const QString &stationNo, StockOrder order);
QString stockTemplate(StockOrder order, bool german);

} // namespace stock
