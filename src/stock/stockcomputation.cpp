/*
 * Computes the stock of each warehouse and commodity over a period of weighing tickets. The
 * tickets are read sorted so each pair's rows come together, and stockScript walks them once,
 * summing receipts and issues and weighting the quality values by netto. ScriptBuilder turns this
 * into one SQL script: it creates a work table, copies one row per pair, sets its sums and
 * qualities, works out netto and attaches warehouse names. computeStock runs all this on whichever
 * database node answers, and publishStatements then replaces the shared table under its name in
 * one rename.
 */
#include "stockcomputation.h"

#include "db/connection.h"
#include "db/cp1250.h"
#include "db/error.h"
#include "db/filebytes.h"
#include "db/nodefailover.h"
#include "db/resultset.h"
#include "db/script.h"
#include "db/scriptrunner.h"
#include "db/sqlliteral.h"
#include "tickets/worktable.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringDecoder>
#include <optional>

namespace stock {

namespace {

// A pair as the server compares it (cp1250_general_ci): letter case and trailing blanks do not
// count, so the walk's pairs are the rows the updates match.
QString pairKey(const QString &value)
{
    // "Sklad A  " and "sklad a" give the same key.
    QString key = value.toLower();
    while (key.endsWith(u' '))
        key.chop(1);
    return key;
}

struct Pair {
    QString warehouse;
    QString commodity;

    bool sameAs(const QString &w, const QString &c) const
    {
        return pairKey(warehouse) == pairKey(w) && pairKey(commodity) == pairKey(c);
    }
    // NULL and an empty text are one pair, as the walk reads them
    QString where() const
    {
        // Each pair is one row of the work table, so this condition singles out that row.
        return QStringLiteral(" where ifnull(sklad,'')=") + sql::text(warehouse) +
               QStringLiteral(" and ifnull(komodita,'')=") + sql::text(commodity) + u';';
    }
};

struct Sums {
    double received = 0;
    double issued = 0;
    // Each quality sum adds value × netto over receipts only; closePair divides by the received
    // total to get a weighted average.
    double moisture = 0; // Σ value × netto over receipts, likewise below
    double volumeWeight = 0;
    double screenShare = 0;
    double nitrogen = 0;
};

class ScriptBuilder {
public:
    ScriptBuilder(const QString &stationNo)
        : m_table(tickets::workTableName(stationNo))
    {
        // The script opens a transaction, creates the work table and adds an index on warehouse
        // and nomenclature.
        m_script.addLine(QStringLiteral("BEGIN;"));
        const QStringList create = tickets::workTableStatements(stationNo);
        for (const QString &statement : create)
            m_script.addLine(statement + u';');
        m_script.addLine(QStringLiteral("ALTER TABLE ") + m_table +
                         QStringLiteral(" ADD INDEX `SKLNOME` (`SKLAD`, `NOMENKLA`);"));
    }

    void closePair(const Pair &pair, const Sums &sums)
    {
        update();
        line(QStringLiteral(" set brutto=") + sql::number(sums.received));
        line(QStringLiteral(" ,tara=") + sql::number(sums.issued));
        // Averages are written only when something was received, which avoids a division by zero.
        // Otherwise they keep the zeros openPair set. For example, 10 t at 14 % and 30 t at 12 %
        // give 500 / 40 = 12.5.
        if (sums.received > 0) {
            line(QStringLiteral(" ,vlhkost=") + sql::number(sums.moisture / sums.received));
            line(QStringLiteral(" ,objem_hmot=") + sql::number(sums.volumeWeight / sums.received));
            line(QStringLiteral(" ,podil_sito=") + sql::number(sums.screenShare / sums.received));
            line(QStringLiteral(" ,obsah_N=") + sql::number(sums.nitrogen / sums.received));
        }
        line(pair.where());
    }

    void openPair(const Pair &pair, const QString &firstTicketId)
    {
        line(QStringLiteral("insert into ") + m_table);
        // The pair's first ticket is copied as its row, so the row's other columns come from that
        // ticket; weights and qualities are then reset to zero.
        line(QStringLiteral("select * from vazlab where id=") + firstTicketId + u';');
        update();
        line(QStringLiteral(" set brutto=0, tara=0, netto=0,"));
        line(QStringLiteral(" \tVLHKOST=0,OBJEM_HMOT=0,PODIL_SITO=0,OBSAH_N=0"));
        line(pair.where());
    }

