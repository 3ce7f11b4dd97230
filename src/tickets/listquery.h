#pragma once

#include <QString>

namespace tickets {

// What the ticket list shows: the table, the filter, the document type, the year and the order.
struct ListInputs {
    bool archive = false;
    QString filterClause;
    int typeIndex = 0; // 0 receipts ("01"), 1 issues ("04"), 2 every document
    QString yearText;  // empty or "Vše": every year
    QString orderClause = QStringLiteral("order by cislodokla DESC"); // newest first
    QString filterText; // the filter as the user reads it
};

QString ticketTable(bool archive);
// A filter is one condition: a ';' outside quotes (a second statement) is refused with a message
// saying so.
void requireSingleCondition(const QString &filterClause);
// The list statement, one line per part, joined by line breaks.
QString listStatement(const ListInputs &inputs);
// The order of the list by one of its columns.
QString orderClause(const QString &column, bool descending);
// Deletes one ticket of the table by its `id`.
QString deleteTicketStatement(const QString &table, qint64 id);
// The list panel's caption: the filter, when there is one.
QString filterCaption(const ListInputs &inputs);

} // namespace tickets
