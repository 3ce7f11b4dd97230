#pragma once

#include "error.h"
#include "resultset.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace db {

class Connection;

// A row as it was read: the columns given, each value as the server sent it (none for NULL).
struct RowAsRead {
    qint64 id = 0;
    QList<Column> columns;
    QList<std::optional<QByteArray>> values;

    // Row `row` of the rows read, every column, or only those named.
    static RowAsRead of(const ResultSet &rows, int row, const QStringList &names = {});
};

// A row written here was changed or deleted by another workstation since it was read: nothing
// was stored. The message names what differs, as the user sees values.
class RowChangedError : public vk::Error {
public:
    struct Change {
        QString column;
        QString was;
        QString now;
    };
    // `now` without columns: the row was deleted.
    RowChangedError(const QString &table, RowAsRead now, QList<Change> changes);

    bool deleted() const { return m_now.columns.isEmpty(); }
    const QList<Change> &changes() const { return m_changes; }
    // The row as it is now (no columns when deleted).
    const RowAsRead &now() const { return m_now; }

private:
    RowAsRead m_now;
    QList<Change> m_changes;
};

// Within a transaction: the row locked (until the transaction ends) and compared with the row as
// it was read. RowChangedError when another workstation changed or deleted it meanwhile.
void lockRowAsRead(Connection &connection, const QString &table, const RowAsRead &read);

// One row of a table edited at a time, as the small list windows (price lists, carriers, the
// delivery record) do: edit a row of the rows read, or insert a new one, then post it (an UPDATE
// by `id`, or an INSERT) or cancel; delete a row at once. A post the server refuses keeps the
// row in editing with its values. The caller keeps the rows and reads them again after a post.
// Several workstations edit the same tables: a post stores only over the row as it was read.
// Where another workstation has changed it meanwhile, nothing is stored, the row's values of now
// become the ones read (so a second post stores over them knowingly) and RowChangedError says
// what differs; a row deleted meanwhile is not brought back.
class TableEditor {
public:
    enum class State { Browsing, Editing, Inserting };

    TableEditor(Connection &connection, QString table);

    State state() const { return m_state; }
    bool isEditing() const { return m_state != State::Browsing; }
    // Values given since editing began, not yet posted.
    bool hasChanges() const { return isEditing() && !m_changed.isEmpty(); }
    bool isChanged(const QString &column) const { return m_changed.contains(column.toUpper()); }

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
    void read(const RowAsRead &row);
    qint64 store(const QString &statement, const std::pair<QStringList, QStringList> &around);

    Connection &m_connection;
    QString m_table;
    State m_state = State::Browsing;
    QList<Column> m_columns;
    QMap<QString, QString> m_original; // by upper-case column name
    RowAsRead m_read;
    QMap<QString, QString> m_changed;
    Companions m_companions;
};

} // namespace db
