/*
 * Deletes the list's current ticket after the user confirms. The delete statement is built from
 * the ticket's number and year, and the ids it will take are read first for the change history.
 * The statement then runs inside a history-wrapped script through db::onAnyNode. The list is
 * closed before the run and rebuilt afterwards, whether or not the run fails.
 */
#include "ticketdeletion.h"

#include "app/dialogue.h"
#include "app/session.h"
#include "db/connection.h"
#include "db/nodefailover.h"
#include "db/scriptrunner.h"
#include "db/sqlliteral.h"
#include "tickets/changehistory.h"
#include "tickets/ticketlisting.h"

namespace maintenance {

QString deleteByNumberStatement(const QString &table, const QString &number, const QDate &date)
{
    // The number goes in as a quoted literal through sql::text; the caller reuses everything from
    // " where " on as the condition of its select.
    return QStringLiteral("delete from ") + table + QStringLiteral(" where cislodokla=") +
           sql::text(number) + u'\n' +
           (date.isValid() ? QStringLiteral(" and year(datum)=") + QString::number(date.year())
                           : QStringLiteral(" and datum is null"));
}

bool deleteCurrentTicket(app::Session &session)
{
    tickets::TicketListing &listing = session.listing();
    const std::optional<tickets::TicketRow> current = listing.current();
    if (!current)
        return false;
    const QString number = current->text(QStringLiteral("CISLODOKLA"));
    app::Message question;
    question.title = QStringLiteral("Smazat vážní list.");
    question.text = QStringLiteral("Opravdu smazat vážní list ") + number + QStringLiteral(" ?");
    question.icon = app::Message::Icon::Help;
    question.buttons = {QStringLiteral("Smazat"), QStringLiteral("Zpět")};
    if (!session.dialogue().ask(question))
        return false;
    const QString statement =
        deleteByNumberStatement(listing.table(), number, current->date(QStringLiteral("DATUM")));
    db::Connection &connection = session.connection();
    // the tickets the statement takes, for their history
    const db::ResultSet taken =
        connection.query(QStringLiteral("select id from ") + listing.table() +
                         statement.mid(statement.indexOf(QStringLiteral(" where "))));
    QList<tickets::TicketId> ids;
    for (int row = 0; row < taken.rowCount(); ++row)
        ids << taken.text(row, 0).toLongLong();
    // The delete runs as one transaction, which history.wrap extends with the history lines for
    // `ids`.
    db::Script script;
    script.addLine(QStringLiteral("BEGIN;"));
    script.addLine(statement + u';');
    script.addLine(QStringLiteral("commit;"));
    listing.close();
    try {
        const tickets::ChangeHistory history(connection, listing.table(),
                                             QStringLiteral("smazání"));
        const db::Script wrapped = history.wrap(script, ids);
        db::onAnyNode(connection, [&] { db::runScript(connection, wrapped); });
    } catch (...) {
        try {
            // Errors of the rebuild are swallowed so that the exception rethrown below is the one
            // reported.
            listing.rebuild(); // the list comes back, then the server's error is shown
        } catch (...) {
        }
        throw;
    }
    // On success the list is read again without the deleted ticket.
    listing.rebuild();
    return true;
}

} // namespace maintenance
