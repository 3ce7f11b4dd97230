#include "app/apppaths.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

// An installed program cannot write beside itself: each user (and each service) keeps what it
// changed in its own file and reads the rest from the machine's settings, then from the shipped
// ones, so an administrator's later edit of the machine's file reaches every user who did not set
// that key. Only the user's own file is written.
TEST(AppPaths, settingsStayBesideAWritableProgramElseAUsersOwnAreReadOverTheMachines)
{
    QTemporaryDir program;
    QTemporaryDir home;
    QTemporaryDir etc;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    const QString shipped = program.filePath(QStringLiteral("vovuvaKOR.ini"));
    write(shipped,
          "[Regional]\r\nLocale=\r\n[Office]\r\nVersions=\r\n[Update]\r\nServer=shipped\r\n");

    EXPECT_EQ(app::programPaths(program.path(), true).programIni(), shipped);
    EXPECT_EQ(app::programPaths(program.path(), true).programSettings().path(), shipped);

    app::AppPaths installed = app::programPaths(program.path(), false);
    installed.machineSettings = etc.filePath(QStringLiteral("vovuvaKOR.ini"));
    const QString own = home.filePath(QStringLiteral("vovuvaKOR/vovuvaKOR.ini"));
    EXPECT_EQ(installed.programIni(), own);
    EXPECT_FALSE(QFile::exists(own)); // nothing copied: the user has changed nothing yet
    EXPECT_TRUE(QDir(installed.settingsDir).exists()); // but it can be written at once
    EXPECT_EQ(installed.inProgramDir(QStringLiteral("fr3")),
              program.filePath(QStringLiteral("fr3")));

    write(installed.machineSettings, "; the machine's\r\n[Regional]\r\nLocale=cs_CZ\r\n"
                                     "[Office]\r\nVersions=12.0\r\n");
    // an earlier version's copy of the shipped file: its empty keys read as the machine has them
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("vovuvaKOR"))));
    write(own, "[Regional]\r\nLocale=\r\n[Office]\r\nVersions=16.0\r\n");

    app::IniFile settings = installed.programSettings();
    settings.load();
    const struct {
        const char *section, *key, *expected;
    } cases[] = {
        {"Regional", "Locale", "cs_CZ"}, // empty in the user's: the machine's
        {"Office", "Versions", "16.0"},  // the user's over the machine's
        {"Update", "Server", "shipped"}, // only shipped
        {"Update", "Nothing", "<default>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(settings.value(QString::fromLatin1(c.section), QString::fromLatin1(c.key),
                                 QStringLiteral("<default>")),
                  QString::fromLatin1(c.expected))
            << c.key;
    EXPECT_TRUE(settings.contains(QStringLiteral("Update"), QStringLiteral("Server")));

    settings.setValue(QStringLiteral("TForm1"), QStringLiteral("OpenDialog1_FileName"),
                      QStringLiteral("/data/wgschein.xml"));
    settings.save();
    QFile kept(own);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "[Regional]\r\nLocale=\r\n\r\n[Office]\r\nVersions=16.0\r\n\r\n"
                              "[TForm1]\r\nOpenDialog1_FileName=/data/wgschein.xml\r\n\r\n");
    qunsetenv("XDG_CONFIG_HOME");
}
