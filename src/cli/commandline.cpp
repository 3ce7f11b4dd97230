/*
 * Parses and dispatches the command line over a table of Command entries. runCommandLine handles
 * the program-wide --help, --help-all and --version, and finds the command by its leading words.
 * It parses the rest with QCommandLineParser and checks the count of positional arguments before
 * calling the command's run. Every wrong use goes through wrongUse, which prints the message and a
 * hint to the command's help and returns 2. A vk::Error prints its message and returns 1. The help
 * texts are built from the same table, aligned by table().
 */
#include "commandline.h"

#include "app/platforminfo.h"
#include "db/error.h"
#include "output.h"

namespace cli {

namespace {

const char *const ProgramName = "vovuvakor-cli";

QString exitCodesHelp()
{
    return QStringLiteral("Exit codes:\n"
                          "  0  done\n"
                          "  1  failed (the reason on standard error)\n"
                          "  2  wrong use (a wrong command, option or value)\n"
                          "  3  done with warnings (settle: tickets left without a price)\n"
                          "  4  incomplete (print template --strict: something left out or "
                          "empty; nothing written)\n");
}

// "  name  text" lines with the texts in one column.
QString table(const QList<QPair<QString, QString>> &rows)
{
    // The widest name sets the column, and each name is padded to it plus two spaces. With names
    // "ab" and "abcd", both texts start at column 2+4+2=8.
    qsizetype width = 0;
    for (const auto &row : rows)
        width = std::max(width, row.first.size());
    QString text;
    for (const auto &row : rows)
        text += QStringLiteral("  ") + row.first.leftJustified(width + 2) + row.second + u'\n';
    return text;
}

QString optionName(const QCommandLineOption &option)
{
    QStringList names;
    for (const QString &name : option.names())
        names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    QString text = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        text += QStringLiteral(" <") + option.valueName() + u'>';
    return text;
}

int wrongUse(const QString &command, const QString &message)
{
    // The command's name follows the program's only when a command was found, so an unknown
    // command gets the bare program name on both lines.
    err() << ProgramName << (command.isEmpty() ? QString() : u' ' + command) << ": " << message
          << "\nTry '" << ProgramName << (command.isEmpty() ? QString() : u' ' + command)
          << " --help'.\n";
    return WrongUse;
}

} // namespace

const Command *findCommand(const QList<Command> &commands, const QStringList &arguments)
{
    // The first command whose words all lead the arguments wins, so list order decides when one
    // name begins another. A two-word name like "database create" needs both words.
    for (const Command &command : commands) {
        const QStringList words = command.name.split(u' ');
        // Fewer arguments than the name has words give a shorter list, which cannot match.
        if (arguments.mid(0, words.size()) == words)
            return &command;
    }
    return nullptr;
}

QString programHelp(const QList<Command> &commands)
{
    QList<QPair<QString, QString>> rows;
    for (const Command &command : commands)
        rows << qMakePair(command.name, command.summary);
    return QStringLiteral("Usage: %1 COMMAND [OPTIONS]\n"
                          "The ticket office of vovuvaKOR without its window: imports, "
                          "settlements, prints and exports\nagainst the database named in "
                          "../kavrid05.ini (from the working directory).\n\nCommands:\n")
               .arg(QLatin1String(ProgramName)) +
           table(rows) + QStringLiteral("\nOptions:\n") +
           table({{QStringLiteral("-h, --help"),
                   QStringLiteral("this help; COMMAND --help tells a command's options")},
                  {QStringLiteral("-v, --version"), QStringLiteral("the program's version")}}) +
           u'\n' + exitCodesHelp();
}

QString commandHelp(const Command &command)
{
    QList<QPair<QString, QString>> rows;
    for (const QCommandLineOption &option : command.options)
        rows << qMakePair(optionName(option), option.description());
    // -h/--help is listed here because runCommandLine adds it to the parser beside the command's
    // own options.
    rows << qMakePair(QStringLiteral("-h, --help"), QStringLiteral("this help"));
    return QStringLiteral("Usage: %1 %2 %3\n%4\n\nOptions:\n")
               .arg(QLatin1String(ProgramName), command.name, command.usage, command.summary) +
           table(rows) + u'\n' + exitCodesHelp();
}

QString commandDetails(const Command &command)
{
    QList<QPair<QString, QString>> rows;
    for (const QCommandLineOption &option : command.options)
        rows << qMakePair(optionName(option), option.description());
    // An empty usage leaves no stray space after the name.
    const QString usage = command.usage.isEmpty() ? QString() : u' ' + command.usage;
    return QStringLiteral("%1%2:\n  %3\n\n").arg(command.name, usage, command.summary) +
           table(rows);
}

qint64 wholeNumber(const QString &option, const QString &value)
{
    bool ok = false;
    // Anything toLongLong cannot read in base ten, such as "12k" or an empty value, becomes a
    // wrong use naming the option.
    const qint64 number = value.toLongLong(&ok);
    if (!ok)
        throw WrongUseError(
            QStringLiteral("--%1 needs a whole number, not '%2'").arg(option, value));
    return number;
}

QString required(const QCommandLineParser &parser, const QString &option)
{
    // Throwing lets runCommandLine report the missing option as a wrong use under the command's
    // name.
    if (!parser.isSet(option))
        throw WrongUseError(QStringLiteral("--%1 is needed").arg(option));
    return parser.value(option);
}

QCommandLineOption valueOption(const QString &name, const QString &valueName,
                               const QString &description)
{
    return QCommandLineOption(name, description, valueName);
}

int runCommandLine(const QList<Command> &commands, const QStringList &arguments)
{
    const QString first = arguments.value(0);
    // With no arguments, the help goes to standard error with exit code 2. An explicit --help
    // prints it to standard output with 0, and anything after --help is refused.
    if (arguments.isEmpty() || first == QStringLiteral("--help") || first == QStringLiteral("-h")) {
        if (arguments.size() > 1)
            return wrongUse({}, QStringLiteral("unexpected argument '%1'").arg(arguments[1]));
        (arguments.isEmpty() ? err() : out()) << programHelp(commands);
        return arguments.isEmpty() ? WrongUse : Done;
    }
    if (first == QStringLiteral("--help-all")) { // the manual page is made from it
        out() << programHelp(commands);
        for (const Command &command : commands)
            out() << u'\n' << commandDetails(command);
        return Done;
    }
    if (first == QStringLiteral("--version") || first == QStringLiteral("-v")) {
        out() << ProgramName << ' ' << platform::exeVersionText() << '\n';
        return Done;
    }
    // An option placed before any command also reaches this point, and is reported as an unknown
    // option rather than an unknown command.
    const Command *command = findCommand(commands, arguments);
    if (!command)
        return wrongUse({}, first.startsWith(u'-')
                                ? QStringLiteral("unknown option '%1'").arg(first)
                                : QStringLiteral("unknown command '%1'").arg(first));

    QCommandLineParser parser;
    // ParseAsLongOptions makes "-pdf" mean --pdf rather than the letters p, d and f.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(command->options);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("this help"));
    parser.addOption(help);
    // The spaces in the name count its words, so "print table" skips two arguments before parsing.
    const int words = int(command->name.count(u' ')) + 1;
    // the parser takes the program's name first
    if (!parser.parse(QStringList{QLatin1String(ProgramName)} + arguments.mid(words)))
        return wrongUse(command->name, parser.errorText());
    // Help is answered before the positional checks, so a command's --help works without its
    // required arguments.
    if (parser.isSet(help)) {
        out() << commandHelp(*command);
        return Done;
    }
    const QStringList positionals = parser.positionalArguments();
    // The missing names are those past the ones given. With positionals {"FILE","X"} and one
    // argument given, the message is "missing X".
    if (positionals.size() < command->requiredPositionals)
        return wrongUse(command->name,
                        QStringLiteral("missing %1")
                            .arg(command->positionals.mid(positionals.size()).join(u' ')));
    // Only the first surplus argument is named.
    if (positionals.size() > command->positionals.size())
        return wrongUse(command->name, QStringLiteral("unexpected argument '%1'")
                                           .arg(positionals[command->positionals.size()]));
    // tellHistoryOff runs after a returned code and after a vk::Error, so a change kept out of the
    // history is still said. The WrongUseError branch returns without it.
    try {
        const int code = command->run(parser);
        tellHistoryOff();
        return code;
    } catch (const WrongUseError &error) {
        return wrongUse(command->name, error.message);
    } catch (const vk::Error &error) {
        err() << error.message() << '\n';
        tellHistoryOff();
        return Failed;
    }
}

} // namespace cli
