#pragma once

#include "db/resultset.h"
#include "db/tableeditor.h"
#include "reports/cmrprint.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QStyledItemDelegate>

namespace db {
class Connection;
}

namespace ui {

// The carriers of `vazlabdopravce` by `dopra1`, columns DOPRA1 to DOPRA4. One row at a time is
// edited in place: a new one at the end, or an existing one; it is written on post.
class CarrierList : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CarrierList(db::Connection &connection, QObject *parent = nullptr);

    void reload();
    // A carrier's `id` and back; 0 and -1 where there is none.
    qint64 idAt(int row) const;
    int rowOf(qint64 id) const;
    bool isEditing() const { return m_editor.isEditing(); }
    bool hasChanges() const { return m_editor.hasChanges(); }
    int editingRow() const { return m_editingRow; }
    void startInsert();
    void startEdit(int row);
    // Stores the row edited; gives its `id`.
    qint64 post();
    void cancel();
    void deleteRow(int row);
    // The definition of column 0 … 3 (DOPRA1 … DOPRA4) while a row is edited.
    const db::Column &column(int column) const;
    // The carrier's four lines; four empty texts for no carrier.
    QStringList carrier(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    void editingChanged(bool editing);

private:
    static QString columnName(int column);
    void endEditing();

    db::Connection &m_connection;
    db::ResultSet m_rows;
    db::TableEditor m_editor;
    int m_editingRow = -1;
};

// A carrier's cell typed under the rule of every field that writes a column.
class CarrierCellDelegate : public QStyledItemDelegate {
public:
    CarrierCellDelegate(const CarrierList &carriers, QObject *parent);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

private:
    const CarrierList &m_carriers;
};

} // namespace ui
