/*
 * Supplies the rows that a template's print would receive, for designing and previewing templates,
 * and restores an installed template over a changed one. tablePrintRows builds the table-print
 * statement from the listing's inputs and runs it read-only on the print connection. printedRows
 * chooses a row source from the template's base name, in lower case, and returns null for names it
 * does not handle. restoreInstalledTemplate lets the clerk pick a changed .fr3 file in the site's
 * folder and moves it aside as .bak.
 */
#include "templatedata.h"

#include "app/dialogue.h"
#include "app/session.h"
#include "db/error.h"
#include "db/readonlyquery.h"
#include "reports/cmrprint.h"
#include "reports/reportfiles.h"
#include "reports/resultsetrows.h"
#include "reports/tableprint.h"
#include "stock/stockcomputation.h"
#include "tickets/ticketlisting.h"

#include <QDir>
#include <QFile>
#include <QInputDialog>

namespace ui {

namespace {

// How many tickets the explanation template is designed over.
constexpr int ExplainedForDesign = 20;

} // namespace

db::ResultSet tablePrintRows(app::Session &session, int limit)
{
    QString statement = reports::tablePrintStatement(session.listing().inputs());
    // A negative limit reads every row. A limit of 0 appends " limit 0" and gives no rows.
    if (limit >= 0)
        statement += QStringLiteral(" limit %1").arg(limit);
    return db::readOnlyQuery(session.printConnection(), statement);
}

std::unique_ptr<reports::RowSource> printedRows(app::Session &session, const QString &baseName)
{
    const QString name = baseName.toLower();
    if (name == QStringLiteral("tab1"))
        return std::make_unique<reports::ResultSetRows>(tablePrintRows(session));
    if (name == QStringLiteral("rozpis"))
        return std::make_unique<reports::TextRows>(reports::explanationRows(
            session.connection(), tablePrintRows(session, ExplainedForDesign),
            session.listing().table()));
    // Both names use the same statement; the flag selects the declaration variant.
    if (name == QStringLiteral("cmr") || name == QStringLiteral("prohla"))
        return std::make_unique<reports::ResultSetRows>(session.connection().query(
            reports::cmrPrintStatement(name == QStringLiteral("prohla"))));
    if (name.startsWith(QStringLiteral("skl"))) {
        // "skl1…" gives warehouse-first order. Any other name starting with "skl", such as "skl2",
        // gives commodity-first order.
        const stock::StockOrder order = name.startsWith(QStringLiteral("skl1"))
                                            ? stock::StockOrder::WarehouseCommodity
                                            : stock::StockOrder::CommodityWarehouse;
        // Only vk::Error is turned into null here; any other exception reaches the caller.
        try {
            return std::make_unique<reports::ResultSetRows>(session.connection().query(
                stock::stockPrintStatement(session.state().stationNo, order)));
        } catch (const vk::Error &) {
            return nullptr; // no stock computed yet: the clerk may give a query
        }
    }
    return nullptr;
}

void restoreInstalledTemplate(app::Session &session, QWidget *parent)
{
    // Only .fr3 files directly in the first template folder count as changed, listed by name.
    const QDir site(reports::templateFolders(session.paths()).first());
    const QStringList changed = site.entryList({QStringLiteral("*.fr3")}, QDir::Files, QDir::Name);
    if (changed.isEmpty()) {
        app::Message told;
        told.text = QStringLiteral("Pracoviště nemá žádnou upravenou šablonu (složka %1).")
                        .arg(QDir::toNativeSeparators(site.absolutePath()));
        session.dialogue().tell(told);
        return;
    }
    bool chosen = false;
    const QString file = QInputDialog::getItem(
        parent, QStringLiteral("Obnovit původní šablonu"),
        QStringLiteral("Upravená šablona, která se vrátí k původní:"), changed, 0, false, &chosen);
    if (!chosen)
        return;
    const QString path = site.filePath(file);
    const QString kept = path + QStringLiteral(".bak");
    // An earlier .bak is removed first because QFile::rename does not overwrite an existing file.
    QFile::remove(kept);
    // If the rename fails, the changed template stays in place and the success message is never
    // shown.
    if (!QFile::rename(path, kept))
        throw vk::Error(QStringLiteral("Šablonu %1 nelze odložit: do složky %2 nesmíte zapisovat.")
                            .arg(file, QDir::toNativeSeparators(site.absolutePath())));
    app::Message told;
    told.text = QStringLiteral("Tisky opět berou původní šablonu %1; upravená zůstala jako %2.")
                    .arg(file, QDir::toNativeSeparators(kept));
    session.dialogue().tell(told);
}

} // namespace ui
