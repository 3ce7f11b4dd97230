#include "app/dialogue.h"
#include "app/platforminfo.h"
#include "app/session.h"
#include "app/startup.h"
#include "app/storedvalues.h"
#include "app/workstationlocale.h"
#include "db/dberror.h"
#include "exports/tableexports.h"
#include "exports/workbook.h"
#include "maintenance/sequencecheck.h"
#include "maintenance/updatecheck.h"
#include "pricing/priceassignment.h"
#include "pricing/priceexplanation.h"
#include "reports/layoutengine.h"
#include "reports/pdfexport.h"
#include "reports/reportfiles.h"
#include "reports/resultsetrows.h"
#include "reports/tableprint.h"
#include "stock/stockcomputation.h"
#include "tickets/changehistory.h"
#include "tickets/gridcolumns.h"
#include "tickets/listquery.h"
#include "weighbridge/importwatch.h"
#include "weighbridge/ticketimport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <unistd.h>

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// A change that could not be kept in the tickets' history is said once.
void tellHistoryOff()
{
    if (const QString notice = tickets::takeHistoryNotice(); !notice.isEmpty())
        err() << notice << Qt::endl;
}

int usage()
{
    err() << "usage: vovuvakor-cli --version | check-connection | import [FILE] | watch [FILE]"
             " | settle --id N [--id M …] [--archive] | explain --id N [--archive] | history --id N"
             " | print table --pdf FILE [--explain] [--archive] [--type receipts|issues|all] "
             "[--filter \"where "
             "…\"] | print template FILE --query \"select …\" --pdf OUT [--strict]\n";
    return 2;
}

// A run of the command line: nobody answers questions, and the last message becomes the
// command's error.
class CliSession {
public:
    CliSession()
        : m_session({QCoreApplication::applicationDirPath(), QDir::currentPath()}, m_dialogue)
    {
    }

    app::Session &session() { return m_session; }
    const app::AppPaths &paths() const { return m_session.paths(); }
    app::SilentDialogue &dialogue() { return m_dialogue; }

    // Connects as the program does at start: the settings file one folder above the working
    // directory, the login-history row written.
    void connectAsProgram()
    {
        app::startDatabase(m_session);
        if (!m_session.connection().isOpen())
            m_session.connection().open(); // says why the connection cannot be made
        tickets::setChangeAuthor({m_session.state().stationNo, platform::userName()});
    }

    // The file given on the command line, else the one chosen in the program.
    void chooseFile(const QStringList &arguments)
    {
        m_session.state().importFilePath = arguments.value(
            1, app::StoredValues::load(m_session.paths().programIni()).openDialogFileName);
    }

    weighbridge::ImportOutcome importAutomatically(QString *number = nullptr)
    {
        return weighbridge::importTicket(m_session.connection(),
                                         weighbridge::importSettingsOf(m_session),
                                         weighbridge::ImportMode::Automatic, m_dialogue, number);
    }

private:
    app::SilentDialogue m_dialogue;
    app::Session m_session;
};

int checkConnection()
{
    CliSession cli;
    cli.connectAsProgram();
    const db::Connection &connection = cli.session().connection();
    out() << "connected to " << connection.answeredBy() << '/' << connection.settings().database
          << " as workstation " << cli.session().state().stationNo << '\n';
    return 0;
}

// The same import as the unattended window: no questions, connection closed at the end.
int importOnce(const QStringList &arguments)
{
    CliSession cli;
    cli.connectAsProgram();
    cli.chooseFile(arguments);
    const QString &file = cli.session().state().importFilePath;
    if (!QFile::exists(file))
        throw vk::Error(QStringLiteral("Chyba při přenosu. Opakujte příjem.") + u' ' + file);
    QString number;
    if (cli.importAutomatically(&number) != weighbridge::ImportOutcome::Imported)
        throw vk::Error(cli.dialogue().lastMessage());
    out() << "imported ticket " << number << " from " << file << '\n';
    return 0;
}

