/*
 * Edits one row of a table at a time. start and read capture the row as read, and setValue
 * collects changes keyed by upper-case column name. post builds an UPDATE or INSERT of literals
 * and hands it to store inside onAnyNode. For an edited row, store locks the row and compares it
 * with the row as read; a difference throws RowChangedError, whose message lists each differing
 * column in the form the user sees, and the editor takes that row as read. Any server warning
 * after the statement aborts the transaction, and a post that returns ends in cancel.
 */
#include "tableeditor.h"

#include "connection.h"
#include "cp1250.h"
#include "error.h"
#include "nodefailover.h"
#include "serverwarnings.h"
#include "sqlliteral.h"
#include "transaction.h"

#include <QDate>
#include <QLocale>
#include <QStringList>

namespace db {

namespace {

// A blank entry becomes NULL; anything else is sent quoted in the normalised form, e.g. "12,5"
// gives '12.5'.
QString numberLiteral(const QString &typed)
{
    const QString number = sql::typedNumber(typed);
    return number.isEmpty() ? QStringLiteral("NULL") : sql::text(number);
}

// Text, binary and large-object values go out as typed, so an empty one is an empty string rather
// than NULL. Numeric kinds go through numberLiteral. Every other kind, dates among them, is
// trimmed and sent as NULL when blank.
QString literal(const Column &column, const QString &value)
{
    switch (column.kind) {
    case ColumnKind::Text:
    case ColumnKind::Binary:
    case ColumnKind::LargeObject: return sql::text(value);
    case ColumnKind::Int32:
    case ColumnKind::Integer:
    case ColumnKind::Decimal: return numberLiteral(value);
    default: return value.trimmed().isEmpty() ? QStringLiteral("NULL") : sql::text(value.trimmed());
    }
}

// Follows the editor's column order, not the map's sorted keys, and ignores changed names that
// match no column; the keys are upper-case, hence the lookup by the upper-cased name.
QList<QPair<Column, QString>> changedValues(const QList<Column> &columns,
                                            const QMap<QString, QString> &changed)
{
    QList<QPair<Column, QString>> values;
    for (const Column &column : columns) {
        const auto found = changed.constFind(column.name.toUpper());
        if (found != changed.constEnd())
            values.append({column, *found});
    }
    return values;
}

// A value as the user saw it in the form: numbers with the workstation's decimal separator,
// dates in its short form.
QString shown(const Column &column, const std::optional<QByteArray> &bytes)
{
    // NULL, and an empty value of any kind but Decimal and Date, show as the same placeholder, so
    // the message cannot tell them apart.
    if (!bytes)
        return QStringLiteral("(prázdné)");
    const QString text = cp1250::decode(*bytes);
    if (column.kind == ColumnKind::Decimal)
        return QString(text).replace(u'.', QLocale().decimalPoint());
    if (column.kind == ColumnKind::Date) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        // A text that is not an ISO date, such as a zero date, is shown as the server sent it.
        return date.isValid() ? QLocale().toString(date, QStringLiteral("dd.MM.yyyy")) : text;
    }
    return text.isEmpty() ? QStringLiteral("(prázdné)") : text;
}

std::optional<QByteArray> cellBytes(const ResultSet &rows, int row, int column)
{
    if (rows.isNull(row, column))
        return std::nullopt;
    return rows.bytes(row, column).toByteArray();
}

QList<RowChangedError::Change> changesBetween(const RowAsRead &read, const RowAsRead &now)
{
    QList<RowChangedError::Change> changes;
    for (int i = 0; i < read.columns.size(); ++i) {
        // Finds the column of now by name, ignoring case; a missing name yields now.columns.size()
        // and is skipped. Values compare as raw bytes, so NULL and an empty value count as
        // different.
        const int column = int(std::find_if(now.columns.cbegin(), now.columns.cend(),
                                            [&](const Column &c) {
                                                return c.name.compare(read.columns[i].name,
                                                                      Qt::CaseInsensitive) == 0;
                                            }) -
                               now.columns.cbegin());
        if (column < now.columns.size() && now.values[column] != read.values[i])
            changes.append({read.columns[i].name, shown(read.columns[i], read.values[i]),
                            shown(read.columns[i], now.values[column])});
    }
    return changes;
}

QString changedRowMessage(const QString &table, bool deleted,
                          const QList<RowChangedError::Change> &changes)
{
    if (deleted)
        return QStringLiteral("Řádek tabulky %1 mezitím smazala jiná stanice, nic nebylo uloženo a "
                              "uložit jej už nelze. Vaše hodnoty zůstaly ve formuláři.")
            .arg(table);
    QStringList differences;
    for (const RowChangedError::Change &change : changes)
        differences
            << QStringLiteral("%1 je nyní %2 (bylo %3)").arg(change.column, change.now, change.was);
    return QStringLiteral("Řádek tabulky %1 mezitím změnila jiná stanice, nic nebylo uloženo: %2. "
                          "Vaše hodnoty zůstaly ve formuláři; uložíte-li je znovu, nahradí "
                          "nynější.")
        .arg(table, differences.join(QStringLiteral("; ")));
}

} // namespace

