#include "reportrunner.h"

#include "app/session.h"
#include "db/readonlyquery.h"
#include "errorguard.h"
#include "reportdesigner.h"
#include "reportpreview.h"
#include "reports/layoutengine.h"
#include "reports/reportfiles.h"
#include "reports/resultsetrows.h"
#include "reports/tableprint.h"
#include "tickets/ticketlisting.h"
#include "waitcursor.h"

#include <QCoreApplication>
#include <QFileDialog>

namespace ui {

void runReport(app::Session &session, const QString &baseName, const reports::RowSource &rows,
               QWidget *parent, const ReportCompletion &complete)
{
    const QString path = reports::templatePath(session.paths(), baseName);
    if (reports::isDesignMode(QCoreApplication::arguments().mid(1))) {
        ReportDesigner designer(path, rows, parent);
        designer.exec();
        return; // nothing is prepared or printed
    }
    reports::PreparedReport report;
    try {
        WaitCursor wait;
        reports::PrepareOptions options;
        options.oneDataSet = true;
        report = reports::prepareFromFile(session.paths(), path, rows, options);
        if (complete)
            complete(options, report);
    } catch (const reports::PrepareError &error) {
        reportError(QStringLiteral("Sestavu %1 nelze připravit:\n").arg(baseName) +
                    error.messages().join(u'\n'));
        return;
    }
    ReportPreview preview(std::move(report), baseName, parent);
    if (reports::hasPlaceholderCompany(preview.report()))
        preview.addNotice(
            QStringLiteral(
                "Hlavička firmy v šabloně %1 je dosud vzorová: upravte ji v nabídce Servis → "
                "Upravit šablonu…")
                .arg(baseName + QStringLiteral(".fr3")));
    preview.exec();
}

void editTemplate(app::Session &session, QWidget *parent)
{
    const QString folder = session.paths().inProgramDir(QStringLiteral("fr3"));
    const QString path = QFileDialog::getOpenFileName(parent, QStringLiteral("Upravit šablonu"),
                                                      folder, QStringLiteral("Šablony (*.fr3)"));
    if (path.isEmpty())
        return;
    ReportDesigner designer(path, reports::NoRows(), parent);
    designer.exec();
}

void printTicketTable(app::Session &session, QWidget *parent, bool explained)
{
    db::ResultSet rows;
    {
        WaitCursor wait;
        rows = db::readOnlyQuery(session.printConnection(),
                                 reports::tablePrintStatement(session.listing().inputs()));
    }
    ReportCompletion explanations;
    if (explained)
        explanations = [&](const reports::PrepareOptions &options,
                           reports::PreparedReport &report) {
            reports::appendPriceExplanations(session.paths(), session.connection(), rows,
                                             session.listing().table(), options, report);
        };
    runReport(session, QStringLiteral("tab1"), reports::ResultSetRows(rows), parent, explanations);
}

} // namespace ui
