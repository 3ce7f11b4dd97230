#include "ticketcommands.h"

#include "clisession.h"
#include "db/dberror.h"
#include "maintenance/sequencecheck.h"
#include "maintenance/updatecheck.h"
#include "output.h"
#include "pricing/priceassignment.h"
#include "pricing/priceexplanation.h"
#include "quitonsignals.h"
#include "tickets/changehistory.h"
#include "tickets/listquery.h"
#include "weighbridge/importwatch.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

namespace cli {

namespace {

const QString Archive = QStringLiteral("archive");
const QString Id = QStringLiteral("id");
const QString Number = QStringLiteral("number");
const QString Year = QStringLiteral("year");

QCommandLineOption archiveOption()
{
    return QCommandLineOption(Archive, QStringLiteral("the tickets of the archive (vazlab_arch)"));
}

QCommandLineOption idOption(const QString &description)
{
    return valueOption(Id, QStringLiteral("N"), description);
}

tickets::TicketId ticketId(const QCommandLineParser &parser)
{
    return wholeNumber(Id, required(parser, Id));
}

int checkConnection(const QCommandLineParser &)
{
    CliSession cli;
    cli.connectAsProgram();
    const db::Connection &connection = cli.connection();
    out() << "connected to " << connection.answeredBy() << '/' << connection.settings().database
          << " as workstation " << cli.session().state().stationNo << '\n';
    return Done;
}

// The same import as the unattended window: no questions, connection closed at the end.
int importOnce(const QCommandLineParser &parser)
{
    CliSession cli;
    cli.connectAsProgram();
    cli.chooseFile(parser.positionalArguments().value(0));
    const QString &file = cli.session().state().importFilePath;
    if (!QFile::exists(file))
        throw vk::Error(QStringLiteral("Chyba při přenosu. Opakujte příjem.") + u' ' + file);
    QString number;
    const auto outcome = weighbridge::takeOver(cli.session().paths().workingDir, file,
                                               [&] { return cli.importAutomatically(&number); });
    if (outcome != weighbridge::ImportOutcome::Imported)
        throw vk::Error(cli.dialogue().lastMessage());
    out() << "imported ticket " << number << " from " << file << '\n';
    return Done;
}

// The periodic check of the unattended mode without a window, for a weighbridge computer that
// runs the import as a service. Runs until stopped, also when the server is not there yet (after
// a power cut the weighbridge computer may boot first): every import connects anew.
int watch(const QCommandLineParser &parser)
{
    CliSession cli;
    try {
        cli.connectAsProgram();
    } catch (const db::DbError &error) {
        err() << error.message() << "; the server is tried again at every import" << Qt::endl;
    }
    cli.connection().close();
    cli.chooseFile(parser.positionalArguments().value(0));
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
    QObject::connect(&cli.connection(), &db::Connection::servedBy, [](const QString &node) {
        out() << QDateTime::currentDateTime().toString(Qt::ISODate)
              << " the database is now served by node " << node << Qt::endl;
    });
    weighbridge::ImportWatch watcher(cli.session().paths().programIni(),
                                     cli.session().paths().workingDir, hooks);
    watcher.claimFile();
    watcher.start();
    out() << "watching " << file << Qt::endl;
    const QuitOnSignals stopping; // a stop lets the lock file go
    return QCoreApplication::exec();
}

// The price assignment of "Dosadit Kč" for the tickets given, in the order given.
int settle(const QCommandLineParser &parser)
{
    QList<tickets::TicketId> ids;
    for (const QString &value : parser.values(Id))
        ids << wholeNumber(Id, value);
    if (ids.isEmpty())
        throw WrongUseError(QStringLiteral("--id is needed"));
    CliSession cli;
    cli.connectAsProgram();
    QList<pricing::UnpricedTicket> unpriced;
    {
        Progress progress(QStringLiteral("settling"), int(ids.size()));
        unpriced = pricing::settleTickets(cli.connection(), ids, parser.isSet(Archive),
                                          [&](int settled) { progress.step(settled); });
    }
    out() << "settled " << ids.size() << (ids.size() == 1 ? " ticket\n" : " tickets\n");
    if (unpriced.isEmpty())
        return Done;
    err() << pricing::unpricedMessage(unpriced) << '\n';
    return DoneWithWarnings; // tickets to look at
}

// "Rozpis ceny" of one ticket: how the settlement would price it today, and whether that
// differs from what it holds.
int explain(const QCommandLineParser &parser)
{
    const tickets::TicketId id = ticketId(parser);
    CliSession cli;
    cli.connectAsProgram();
    const QString table = tickets::ticketTable(parser.isSet(Archive));
    const db::ResultSet rows = pricing::ticketById(cli.connection(), table, id);
    const pricing::PriceExplanation explanation =
        pricing::explainSettlement(cli.connection(), tickets::TicketRow(rows, 0), table);
    out() << explanation.lines.join(u'\n') << '\n';
    return Done;
}

// The ticket a history is asked for: by its id in the table chosen, or by its number and year,
// looked up in the current tickets, then in the archive, then among those deleted.
tickets::TicketPlace historyTicket(db::Connection &connection, const QCommandLineParser &parser)
{
    if (parser.isSet(Id))
        return {ticketId(parser), tickets::ticketTable(parser.isSet(Archive)), false};
    const QString number = QString::number(wholeNumber(Number, required(parser, Number)));
    const qint64 year = wholeNumber(Year, required(parser, Year));
    const QStringList tables = parser.isSet(Archive) ? QStringList{tickets::ticketTable(true)}
                                                     : QStringList{tickets::ticketTable(false),
                                                                   tickets::ticketTable(true)};
    const std::optional<tickets::TicketPlace> place =
        tickets::findTicket(connection, number, int(year), tables);
    if (!place)
        throw vk::Error(QStringLiteral("Vážní list %1 z roku %2 není v tabulce %3 ani v historii "
                                       "změn.")
                            .arg(number)
                            .arg(year)
                            .arg(tables.join(QStringLiteral(" ani "))));
    return *place;
}

// A ticket's change history, oldest first, under a line naming the ticket and its table.
int history(const QCommandLineParser &parser)
{
    if ((parser.isSet(Number) || parser.isSet(Year)) == parser.isSet(Id))
        throw WrongUseError(QStringLiteral("give either --id, or --number and --year"));
    CliSession cli;
    cli.connectAsProgram();
    db::Connection &connection = cli.connection();
    if (!tickets::historyKept(connection))
        throw vk::Error(tickets::historyOffText());
    const tickets::TicketPlace place = historyTicket(connection, parser);
    const QString heading = tickets::historyHeading(connection, place.table, place.id);
    if (heading.isEmpty()) // a ticket never there is said, as explain says it
        pricing::ticketById(connection, place.table, place.id);
    out() << heading << '\n';
    for (const QString &line : tickets::historyOf(connection, place.table, place.id))
        out() << line << '\n';
    return Done;
}

// "Kontrola vážních listů": the missing ticket numbers from FROM on, as the dialog lists them.
int checkSequence(const QCommandLineParser &parser)
{
    CliSession cli;
    cli.connectAsProgram();
    for (const QString &line :
         maintenance::missingTicketNumbers(cli.connection(), parser.positionalArguments()[0]))
        out() << line << '\n';
    return Done;
}

// "Kontrola nové verze" without installing: prints A (a newer build; its installer fetched
// unless --no-fetch), N, E (no connection) or I (a newer build without its installer), then
// what was compared.
int updateCheck(const QCommandLineParser &parser)
{
    const app::AppPaths paths = programPaths();
    const QString program = paths.inProgramDir(QStringLiteral("vovuvaKOR"));
    const maintenance::UpdateResult result = maintenance::checkForUpdate(
        maintenance::updateSettingsOf(paths, program), !parser.isSet(QStringLiteral("no-fetch")));
    out() << result.result << '\n'
          << "program file: " << program << '\n'
          << "local:        " << result.localStamp << '\n'
          << "published:    " << result.publishedStamp << '\n';
    if (!result.reason.isEmpty())
        out() << "reason:       " << result.reason << '\n';
    if (!result.installerPath.isEmpty() && result.result == u'A')
        out() << "installer:    " << result.installerPath << '\n';
    return result.result == u'E' || result.result == u'I' ? Failed : Done;
}

} // namespace

QList<Command> ticketCommands()
{
    return {
        {QStringLiteral("check-connection"),
         {},
         QStringLiteral("connect as the program does and say to which server and database"),
         {},
         {},
         0,
         checkConnection},
        {QStringLiteral("import"),
         QStringLiteral("[FILE]"),
         QStringLiteral("take one weighbridge file over (default: the one chosen in the program)"),
         {},
         {QStringLiteral("FILE")},
         0,
         importOnce},
        {QStringLiteral("watch"),
         QStringLiteral("[FILE]"),
         QStringLiteral("import the weighbridge file whenever it changes, until stopped (a "
                        "service)"),
         {},
         {QStringLiteral("FILE")},
         0,
         watch},
        {QStringLiteral("settle"),
         QStringLiteral("--id N [--id M …] [--archive]"),
         QStringLiteral("assign prices (Dosadit Kč) to the tickets given, in that order"),
         {idOption(QStringLiteral("a ticket's id; repeat it for more tickets")), archiveOption()},
         {},
         0,
         settle},
        {QStringLiteral("explain"),
         QStringLiteral("--id N [--archive]"),
         QStringLiteral("how the settlement prices a ticket today (Rozpis ceny)"),
         {idOption(QStringLiteral("the ticket's id")), archiveOption()},
         {},
         0,
         explain},
        {QStringLiteral("history"),
         QStringLiteral("--id N | --number N --year Y [--archive]"),
         QStringLiteral("the changes the program made to a ticket (Historie změn)"),
         {idOption(QStringLiteral("the ticket's id")),
          valueOption(Number, QStringLiteral("N"), QStringLiteral("the ticket's number")),
          valueOption(Year, QStringLiteral("Y"), QStringLiteral("the year of the ticket's date")),
          archiveOption()},
         {},
         0,
         history},
        {QStringLiteral("check-sequence"),
         QStringLiteral("FROM"),
         QStringLiteral("the missing ticket numbers from FROM on (Kontrola vážních listů)"),
         {},
         {QStringLiteral("FROM")},
         1,
         checkSequence},
        {QStringLiteral("update-check"),
         QStringLiteral("[--no-fetch]"),
         QStringLiteral("ask the update server for a newer build (A, N, E or I)"),
         {QCommandLineOption(QStringLiteral("no-fetch"),
                             QStringLiteral("only compare; do not fetch the installer"))},
         {},
         0,
         updateCheck},
    };
}

} // namespace cli