// The id always comes from the column named "id", so names need not list it; with names empty
// every column is kept in the result's order.
RowAsRead RowAsRead::of(const ResultSet &rows, int row, const QStringList &names)
{
    RowAsRead read;
    read.id = rows.toInteger(row, rows.columnIndex(QStringLiteral("id")));
    for (int i = 0; i < rows.columnCount(); ++i) {
        if (!names.isEmpty() && !names.contains(rows.columns()[i].name, Qt::CaseInsensitive))
            continue;
        read.columns.append(rows.columns()[i]);
        read.values.append(cellBytes(rows, row, i));
    }
    return read;
}

RowChangedError::RowChangedError(const QString &table, RowAsRead now, QList<Change> changes)
    : vk::Error(changedRowMessage(table, now.columns.isEmpty(), changes))
    , m_now(std::move(now))
    , m_changes(std::move(changes))
{
}

// Selects exactly the columns that were read, so the two rows compare column for column. "for
// update" holds the lock until the caller's transaction ends. With no row found, the error carries
// a RowAsRead without columns, which deleted() reports as a deletion.
void lockRowAsRead(Connection &connection, const QString &table, const RowAsRead &read)
{
    QStringList names;
    for (const Column &column : read.columns)
        names << column.name;
    const ResultSet rows =
        connection.query(QStringLiteral("select id, ") + names.join(QStringLiteral(", ")) +
                         QStringLiteral(" from ") + table + QStringLiteral(" where id=") +
                         QString::number(read.id) + QStringLiteral(" for update"));
    if (rows.rowCount() == 0)
        throw RowChangedError(table, RowAsRead{read.id, {}, {}}, {});
    RowAsRead now = RowAsRead::of(rows, 0, names);
    QList<RowChangedError::Change> changes = changesBetween(read, now);
    if (!changes.isEmpty())
        throw RowChangedError(table, std::move(now), std::move(changes));
}

TableEditor::TableEditor(Connection &connection, QString table)
    : m_connection(connection)
    , m_table(std::move(table))
{
}

void TableEditor::start(const ResultSet &rows, State state)
{
    m_columns = rows.columns();
    m_original.clear();
    m_read = {};
    m_changed.clear();
    m_state = state;
}

void TableEditor::read(const RowAsRead &row)
{
    m_read = row;
    m_original.clear();
    // NULL is stored as an empty string, so value() gives "" for NULL and for an empty value
    // alike.
    for (int i = 0; i < row.columns.size(); ++i)
        m_original.insert(row.columns[i].name.toUpper(),
                          row.values[i] ? cp1250::decode(*row.values[i]) : QString());
}

void TableEditor::edit(const ResultSet &rows, int row)
{
    // A row outside the rows, as with any row of an empty list, becomes the insertion of a new
    // row.
    if (row < 0 || row >= rows.rowCount()) {
        insert(rows);
        return;
    }
    start(rows, State::Editing);
    read(RowAsRead::of(rows, row));
}

void TableEditor::insert(const ResultSet &rows)
{
    start(rows, State::Inserting);
}

const Column &TableEditor::column(const QString &name) const
{
    for (const Column &column : m_columns) {
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return column;
    }
    throw vk::Error(QStringLiteral("%1 has no column %2").arg(m_table, name));
}

QString TableEditor::value(const QString &name) const
{
    const QString key = name.toUpper();
    // A value given since editing began wins over the row's own; a new row, or a column never
    // given, yields an empty string.
    return m_changed.value(key, m_original.value(key));
}

void TableEditor::setValue(const QString &name, const QString &value)
{
    // Throws for an unknown column even while browsing; in Browsing a known column's value is then
    // dropped.
    column(name); // a column the table lacks is an error now, not at posting
    if (m_state != State::Browsing)
        m_changed.insert(name.toUpper(), value);
}

