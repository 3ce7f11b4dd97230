#include "ticketdeletion.h"

#include "app/dialogue.h"
#include "app/session.h"
#include "db/sqlliteral.h"
#include "tickets/ticketlisting.h"

namespace maintenance {

QString deleteByNumberStatement(const QString &table, const QString &number, const QDate &date)
{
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
    listing.close();
    try {
        session.connection().exec(statement);
    } catch (...) {
        try {
            listing.rebuild(); // the list comes back, then the server's error is shown
        } catch (...) {
        }
        throw;
    }
    listing.rebuild();
    return true;
}

} // namespace maintenance
