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
// Whether its rows tell the ticket's table (vazlab or vazlab_arch, column `tabulka`); a table
// made before they did has every row of vazlab and the archive's mixed in.
bool historyTellsTable(db::Connection &connection);

// The history's statements around a change of tickets, for a writer that sends its own
// statements in its own transaction: `before` ahead of them, `after` behind them.
struct HistoryStatements {
    QStringList before;
    QStringList after;
};

// The change history of one action on one table: one row of vazlabzmeny per column a change
// set in a ticket (ticket id, number, year, column, old and new value, workstation, user, time,
// action), written in the change's own transaction: the tickets' rows are kept before its
// statements and compared after them; a ticket it deletes leaves its last values. Made once for
// a walk over many tickets: it asks the database once whether it keeps the history (without the
// table every change goes as it is, and the run is told once, takeHistoryNotice) and which
// columns to compare (`columns`: those the change can set; every column of the table when
// empty).
class ChangeHistory {
public:
    ChangeHistory(db::Connection &connection, QString table, QString action,
                  const QStringList &columns = {});

    bool kept() const { return m_kept; }
    // Empty lists without the history or without tickets.
    HistoryStatements around(const QList<TicketId> &ids) const;
    // Around a change that deletes the tickets of a number and year and inserts their new row
    // (an import replacing a ticket): each old row is compared with the new one, under its id.
    HistoryStatements aroundReplacement(const QString &number, int year) const;
    // A one-transaction script ("BEGIN;" … "commit;") with the history written inside it.
    db::Script wrap(const db::Script &script, const QList<TicketId> &ids) const;

private:
    struct TicketColumns { // expressions of a ticket's id, number and date
        QString id;
        QString number;
        QString date;
    };
    QString author() const;
    QString insertChanges(const QString &from, const TicketColumns &ticket, const QStringList &olds,
                          const QStringList &news) const;
    HistoryStatements inVariables(TicketId id) const;
    HistoryStatements throughTable(const QString &where, const QString &join) const;

    QString m_table;
    QString m_action;
    QStringList m_columns;
    bool m_kept = false;
    bool m_tellsTable = false;
    bool m_fewColumns = false; // named by the writer: kept in variables for a single ticket
};

// The action of an import that replaces a ticket.
QString replacementAction();

// The one-transaction script with the history's statements inside its transaction; the script as
// it is when the history has none.
db::Script wrapped(const db::Script &script, const HistoryStatements &history);

// "Historie změn se nezapisuje…" the first time a change found the history table missing, then
// empty.
QString takeHistoryNotice();
// The same text, whenever it is asked for.
QString historyOffText();

// A ticket's history in its table (vazlab or vazlab_arch), oldest first: a line per changed
// column, including those of the tickets an import replaced by it.
QStringList historyOf(db::Connection &connection, const QString &table, TicketId id);

} // namespace tickets
