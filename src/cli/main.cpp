#include "app/workstationlocale.h"
#include "clisession.h"
#include "commandline.h"
#include "db/error.h"
#include "output.h"
#include "printcommands.h"
#include "ticketcommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <memory>
#include <unistd.h>

namespace {

// Printing lays text out with real fonts, which takes the GUI application (without a screen);
// every other command starts without it.
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char *argv[], bool graphical)
{
    if (!graphical)
        return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) { // a service has no session of its own
        const QString runtime =
            QDir::tempPath() + QStringLiteral("/vovuvakor-runtime-") + QString::number(getuid());
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    return std::make_unique<QGuiApplication>(argc, argv);
}

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char *argv[])
{
    const QList<cli::Command> commands = cli::ticketCommands() + cli::printCommands();
    const cli::Command *command = cli::findCommand(commands, argumentsOf(argc, argv));
    const auto application = makeApplication(argc, argv, command && command->graphical);
    QCoreApplication::setApplicationName(QStringLiteral("vovuvaKOR"));
    app::useWorkstationLocale(cli::programPaths().programIni());
    try {
        const int code = cli::runCommandLine(commands, QCoreApplication::arguments().mid(1));
        cli::tellHistoryOff();
        return code;
    } catch (const vk::Error &error) {
        cli::err() << error.message() << '\n';
        return cli::Failed;
    }
}
