#include "changehistory.h"

#include "db/connection.h"
#include "db/sqlliteral.h"

namespace tickets {

namespace {

ChangeAuthor &author()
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

} // namespace

void setChangeAuthor(ChangeAuthor changeAuthor)
{
    author() = std::move(changeAuthor);
}

bool historyKept(db::Connection &connection)
{
    return connection.query(QStringLiteral("show tables like 'vazlabzmeny'")).rowCount() > 0;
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

HistoryStatements historyStatements(db::Connection &connection, const QString &table,
                                    const QList<TicketId> &ids, const QString &action,
                                    const QStringList &columns)
{
    if (ids.isEmpty())
        return {};
    if (!historyKept(connection)) {
        if (notice() == Notice::NotYet)
            notice() = Notice::Pending;
        return {};
    }
    QStringList idList;
    for (const TicketId id : ids)
        idList << QString::number(id);
    QStringList compared = columns;
    if (compared.isEmpty()) {
        const db::ResultSet all = connection.query(QStringLiteral("show columns from ") + table);
        for (int row = 0; row < all.rowCount(); ++row)
            compared << all.text(row, 0);
    }
    const QString who =
        QStringLiteral("%1, %2, now(), %3")
            .arg(sql::text(author().workstation), sql::text(author().user), sql::text(action));
    const auto quote = [](const QString &column) {
        return u'`' + QString(column).replace(u'`', QStringLiteral("``")) + u'`';
    };
    // one ticket and a few columns: the old values wait in variables (no table to make); else
    // the tickets' rows are copied to a temporary table
    const bool oneTicket = ids.size() == 1 && !columns.isEmpty();
    QStringList keep;
    QStringList variables;
    QStringList changes;
    for (int i = 0; i < compared.size(); ++i) {
        const QString column = quote(compared[i]);
        const QString old =
            oneTicket ? QStringLiteral("@vk_zmena%1").arg(i) : QStringLiteral("b.") + column;
        keep << column;
        variables << QStringLiteral("@vk_zmena%1").arg(i);
        changes << (oneTicket
                        ? QStringLiteral("select n.id, n.CISLODOKLA, year(n.DATUM), %1, cast(%2 as "
                                         "char), cast(n.%3 as char), %4 from %5 n where n.id = %6 "
                                         "and not (%2 <=> n.%3)")
                              .arg(sql::text(compared[i]), old, column, who, table, idList[0])
                        : QStringLiteral("select b.id, b.CISLODOKLA, year(b.DATUM), %1, cast(%2 as "
                                         "char), cast(n.%3 as char), %4 from %5 b left join %6 n "
                                         "on n.id = b.id where not (%2 <=> n.%3)")
                              .arg(sql::text(compared[i]), old, column, who, Before, table));
    }
    HistoryStatements out;
    if (oneTicket) {
        out.before << QStringLiteral("SELECT %1 INTO %2 FROM %3 WHERE id = %4")
                          .arg(keep.join(u','), variables.join(u','), table, idList[0]);
    } else {
        out.before << QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1").arg(Before)
                   << QStringLiteral(
                          "CREATE TEMPORARY TABLE %1 AS SELECT * FROM %2 WHERE id IN (%3)")
                          .arg(Before, table, idList.join(u','));
    }
    out.after << QStringLiteral("INSERT INTO vazlabzmeny (idvazlab, cislodokla, rok, sloupec, "
                                "puvodni, nova, cislopc, uzivatel, cas, akce)\r\n") +
                     changes.join(QStringLiteral("\r\nunion all "));
    if (!oneTicket)
        out.after << QStringLiteral("DROP TEMPORARY TABLE %1").arg(Before);
    return out;
}

db::Script withHistory(db::Connection &connection, const db::Script &script, const QString &table,
                       const QList<TicketId> &ids, const QString &action,
                       const QStringList &columns)
{
    const HistoryStatements history = historyStatements(connection, table, ids, action, columns);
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
        QStringLiteral("select cas, akce, sloupec, puvodni, nova, cislopc, uzivatel from "
                       "vazlabzmeny where idvazlab=%1 order by id")
            .arg(id));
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