    db::Script finish(const QList<WarehouseName> &names)
    {
        update();
        // Netto is set for every row at once, after all pairs are closed.
        line(QStringLiteral(" set netto=brutto-tara;"));
        for (const WarehouseName &name : names) {
            update();
            // Each warehouse name goes into the note of every row with its code; a code with no
            // row changes nothing.
            line(QStringLiteral(" set poznamka=") + sql::text(name.name) +
                 QStringLiteral(" where sklad=") + sql::text(name.code) + u';');
        }
        line(QStringLiteral("commit;"));
        // The script is moved out, so the builder is empty after this call.
        return std::move(m_script);
    }

private:
    void update() { line(QStringLiteral("update ") + m_table); }
    void line(const QString &text) { m_script.addLine(text); }

    QString m_table;
    db::Script m_script;
};

} // namespace

QString stockSourceStatement(const StockRequest &request)
{
    // Both ends of the period count. Sorting by the pair first keeps each pair's tickets together,
    // which the single walk in stockScript relies on; within a pair, tickets follow the
    // gross-weighing time, then the document type.
    return QStringLiteral("select * from vazlab\n where datum >=") + sql::date(request.from) +
           QStringLiteral("\n   and datum <=") + sql::date(request.to) +
           (request.order == StockOrder::WarehouseCommodity
                ? QStringLiteral("\n order by ifnull(sklad,''),ifnull(komodita,''),datbrutto,"
                                 "typdokladu")
                : QStringLiteral("\n order by ifnull(komodita,''),ifnull(sklad,''),datbrutto,"
                                 "typdokladu"));
}

// The office writes the file in cp1250; a Linux editor saves it as UTF-8, which is taken as such.
QString warehouseNamesText(const QByteArray &bytes)
{
    // A strict UTF-8 decode is tried first, and pure ASCII passes it. A leading byte-order mark is
    // dropped. Any invalid sequence sends the whole file to cp1250.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8(bytes);
    if (!utf8.hasError()) {
        QString text = asUtf8;
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    return QStringDecoder("windows-1250")(bytes);
}

QString ensureWarehouseNamesFile(const QString &workingDir)
{
    const QString path = workingDir + QStringLiteral("/sklady.txt");
    // A missing file is created empty, and an existing one is left untouched.
    if (!QFile::exists(path))
        vk::writeFileBytes(path, {});
    return path;
}

QList<WarehouseName> readWarehouseNames(const QString &path)
{
    if (!QFile::exists(path))
        throw vk::Error(QStringLiteral("Chybí soubor se jmény skladů %1. Tlačítkem „Sklady“ jej "
                                       "založíte.")
                            .arg(QDir::toNativeSeparators(path)));
    const QString text = warehouseNamesText(vk::readFileBytes(path));
    QList<WarehouseName> names;
    // Lines end at LF, a trailing CR is cut and blank lines are skipped.
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(u';');
        // The first two ';'-separated fields are kept and extra ones ignored. A line without ';'
        // gives an empty second field.
        names.append({fields.value(0), fields.value(1)});
    }
    return names;
}

db::Script stockScript(const db::ResultSet &source, const QString &stationNo,
                       const QList<WarehouseName> &names, const std::function<void()> &eachRow)
{
    // Every column is looked up before any row is walked, so a missing one stops the work before
    // anything is built.
    const auto column = [&](const char *name) {
        const int index = source.columnIndex(QString::fromLatin1(name));
        if (index < 0)
            throw vk::Error(
                QStringLiteral("Ve vážních listech chybí sloupec %1.").arg(QLatin1String(name)));
        return index;
    };
    const int id = column("id"), warehouse = column("SKLAD"), commodity = column("KOMODITA"),
              type = column("TYPDOKLADU"), netto = column("NETTO"), moisture = column("VLHKOST"),
              volumeWeight = column("OBJEM_HMOT"), screenShare = column("PODIL_SITO"),
              nitrogen = column("OBSAH_N");
    ScriptBuilder script(stationNo);
    // The optional tells "no pair yet" apart from the pair of two empty texts.
    std::optional<Pair> current; // none at first: the empty pair is a pair like any other
    Sums sums;
    for (int row = 0; row < source.rowCount(); ++row) {
        const QString w = source.text(row, warehouse), c = source.text(row, commodity);
        if (!current || !current->sameAs(w, c)) {
            if (current)
                script.closePair(*current, sums);
            current = Pair{w, c};
            script.openPair(*current, source.text(row, id));
            sums = Sums();
        }
        // Only the first two characters of the type count. "01" is a receipt, "04", "10" and "11"
        // are issues, and other types count in neither, although they still open their pair.
        const QString kind = source.text(row, type).left(2);
        const double weight = source.toDouble(row, netto);
        if (kind == QStringLiteral("01")) {
            sums.received += weight;
            sums.moisture += source.toDouble(row, moisture) * weight;
            sums.volumeWeight += source.toDouble(row, volumeWeight) * weight;
            sums.screenShare += source.toDouble(row, screenShare) * weight;
            sums.nitrogen += source.toDouble(row, nitrogen) * weight;
        } else if (kind == QStringLiteral("04") || kind == QStringLiteral("10") ||
                   kind == QStringLiteral("11")) {
            sums.issued += weight;
        }
        if (eachRow)
            eachRow();
    }
    // The last pair is closed after the loop. With no rows at all, the script only creates the
    // table and finishes.
    if (current)
        script.closePair(*current, sums);
    return script.finish(names);
}

void computeStock(db::Connection &connection, const QString &workingDir, const QString &stationNo,
                  const StockRequest &request, const std::function<void()> &eachRow)
{
    // a period that ends before it begins holds no ticket: an empty stock would pass for one
    if (request.from.isValid() && request.to.isValid() && request.from > request.to)
        throw vk::Error(QStringLiteral("„Od data“ %1 je až po „Do data“ %2: takové období nemá "
                                       "žádný den. Nic nebylo spočteno.")
                            .arg(QLocale().toString(request.from, QStringLiteral("dd.MM.yyyy")),
                                 QLocale().toString(request.to, QStringLiteral("dd.MM.yyyy"))));
    const QString statement = stockSourceStatement(request);
    // The statement is also saved to ab.txt in cp1250 before anything runs.
    vk::writeFileBytes(workingDir + QStringLiteral("/ab.txt"), cp1250::encode(statement));
    // the whole computation again on the next node when the one it reached is lost midway
    db::onAnyNode(connection, [&] {
        db::Script script;
        {
            const db::ResultSet source = connection.query(statement);
            const QList<WarehouseName> names =
                readWarehouseNames(workingDir + QStringLiteral("/sklady.txt"));
            script = stockScript(source, stationNo, names, eachRow);
        }
        // The script is saved to as.txt before it runs.
        script.save(workingDir + QStringLiteral("/as.txt"));
        db::runScript(connection, script);
        // The connection id is read after the script, on the node that ran it, to name the staging
        // tables.
        const db::ResultSet session = connection.query(QStringLiteral("select connection_id()"));
        for (const QString &publish :
             publishStatements(stationNo, QString::fromLatin1(session.bytes(0, 0))))
            connection.exec(publish);
    });
}

// The stock is computed in a table of the connection's own; other programs read the work table
// by its name. The result takes the name's place in one rename, so a reader finds the last
// complete stock, never a half-filled one; the staging tables are named after the connection,
// so two workstations numbered alike do not cross.
QStringList publishStatements(const QString &stationNo, const QString &connectionId)
{
    const QString name = tickets::workTableName(stationNo);
    const QString table = tickets::identifier(name);
    const QString staged = tickets::identifier(name + QStringLiteral("_new") + connectionId);
    const QString replaced = tickets::identifier(name + QStringLiteral("_old") + connectionId);
    // The steps run in order. Leftover staging tables are dropped, and an empty copy of the
    // computed table is made with the server's collation; limit 0,0 copies the columns but no
    // rows. The rows are copied in, and dropping the temporary table lets the shared name resolve
    // to the shared table again. That table is created on the first run, and the old table is then
    // swapped out in one rename and dropped.
    return {QStringLiteral("DROP TABLE IF EXISTS ") + staged + QStringLiteral(", ") + replaced,
            QStringLiteral("CREATE TABLE ") + staged +
                QStringLiteral(" COLLATE cp1250_general_ci select * from ") + table +
                QStringLiteral(" limit 0,0"),
            QStringLiteral("insert into ") + staged + QStringLiteral(" select * from ") + table,
            QStringLiteral("DROP TEMPORARY TABLE ") + table, // the shared name is seen again
            QStringLiteral("CREATE TABLE IF NOT EXISTS ") + table + QStringLiteral(" LIKE ") +
                staged,
            QStringLiteral("RENAME TABLE ") + table + QStringLiteral(" TO ") + replaced +
                QStringLiteral(", ") + staged + QStringLiteral(" TO ") + table,
            QStringLiteral("DROP TABLE ") + replaced};
}

QString stockPrintStatement(const QString &stationNo, StockOrder order)
{
    // This reads the published table, sorted in the same order as the computation.
    return QStringLiteral("select * from ") + tickets::workTableName(stationNo) +
           (order == StockOrder::WarehouseCommodity ? QStringLiteral("\n order by sklad,komodita")
                                                    : QStringLiteral("\n order by komodita,sklad"));
}

QString stockTemplate(StockOrder order, bool german)
{
    // The first order picks "skl1" and the other "skl2"; German adds "n", as in "skl2n".
    return (order == StockOrder::WarehouseCommodity ? QStringLiteral("skl1")
                                                    : QStringLiteral("skl2")) +
           (german ? QStringLiteral("n") : QString());
}

} // namespace stock
