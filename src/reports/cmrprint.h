#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Connection;
class ResultSet;
} // namespace db

namespace reports {

// What the CMR dialog writes into every prepared copy before it prints.
struct CmrValues {
    QStringList sender{4};  // odes1 … odes4
    QStringList carrier{4}; // dopra1 … dopra4; empty texts without a carrier
    QString place;          // mistonakla
};

// The carriers of the dialog's grid, by their first line.
QString carriersStatement();
// The copied columns: of "SHOW FIELDS FROM vazlab", the first 63 without `id`, joined by ",".
QString cmrColumnList(const db::ResultSet &fields);
// One line: the ticket `id` of `table` copied into vazlabcmr.
QString cmrCopyStatement(const QString &columns, const QString &table, qint64 id);
// Empties vazlabcmr and fills it with four copies of the ticket; the copy is dumped to `dumpPath`
// ("a.txt") first.
void prepareCmr(db::Connection &connection, const QString &dumpPath, const QString &table,
                qint64 id);
// The statement that writes the dialog's values into every row of vazlabcmr.
QString cmrUpdateStatement(const CmrValues &values);
// The print's rows: all four copies for the note, one for the declaration.
QString cmrPrintStatement(bool declaration);

} // namespace reports
