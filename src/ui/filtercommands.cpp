/*
 * Connects the grid's FILTR menu to a ListFilter that filter() builds afresh for each command,
 * from the session's listing and a file named after the module code in the working folder. Just
 * before the menu opens, the six operator captions are rewritten for the current column and cell.
 * Picking an operator adds a step built from that cell, and the remaining items show the filter
 * text, clear the filter or drop its last step.
 */
#include "filtercommands.h"

#include "app/dialogue.h"
#include "app/session.h"
#include "errorguard.h"
#include "mainmenus.h"
#include "ticketgrid.h"
#include "tickets/ticketlisting.h"

#include <QAction>
#include <QMenu>

namespace ui {

FilterCommands::FilterCommands(app::Session &session, TicketGrid *grid, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_grid(grid)
{
}

void FilterCommands::connectMenus(const MainMenus &menus)
{
    // The captions are rebuilt each time the menu is about to open, because the current cell may
    // have changed since the last time.
    connect(menus.filtr, &QMenu::aboutToShow, this, [this, &menus] { updateCaptions(menus); });
    for (int i = 0; i < int(menus.filtrOperators.size()); ++i) {
        // The index is captured by value, so action i always passes i (0 to 5), in the same order
        // as the captions.
        connect(menus.filtrOperators[size_t(i)], &QAction::triggered, this,
                guarded([this, i] { addStep(i); }));
    }
    connect(menus.filtrZobrazit, &QAction::triggered, this, guarded([this] { show(); }));
    connect(menus.filtrSmazatCely, &QAction::triggered, this, guarded([this] { clear(); }));
    connect(menus.filtrSmazatPosledni, &QAction::triggered, this, guarded([this] { dropLast(); }));
}

tickets::ListFilter FilterCommands::filter() const
{
    return {m_session.listing(), m_session.paths().inWorkingDir(m_session.state().moduleCode)};
}

void FilterCommands::updateCaptions(const MainMenus &menus) const
{
    const tickets::TicketListing &listing = m_session.listing();
    const int column = m_grid->currentGridColumn();
    const int row = listing.currentRow();
    // With no current column, the captions from the last opening stay as they were.
    if (column < 0)
        return;
    tickets::TicketTableModel &model = m_session.listing().model();
    // With no current row the value is empty, but the captions are still built from the column
    // title.
    const QString value =
        row >= 0 ? model.data(model.index(row, column), Qt::DisplayRole).toString() : QString();
    const QStringList captions = tickets::filterCaptions(model.title(column), value);
    for (int i = 0; i < captions.size(); ++i) {
        QString caption = captions[i];
        // Each "&" is doubled so Qt shows it literally instead of treating it as a shortcut
        // marker.
        menus.filtrOperators[size_t(i)]->setText(caption.replace(u'&', QStringLiteral("&&")));
    }
}

void FilterCommands::addStep(int operatorIndex)
{
    tickets::TicketListing &listing = m_session.listing();
    // The current row is read only after the listing has settled on it.
    listing.awaitCurrentRow();
    const int column = m_grid->currentGridColumn();
    const int row = listing.currentRow();
    // A grid column that maps to no field gives -1, and then no step is added.
    const int field = column >= 0 ? listing.model().fieldIndex(column) : -1;
    if (row < 0 || field < 0)
        return;
    filter().addStep(tickets::filterCell(listing.rows(), row, field, listing.model().title(column)),
                     operatorIndex);
}

void FilterCommands::show()
{
    m_session.dialogue().tell(
        {std::nullopt, m_session.listing().inputs().filterText, app::Message::Icon::Information});
}

} // namespace ui
