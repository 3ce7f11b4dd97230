#pragma once

#include "db/tableeditor.h"
#include "tickets/gridcolumns.h"
#include "tickets/tickettablemodel.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace app {
class Session;
}

namespace ui {

class EnterAsTab;

// What tells the two price-list windows apart.
struct PriceListForm {
    QString objectName;
    QString caption;
    QSize clientSize;
    QString table;
    QString query;
    QList<tickets::GridColumn> columns;
    QList<QPair<QString, QString>> fields; // label, column, in tab order
    bool serviceChoice = false;            // the drop-down "Sušení" / "Čištění" (SLUZBA)
};

PriceListForm purchasePriceList(); // "Ceník", vazlabcenik
PriceListForm servicePriceList();  // "Ceník sušení", vazlabcens

// "TFcenikf" and "TFcenikS": a price list, its rows in a grid and one row at a time edited in
// the panel below it.
class PriceListWindow : public QDialog {
    Q_OBJECT
public:
    PriceListWindow(app::Session &session, PriceListForm form, QWidget *parent = nullptr);

    QTableView *grid() const { return m_grid; }
    QWidget *editPanel() const { return m_panel; }
    QLineEdit *field(const QString &column) const;
    QComboBox *serviceChoice() const { return m_service; }
    QPushButton *button(const QString &caption) const;
    const db::ResultSet &rows() const { return m_model.rows(); }

    // Reads the list again, the grid on the row of this `id` (else where it stood).
    void reload(qint64 standOn = 0);
    void startEditing(bool newRow);
    void save();
    void discard();
    void deleteCurrent();
    // Esc and the window's close: typed values not yet saved are asked about first.
    void reject() override;

private:
    bool hasTypedValues() const;
    void buildEditPanel();
    void showPanel(bool shown);
    void fitColumnsToTitles();
    int currentRow() const;

    app::Session &m_session;
    EnterAsTab *m_enterAsTab;
    PriceListForm m_form;
    db::TableEditor m_editor;
    tickets::TicketTableModel m_model;
    QTableView *m_grid;
    QWidget *m_panel;
    QComboBox *m_service = nullptr;
    QList<QLineEdit *> m_edits;
    QList<QPushButton *> m_browsingButtons; // "Opravit", "Přidat", "Smazat", "Konec"
    bool m_editsFitted = false;
};

} // namespace ui
