/*
 * Runs the UI tests offscreen, with a private XDG runtime folder where none is set and with the
 * application name and default locale the program uses, then runs every registered gtest.
 */
#include "app/workstationlocale.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QDir::tempPath() + QStringLiteral("/vk-runtime");
        QDir().mkpath(runtime);
        // Owner-only permissions, as Qt expects of a runtime folder.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vovuvaKOR"));
    // the workstation's format, as the program takes it: Czech where the environment names none
    QLocale::setDefault(app::workstationLocale({}));
    app::keepFilesLocaleFree();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
