#include "clisession.h"
#include "commandline.h"
#include "printcommands.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <unistd.h>

// vovuvakor-cli's print commands: laying text out takes the GUI application, without a screen.
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) { // a service has no session of its own
        const QString runtime =
            QDir::tempPath() + QStringLiteral("/vovuvakor-runtime-") + QString::number(getuid());
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    QGuiApplication application(argc, argv);
    cli::prepareRun();
    return cli::runCommandLine(cli::printCommands(), QCoreApplication::arguments().mid(1));
}
