/*
 * A table model over the carriers read by reports::carriersStatement, with a TableEditor on
 * vazlabdopravce holding the one row being inserted or edited. That row shows and takes the
 * editor's values, every other row the read result set; an insert adds a row that rowCount()
 * counts past the end. Posting, cancelling and deleting end in reload(), which gives up any edit
 * and resets the view.
 */
#include "carrierlist.h"

#include "columnedit.h"
#include "db/connection.h"

#include <QLineEdit>

namespace ui {

CarrierList::CarrierList(db::Connection &connection, QObject *parent)
    : QAbstractTableModel(parent)
    , m_connection(connection)
    , m_editor(connection, QStringLiteral("vazlabdopravce"))
{
}

const db::Column &CarrierList::column(int column) const
{
    // Asks the editor, which holds the table's column definitions.
    return m_editor.column(columnName(column));
}

QString CarrierList::columnName(int column)
{
    // Example: 0 gives DOPRA1, 3 gives DOPRA4.
    return QStringLiteral("DOPRA%1").arg(column + 1);
}

void CarrierList::reload()
{
    beginResetModel();
    // An edit under way is given up inside the reset, before the rows are replaced, so views see
    // one change.
    if (m_editor.isEditing())
        m_editor.cancel();
    m_editingRow = -1;
    m_rows = m_connection.query(reports::carriersStatement());
    endResetModel();
    Q_EMIT editingChanged(false);
}

void CarrierList::startInsert()
{
    if (isEditing())
        return;
    m_editor.insert(m_rows);
    // The new row sits one past the last read row, the place rowCount() adds while the editor is
    // inserting.
    beginInsertRows({}, m_rows.rowCount(), m_rows.rowCount());
    m_editingRow = m_rows.rowCount();
    endInsertRows();
    Q_EMIT editingChanged(true);
}

void CarrierList::startEdit(int row)
{
    if (isEditing() || row < 0 || row >= m_rows.rowCount())
        return;
    m_editor.edit(m_rows, row);
    m_editingRow = row;
    Q_EMIT editingChanged(true);
}

qint64 CarrierList::post()
{
    if (!isEditing())
        return 0;
    const qint64 id = m_editor.post(); // a refused row stays in editing with its values
    // Read again so the stored row takes its place in the read order and editing ends.
    reload();
    return id;
}

qint64 CarrierList::idAt(int row) const
{
    const int column = m_rows.columnIndex(QStringLiteral("id"));
    return row >= 0 && row < m_rows.rowCount() && column >= 0 ? m_rows.toInteger(row, column) : 0;
}

int CarrierList::rowOf(qint64 id) const
{
    for (int row = 0; row < m_rows.rowCount(); ++row) {
        if (idAt(row) == id)
            return row;
    }
    return -1;
}

void CarrierList::cancel()
{
    if (isEditing())
        reload();
}

void CarrierList::deleteRow(int row)
{
    if (isEditing() || row < 0 || row >= m_rows.rowCount())
        return;
    m_editor.deleteRow(m_rows, row);
    reload();
}

QStringList CarrierList::carrier(int row) const
{
    QStringList lines;
    // Always four entries, read as displayed, so a row being edited gives its edited values.
    for (int column = 0; column < 4; ++column)
        lines << (row >= 0 && row < rowCount()
                      ? data(index(row, column), Qt::DisplayRole).toString()
                      : QString());
    return lines;
}

int CarrierList::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // The extra row only while inserting; editing an existing row adds none.
    return m_rows.rowCount() + (m_editor.state() == db::TableEditor::State::Inserting ? 1 : 0);
}

int CarrierList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant CarrierList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // The edited row reads from the editor for both roles, so typed values show before they are
    // posted.
    if (index.row() == m_editingRow)
        return m_editor.value(columnName(index.column()));
    const int column = m_rows.columnIndex(columnName(index.column()));
    return column < 0 ? QVariant() : QVariant(m_rows.text(index.row(), column));
}

bool CarrierList::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || index.row() != m_editingRow)
        return false;
    const QString column = columnName(index.column());
    // Any message from refusalOf turns the value away; it is not stored and the cell keeps its old
    // value.
    if (!refusalOf(m_editor.column(column), value.toString()).isEmpty())
        return false; // the cell's editor refuses it as it is typed; nothing is cut here
    m_editor.setValue(column, value.toString());
    Q_EMIT dataChanged(index, index);
    return true;
}

QVariant CarrierList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return columnName(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags CarrierList::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only the edited row's cells open for editing.
    if (index.row() == m_editingRow)
        flags |= Qt::ItemIsEditable;
    return flags;
}

CarrierCellDelegate::CarrierCellDelegate(const CarrierList &carriers, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_carriers(carriers)
{
}

QWidget *CarrierCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // A line edit is fitted to the column's definition; any other editor is left as made.
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        fitToColumn(line, m_carriers.column(index.column()));
    return editor;
}

} // namespace ui
