/*
 * Writes and reads the tickets' change history in vazlabzmeny. A ChangeHistory checks once, when
 * it is built, whether that table exists and has a tabulka column, and which columns to compare;
 * around and aroundReplacement then give the statements that copy the tickets' rows before a
 * change and insert one history row per changed column after it, and wrapped splices them into a
 * script's transaction. The reading functions (historyOf, historyHeading, latestChange,
 * findTicket) each make their own check. The author and the notice state are process-wide statics,
 * and the author is read when statements are built, so setChangeAuthor must come first.
 */
#include "changehistory.h"

#include "columncaptions.h"
#include "db/connection.h"
#include "db/sqlliteral.h"
#include "worktable.h"

#include <QHash>

namespace tickets {

namespace {

// Created on first use and shared by every ChangeHistory; author() copies its fields into the
// statement text, so a later setChangeAuthor affects only statements built afterwards.
ChangeAuthor &changeAuthor()
{
    static ChangeAuthor current;
    return current;
}

// The notice goes NotYet → Pending when a ChangeHistory finds no history table, and Pending → Told
// in takeHistoryNotice; nothing moves it back, so the text is handed out at most once per run.
enum class Notice { NotYet, Pending, Told };
Notice &notice()
{
    static Notice state = Notice::NotYet;
    return state;
}

// A fixed name for the temporary copy of the rows before a change; temporary tables belong to one
// connection, so the same name on other workstations does not collide.
const QString Before = QStringLiteral("vk_zmeny_pred");

} // namespace

void setChangeAuthor(ChangeAuthor author)
{
    tickets::changeAuthor() = std::move(author);
}

namespace {

// Whether the database keeps the history, and whether its rows tell the ticket's table: one
// round trip.
struct HistoryShape {
    bool kept = false;
    bool tellsTable = false;

