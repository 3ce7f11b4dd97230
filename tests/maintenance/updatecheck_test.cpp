/*
 * Checks maintenance::checkForUpdate against a local HttpServer. It reads /soubory/setupvlkor.ver
 * and compares the stamp on its second line, as text, with the program file's modification time,
 * writing both stamps to verze.log. When asked, it fetches setupvlkor.exe into the folder. The
 * result is 'A' for a newer build, 'N' for none or an unusable version file, 'I' for a newer build
 * without a usable installer, and 'E' when the server fails or is too slow. The fixture sets the
 * program file's time before each test, and publish replaces both served files.
 */
#include "app/apppaths.h"
#include "maintenance/updatecheck.h"
#include "support/httpserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An unreadable file gives "(missing)", so a failed comparison prints something readable.
QByteArray fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// A program folder with a program file last written at 2017-03-15 10:20:28 and a server.
class UpdateCheckTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    HttpServer server;
    maintenance::UpdateSettings settings;

    void SetUp() override
    {
        settings.server = QUrl(server.address());
        settings.folder = folder.path();
        settings.programFile = folder.filePath(QStringLiteral("vovuvaKOR"));
        QFile program(settings.programFile);
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("program");
        program.flush();
        // The fixed modification time is the program stamp written to verze.log as 2017-03-15
        // 10:20:28.
        ASSERT_TRUE(program.setFileTime(QDateTime(QDate(2017, 3, 15), QTime(10, 20, 28)),
                                        QFileDevice::FileModificationTime));
    }
    void publish(const char *line2)
    {
        // The version file is a "[verze]" line and the given second line, each ending in CRLF.
        server.serve("/soubory/setupvlkor.ver", QByteArray("[verze]\r\n") + line2 + "\r\n");
        server.serve("/soubory/setupvlkor.exe", "#!/bin/sh\n");
    }
    QString path(const char *name) const { return folder.filePath(QString::fromLatin1(name)); }
};

} // namespace

TEST_F(UpdateCheckTest, aNewerPublishedStampFetchesTheInstaller)
{
    // The published stamp is one second newer. The path before the name and the ".000"
    // milliseconds are not part of publishedStamp.
    publish("C:\\Program Files\\vovuvaKOR.exe 2017-03-15 10:20:29.000");
    const maintenance::UpdateResult result = maintenance::checkForUpdate(settings, true);
    EXPECT_EQ(result.result, u'A') << result.reason.toStdString();
    EXPECT_EQ(result.publishedStamp, QStringLiteral("2017-03-15 10:20:29"));
    EXPECT_EQ(result.installerPath, path("setupvlkor.exe"));
    EXPECT_EQ(fileText(path("setupvlkor.exe")), "#!/bin/sh\n");
    EXPECT_EQ(fileText(path("verze.log")),
              "Verze programu: 2017-03-15 10:20:28\r\nVerze internet: 2017-03-15 10:20:29\r\n");
    ASSERT_FALSE(server.requests().isEmpty());
    // The first request carries the update User-Agent and asks that no cached copy be used.
    EXPECT_TRUE(server.requests()[0].contains("User-Agent: vovuvaKOR-update"));
    EXPECT_TRUE(server.requests()[0].contains("Cache-Control: no-cache"));
}

TEST_F(UpdateCheckTest, stampsComparedAsText)
{
    // Only a real date that sorts after the program stamp counts as newer. The name matches in any
    // letter case, after a path and before a tab.
    const struct {
        const char *line2;
        QChar result;
    } cases[] = {
        {"vovuvaKOR.exe 2017-03-15 10:20:28.000", u'N'},      // equal
        {"vovuvaKOR.exe 2017-03-15 10:20:27.000", u'N'},      // older
        {"x\\VOVUVAKOR.EXE\t2017-03-16 00:00:00.000 ", u'A'}, // other letter case
        {"<html>Internal error</html>", u'N'},                // no name, no ".000"
        {"vovuvaKOR.exe 2099-13-45 10:20:29.000", u'N'},      // no real date: no newer build
        {"vovuvaKOR.exe zzzz.000", u'N'},                     // text sorting after any stamp
    };
    for (const auto &c : cases) {
        publish(c.line2);
        const maintenance::UpdateResult result = maintenance::checkForUpdate(settings, false);
        EXPECT_EQ(result.result, c.result) << c.line2;
        EXPECT_TRUE(
            fileText(path("verze.log")).startsWith("Verze programu: 2017-03-15 10:20:28\r\n"));
        // With false, a newer build is reported but nothing is fetched.
        EXPECT_FALSE(QFile::exists(path("setupvlkor.exe"))) << "fetched without being asked";
    }
    // verze.log is rewritten on each check and ends with the last published stamp, even an older
    // one.
    publish("vovuvaKOR.exe 2017-03-15 10:20:27.000");
    maintenance::checkForUpdate(settings, true);
    EXPECT_TRUE(fileText(path("verze.log")).endsWith("Verze internet: 2017-03-15 10:20:27\r\n"));
}

