#include "tableeditor.h"

#include "connection.h"
#include "error.h"
#include "serverwarnings.h"
#include "sqlliteral.h"
#include "transaction.h"

#include <QStringList>

namespace db {

namespace {

QString numberLiteral(const QString &typed)
{
    const QString number = sql::typedNumber(typed);
    return number.isEmpty() ? QStringLiteral("NULL") : sql::text(number);
}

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

} // namespace

TableEditor::TableEditor(Connection &connection, QString table)
    : m_connection(connection)
    , m_table(std::move(table))
{
}

void TableEditor::start(const ResultSet &rows, State state)
{
    m_columns = rows.columns();
    m_original.clear();
    m_changed.clear();
    m_state = state;
}

void TableEditor::edit(const ResultSet &rows, int row)
{
    if (row < 0 || row >= rows.rowCount()) {
        insert(rows);
        return;
    }
    start(rows, State::Editing);
    m_id = rows.toInteger(row, rows.columnIndex(QStringLiteral("id")));
    for (int i = 0; i < rows.columnCount(); ++i)
        m_original.insert(m_columns[i].name.toUpper(), rows.text(row, i));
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
    return m_changed.value(key, m_original.value(key));
}

void TableEditor::setValue(const QString &name, const QString &value)
{
    column(name); // a column the table lacks is an error now, not at posting
    if (m_state != State::Browsing)
        m_changed.insert(name.toUpper(), value);
}

qint64 TableEditor::post()
{
    qint64 id = m_state == State::Editing ? m_id : 0;
    QString statement;
    if (m_state == State::Inserting)
        statement = insertStatement(m_table, changedValues(m_columns, m_changed));
    else if (m_state == State::Editing && !m_changed.isEmpty())
        statement = updateStatement(m_table, m_id, changedValues(m_columns, m_changed));
    if (!statement.isEmpty()) {
        std::pair<QStringList, QStringList> around;
        if (m_companions && m_state == State::Editing)
            around = m_companions(m_id, m_changed.keys());
        // the session refuses nothing: a value the server would cut or clamp is not stored
        Transaction transaction(m_connection);
        for (const QString &before : std::as_const(around.first))
            m_connection.exec(before);
        m_connection.exec(statement);
        const QList<ServerWarning> warnings = m_connection.warnings();
        if (!warnings.isEmpty())
            throw vk::Error(refusedWriteMessage(warnings)); // rolled back on the way out
        for (const QString &after : std::as_const(around.second))
            m_connection.exec(after);
        if (m_state == State::Inserting) {
            const ResultSet inserted =
                m_connection.query(QStringLiteral("select last_insert_id()"));
            id = inserted.rowCount() > 0 ? inserted.toInteger(0, 0) : 0;
        }
        transaction.commit();
    }
    cancel();
    return id;
}

void TableEditor::cancel()
{
    m_changed.clear();
    m_original.clear();
    m_state = State::Browsing;
}

void TableEditor::deleteRow(const ResultSet &rows, int row)
{
    if (row < 0 || row >= rows.rowCount())
        return;
    const qint64 id = rows.toInteger(row, rows.columnIndex(QStringLiteral("id")));
    m_connection.exec(QStringLiteral("delete from ") + m_table + QStringLiteral(" where id=") +
                      QString::number(id));
}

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