// The periodic check of the unattended mode without a window, for a weighbridge computer that
// runs the import as a service. Runs until stopped, also when the server is not there yet (after
// a power cut the weighbridge computer may boot first): every import connects anew.
int watch(const QStringList &arguments)
{
    CliSession cli;
    try {
        cli.connectAsProgram();
    } catch (const db::DbError &error) {
        err() << error.message() << "; the server is tried again at every import" << Qt::endl;
    }
    cli.session().connection().close();
    cli.chooseFile(arguments);
    const QString file = cli.session().state().importFilePath;

    weighbridge::ImportWatch::Hooks hooks;
    hooks.mayImport = [] { return true; };
    hooks.filePath = [&] { return file; };
    hooks.runImport = [&] {
        QString number;
        const auto outcome = cli.importAutomatically(&number);
        if (outcome == weighbridge::ImportOutcome::Imported)
            out() << QDateTime::currentDateTime().toString(Qt::ISODate) << " imported ticket "
                  << number << " from " << file << Qt::endl;
        else
            err() << cli.dialogue().lastMessage() << Qt::endl;
        tellHistoryOff();
        return outcome;
    };
    hooks.reportFailure = [](const QString &failure) { err() << failure << Qt::endl; };
    weighbridge::ImportWatch watcher(
        cli.session().paths().programIni(),
        cli.session().paths().inWorkingDir(QStringLiteral("neprijate")), hooks);
    watcher.claimFile();
    watcher.start();
    out() << "watching " << file << Qt::endl;
    return QCoreApplication::exec();
}

// The price assignment of "Dosadit Kč" for the tickets given, in the order given.
int settle(const QStringList &arguments)
{
    QList<tickets::TicketId> ids;
    bool archive = false;
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--archive")) {
            archive = true;
            continue;
        }
        bool ok = false;
        const tickets::TicketId id =
            arguments[i] == QStringLiteral("--id") ? arguments.value(++i).toLongLong(&ok) : 0;
        if (!ok)
            return usage();
        ids << id;
    }
    if (ids.isEmpty())
        return usage();
    CliSession cli;
    cli.connectAsProgram();
    const QList<pricing::UnpricedTicket> unpriced =
        pricing::settleTickets(cli.session().connection(), ids, archive);
    out() << "settled " << ids.size() << (ids.size() == 1 ? " ticket\n" : " tickets\n");
    if (const QString notice = tickets::takeHistoryNotice(); !notice.isEmpty())
        err() << notice << '\n';
    if (unpriced.isEmpty())
        return 0;
    err() << pricing::unpricedMessage(unpriced) << '\n';
    return 3; // done, with tickets to look at
}

// "Rozpis ceny" of one ticket: how the settlement would price it today, and whether that
// differs from what it holds.
int explain(const QStringList &arguments)
{
    bool archive = false;
    bool ok = false;
    tickets::TicketId id = 0;
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--archive"))
            archive = true;
        else if (arguments[i] == QStringLiteral("--id"))
            id = arguments.value(++i).toLongLong(&ok);
        else
            return usage();
    }
    if (!ok)
        return usage();
    CliSession cli;
    cli.connectAsProgram();
    const QString table = tickets::ticketTable(archive);
    db::Connection &connection = cli.session().connection();
    const db::ResultSet rows = pricing::ticketById(connection, table, id);
    const pricing::PriceExplanation explanation =
        pricing::explainSettlement(connection, tickets::TicketRow(rows, 0), table);
    out() << explanation.lines.join(u'\n') << '\n';
    return 0;
}

// A ticket's change history, oldest first.
int history(const QStringList &arguments)
{
    bool ok = false;
    const tickets::TicketId id =
        arguments.value(1) == QStringLiteral("--id") ? arguments.value(2).toLongLong(&ok) : 0;
    if (!ok || arguments.size() != 3)
        return usage();
    CliSession cli;
    cli.connectAsProgram();
    db::Connection &connection = cli.session().connection();
    if (!tickets::historyKept(connection))
        throw vk::Error(tickets::historyOffText());
    for (const QString &line : tickets::historyOf(connection, id))
        out() << line << '\n';
    return 0;
}

