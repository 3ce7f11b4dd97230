#include <QCoreApplication>
#include <gtest/gtest.h>

// The tests of the layers below the windows run without a GUI application.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vovuvaKOR"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