TEST_F(UpdateCheckTest, failuresNeverLeaveAFileToTrust)
{
    // a stale version file from an earlier check is deleted first; the server has none now
    QFile stale(path("setupvlkor.ver"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("x\r\nvovuvaKOR.exe 2099-01-01 00:00:00.000\r\n");
    stale.close();
    // The server has no version file now, so the check answers 'N' and the stale local copy is
    // gone.
    maintenance::UpdateResult result = maintenance::checkForUpdate(settings, true);
    EXPECT_EQ(result.result, u'N');
    EXPECT_FALSE(QFile::exists(path("setupvlkor.ver"))); // the 404 page was not saved either

    // A version file with no second line gives 'N' with a reason.
    server.serve("/soubory/setupvlkor.ver", "one line only");
    result = maintenance::checkForUpdate(settings, true);
    EXPECT_EQ(result.result, u'N');
    EXPECT_FALSE(result.reason.isEmpty());

    // a newer build whose installer the server lacks: nothing to start, and it says so
    server.serve("/soubory/setupvlkor.ver", "x\r\nvovuvaKOR.exe 2018-01-01 00:00:00.000\r\n");
    result = maintenance::checkForUpdate(settings, true);
    EXPECT_EQ(result.result, u'I');
    EXPECT_TRUE(result.installerPath.isEmpty());
    EXPECT_FALSE(QFile::exists(path("setupvlkor.exe")));

    // Port 1 refuses the connection and an empty URL names no server; both give 'E'.
    settings.server = QUrl(QStringLiteral("http://127.0.0.1:1"));
    EXPECT_EQ(maintenance::checkForUpdate(settings, true).result, u'E');
    settings.server = QUrl();
    EXPECT_EQ(maintenance::checkForUpdate(settings, true).result, u'E');
}

// A hostile or broken server: a cut installer, an endless trickle, a body too large, a
// redirect elsewhere. The check ends, and nothing it fetched is taken for a file.
TEST_F(UpdateCheckTest, aServerThatCutsTricklesOverfillsOrRedirectsGivesNoFile)
{
    publish("vovuvaKOR.exe 2018-01-01 00:00:00.000");
    // The header promises 100000 bytes but the connection closes after 50000, so the cut installer
    // is not kept.
    server.serveRaw("/soubory/setupvlkor.exe",
                    "HTTP/1.1 200 X\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n" +
                        QByteArray(50000, 'x'));
    maintenance::UpdateResult result = maintenance::checkForUpdate(settings, true);
    EXPECT_EQ(result.result, u'I') << result.reason.toStdString();
    EXPECT_FALSE(QFile::exists(path("setupvlkor.exe")));

    // A 5000-byte installer over a 1000-byte limit is refused the same way.
    settings.installerMaxBytes = 1000;
    server.serve("/soubory/setupvlkor.exe", QByteArray(5000, 'x'));
    EXPECT_EQ(maintenance::checkForUpdate(settings, true).result, u'I');
    EXPECT_FALSE(QFile::exists(path("setupvlkor.exe")));

    // The version file trickles in. versionDeadlineMs of 1500 makes the check end well inside ten
    // seconds with 'E'.
    server.serveDripping("/soubory/setupvlkor.ver", 200);
    settings.versionDeadlineMs = 1500;
    QElapsedTimer clock;
    clock.start();
    result = maintenance::checkForUpdate(settings, false);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(result.result, u'E') << result.reason.toStdString();

    HttpServer elsewhere;
    elsewhere.serve("/soubory/setupvlkor.ver", "x\r\nvovuvaKOR.exe 2018-01-01 00:00:00.000\r\n");
    // A 302 to another server is not followed. The result is 'N', and the other server gets no
    // request at all.
    server.serveRaw("/soubory/setupvlkor.ver",
                    "HTTP/1.1 302 Found\r\nLocation: " + elsewhere.address().toLatin1() +
                        "/soubory/setupvlkor.ver\r\nContent-Length: 0\r\nConnection: "
                        "close\r\n\r\n");
    EXPECT_EQ(maintenance::checkForUpdate(settings, false).result, u'N');
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}