// The list's table, type and filter from the options at `i`; false for an option it does not
// know. The type defaults to every document.
bool listOption(const QStringList &arguments, int &i, tickets::ListInputs &inputs)
{
    static const QStringList types{QStringLiteral("receipts"), QStringLiteral("issues"),
                                   QStringLiteral("all")};
    const QString &option = arguments[i];
    if (option == QStringLiteral("--archive"))
        inputs.archive = true;
    else if (option == QStringLiteral("--type") && types.contains(arguments.value(i + 1)))
        inputs.typeIndex = int(types.indexOf(arguments[++i]));
    else if (option == QStringLiteral("--filter") && i + 1 < arguments.size()) {
        inputs.filterClause = arguments[++i];
        tickets::requireSingleCondition(inputs.filterClause);
    } else
        return false;
    return true;
}

// The value of `--name VALUE` at `i`.
bool valueOption(const QStringList &arguments, int &i, const char *name, QString &value)
{
    if (arguments[i] != QLatin1String(name) || i + 1 >= arguments.size())
        return false;
    value = arguments[++i];
    return true;
}

// What the pages leave out goes to standard error, one line each.
void tellLeftOut(const reports::PreparedReport &report)
{
    for (const QString &line : report.leftOut())
        err() << line << '\n';
}

void writePdf(const reports::PreparedReport &report, const db::ResultSet &rows, const QString &pdf,
              const QString &title)
{
    reports::writePdf(report, pdf, title);
    out() << "printed " << rows.rowCount() << " rows on " << report.pages.size() << " pages to "
          << pdf << '\n';
}

// One of the program's own prints: one data set.
reports::PreparedReport prepareProgramReport(const CliSession &cli, const QString &templateName,
                                             const db::ResultSet &rows,
                                             const reports::PrepareOptions &options)
{
    return reports::prepareFromFile(cli.paths(), reports::templatePath(cli.paths(), templateName),
                                    reports::ResultSetRows(rows), options);
}

reports::PrepareOptions programPrintOptions()
{
    reports::PrepareOptions options;
    options.oneDataSet = true;
    return options;
}

void writePdf(const CliSession &cli, const QString &templateName, const db::ResultSet &rows,
              const QString &pdf, const QString &title)
{
    const reports::PreparedReport report =
        prepareProgramReport(cli, templateName, rows, programPrintOptions());
    tellLeftOut(report);
    writePdf(report, rows, pdf, title);
}

QString workbookExtension(const CliSession &cli)
{
    return exports::excelExtension(exports::officeVersions(cli.paths()));
}

// "COMMAND SUBJECT [list options] --OUTPUT VALUE": the list's inputs and the output's value;
// false when the arguments do not read so.
bool listCommand(const QStringList &arguments, const char *subject, const char *output,
                 tickets::ListInputs &inputs, QString &value)
{
    if (arguments.value(1) != QLatin1String(subject))
        return false;
    inputs.typeIndex = 2;
    for (int i = 2; i < arguments.size(); ++i)
        if (!listOption(arguments, i, inputs) && !valueOption(arguments, i, output, value))
            return false;
    return !value.isEmpty();
}

// The settlement table of "Tisk tabulky" as a PDF file: the same query and template, no window.
// With --explain the "Rozpis ceny" of each ticket follows the table.
int printTable(const QStringList &arguments)
{
    QStringList options = arguments;
    const bool explained = options.removeAll(QStringLiteral("--explain")) > 0;
    tickets::ListInputs inputs;
    QString pdf;
    if (!listCommand(options, "table", "--pdf", inputs, pdf))
        return usage();
    CliSession cli;
    cli.connectAsProgram();
    db::Connection &connection = cli.session().connection();
    const db::ResultSet rows = connection.query(reports::tablePrintStatement(inputs));
    const reports::PrepareOptions prepare = programPrintOptions();
    reports::PreparedReport report =
        prepareProgramReport(cli, QStringLiteral("tab1"), rows, prepare);
    if (explained)
        reports::appendPriceExplanations(cli.paths(), connection, rows,
                                         tickets::ticketTable(inputs.archive), prepare, report);
    tellLeftOut(report);
    writePdf(report, rows, pdf, QStringLiteral("Tisk tabulky"));
    return 0;
}

