#pragma once

#include <QDate>
#include <QString>

namespace app {
class Session;
}

namespace maintenance {

// Deletes every ticket with this number in the year of `date` from the table the list shows; a
// ticket without a date is matched by its empty date. Two lines.
QString deleteByNumberStatement(const QString &table, const QString &number, const QDate &date);

// "Smazat VL": asks about the list's current ticket, then deletes it by number and year and
// reads the list again. Nothing happens on an empty list or when the user keeps the ticket.
// Returns whether it deleted.
bool deleteCurrentTicket(app::Session &session);

} // namespace maintenance
