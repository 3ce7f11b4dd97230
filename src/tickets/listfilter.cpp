/*
 * Keeps the listing's filter and its history files in step. Each change is worked out, recorded in
 * FilterHistory, and then handed to TicketListing::setFilter.
 */
#include "listfilter.h"

#include "ticketlisting.h"

namespace tickets {

ListFilter::ListFilter(TicketListing &listing, QString historyBase)
    : m_listing(listing)
    , m_history(std::move(historyBase))
{
}

void ListFilter::addStep(const FilterCell &cell, int operatorIndex)
{
    QString clause = m_listing.inputs().filterClause;
    QString text = m_listing.inputs().filterText;
    // Steps build on the listing's current clause; operatorIndex must be 0 to 5.
    addFilterStep(clause, text, cell, filterOperators().at(operatorIndex));
    m_history.append(clause, text);
    m_listing.setFilter(clause, text);
}

void ListFilter::dropLast()
{
    QString clause;
    QString text;
    m_history.dropLast(clause, text);
    // An empty clause goes through clear(), so the history is emptied too.
    if (clause.isEmpty())
        clear();
    else
        m_listing.setFilter(clause, text);
}

void ListFilter::clear()
{
    QString clause;
    QString text;
    m_history.clear(clause, text);
    m_listing.setFilter(clause, text);
}

} // namespace tickets
