/*
 * Implements the commands that print or export: print table, print template, stock and export
 * list. Each checks its options first and throws WrongUseError before any connection is made. It
 * then connects through a CliSession as the program does and runs its query. Finally it either
 * lays a template out into a PreparedReport written as a PDF, or writes a workbook. printCommands
 * attaches these functions to printCommandTable's entries by name. Results go to standard output,
 * while left-out parts and progress go to standard error.
 */
#include "printcommands.h"

#include "clisession.h"
#include "db/readonlyquery.h"
#include "exports/tableexports.h"
#include "exports/workbook.h"
#include "output.h"
#include "reports/data/datasets.h"
#include "reports/data/templatequeries.h"
#include "reports/layoutengine.h"
#include "reports/pdfexport.h"
#include "reports/reportfiles.h"
#include "reports/resultsetrows.h"
#include "reports/tableprint.h"
#include "stock/stockcomputation.h"
#include "tickets/gridcolumns.h"
#include "tickets/listquery.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace cli {

namespace {

tickets::ListInputs listInputs(const QCommandLineParser &parser)
{
    // The option's text maps to its index in this list: receipts 0, issues 1, all 2. Without
    // --type the index is 2, meaning all.
    static const QStringList types{QStringLiteral("receipts"), QStringLiteral("issues"),
                                   QStringLiteral("all")};
    tickets::ListInputs inputs;
    inputs.archive = parser.isSet(Archive);
    inputs.typeIndex = 2;
    if (parser.isSet(Type)) {
        inputs.typeIndex = int(types.indexOf(parser.value(Type)));
        if (inputs.typeIndex < 0)
            throw WrongUseError(QStringLiteral("--type is receipts, issues or all, not '%1'")
                                    .arg(parser.value(Type)));
    }
    // The filter text goes through requireSingleCondition before any statement is built from it.
    inputs.filterClause = parser.value(Filter);
    tickets::requireSingleCondition(inputs.filterClause);
    return inputs;
}

// What the pages leave out goes to standard error, one line each.
void tellLeftOut(const reports::PreparedReport &report)
{
    for (const QString &line : report.leftOut())
        err() << line << '\n';
}

void writePdf(const reports::PreparedReport &report, int rows, const QString &pdf,
              const QString &title)
{
    reports::writePdf(report, pdf, title);
    out() << "printed " << rows << " rows on " << report.pages.size() << " pages to " << pdf
          << '\n';
}

reports::PreparedReport prepareProgramReport(const CliSession &cli, const QString &templateName,
                                             const db::ResultSet &rows)
{
    // A total of 0 shows the label without a count. The line is erased when this function returns,
    // after the layout.
    Progress progress(QStringLiteral("laying out ") + templateName, 0);
    return reports::prepareFromFile(cli.paths(), reports::templatePath(cli.paths(), templateName),
                                    reports::ResultSetRows(rows), {});
}

QString workbookExtension(const CliSession &cli)
{
    return exports::excelExtension(exports::officeVersions(cli.paths()));
}

// The settlement table of "Tisk tabulky" as a PDF file: the same query and template, no
// window; with --explain the "Rozpis ceny" of each ticket follows the table.
int printTable(const QCommandLineParser &parser)
{
    const tickets::ListInputs inputs = listInputs(parser);
    const QString pdf = required(parser, Pdf);
    CliSession cli;
    cli.connectAsProgram();
    // The list statement runs read-only on the print connection, while the price explanations
    // below use the main connection.
    const db::ResultSet rows =
        db::readOnlyQuery(cli.session().printConnection(), reports::tablePrintStatement(inputs));
    reports::PreparedReport report = prepareProgramReport(cli, QStringLiteral("tab1"), rows);
    if (parser.isSet(QStringLiteral("explain"))) {
        // The count advances once per explained ticket, up to the number of rows in the table.
        Progress progress(QStringLiteral("explaining"), rows.rowCount());
        reports::appendPriceExplanations(cli.paths(), cli.connection(), rows,
                                         tickets::ticketTable(inputs.archive), {}, report,
                                         [&](int done) { progress.step(done); });
    }
    // Left-out lines are only warnings here, and the PDF is still written.
    tellLeftOut(report);
    writePdf(report, rows.rowCount(), pdf, QStringLiteral("Tisk tabulky"));
    return Done;
}

// The queries of "print template": those of the --queries file, then each --query.
QList<reports::NamedQuery> templateQueries(const QCommandLineParser &parser)
{
    QList<reports::NamedQuery> queries;
    if (parser.isSet(QStringLiteral("queries")))
        queries = reports::readQueryFile(parser.value(QStringLiteral("queries")));
    for (const QString &text : parser.values(QStringLiteral("query")))
        queries << reports::queryOption(text);
    // Queries from the --queries file come before each --query. At most one may lack a data set
    // name, because that one becomes the main data set.
    if (queries.isEmpty())
        throw WrongUseError(QStringLiteral("--query or --queries is needed"));
    int unnamed = 0;
    for (const reports::NamedQuery &query : std::as_const(queries))
        unnamed += query.dataSet.isEmpty() ? 1 : 0;
    if (unnamed > 1)
        throw WrongUseError(
            QStringLiteral("one --query without a name (the main data set); name the others "
                           "as --query NAME=SELECT"));
    return queries;
}

// Any template over queries by data set: the unnamed one for the template's main data set (the
// one its first data band prints), each named one for its data set; a query with ":NAME"
// parameters runs for each row of the data band above, taking them from that row. With --strict
// anything left out or printed empty fails the print (nothing written, exit code 4).
int printTemplate(const QCommandLineParser &parser)
{
    const QString file = parser.positionalArguments()[0];
    const QList<reports::NamedQuery> queries = templateQueries(parser);
    const QString pdf = required(parser, Pdf);
    // The template's existence is checked before connecting, so a wrong path fails without a
    // connection.
    if (!QFile::exists(file))
        throw vk::Error(QStringLiteral("Šablona %1 neexistuje.").arg(file));
    CliSession cli;
    cli.connectAsProgram();
    db::Connection &connection = cli.session().printConnection();
    // Every data set's rows come from read-only queries on the print connection. Named sets get
    // this runner to use when the layout needs them.
    const auto run =
        [&connection](const QString &statement) -> std::unique_ptr<reports::RowSource> {
        return std::make_unique<reports::ResultSetRows>(db::readOnlyQuery(connection, statement));
    };
    reports::DataSets sets;
    // sets is given *main, so main is kept alive in this scope until the report has been prepared.
    std::unique_ptr<reports::RowSource> main;
    for (const reports::NamedQuery &query : queries) {
        if (!query.dataSet.isEmpty()) {
            sets.addQuery(query.dataSet, query.statement, run);
            continue;
        }
        main = run(query.statement);
        sets.setMain(*main);
    }
    const reports::PreparedReport report = reports::prepareFromFile(cli.paths(), file, sets, {});
    tellLeftOut(report);
    // With --strict, any left-out line stops the run before writing, with exit code 4. Without it
    // the same lines are only warnings.
    if (parser.isSet(QStringLiteral("strict")) && !report.leftOut().isEmpty()) {
        err() << "Sestava by nebyla úplná (" << report.leftOut().size()
              << "× výše); nic nebylo vytištěno.\n";
        return Incomplete;
    }
    // With no unnamed query the row count reads 0. The title is the template's name without its
    // last extension, so report.xml gives report.
    writePdf(report, main ? main->rowCount() : 0, pdf, QFileInfo(file).completeBaseName());
    return Done;
}

QDate isoDate(const QCommandLineParser &parser, const QString &option)
{
    const QString text = required(parser, option);
    // Only YYYY-MM-DD text parses, and an impossible day of the month is invalid as well.
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        throw WrongUseError(
            QStringLiteral("--%1 needs a date as YYYY-MM-DD, not '%2'").arg(option, text));
    return date;
}

// "Stav skladů": the computation, then the print ("Tisk") or the workbook ("Do XLS").
int stockReport(const QCommandLineParser &parser)
{
    stock::StockRequest request;
    request.from = isoDate(parser, QStringLiteral("from"));
    request.to = isoDate(parser, QStringLiteral("to"));
    // --by accepts only commodity, which orders the result by commodity, then warehouse. Without
    // --by the request keeps its default order.
    if (parser.isSet(QStringLiteral("by"))) {
        if (parser.value(QStringLiteral("by")) != QStringLiteral("commodity"))
            throw WrongUseError(QStringLiteral("--by is commodity, not '%1'")
                                    .arg(parser.value(QStringLiteral("by"))));
        request.order = stock::StockOrder::CommodityWarehouse;
    }
    const QString pdf = parser.value(Pdf);
    const QString folder = parser.value(Xlsx);
    // Exactly one of the two is allowed; both empty or both given is a wrong use.
    if (pdf.isEmpty() == folder.isEmpty())
        throw WrongUseError(QStringLiteral("one of --pdf and --xlsx is needed"));
    CliSession cli;
    cli.connectAsProgram();
    app::Session &session = cli.session();
    {
        Progress progress(QStringLiteral("computing the stock"), 0);
        stock::computeStock(session.connection(), session.paths().workingDir,
                            session.state().stationNo, request);
    }
    // With --xlsx the workbook is written, and the command ends before any PDF step.
    if (!folder.isEmpty()) {
        const QString written = exports::exportStock(
            session.connection(), session.state().stationNo, folder, workbookExtension(cli));
        out() << "exported to " << written << '\n';
        return Done;
    }
    // The stock rows are read on the main connection, not on the read-only print connection the
    // list commands use.
    const db::ResultSet rows = session.connection().query(
        stock::stockPrintStatement(session.state().stationNo, request.order));
    const reports::PreparedReport report = prepareProgramReport(
        cli, stock::stockTemplate(request.order, parser.isSet(QStringLiteral("german"))), rows);
    tellLeftOut(report);
    writePdf(report, rows.rowCount(), pdf, QStringLiteral("Stav skladů"));
    return Done;
}

// "Export do Excelu" of the list: its statement, the grid's columns as designed.
int exportList(const QCommandLineParser &parser)
{
    const tickets::ListInputs inputs = listInputs(parser);
    const QString folder = required(parser, Xlsx);
    CliSession cli;
    cli.connectAsProgram();
    const db::ResultSet rows =
        db::readOnlyQuery(cli.session().printConnection(), tickets::listStatement(inputs));
    QString written;
    {
        Progress progress(QStringLiteral("writing the workbook"), 0);
        // The grid's designed columns decide which fields go into the workbook and in what order.
        written =
            exports::exportList(rows, tickets::designColumns(), folder, workbookExtension(cli));
    }
    // said only once the workbook stands whole
    out() << "exported " << rows.rowCount() << " tickets to " << written << '\n';
    return Done;
}

} // namespace

QList<Command> printCommands()
{
    // Each entry of printCommandTable takes its function from this map by its name.
    const QMap<QString, std::function<int(const QCommandLineParser &)>> runs{
        {QStringLiteral("print table"), printTable},
        {QStringLiteral("print template"), printTemplate},
        {QStringLiteral("stock"), stockReport},
        {QStringLiteral("export list"), exportList}};
    QList<Command> commands = printCommandTable();
    for (Command &command : commands)
        command.run = runs.value(command.name);
    return commands;
}

} // namespace cli
