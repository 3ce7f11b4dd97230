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

HistoryStatements ChangeHistory::around(const QList<TicketId> &ids) const
{
    if (!m_kept || ids.isEmpty())
        return {};
    QStringList idList;
    for (const TicketId id : ids)
        idList << QString::number(id);
    const QString who =
        QStringLiteral("%1, %2, now(), %3")
            .arg(sql::text(author().workstation), sql::text(author().user), sql::text(m_action));
    const auto quote = [](const QString &column) {
        return u'`' + QString(column).replace(u'`', QStringLiteral("``")) + u'`';
    };
    // one ticket and a few columns: the old values wait in variables (no table to make); else
    // the tickets' rows are copied to a temporary table
    const bool oneTicket = ids.size() == 1 && m_fewColumns;
    QStringList keep;
    QStringList variables;
    QStringList changes;
    for (int i = 0; i < m_columns.size(); ++i) {
        const QString column = quote(m_columns[i]);
        const QString old =
            oneTicket ? QStringLiteral("@vk_zmena%1").arg(i) : QStringLiteral("b.") + column;
        keep << column;
        variables << QStringLiteral("@vk_zmena%1").arg(i);
        changes << (oneTicket
                        ? QStringLiteral("select n.id, n.CISLODOKLA, year(n.DATUM), %1, cast(%2 as "
                                         "char), cast(n.%3 as char), %4 from %5 n where n.id = %6 "
                                         "and not (%2 <=> n.%3)")
                              .arg(sql::text(m_columns[i]), old, column, who, m_table, idList[0])
                        : QStringLiteral("select b.id, b.CISLODOKLA, year(b.DATUM), %1, cast(%2 as "
                                         "char), cast(n.%3 as char), %4 from %5 b left join %6 n "
                                         "on n.id = b.id where not (%2 <=> n.%3)")
                              .arg(sql::text(m_columns[i]), old, column, who, Before, m_table));
    }
    HistoryStatements out;
    if (oneTicket) {
        out.before << QStringLiteral("SELECT %1 INTO %2 FROM %3 WHERE id = %4")
                          .arg(keep.join(u','), variables.join(u','), m_table, idList[0]);
    } else {
        out.before << QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1").arg(Before)
                   << QStringLiteral(
                          "CREATE TEMPORARY TABLE %1 AS SELECT * FROM %2 WHERE id IN (%3)")
                          .arg(Before, m_table, idList.join(u','));
    }
    out.after << QStringLiteral("INSERT INTO vazlabzmeny (idvazlab, cislodokla, rok, sloupec, "
                                "puvodni, nova, cislopc, uzivatel, cas, akce)\r\n") +
                     changes.join(QStringLiteral("\r\nunion all "));
    if (!oneTicket)
        out.after << QStringLiteral("DROP TEMPORARY TABLE %1").arg(Before);
    return out;
}

db::Script ChangeHistory::wrap(const db::Script &script, const QList<TicketId> &ids) const
{
    const HistoryStatements history = around(ids);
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
