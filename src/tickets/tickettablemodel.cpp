/*
 * Presents the ticket list's result set as the grid's model. m_fieldIndexes maps each design
 * column to a result column by name and is remapped whenever the rows or the grid columns are
 * replaced. Rows come whole through setRows or streamed: startArrivingRows hands out the empty set
 * to fill, and showArrivedRows announces what was appended since, so m_shownRows can trail the
 * set. Pending texts override single cells until the rows are replaced or the texts dropped.
 */
#include "tickettablemodel.h"

#include "fieldtext.h"

namespace tickets {

TicketTableModel::TicketTableModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(designColumns())
{
    // Fills m_fieldIndexes so that fieldIndex() has an entry for every grid column before any rows
    // are set.
    mapFields();
}

// One reset, whatever views and the accessibility layer hold of the old rows (removing them
// one by one from a screen reader's cache took minutes). The grid's header keeps its sections
// as the user arranged them across a reset that leaves the columns as they are.
void TicketTableModel::setRows(db::ResultSet rows)
{
    beginResetModel();
    // Pending texts are keyed by row and result column of the old rows; kept, they would show in
    // the new rows' cells.
    m_pendingTexts.clear();
    m_rows = std::move(rows);
    m_shownRows = m_rows.rowCount();
    // The new rows may have other columns, so each grid column is looked up again, inside the
    // reset so views never read with old indexes.
    mapFields();
    endResetModel();
}

db::ResultSet &TicketTableModel::startArrivingRows(QList<db::Column> columns)
{
    setRows(db::ResultSet(std::move(columns)));
    return m_rows;
}

void TicketTableModel::showArrivedRows()
{
    // Example: 40 rows shown and 55 in the set: rows 40 to 54 are announced as one insertion; with
    // nothing new no signal is sent.
    if (m_rows.rowCount() == m_shownRows)
        return;
    beginInsertRows(QModelIndex(), m_shownRows, m_rows.rowCount() - 1);
    m_shownRows = m_rows.rowCount();
    endInsertRows();
}

void TicketTableModel::showPendingValue(int row, const QString &column, const QString &text)
{
    const int field = m_rows.columnIndex(column);
    if (row < 0 || row >= m_rows.rowCount() || field < 0)
        return;
    // The text is converted by the column's kind like a stored value, then every grid column
    // showing that result column is repainted, since several may map to one field.
    m_pendingTexts.insert({row, field}, valueText(m_rows.columns()[field].kind, text));
    for (int gridColumn = 0; gridColumn < int(m_fieldIndexes.size()); ++gridColumn) {
        if (m_fieldIndexes[size_t(gridColumn)] == field)
            Q_EMIT dataChanged(index(row, gridColumn), index(row, gridColumn));
    }
}

void TicketTableModel::dropPendingValues()
{
    if (m_pendingTexts.isEmpty())
        return;
    m_pendingTexts.clear();
    // One dataChanged over the whole grid, since the dropped texts could be in any cell; skipped
    // for an empty grid, where index(0, 0) would be invalid.
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TicketTableModel::appendEmptyRow()
{
    const std::vector<const char *> values(size_t(m_rows.columnCount()), nullptr);
    const std::vector<unsigned long> lengths(values.size(), 0);
    beginInsertRows(QModelIndex(), rowCount(), rowCount());
    m_rows.appendRow(values.data(), lengths.data());
    ++m_shownRows;
    endInsertRows();
}

void TicketTableModel::clear()
{
    setRows(db::ResultSet());
}

void TicketTableModel::setGridColumns(QList<GridColumn> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    mapFields();
    endResetModel();
}

void TicketTableModel::mapFields()
{
    m_fieldIndexes.clear();
    for (const GridColumn &column : m_columns)
        m_fieldIndexes.push_back(m_rows.columnIndex(column.fieldName));
}

QString TicketTableModel::title(int gridColumn) const
{
    const GridColumn &column = m_columns[gridColumn];
    if (!column.title.isEmpty())
        return column.title;
    const int field = fieldIndex(gridColumn);
    return field >= 0 ? m_rows.columns()[field].name : column.fieldName;
}

void TicketTableModel::removeTicketRow(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeRow(row);
    --m_shownRows;
    endRemoveRows();
}

int TicketTableModel::rowCount(const QModelIndex &parent) const
{
    // The count views know, not the set's, so rows appended but not yet announced stay hidden from
    // them.
    return parent.isValid() ? 0 : m_shownRows;
}

int TicketTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TicketTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int field = fieldIndex(index.column());
    if (role == Qt::DisplayRole) {
        if (field < 0)
            return QString();
        const auto pending = m_pendingTexts.constFind({index.row(), field});
        return pending != m_pendingTexts.constEnd() ? *pending
                                                    : fieldText(m_rows, index.row(), field);
    }
    if (role == Qt::TextAlignmentRole) {
        Qt::Alignment alignment = m_columns[index.column()].cellAlignment;
        // A column without its own alignment: numbers to the right, other kinds and unmapped
        // columns to the left.
        if (!alignment) {
            const bool number = field >= 0 && isNumberKind(m_rows.columns()[field].kind);
            alignment = number ? Qt::AlignRight : Qt::AlignLeft;
        }
        return QVariant::fromValue(alignment | Qt::AlignVCenter);
    }
    return {};
}

QVariant TicketTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    if (role == Qt::DisplayRole)
        return title(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns[section].titleAlignment | Qt::AlignVCenter);
    return {};
}

} // namespace tickets
