#pragma once

#include "tickets/gridcolumns.h"

#include <QTableView>

namespace tickets {
class TicketListing;
class TicketTableModel;
} // namespace tickets

namespace ui {

// "suiDBGrid1": the view of the ticket listing. Read-only; a single current row, or several
// selected rows while the listing's multi-row selection is on. The current row and the selection
// live in the listing; the grid adds the columns as the user arranged them.
class TicketGrid : public QTableView {
    Q_OBJECT
public:
    explicit TicketGrid(QWidget *parent = nullptr);

    void setListing(tickets::TicketListing &listing);

    // The grid column of the cell cursor, or the first one shown when there is none.
    int currentGridColumn() const;

    // Column widths and visibility from the layout, defaults from the display sizes.
    void applyColumnLayout();
    // The columns as the user sees them now: display order, widths, visibility.
    QList<tickets::GridColumn> currentLayout() const;

Q_SIGNALS:
    void deleteRequested();

protected:
    bool focusNextPrevChild(bool next) override;
    bool viewportEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    int defaultWidth(int gridColumn) const;
    void followMultiSelect(bool on);
    void showCurrentRow();

    tickets::TicketTableModel *m_model = nullptr;
    bool m_sizedFromColumns = false;
};

} // namespace ui