// Any template over any query: the query's rows are the rows of every data set the template
// names. With --strict a field the rows lack or a variable without a value fails the print
// (nothing written) instead of printing empty.
int printTemplate(const QStringList &arguments)
{
    const QString file = arguments.value(2);
    QString query;
    QString pdf;
    bool strict = false;
    for (int i = 3; i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--strict"))
            strict = true;
        else if (!valueOption(arguments, i, "--query", query) &&
                 !valueOption(arguments, i, "--pdf", pdf))
            return usage();
    }
    if (file.isEmpty() || query.isEmpty() || pdf.isEmpty())
        return usage();
    if (!QFile::exists(file))
        throw vk::Error(QStringLiteral("Šablona %1 neexistuje.").arg(file));
    CliSession cli;
    cli.connectAsProgram();
    const db::ResultSet rows = cli.session().connection().query(query);
    const reports::PreparedReport report =
        reports::prepareFromFile(cli.paths(), file, reports::ResultSetRows(rows), {});
    tellLeftOut(report);
    if (strict && !report.missingValues.isEmpty())
        throw vk::Error(QStringLiteral("Sestava by nebyla úplná; nic nebylo vytištěno."));
    writePdf(report, rows, pdf, QFileInfo(file).completeBaseName());
    return 0;
}

// "Stav skladů": the computation, then the print ("Tisk") or the workbook ("Do XLS").
int stockReport(const QStringList &arguments)
{
    stock::StockRequest request;
    bool german = false;
    QString from, to, pdf, folder;
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--german"))
            german = true;
        else if (arguments[i] == QStringLiteral("--by") &&
                 arguments.value(i + 1) == QStringLiteral("commodity"))
            request.order = stock::StockOrder::CommodityWarehouse, ++i;
        else if (!valueOption(arguments, i, "--from", from) &&
                 !valueOption(arguments, i, "--to", to) &&
                 !valueOption(arguments, i, "--pdf", pdf) &&
                 !valueOption(arguments, i, "--xlsx", folder))
            return usage();
    }
    request.from = QDate::fromString(from, Qt::ISODate);
    request.to = QDate::fromString(to, Qt::ISODate);
    if (!request.from.isValid() || !request.to.isValid() || pdf.isEmpty() == folder.isEmpty())
        return usage();
    CliSession cli;
    cli.connectAsProgram();
    app::Session &session = cli.session();
    stock::computeStock(session.connection(), session.paths().workingDir, session.state().stationNo,
                        request);
    if (!folder.isEmpty()) {
        const QString written = exports::exportStock(
            session.connection(), session.state().stationNo, folder, workbookExtension(cli));
        out() << "exported to " << written << '\n';
        return 0;
    }
    const db::ResultSet rows = session.connection().query(
        stock::stockPrintStatement(session.state().stationNo, request.order));
    writePdf(cli, stock::stockTemplate(request.order, german), rows, pdf,
             QStringLiteral("Stav skladů"));
    return 0;
}

// "Export do Excelu" of the list: its statement, the grid's columns as designed.
int exportList(const QStringList &arguments)
{
    tickets::ListInputs inputs;
    QString folder;
    if (!listCommand(arguments, "list", "--xlsx", inputs, folder))
        return usage();
    CliSession cli;
    cli.connectAsProgram();
    const db::ResultSet rows = cli.session().connection().query(tickets::listStatement(inputs));
    // said only once the workbook stands whole
    const QString written =
        exports::exportList(rows, tickets::designColumns(), folder, workbookExtension(cli));
    out() << "exported " << rows.rowCount() << " tickets to " << written << '\n';
    return 0;
}

