#pragma once

#include "columnfilter.h"
#include "filterhistory.h"

namespace tickets {

class TicketListing;

// The list's filter as the user builds it step by step: each step is written to the history
// files first and then narrows the list; stepping back and clearing go through the files too.
class ListFilter {
public:
    ListFilter(TicketListing &listing, QString historyBase); // e.g. "<working dir>/vlkor"

    // One comparison of the cell; operatorIndex in the order of filterOperators().
    void addStep(const FilterCell &cell, int operatorIndex);
    void dropLast();
    void clear();

private:
    TicketListing &m_listing;
    FilterHistory m_history;
};

} // namespace tickets
