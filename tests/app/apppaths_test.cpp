#include "app/apppaths.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// An installed program cannot write beside itself: its shipped settings start the user's own.
TEST(AppPaths, settingsStayBesideAWritableProgramElseTheUsersCopyOfTheShippedOnesIsUsed)
{
    QTemporaryDir program;
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QFile shipped(program.filePath(QStringLiteral("vovuvaKOR.ini")));
    ASSERT_TRUE(shipped.open(QIODevice::WriteOnly));
    shipped.write("[Regional]\r\nLocale=cs_CZ\r\n");
    shipped.close();

    EXPECT_EQ(app::programPaths(program.path(), true).programIni(), shipped.fileName());

    const app::AppPaths installed = app::programPaths(program.path(), false);
    const QString own = home.filePath(QStringLiteral("vovuvaKOR/vovuvaKOR.ini"));
    EXPECT_EQ(installed.programIni(), own);
    EXPECT_EQ(installed.inProgramDir(QStringLiteral("fr3")),
              program.filePath(QStringLiteral("fr3")));
    EXPECT_EQ(contentOf(own), "[Regional]\r\nLocale=cs_CZ\r\n");
    EXPECT_TRUE(QFile::permissions(own) & QFile::WriteOwner);

    // what the user keeps is not overwritten by the shipped file again
    QFile kept(own);
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("[TForm1]\r\nOpenDialog1_FileName=/data/wgschein.xml\r\n");
    kept.close();
    app::programPaths(program.path(), false);
    EXPECT_EQ(contentOf(own), "[TForm1]\r\nOpenDialog1_FileName=/data/wgschein.xml\r\n");
    qunsetenv("XDG_CONFIG_HOME");
}
