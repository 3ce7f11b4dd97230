/*
 * Runs report templates. runReport either opens the designer in design mode, or prepares the
 * report under a wait cursor, lets an optional completion add to it, and shows it in
 * ReportPreview. editTemplate lets the user pick a template and passes it to design, which opens
 * the designer over the rows the program prints that template with. When there are none, design
 * sets up a query stored in the program's settings instead. printTicketTable gathers the ticket
 * table's rows and runs "tab1", optionally followed by price explanations.
 */
#include "reportrunner.h"

#include "app/inifile.h"
#include "app/session.h"
#include "db/readonlyquery.h"
#include "errorguard.h"
#include "reportdesigner.h"
#include "reportpreview.h"
#include "reports/layoutengine.h"
#include "reports/reportfiles.h"
#include "reports/resultsetrows.h"
#include "reports/tableprint.h"
#include "templatedata.h"
#include "tickets/ticketlisting.h"
#include "waitcursor.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace ui {

void runReport(app::Session &session, const QString &baseName, const reports::RowSource &rows,
               QWidget *parent, const ReportCompletion &complete)
{
    const QString path = reports::templatePath(session.paths(), baseName);
    // Only the arguments after the program path are checked for design mode.
    if (reports::isDesignMode(QCoreApplication::arguments().mid(1))) {
        ReportDesigner designer(path, rows, parent);
        designer.setFallbackPath(reports::siteTemplatePath(session.paths(), baseName));
        designer.rememberLayoutIn(session.paths().programIni());
        designer.exec();
        return; // nothing is prepared or printed
    }
    reports::PreparedReport report;
    // Only PrepareError is caught here; any other exception leaves runReport.
    try {
        WaitCursor wait;
        reports::PrepareOptions options;
        report = reports::prepareFromFile(session.paths(), path, rows, options);
        // The completion runs inside the try and under the wait cursor, so a PrepareError it
        // throws is reported like one from preparing.
        if (complete)
            complete(options, report);
    } catch (const reports::PrepareError &error) {
        reportError(QStringLiteral("Sestavu %1 nelze připravit:\n").arg(baseName) +
                    error.messages().join(u'\n'));
        return;
    }
    ReportPreview preview(std::move(report), baseName, parent);
    // The check runs on the preview's own copy, since the report has been moved into it.
    if (reports::hasPlaceholderCompany(preview.report()))
        preview.addNotice(
            QStringLiteral(
                "Hlavička firmy v šabloně %1 je dosud vzorová: upravte ji v nabídce Servis → "
                "Upravit šablonu…")
                .arg(baseName + QStringLiteral(".fr3")));
    preview.exec();
}

namespace {

// The designer over the data the template prints; a template the program does not print itself
// is designed over the clerk's own query, kept in the program's settings.
void design(app::Session &session, const QString &path, QWidget *parent)
{
    const QString baseName = QFileInfo(path).completeBaseName();
    std::unique_ptr<reports::RowSource> rows;
    {
        WaitCursor wait;
        // A null result means the program does not print this template with its own rows.
        rows = printedRows(session, baseName);
    }
    // none is declared before the designer, so it outlives the designer that may hold a reference
    // to it.
    const reports::NoRows none;
    ReportDesigner designer(path, rows ? *rows : static_cast<const reports::RowSource &>(none),
                            parent);
    designer.setFallbackPath(reports::siteTemplatePath(session.paths(), baseName));
    designer.rememberLayoutIn(session.paths().programIni());
    if (!rows) {
        const QString ini = session.paths().programIni();
        const QString key = QStringLiteral("Dotaz_") + baseName;
        DesignQuery query;
        app::IniFile settings = session.paths().programSettings();
        settings.load();
        query.query = settings.value(QStringLiteral("Navrh"), key);
        // Captures the session by reference; the designer calls it only while exec runs inside
        // this function.
        query.run = [&session](const QString &statement) -> std::unique_ptr<reports::RowSource> {
            return std::make_unique<reports::ResultSetRows>(
                db::readOnlyQuery(session.printConnection(), statement));
        };
        // ini and key are captured by value, so saving does not depend on this function's locals.
        query.keep = [ini, key](const QString &statement) {
            // one line in the settings: a query reads the same with blanks for its line ends
            app::IniFile::storeValues(
                ini, QStringLiteral("Navrh"),
                {{key, QString(statement).replace(u'\n', u' ').remove(u'\r')}});
        };
        designer.setDesignQuery(std::move(query));
    }
    designer.exec();
}

} // namespace

void editTemplate(app::Session &session, QWidget *parent)
{
    const QStringList folders = reports::templateFolders(session.paths());
    // The open dialog starts in the last template folder.
    const QString path =
        QFileDialog::getOpenFileName(parent, QStringLiteral("Upravit šablonu"), folders.last(),
                                     QStringLiteral("Šablony (*.fr3)"));
    if (path.isEmpty())
        return;
    // an installed template is edited where the prints take it from: the site's copy first
    const QString folder = QFileInfo(path).absolutePath();
    // Paths are compared in absolute form, so a folder reached by another relative path still
    // counts as installed.
    const bool installed = std::any_of(folders.begin(), folders.end(), [&](const QString &f) {
        return QFileInfo(f).absoluteFilePath() == folder;
    });
    design(session,
           installed ? reports::templatePath(session.paths(), QFileInfo(path).completeBaseName())
                     : path,
           parent);
}

void printTicketTable(app::Session &session, QWidget *parent, bool explained)
{
    db::ResultSet rows;
    {
        WaitCursor wait;
        rows = tablePrintRows(session);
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