qint64 TableEditor::post()
{
    // Inserting starts at 0 and takes the server's number from store. Editing with nothing changed
    // sends nothing and returns the id as read; Browsing returns 0.
    qint64 id = m_state == State::Editing ? m_read.id : 0;
    QString statement;
    if (m_state == State::Inserting)
        statement = insertStatement(m_table, changedValues(m_columns, m_changed));
    else if (m_state == State::Editing && !m_changed.isEmpty())
        statement = updateStatement(m_table, m_read.id, changedValues(m_columns, m_changed));
    if (!statement.isEmpty()) {
        std::pair<QStringList, QStringList> around;
        // Companions are computed before the store runs, and only for an edited row, from the
        // changed keys, which are upper-case names.
        if (m_companions && m_state == State::Editing)
            around = m_companions(m_read.id, m_changed.keys());
        // id changes only when store returns. When it throws, the exception leaves post before
        // cancel, so the row stays in editing with its values.
        onAnyNode(m_connection, [&] { id = store(statement, around); });
    }
    cancel();
    return id;
}

// One post's transaction: the row checked as read, the statement with its companions.
qint64 TableEditor::store(const QString &statement,
                          const std::pair<QStringList, QStringList> &around)
{
    qint64 id = m_state == State::Editing ? m_read.id : 0;
    // the session refuses nothing: a value the server would cut or clamp is not stored
    Transaction transaction(m_connection);
    if (m_state == State::Editing) {
        try {
            lockRowAsRead(m_connection, m_table, m_read);
        } catch (const RowChangedError &changed) {
            if (!changed.deleted())
                read(changed.now()); // a second post stores over the row as it is now
            throw;
        }
    }
    for (const QString &before : std::as_const(around.first))
        m_connection.exec(before);
    m_connection.exec(statement);
    // Any warning aborts, not only a refused value. Warnings are read after the statement and
    // before the after-companions, whose own warnings go unchecked.
    const QList<ServerWarning> warnings = m_connection.warnings();
    if (!warnings.isEmpty())
        throw vk::Error(refusedWriteMessage(warnings)); // rolled back on the way out
    for (const QString &after : std::as_const(around.second))
        m_connection.exec(after);
    if (m_state == State::Inserting) {
        // Read inside the same transaction on the same connection; no row back gives 0.
        const ResultSet inserted = m_connection.query(QStringLiteral("select last_insert_id()"));
        id = inserted.rowCount() > 0 ? inserted.toInteger(0, 0) : 0;
    }
    transaction.commit();
    return id;
}

void TableEditor::cancel()
{
    m_changed.clear();
    m_original.clear();
    m_read = {};
    m_state = State::Browsing;
}

// Deletes at once, outside any transaction and without comparing against the row as read; an index
// outside the rows does nothing.
void TableEditor::deleteRow(const ResultSet &rows, int row)
{
    if (row < 0 || row >= rows.rowCount())
        return;
    const qint64 id = rows.toInteger(row, rows.columnIndex(QStringLiteral("id")));
    m_connection.exec(QStringLiteral("delete from ") + m_table + QStringLiteral(" where id=") +
                      QString::number(id));
}

// Table and column names go in as they stand; only values pass through literal. A Decimal column
// PRICE given "12,5" for id 7 gives "update T set PRICE='12.5' where id=7".
QString TableEditor::updateStatement(const QString &table, qint64 id,
                                     const QList<QPair<Column, QString>> &values)
{
    QStringList assignments;
    for (const auto &[column, value] : values)
        assignments << column.name + u'=' + literal(column, value);
    return QStringLiteral("update ") + table + QStringLiteral(" set ") +
           assignments.join(QStringLiteral(", ")) + QStringLiteral(" where id=") +
           QString::number(id);
}

// Names and literals grow in the same loop, so their positions line up.
QString TableEditor::insertStatement(const QString &table,
                                     const QList<QPair<Column, QString>> &values)
{
    QStringList names;
    QStringList literals;
    for (const auto &[column, value] : values) {
        names << column.name;
        literals << literal(column, value);
    }
    return QStringLiteral("insert into ") + table + QStringLiteral(" (") +
           names.join(QStringLiteral(", ")) + QStringLiteral(") values (") +
           literals.join(QStringLiteral(", ")) + u')';
}

} // namespace db