// "Kontrola vážních listů": the missing ticket numbers from FROM on, as the dialog lists them.
int checkSequence(const QStringList &arguments)
{
    if (arguments.size() != 2)
        return usage();
    CliSession cli;
    cli.connectAsProgram();
    for (const QString &line :
         maintenance::missingTicketNumbers(cli.session().connection(), arguments[1]))
        out() << line << '\n';
    return 0;
}

// "Kontrola nové verze" without installing: prints A (a newer build; its installer fetched
// unless --no-fetch), N, E (no connection) or I (a newer build without its installer), then
// what was compared.
int updateCheck(const QStringList &arguments)
{
    const bool fetch = !arguments.contains(QStringLiteral("--no-fetch"));
    if (arguments.size() > (fetch ? 1 : 2))
        return usage();
    const app::AppPaths paths{QCoreApplication::applicationDirPath(), QDir::currentPath()};
    const QString program = paths.inProgramDir(QStringLiteral("vovuvaKOR"));
    const maintenance::UpdateResult result =
        maintenance::checkForUpdate(maintenance::updateSettingsOf(paths, program), fetch);
    out() << result.result << '\n'
          << "program file: " << program << '\n'
          << "local:        " << result.localStamp << '\n'
          << "published:    " << result.publishedStamp << '\n';
    if (!result.reason.isEmpty())
        out() << "reason:       " << result.reason << '\n';
    if (!result.installerPath.isEmpty() && result.result == u'A')
        out() << "installer:    " << result.installerPath << '\n';
    return result.result == u'E' || result.result == u'I' ? 1 : 0;
}

// Printing lays text out with real fonts, which takes the GUI application (without a screen).
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char *argv[])
{
    if (argc > 1 && (qstrcmp(argv[1], "print") == 0 || qstrcmp(argv[1], "stock") == 0)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) { // a service has no session of its own
            const QString runtime = QDir::tempPath() + QStringLiteral("/vovuvakor-runtime-") +
                                    QString::number(getuid());
            QDir().mkpath(runtime);
            QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        }
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

int runCommand(const QStringList &arguments)
{
    const QString command = arguments.first();
    if (command == QStringLiteral("--version")) {
        out() << "vovuvakor-cli " << platform::exeVersionText() << '\n';
        return 0;
    }
    if (command == QStringLiteral("check-connection"))
        return checkConnection();
    if (command == QStringLiteral("import"))
        return importOnce(arguments);
    if (command == QStringLiteral("watch"))
        return watch(arguments);
    if (command == QStringLiteral("settle"))
        return settle(arguments);
    if (command == QStringLiteral("explain"))
        return explain(arguments);
    if (command == QStringLiteral("history"))
        return history(arguments);
    if (command == QStringLiteral("print") && arguments.value(1) == QStringLiteral("template"))
        return printTemplate(arguments);
    if (command == QStringLiteral("print"))
        return printTable(arguments);
    if (command == QStringLiteral("check-sequence"))
        return checkSequence(arguments);
    if (command == QStringLiteral("update-check"))
        return updateCheck(arguments);
    if (command == QStringLiteral("stock"))
        return stockReport(arguments);
    if (command == QStringLiteral("export"))
        return exportList(arguments);
    return usage();
}

} // namespace

int main(int argc, char *argv[])
{
    const auto application = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vovuvaKOR"));
    app::useWorkstationLocale(
        app::AppPaths{QCoreApplication::applicationDirPath(), QDir::currentPath()}.programIni());
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty())
        return usage();
    try {
        const int code = runCommand(arguments);
        tellHistoryOff();
        return code;
    } catch (const vk::Error &error) {
        err() << error.message() << '\n';
        return 1;
    }
}