    // The condition on the ticket's table, where the rows tell it.
    QString inTable(const QString &table) const
    {
        return tellsTable ? QStringLiteral(" and tabulka = ") + sql::text(table) : QString();
    }
};

HistoryShape historyShape(db::Connection &connection)
{
    // count(*) is the number of columns vazlabzmeny has, so zero means the table is missing; the
    // sum counts the one column named tabulka and needs ifnull because sum over no rows is NULL. A
    // table of 12 columns with tabulka gives (12, 1): kept and tellsTable.
    const db::ResultSet columns = connection.query(QStringLiteral(
        "select count(*), ifnull(sum(column_name = 'tabulka'), 0) from information_schema.columns "
        "where table_schema = database() and table_name = 'vazlabzmeny'"));
    return {columns.toInteger(0, 0) > 0, columns.toInteger(0, 1) > 0};
}

} // namespace

bool historyKept(db::Connection &connection)
{
    return historyShape(connection).kept;
}

bool historyTellsTable(db::Connection &connection)
{
    return historyShape(connection).tellsTable;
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
    // NotYet (no missing table met yet) and Told (already given) both yield an empty string.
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
    , m_fewColumns(!columns.isEmpty())
{
    const HistoryShape shape = historyShape(connection);
    m_kept = shape.kept;
    m_tellsTable = shape.tellsTable;
    if (!m_kept) {
        // Only NotYet moves to Pending, so a notice already taken is not raised again by later
        // ChangeHistory objects.
        if (notice() == Notice::NotYet)
            notice() = Notice::Pending;
        return;
    }
    if (m_columns.isEmpty()) {
        // The first field of SHOW COLUMNS is the column's name; the table's own column order sets
        // the positions used by insertChanges.
        const db::ResultSet all = connection.query(QStringLiteral("show columns from ") + m_table);
        for (int row = 0; row < all.rowCount(); ++row)
            m_columns << all.text(row, 0);
    }
}

QString ChangeHistory::author() const
{
    // Fills the last four inserted columns (cislopc, uzivatel, cas, akce); now() is evaluated when
    // the insert runs, not when the text is built.
    return QStringLiteral("%1, %2, now(), %3")
        .arg(sql::text(changeAuthor().workstation), sql::text(changeAuthor().user),
             sql::text(m_action));
}

HistoryStatements ChangeHistory::around(const QList<TicketId> &ids) const
{
    if (!m_kept || ids.isEmpty())
        return {};
    // A single ticket with named columns keeps its old values in variables; ids {41} with columns
    // {"CENA"} go to inVariables(41), while ids {41, 42}, or one id with all columns, go through
    // the temporary table with "id IN (41,42)".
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
    // The join pairs each old row with the new row by number and year rather than by id, so an old
    // row is compared with its replacement even though the new row has its own id.
    return throughTable(
        QStringLiteral("cislodokla=%1 and year(datum)=%2").arg(sql::text(number)).arg(year),
        QStringLiteral("n.cislodokla = b.cislodokla and year(n.datum) = year(b.datum)"));
}

// One ticket and a few columns: the old values wait in variables, no table to make; read locked
// as throughTable's rows are.
HistoryStatements ChangeHistory::inVariables(TicketId id) const
{
    QStringList variables;
    QStringList olds;
    QStringList news;
    for (int i = 0; i < m_columns.size(); ++i) {
        // One session variable per column position, @vk_zmena0, @vk_zmena1 and so on; they hold
        // the ticket's old values between the before and after statements.
        const QString variable = QStringLiteral("@vk_zmena%1").arg(i);
        variables << variable;
        olds << variable;
        news << QStringLiteral("n.") + identifier(m_columns[i]);
    }
    QStringList columns;
    for (const QString &column : m_columns)
        columns << identifier(column);
    // The before statement reads and locks the live row into the variables; the after statement
    // reads the same row again as n, and the variables stand for the old values.
    return {{QStringLiteral("SELECT %1 INTO %2 FROM %3 WHERE id = %4 FOR UPDATE")
                 .arg(columns.join(u','), variables.join(u','), m_table)
                 .arg(id)},
            {insertChanges(
                QStringLiteral("%1 n where n.id = %2").arg(m_table).arg(id),
                {QStringLiteral("n.id"), QStringLiteral("n.CISLODOKLA"), QStringLiteral("n.DATUM")},
                olds, news)}};
}

// The rows `where` takes are copied to a temporary table before the change and compared after
// it with the rows `join` finds for them; a row the change deleted leaves its last values.
// The rows are read locked (FOR UPDATE), as they stand for this transaction: a change another
// workstation committed meanwhile is not taken for this one's (a second settlement that changes
// nothing writes no history); on a cluster a conflict aborts the transaction, and the one sent
// again reads its rows anew.
HistoryStatements ChangeHistory::throughTable(const QString &where, const QString &join) const
{
    QStringList olds;
    QStringList news;
    for (const QString &name : m_columns) {
        olds << QStringLiteral("b.") + identifier(name);
        news << QStringLiteral("n.") + identifier(name);
    }
    // Dropped first so that CREATE does not fail when the copy still exists on this connection.
    return {{QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1").arg(Before),
             QStringLiteral("CREATE TEMPORARY TABLE %1 AS SELECT * FROM %2 WHERE %3 FOR UPDATE")
                 .arg(Before, m_table, where)},
            {insertChanges(QStringLiteral("%1 b left join %2 n on %3").arg(Before, m_table, join),
                           {QStringLiteral("ifnull(n.id, b.id)"), QStringLiteral("b.CISLODOKLA"),
                            QStringLiteral("b.DATUM")},
                           olds, news),
             QStringLiteral("DROP TEMPORARY TABLE %1").arg(Before)}};
}

// One statement writes a row per ticket and column whose value changed: each ticket of `from`
// (its id, number and date in `ticket`) is crossed with the columns' positions, and ELT picks
// the position's name, old value and new value. Values are compared as bytes of their text, so
// a change of letter case or of trailing spaces is a change too. A value longer than the history
// column is kept cut, even where the change itself refuses values its columns cannot hold.
QString ChangeHistory::insertChanges(const QString &from, const TicketColumns &ticket,
                                     const QStringList &olds, const QStringList &news) const
{
    QStringList names;
    QStringList positions;
    for (int i = 0; i < m_columns.size(); ++i) {
        names << sql::text(m_columns[i]);
        // For columns {CENA, SKLAD} this builds "select 1 k union all select 2 k" and elt(k,
        // 'CENA', 'SKLAD'), so each ticket row turns into one row per column.
        positions << QStringLiteral("select %1 k").arg(i + 1);
    }
    // Every value is cast to char so that ELT picks among values of one type whatever the column's
    // type is.
    const auto texts = [](const QStringList &values) {
        QStringList out;
        for (const QString &value : values)
            out << QStringLiteral("cast(%1 as char)").arg(value);
        return out.join(QStringLiteral(", "));
    };
    const QString table = m_tellsTable ? QStringLiteral("tabulka, ") : QString();
    const QString tableValue = m_tellsTable ? sql::text(m_table) + QStringLiteral(", ") : QString();
    // The <=> comparison is NULL-safe: NULL to NULL writes nothing, while NULL to a value counts
    // as a change. %10 and %11 insert the tabulka column and its value only when the history has
    // that column. Rows are written in ticket order, then column order.
    return QStringLiteral(
               "INSERT IGNORE INTO vazlabzmeny (%10idvazlab, cislodokla, rok, sloupec, puvodni, "
               "nova, cislopc, uzivatel, cas, akce)\r\n"
               "select %11idvazlab, cislodokla, rok, sloupec, puvodni, nova, %1 from "
               "(select %2 idvazlab, %3 cislodokla, year(%4) rok, k, elt(k, %5) "
               "sloupec, elt(k, %6) puvodni, elt(k, %7) nova\r\nfrom (%8) positions "
               "join %9) c where not (binary puvodni <=> binary nova) order by "
               "idvazlab, k")
        .arg(author(), ticket.id, ticket.number, ticket.date, names.join(QStringLiteral(", ")),
             texts(olds), texts(news), positions.join(QStringLiteral(" union all ")), from, table,
             tableValue);
}

db::Script ChangeHistory::wrap(const db::Script &script, const QList<TicketId> &ids) const
{
    return wrapped(script, around(ids));
}

db::Script wrapped(const db::Script &script, const HistoryStatements &history)
{
    // No before statements means no history (not kept or no tickets), so the writer's script is
    // returned as it is.
    if (history.before.isEmpty())
        return script;
    db::Script out;
    out.addLine(QStringLiteral("BEGIN;"));
    for (const QString &statement : history.before)
        out.addLine(statement + u';');
    // The script's statements from db::transactionBody are appended as raw bytes, each ending with
    // ";\r\n", between the history's before and after statements; out is rebuilt from that text so
    // the after lines and the commit follow them.
    QByteArray text = out.text();
    for (const QByteArray &statement : db::transactionBody(script))
        text += statement + ";\r\n";
    out = db::Script::fromText(text);
    for (const QString &statement : history.after)
        out.addLine(statement + u';');
    out.addLine(QStringLiteral("commit;"));
    return out;
}

QStringList historyOf(db::Connection &connection, const QString &table, TicketId id)
{
    const HistoryShape shape = historyShape(connection);
    if (!shape.kept)
        return {};
    const QString inTable = shape.inTable(table);
    // The recursive part follows replacements backwards: a replacement's history row for column
    // 'id' holds in puvodni the id the ticket had before the import, so those older ids join the
    // set. UNION drops repeats, which ends the recursion. Both %3 take the table condition. The
    // rows are ordered by the history's own id, that is, in the order they were written.
    const db::ResultSet rows = connection.query(
        QStringLiteral(
            "with recursive ids (idvazlab) as (select %1 union select cast(z.puvodni as signed) "
            "from vazlabzmeny z join ids on z.idvazlab = ids.idvazlab where z.akce = %2 and "
            "z.sloupec = 'id' and z.puvodni is not null%3)\n"
            "select cas, akce, sloupec, puvodni, nova, cislopc, uzivatel from vazlabzmeny where "
            "idvazlab in (select idvazlab from ids)%3 order by id")
            .arg(id)
            .arg(sql::text(replacementAction()), inTable));
    QStringList lines;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString column = rows.text(r, 2);
        const auto value = [&](int field) {
            // A NULL field is passed as a null QString rather than as its text.
            return valueText(column, rows.isNull(r, field) ? QString() : rows.text(r, field));
        };
        // The time is formatted with DATCASVST's form, the values with their own column's form.
        lines << QStringLiteral("%1  %2  %3: %4 → %5  (stanice %6, %7)")
                     .arg(valueText(QStringLiteral("DATCASVST"), rows.text(r, 0)),
                          actionInWords(rows.text(r, 1)), columnLabel(column), value(3), value(4),
                          rows.text(r, 5), rows.text(r, 6));
    }
    return lines;
}

QString historyHeading(db::Connection &connection, const QString &table, TicketId id)
{
    // The live row answers first; the history is asked only when the table no longer has this id.
    const db::ResultSet ticket = connection.query(
        QStringLiteral("select CISLODOKLA, DATUM from %1 where id = %2").arg(table).arg(id));
    if (ticket.rowCount() > 0)
        return QStringLiteral("Vážní list %1 ze dne %2, id %3, tabulka %4")
            .arg(ticket.text(0, 0), valueText(QStringLiteral("DATUM"), ticket.text(0, 1)))
            .arg(id)
            .arg(table);
    const HistoryShape shape = historyShape(connection);
    if (!shape.kept)
        return {};
    const QString inTable = shape.inTable(table);
    const db::ResultSet gone = connection.query(
        QStringLiteral("select cislodokla, rok from vazlabzmeny where idvazlab = %1%2 order by id "
                       "desc limit 1")
            .arg(id)
            .arg(inTable));
    if (gone.rowCount() == 0)
        return {};
    return QStringLiteral("Vážní list %1 z roku %2, id %3, v tabulce %4 už není")
        .arg(gone.text(0, 0), gone.text(0, 1))
        .arg(id)
        .arg(table);
}

std::optional<HistoryEntry> latestChange(db::Connection &connection, const QString &table,
                                         TicketId id, const QString &action)
{
    const HistoryShape shape = historyShape(connection);
    if (!shape.kept)
        return std::nullopt;
    const QString inTable = shape.inTable(table);
    const db::ResultSet rows = connection.query(
        QStringLiteral("select cas, cislopc, uzivatel from vazlabzmeny where idvazlab = %1 and "
                       "akce = %2%3 order by id desc limit 1")
            .arg(id)
            .arg(sql::text(action), inTable));
    if (rows.rowCount() == 0)
        return std::nullopt;
    return HistoryEntry{
        QDateTime::fromString(rows.text(0, 0), QStringLiteral("yyyy-MM-dd HH:mm:ss")),
        rows.text(0, 1), rows.text(0, 2)};
}

QString actionInWords(const QString &action)
{
    static const QHash<QString, QString> words{
        {QStringLiteral("cena"), QStringLiteral("dosazení cen")},
        {QStringLiteral("smazání"), QStringLiteral("smazání")},
        {replacementAction(), QStringLiteral("nový příjem z váhy")},
        {QStringLiteral("faktura"), QStringLiteral("úhrada faktury")},
        {QStringLiteral("změna skladu"), QStringLiteral("změna skladu")},
        {QStringLiteral("burza"), QStringLiteral("údaje burzy")},
        {QStringLiteral("dodávka"), QStringLiteral("zápis dodávky")},
    };
    // An action missing from the table is shown as the history stores it.
    return words.value(action, action);
}

std::optional<TicketPlace> findTicket(db::Connection &connection, const QString &number, int year,
                                      const QStringList &tables)
{
    const QString where = QStringLiteral(" where cislodokla = %1 and year(datum) = %2")
                              .arg(sql::text(number))
                              .arg(year);
    // The tables are searched in the order given; the first table with a match wins, with its
    // lowest id.
    for (const QString &table : tables) {
        const db::ResultSet rows = connection.query(QStringLiteral("select id from ") + table +
                                                    where + QStringLiteral(" order by id"));
        if (rows.rowCount() > 0)
            return TicketPlace{rows.toInteger(0, 0), table, false};
    }
    const HistoryShape shape = historyShape(connection);
    if (!shape.kept)
        return std::nullopt;
    const bool tellsTable = shape.tellsTable;
    QStringList quoted;
    for (const QString &table : tables)
        quoted << sql::text(table);
    // Without a tabulka column the table is reported as the literal 'vazlab' and not narrowed.
    // With it, tables {vazlab, vazlab_arch} add "and tabulka in ('vazlab','vazlab_arch')". The
    // newest history row decides the answer.
    const db::ResultSet rows = connection.query(
        QStringLiteral("select idvazlab, %1 from vazlabzmeny where cislodokla = %2 and rok = %3%4 "
                       "order by id desc limit 1")
            .arg(tellsTable ? QStringLiteral("tabulka") : QStringLiteral("'vazlab'"),
                 sql::text(number))
            .arg(year)
            .arg(tellsTable ? QStringLiteral(" and tabulka in (%1)").arg(quoted.join(u','))
                            : QString()));
    if (rows.rowCount() == 0)
        return std::nullopt;
    // Found only in the history, so the ticket is marked deleted.
    return TicketPlace{rows.toInteger(0, 0), rows.text(0, 1), true};
}

} // namespace tickets
