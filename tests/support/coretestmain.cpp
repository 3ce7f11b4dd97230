#include <QCoreApplication>
#include <clocale>
#include <gtest/gtest.h>

// The tests of the layers below the windows run without a GUI application.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vovuvaKOR"));
    // files come out as the programs write them under any desktop locale
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
