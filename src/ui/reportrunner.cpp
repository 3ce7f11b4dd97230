#include "reportrunner.h"

#include "app/session.h"
#include "errorguard.h"
#include "reportpreview.h"
#include "reports/layoutengine.h"
#include "reports/reportfiles.h"
#include "reports/resultsetrows.h"
#include "reports/tableprint.h"
#include "tickets/ticketlisting.h"
#include "waitcursor.h"

#include <QCoreApplication>

namespace ui {

void runReport(app::Session &session, const QString &baseName, const reports::RowSource &rows,
               QWidget *parent)
{
    const QString path = reports::templatePath(session.paths(), baseName);
    reports::PreparedReport report;
    try {
        WaitCursor wait;
        reports::PrepareOptions options;
        options.oneDataSet = true;
        report = reports::prepareFromFile(session.paths(), path, rows, options);
    } catch (const reports::PrepareError &error) {
        reportError(QStringLiteral("Sestavu %1 nelze připravit:\n").arg(baseName) +
                    error.messages().join(u'\n'));
        return;
    }
    // design mode ("/ES") opens the same preview until the template designer exists
    const bool designMode = reports::isDesignMode(QCoreApplication::arguments().mid(1));
    ReportPreview preview(std::move(report),
                          designMode ? baseName + QStringLiteral(".fr3") : baseName, parent);
    preview.exec();
}

void printTicketTable(app::Session &session, QWidget *parent)
{
    db::ResultSet rows;
    {
        WaitCursor wait;
        rows = session.connection().query(reports::tablePrintStatement(session.listing().inputs()));
    }
    runReport(session, QStringLiteral("tab1"), reports::ResultSetRows(rows), parent);
}

} // namespace ui
