#pragma once

#include "tickets/ticketlisting.h"

#include <QList>

// Selects whole rows of the listing, as Ctrl-clicks in the grid do, once they have arrived.
inline void selectListingRows(tickets::TicketListing &listing, const QList<int> &rows)
{
    listing.waitForAllRows();
    for (int row : rows) {
        listing.selection().select(listing.model().index(row, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}
