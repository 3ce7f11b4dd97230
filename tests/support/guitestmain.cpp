#include <QGuiApplication>
#include <clocale>
#include <gtest/gtest.h>

// Reports lay text out with real fonts: a GUI application without a screen.
int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("vovuvaKOR"));
    // files come out as the programs write them under any desktop locale
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
