/*
 * Handles the main window's list commands: sorting by the grid's current column, deleting the
 * chosen tickets after a question, and saving or loading the column layout in "vazlab.slo" in the
 * working folder. The constructor also ties the listing's signals to the panel caption, which is
 * refreshed each time the listing starts, and to the application's wait cursor.
 */
#include "listcommands.h"

#include "app/session.h"
#include "ticketgrid.h"
#include "tickets/ticketlisting.h"
#include "waitcursor.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>

namespace ui {

ListCommands::ListCommands(app::Session &session, TicketGrid *grid, QLabel *caption,
                           QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_grid(grid)
    , m_caption(caption)
{
    tickets::TicketListing &listing = m_session.listing();
    connect(&listing, &tickets::TicketListing::started, this,
            [this] { m_caption->setText(tickets::filterCaption(m_session.listing().inputs())); });
    // Qt keeps override cursors on a stack, so each busy=true must be followed by exactly one
    // busy=false or the wait cursor would stay.
    connect(&listing, &tickets::TicketListing::busyChanged, this, [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
}

QString ListCommands::layoutPath() const
{
    return m_session.paths().inWorkingDir(QStringLiteral("vazlab.slo"));
}

void ListCommands::sortByCurrentColumn(bool descending)
{
    m_session.listing().awaitCurrentRow(); // the column stood on comes back with the row
    const int column = m_grid->currentGridColumn();
    if (column < 0)
        return;
    tickets::TicketListing &listing = m_session.listing();
    const int field = listing.model().fieldIndex(column);
    // The sort name comes from the row set's column when the grid column maps to a field, and
    // otherwise from the grid column's own fieldName.
    const QString name = field >= 0 ? listing.rows().columns()[field].name
                                    : listing.model().gridColumns()[column].fieldName;
    listing.sortBy(name, descending);
}

void ListCommands::deleteChosenTickets()
{
    tickets::TicketListing &listing = m_session.listing();
    listing.awaitCurrentRow();
    const QList<tickets::TicketId> tickets = listing.chosenTickets();
    if (tickets.isEmpty())
        return;
    // The plural question is used for two or more tickets.
    const QString question = tickets.size() >= 2 ? QStringLiteral("Delete all selected records?")
                                                 : QStringLiteral("Delete record?");
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), question,
                    QMessageBox::Ok | QMessageBox::Cancel, m_grid->window());
    box.setObjectName(QStringLiteral("deleteQuestion"));
    // Only OK deletes; Cancel or closing the box leaves the tickets.
    if (box.exec() == QMessageBox::Ok)
        listing.deleteTickets(tickets);
}

void ListCommands::saveLayout() const
{
    WaitCursor wait;
    tickets::saveLayout(layoutPath(), m_grid->currentLayout());
}

void ListCommands::loadLayoutIfSaved()
{
    // Without a saved file, the current layout stays.
    if (!QFile::exists(layoutPath()))
        return;
    // The columns are set on the model first, because the grid applies the layout from the model.
    m_session.listing().model().setGridColumns(tickets::loadLayout(layoutPath()));
    m_grid->applyColumnLayout();
}

} // namespace ui
