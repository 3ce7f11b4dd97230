#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace cli {

// The exit codes of every command.
enum ExitCode { Done = 0, Failed = 1, WrongUse = 2, DoneWithWarnings = 3, Incomplete = 4 };

// A wrong use of a command found after its arguments were parsed (a value out of its range, a
// missing option): said with the command's name and a pointer to its help, exit 2.
class WrongUseError {
public:
    explicit WrongUseError(QString message)
        : message(std::move(message))
    {
    }
    QString message;
};

// One command of vovuvakor-cli: its name (one or two words), its arguments after the name as
// the usage line shows them, a line of what it does, its options, how many positional arguments
// it takes, and what it runs.
struct Command {
    QString name;
    QString usage;
    QString summary;
    QList<QCommandLineOption> options;
    QStringList positionals; // names of the positional arguments, for the help
    int requiredPositionals = 0;
    std::function<int(const QCommandLineParser &)> run;
};

// The command the arguments (without the program's name) start with; null when none.
const Command *findCommand(const QList<Command> &commands, const QStringList &arguments);

// Runs the command line: --help and --version at the top, COMMAND --help, the command with
// its parsed options; a wrong use says what was wrong and gives 2, a failure gives its message
// on standard error and 1.
int runCommandLine(const QList<Command> &commands, const QStringList &arguments);

// The help of the program and of one command, as --help prints them.
QString programHelp(const QList<Command> &commands);
QString commandHelp(const Command &command);
// A command's usage, line and options, for the manual page (--help-all).
QString commandDetails(const Command &command);

// The value of a whole-number option; a value that is not one is a wrong use naming it.
qint64 wholeNumber(const QString &option, const QString &value);
// The value of an option the command cannot do without; its absence is a wrong use.
QString required(const QCommandLineParser &parser, const QString &option);
// An option with a value: its names (the first is the long one), its value's name, its line.
QCommandLineOption valueOption(const QString &name, const QString &valueName,
                               const QString &description);

} // namespace cli
