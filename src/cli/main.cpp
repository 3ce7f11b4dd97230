#include "clisession.h"
#include "commandline.h"
#include "databasecommands.h"
#include "db/error.h"
#include "output.h"
#include "printcommands.h"
#include "ticketcommands.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// The print commands run in the program beside this one, which has the libraries they need;
// it takes this run's place with the same arguments, streams and exit code.
int runPrinter(int argc, char *argv[])
{
    cli::out().flush();
    cli::err().flush();
    const QByteArray printer =
        (QCoreApplication::applicationDirPath() + QStringLiteral("/vovuvakor-cli-print"))
            .toLocal8Bit();
    std::vector<char *> arguments(argv, argv + argc + 1);
    arguments[0] = const_cast<char *>(printer.constData());
    execv(printer.constData(), arguments.data());
    throw vk::Error(
        QStringLiteral("%1 nelze spustit: %2")
            .arg(QString::fromLocal8Bit(printer), QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace

// The commands that print nothing start here without the GUI libraries.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    cli::prepareRun();
    QList<cli::Command> printing = cli::printCommandTable();
    for (cli::Command &command : printing)
        command.run = [&](const QCommandLineParser &) { return runPrinter(argc, argv); };
    return cli::runCommandLine(cli::ticketCommands() + cli::databaseCommands() + printing,
                               QCoreApplication::arguments().mid(1));
}
