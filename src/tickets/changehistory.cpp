#include "changehistory.h"

#include "db/connection.h"
#include "db/sqlliteral.h"
#include "worktable.h"

namespace tickets {

namespace {

ChangeAuthor &changeAuthor()
{
    static ChangeAuthor current;
    return current;
}

enum class Notice { NotYet, Pending, Told };
Notice &notice()
{
    static Notice state = Notice::NotYet;
    return state;
}

const QString Before = QStringLiteral("vk_zmeny_pred");

QString insertChanges(const QStringList &selects)
{
    return QStringLiteral("INSERT INTO vazlabzmeny (idvazlab, cislodokla, rok, sloupec, puvodni, "
                          "nova, cislopc, uzivatel, cas, akce)\r\n") +
           selects.join(QStringLiteral("\r\nunion all "));
}

} // namespace

void setChangeAuthor(ChangeAuthor author)
{
    tickets::changeAuthor() = std::move(author);
}

bool historyKept(db::Connection &connection)
{
    return connection.query(QStringLiteral("show tables like 'vazlabzmeny'")).rowCount() > 0;
}

QString replacementAction()
{
    return QStringLiteral("příjem");
}

QString historyOffText()
{
    return QStringLiteral("Historie změn se nezapisuje: databáze nemá tabulku vazlabzmeny.");
}

QString takeHistoryNotice()
{
    if (notice() != Notice::Pending)
        return {};
    notice() = Notice::Told;
    return historyOffText();
}

ChangeHistory::ChangeHistory(db::Connection &connection, QString table, QString action,
                             const QStringList &columns)
    : m_table(std::move(table))
    , m_action(std::move(action))
    , m_columns(columns)
    , m_kept(historyKept(connection))
    , m_fewColumns(!columns.isEmpty())
{
    if (!m_kept) {
        if (notice() == Notice::NotYet)
            notice() = Notice::Pending;
        return;
    }
    if (m_columns.isEmpty()) {
        const db::ResultSet all = connection.query(QStringLiteral("show columns from ") + m_table);
        for (int row = 0; row < all.rowCount(); ++row)
            m_columns << all.text(row, 0);
    }
}

QString ChangeHistory::author() const
{
    return QStringLiteral("%1, %2, now(), %3")
        .arg(sql::text(changeAuthor().workstation), sql::text(changeAuthor().user),
             sql::text(m_action));
}

HistoryStatements ChangeHistory::around(const QList<TicketId> &ids) const
{
    if (!m_kept || ids.isEmpty())
        return {};
    if (ids.size() == 1 && m_fewColumns)
        return inVariables(ids[0]);
    QStringList idList;
    for (const TicketId id : ids)
        idList << QString::number(id);
    return throughTable(QStringLiteral("id IN (%1)").arg(idList.join(u',')),
                        QStringLiteral("n.id = b.id"));
}

HistoryStatements ChangeHistory::aroundReplacement(const QString &number, int year) const
{
    if (!m_kept)
        return {};
    return throughTable(
        QStringLiteral("cislodokla=%1 and year(datum)=%2").arg(sql::text(number)).arg(year),
        QStringLiteral("n.cislodokla = b.cislodokla and year(n.datum) = year(b.datum)"));
}

// One ticket and a few columns: the old values wait in variables, no table to make.
HistoryStatements ChangeHistory::inVariables(TicketId id) const
{
    QStringList variables;
    QStringList changes;
    for (int i = 0; i < m_columns.size(); ++i) {
        const QString column = identifier(m_columns[i]);
        const QString old = QStringLiteral("@vk_zmena%1").arg(i);
        variables << old;
        changes << QStringLiteral("select n.id, n.CISLODOKLA, year(n.DATUM), %1, cast(%2 as char), "
                                  "cast(n.%3 as char), %4 from %5 n where n.id = %6 and not (%2 "
                                  "<=> n.%3)")
                       .arg(sql::text(m_columns[i]), old, column, author(), m_table)
                       .arg(id);
    }
    QStringList columns;
    for (const QString &column : m_columns)
        columns << identifier(column);
    return {{QStringLiteral("SELECT %1 INTO %2 FROM %3 WHERE id = %4")
                 .arg(columns.join(u','), variables.join(u','), m_table)
                 .arg(id)},
            {insertChanges(changes)}};
}

// The rows `where` takes are copied to a temporary table before the change and compared after
// it with the rows `join` finds for them; a row the change deleted leaves its last values.
HistoryStatements ChangeHistory::throughTable(const QString &where, const QString &join) const
{
    QStringList changes;
    for (const QString &name : m_columns) {
        const QString column = identifier(name);
        changes << QStringLiteral("select ifnull(n.id, b.id), b.CISLODOKLA, year(b.DATUM), %1, "
                                  "cast(b.%2 as char), cast(n.%2 as char), %3 from %4 b left join "
                                  "%5 n on %6 where not (b.%2 <=> n.%2)")
                       .arg(sql::text(name), column, author(), Before, m_table, join);
    }
    return {{QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1").arg(Before),
             QStringLiteral("CREATE TEMPORARY TABLE %1 AS SELECT * FROM %2 WHERE %3")
                 .arg(Before, m_table, where)},
            {insertChanges(changes), QStringLiteral("DROP TEMPORARY TABLE %1").arg(Before)}};
}

db::Script ChangeHistory::wrap(const db::Script &script, const QList<TicketId> &ids) const
{
    return wrapped(script, around(ids));
}

db::Script wrapped(const db::Script &script, const HistoryStatements &history)
{
    if (history.before.isEmpty())
        return script;
    db::Script out;
    out.addLine(QStringLiteral("BEGIN;"));
    for (const QString &statement : history.before)
        out.addLine(statement + u';');
    QByteArray text = out.text();
    for (const QByteArray &statement : db::transactionBody(script))
        text += statement + ";\r\n";
    out = db::Script::fromText(text);
    for (const QString &statement : history.after)
        out.addLine(statement + u';');
    out.addLine(QStringLiteral("commit;"));
    return out;
}

QStringList historyOf(db::Connection &connection, TicketId id)
{
    const db::ResultSet rows = connection.query(
        QStringLiteral(
            "with recursive ids (idvazlab) as (select %1 union select cast(z.puvodni as signed) "
            "from vazlabzmeny z join ids on z.idvazlab = ids.idvazlab where z.akce = %2 and "
            "z.sloupec = 'id' and z.puvodni is not null)\n"
            "select cas, akce, sloupec, puvodni, nova, cislopc, uzivatel from vazlabzmeny where "
            "idvazlab in (select idvazlab from ids) order by id")
            .arg(id)
            .arg(sql::text(replacementAction())));
    QStringList lines;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const auto value = [&](int column) {
            return rows.isNull(r, column) ? QStringLiteral("(prázdné)")
                                          : u'"' + rows.text(r, column) + u'"';
        };
        lines << QStringLiteral("%1  %2  %3: %4 → %5  (PC %6, %7)")
                     .arg(rows.text(r, 0), rows.text(r, 1), rows.text(r, 2), value(3), value(4),
                          rows.text(r, 5), rows.text(r, 6));
    }
    return lines;
}

} // namespace tickets
