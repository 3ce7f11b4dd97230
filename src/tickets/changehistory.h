#pragma once

#include "db/script.h"
#include "tickets/ticketrow.h"

#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace tickets {

// Who makes the changes of this run: the workstation number and the computer's user. Set once
// when the run starts.
struct ChangeAuthor {
    QString workstation;
    QString user;
};
void setChangeAuthor(ChangeAuthor author);

// Whether the database keeps the tickets' change history (it has the table vazlabzmeny).
bool historyKept(db::Connection &connection);

// A one-transaction script on tickets ("BEGIN;" … "commit;") that also writes, in the same
// transaction, one row of vazlabzmeny per column it changed in the tickets given (ticket id,
// number, year, column, old and new value, workstation, user, time, action): their rows are
// kept before its statements and compared after them. A ticket it deletes leaves its last
// values. Without the history table the script is returned as it is, and the run is told once
// (takeHistoryNotice).
// `columns` names the columns the script can change (all of the table's when empty): a script
// that writes a few columns compares only those.
db::Script withHistory(db::Connection &connection, const db::Script &script, const QString &table,
                       const QList<TicketId> &ids, const QString &action,
                       const QStringList &columns = {});

// The history's statements around a change of the tickets given, for a writer that sends its
// own statements in its own transaction: `before` ahead of them, `after` behind them. Both
// empty without the history table (told once, as above).
struct HistoryStatements {
    QStringList before;
    QStringList after;
};
HistoryStatements historyStatements(db::Connection &connection, const QString &table,
                                    const QList<TicketId> &ids, const QString &action,
                                    const QStringList &columns = {});

// "Historie změn se nezapisuje…" the first time a change found the history table missing, then
// empty.
QString takeHistoryNotice();
// The same text, whenever it is asked for.
QString historyOffText();

// A ticket's history, oldest first: a line per changed column.
QStringList historyOf(db::Connection &connection, TicketId id);

} // namespace tickets
