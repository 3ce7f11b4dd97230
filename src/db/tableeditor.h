#pragma once

#include "resultset.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {

class Connection;

// One row of a table edited at a time, as the small list windows (price lists, carriers, the
// delivery record) do: edit a row of the rows read, or insert a new one, then post it (an UPDATE
// by `id`, or an INSERT) or cancel; delete a row at once. A post the server refuses keeps the
// row in editing with its values. The caller keeps the rows and reads them again after a post.
class TableEditor {
public:
    enum class State { Browsing, Editing, Inserting };

    TableEditor(Connection &connection, QString table);

    State state() const { return m_state; }
    bool isEditing() const { return m_state != State::Browsing; }

    // The row into editing; with no row (an empty list), a new one.
    void edit(const ResultSet &rows, int row);
    void insert(const ResultSet &rows);
    // While editing: the value given, else the row's own; a new row starts empty.
    QString value(const QString &column) const;
    void setValue(const QString &column, const QString &value);
    // Stores the row; gives its `id` (a new row's as the server numbered it), 0 when nothing
    // was being edited.
    qint64 post();
    void cancel();
    void deleteRow(const ResultSet &rows, int row);
    // The definition of a column of the rows being edited; an error when there is none.
    const Column &column(const QString &name) const;

    // Statements sent in an edited row's post, in its transaction (a ticket's history, say):
    // the first ahead of its UPDATE, the second behind it; given the row's id and the columns
    // it changes.
    using Companions =
        std::function<std::pair<QStringList, QStringList>(qint64 id, const QStringList &columns)>;
    void setCompanions(Companions companions) { m_companions = std::move(companions); }

    // The statements as they are sent: texts quoted, an empty value of another kind NULL, a
    // number in its regional form ("1 234,50") written as 1234.50.
    static QString updateStatement(const QString &table, qint64 id,
                                   const QList<QPair<Column, QString>> &values);
    static QString insertStatement(const QString &table,
                                   const QList<QPair<Column, QString>> &values);

private:
    void start(const ResultSet &rows, State state);

    Connection &m_connection;
    QString m_table;
    State m_state = State::Browsing;
    QList<Column> m_columns;
    qint64 m_id = 0;
    QMap<QString, QString> m_original; // by upper-case column name
    QMap<QString, QString> m_changed;
    Companions m_companions;
};

} // namespace db
