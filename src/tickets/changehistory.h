#pragma once

#include "db/script.h"
#include "tickets/ticketrow.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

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
// column, including those of the tickets an import replaced by it, as a clerk reads it: the time
// and the action in words, the column by its title, the values in the workstation's form, the
// workstation and the user.
QStringList historyOf(db::Connection &connection, const QString &table, TicketId id);

// Which ticket a history is of: "Vážní list 4001 ze dne 5.1.2026, id 41, tabulka vazlab", or for
// one deleted since, its number and year from the history; empty when neither knows the id.
QString historyHeading(db::Connection &connection, const QString &table, TicketId id);

// One action's mark in a ticket's history.
struct HistoryEntry {
    QDateTime time;
    QString workstation;
    QString user;
};
// The latest change `action` made to the ticket (a row of vazlabzmeny); none when the history
// is not kept or tells none.
std::optional<HistoryEntry> latestChange(db::Connection &connection, const QString &table,
                                         TicketId id, const QString &action);

// What the history calls an action ("cena"), in words ("dosazení cen").
QString actionInWords(const QString &action);

// Where a ticket given by its number and year is: its id and table, looked up in vazlab, then
// in vazlab_arch, then in the history (a ticket deleted since); the tables to look in may be
// narrowed to one. Nothing when none knows it.
struct TicketPlace {
    TicketId id = 0;
    QString table;
    bool deleted = false;
};
std::optional<TicketPlace> findTicket(db::Connection &connection, const QString &number, int year,
                                      const QStringList &tables);

} // namespace tickets
