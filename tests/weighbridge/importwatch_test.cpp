#include "app/inifile.h"
#include "app/platforminfo.h"
#include "db/dberror.h"
#include "db/sqlliteral.h"
#include "support/printers.h"
#include "weighbridge/exclusiveopen.h"
#include "weighbridge/importwatch.h"
#include "weighbridge/ticketimport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

class ImportWatchTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString ticket = dir.filePath(QStringLiteral("wgschein_data.xml"));
    QString ini = dir.filePath(QStringLiteral("vovuvaKOR.ini"));
    bool minimised = true;
    int imports = 0;
    std::function<weighbridge::ImportOutcome()> importer = [this] {
        ++imports;
        return weighbridge::ImportOutcome::Imported;
    };
    QStringList failures;
    QString rejected = dir.filePath(QStringLiteral("neprijate"));
    std::function<weighbridge::FileUse(const QString &)> use = weighbridge::fileUse;
    weighbridge::ImportWatch watch{ini,
                                   dir.path(),
                                   {[this] { return minimised; }, [this] { return ticket; },
                                    [this] { return importer(); },
                                    [this](const QString &failure) { failures << failure; },
                                    [this](const QString &path) { return use(path); }}};
    QTimer &timer = watch.timer();

    void SetUp() override
    {
        writeTicket(QDateTime(QDate(2026, 12, 11), QTime(8, 0, 0)));
        watch.start();
    }
    void writeTicket(const QDateTime &modified)
    {
        QFile file(ticket);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<wgschein/>");
        file.flush();
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    QString xml(const QString &key)
    {
        app::IniFile file(ini);
        file.load();
        return file.value(QStringLiteral("XML"), key, QStringLiteral("<none>"));
    }
};

TEST_F(ImportWatchTest, newStampIsImportedOnceAndRemembered)
{
    watch.tick(); // no "Datum" yet: imports at once
    EXPECT_EQ(imports, 1);
    EXPECT_EQ(xml(QStringLiteral("Datum")), QStringLiteral("2026-12-11 08:00:00"));
    EXPECT_EQ(xml(QStringLiteral("Soubor")), QStringLiteral("2026-12-11 08:00:00"));
    EXPECT_TRUE(timer.isActive());

    writeTicket(QDateTime(QDate(2026, 12, 11), QTime(8, 0, 1))); // same stamp at two-second steps
    watch.tick();
    EXPECT_EQ(imports, 1);
    const QDateTime test =
        QDateTime::fromString(xml(QStringLiteral("Test")), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_LE(std::abs(test.secsTo(QDateTime::currentDateTime())), 2);

    writeTicket(QDateTime(QDate(2026, 12, 11), QTime(8, 5, 0)));
    watch.tick();
    EXPECT_EQ(imports, 2);
    EXPECT_EQ(failures, QStringList());
}

TEST_F(ImportWatchTest, windowShownNormallyOrMissingFileDoNothing)
{
    minimised = false;
    watch.tick();
    EXPECT_EQ(imports, 0);
    EXPECT_FALSE(QFile::exists(ini));

    minimised = true;
    ticket = dir.filePath(QStringLiteral("none.xml"));
    watch.tick();
    EXPECT_EQ(imports, 0);
    EXPECT_FALSE(QFile::exists(ini));
    EXPECT_TRUE(timer.isActive());
}

TEST_F(ImportWatchTest, fileHeldOpenByAnotherProgramWaitsForALaterTick)
{
    QProcess holder;
    holder.start(
        QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("exec 3<\"$0\"; echo held; exec sleep 30"), ticket});
    ASSERT_TRUE(holder.waitForReadyRead(5000));
    EXPECT_EQ(weighbridge::fileUse(ticket), weighbridge::FileUse::Held);
    watch.tick();
    EXPECT_EQ(imports, 0);
    EXPECT_EQ(xml(QStringLiteral("Soubor")), QStringLiteral("2026-12-11 08:00:00"));
    EXPECT_EQ(xml(QStringLiteral("Datum")), QStringLiteral("<none>"));

    holder.kill();
    holder.waitForFinished();
    EXPECT_EQ(weighbridge::fileUse(ticket), weighbridge::FileUse::Free);
    watch.tick();
    EXPECT_EQ(imports, 1);
}

TEST_F(ImportWatchTest, fileThatCannotBeTakenOverIsSetAsideWithItsErrorAndNotTriedAgain)
{
    importer = [this]() -> weighbridge::ImportOutcome {
        ++imports;
        throw vk::Error(QStringLiteral("'kdysi ráno' is not a valid date and time"));
    };
    watch.tick();
    EXPECT_EQ(xml(QStringLiteral("Datum")), QStringLiteral("2026-12-11 08:00:00"));
    const QStringList kept = QDir(rejected).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}-\\d{6}-wgschein_data\\.xml$"))
                    .match(kept[0])
                    .hasMatch())
        << kept[0].toStdString();
    EXPECT_EQ(kept[1], kept[0] + QStringLiteral(".txt"));
    QFile copy(QDir(rejected).filePath(kept[0]));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("<wgschein/>"));
    QFile error(QDir(rejected).filePath(kept[1]));
    ASSERT_TRUE(error.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(error.readAll()),
              QStringLiteral("'kdysi ráno' is not a valid date and time\n"));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(kept[0]));
    EXPECT_TRUE(timer.isActive());

    watch.tick(); // set aside once, not at every tick
    EXPECT_EQ(imports, 1);
}

TEST_F(ImportWatchTest, importThatFailsForWantOfTheServerIsTriedAgain)
{
    importer = [this]() -> weighbridge::ImportOutcome {
        ++imports;
        throw db::DbError(2013, QStringLiteral("Lost connection to server during query"));
    };
    watch.tick();
    EXPECT_EQ(failures, QStringList{QStringLiteral("Lost connection to server during query")});
    EXPECT_EQ(xml(QStringLiteral("Datum")), QStringLiteral("<none>"));

    importer = [this] {
        ++imports;
        return weighbridge::ImportOutcome::NoConnection;
    };
    watch.tick();
    EXPECT_EQ(xml(QStringLiteral("Datum")), QStringLiteral("<none>"));

    importer = [this] {
        ++imports;
        return weighbridge::ImportOutcome::Imported;
    };
    watch.tick();
    EXPECT_EQ(imports, 3);
    EXPECT_EQ(xml(QStringLiteral("Datum")), QStringLiteral("2026-12-11 08:00:00"));
    EXPECT_FALSE(QDir(rejected).exists());
}

TEST_F(ImportWatchTest, fileWrittenIsTakenOverWithoutWaitingForTheTimer)
{
    watch.tick();
    ASSERT_EQ(imports, 1);
    // two lorries seconds apart, the file replaced each time, both before the timer's next look
    for (int second : {10, 20}) {
        QFile::remove(ticket);
        writeTicket(QDateTime(QDate(2026, 12, 11), QTime(8, 0, second)));
        const int expected = imports + 1;
        EXPECT_TRUE(QTest::qWaitFor([&] { return imports == expected; }, 2000)) << second;
    }
    EXPECT_EQ(xml(QStringLiteral("Datum")), QStringLiteral("2026-12-11 08:00:20"));
}

// A shared folder grants no lease, and a program writing there from another computer does not
// show among this one's processes: the file is taken over once it has stayed the same for one
// whole period of the check.
TEST_F(ImportWatchTest, fileWhoseHolderCannotBeSeenIsTakenOverOnceItStaysTheSame)
{
    use = [](const QString &) { return weighbridge::FileUse::Unknown; };
    timer.setInterval(1000);
    watch.tick();
    EXPECT_EQ(imports, 0);
    writeTicket(QDateTime(QDate(2026, 12, 11), QTime(8, 0, 4))); // still being written
    watch.tick();
    EXPECT_EQ(imports, 0);
    QTest::qWait(100);
    watch.tick();
    EXPECT_EQ(imports, 0); // the same, but not for a whole period yet
    QTest::qWait(1000);
    watch.tick();
    EXPECT_EQ(imports, 1);
}

// Two weighbridge files watched from one program folder (two services, one settings file): each
// watch goes by its own file's last stamp, whatever the other took over meanwhile.
TEST_F(ImportWatchTest, watchesOfTwoFilesSharingOneProgramFolderKeepTheirOwnStamps)
{
    const QString secondTicket = dir.filePath(QStringLiteral("second/wgschein_data.xml"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(secondTicket).absolutePath()));
    int secondImports = 0;
    weighbridge::ImportWatch second{ini,
                                    dir.path(),
                                    {[] { return true; }, [&] { return secondTicket; },
                                     [&] {
                                         ++secondImports;
                                         return weighbridge::ImportOutcome::Imported;
                                     },
                                     [this](const QString &failure) { failures << failure; },
                                     [](const QString &) { return weighbridge::FileUse::Free; }}};
    const auto writeSecond = [&](const QTime &time) {
        QFile file(secondTicket);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<wgschein/>");
        file.flush();
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 11), time),
                                     QFileDevice::FileModificationTime));
    };
    for (const int minute : {1, 2, 3}) {
        writeTicket(QDateTime(QDate(2026, 12, 11), QTime(9, minute, 0)));
        watch.tick();
        writeSecond(QTime(9, minute, 30));
        second.tick();
        watch.tick(); // the other's import changes nothing for this file
        second.tick();
    }
    EXPECT_EQ(imports, 3);
    EXPECT_EQ(secondImports, 3);
    EXPECT_EQ(failures, QStringList());
}

// The site keeps what it took over in its working folder: a ticket the clerk took over by hand in
// the window is not taken over again (replacing the settled row) when the service starts with
// settings of its own, and what the service took is not taken again by a window minimised later.
TEST_F(ImportWatchTest, aFileTakenOverAnywhereAtTheSiteIsNotTakenOverAgain)
{
    watch.timer().stop();
    int byHand = 0;
    EXPECT_EQ(weighbridge::takeOver(dir.path(), ticket,
                                    [&] {
                                        ++byHand;
                                        return weighbridge::ImportOutcome::Imported;
                                    }),
              weighbridge::ImportOutcome::Imported);
    const auto declined = [] { return weighbridge::ImportOutcome::Declined; };
    writeTicket(QDateTime(QDate(2026, 12, 11), QTime(8, 10, 0)));
    weighbridge::takeOver(dir.path(), ticket, declined); // not taken: stays new
    writeTicket(QDateTime(QDate(2026, 12, 11), QTime(8, 0, 0)));

    int byService = 0;
    {
        weighbridge::ImportWatch service{
            dir.filePath(QStringLiteral("service.ini")),
            dir.path(),
            {[] { return true; }, [this] { return ticket; },
             [&] {
                 ++byService;
                 return weighbridge::ImportOutcome::Imported;
             },
             [this](const QString &failure) { failures << failure; },
             [](const QString &) { return weighbridge::FileUse::Free; }}};
        service.tick();
        EXPECT_EQ(byService, 0);

        writeTicket(QDateTime(QDate(2026, 12, 11), QTime(8, 20, 0)));
        service.tick();
        EXPECT_EQ(byService, 1);
    }             // stopped: the file is free for a window to watch
    watch.tick(); // the window's watch, with its own settings
    EXPECT_EQ(imports, 0);
    EXPECT_EQ(byHand, 1);
    EXPECT_EQ(failures, QStringList());
}

// A second watch of the same file says who watches it and takes nothing over.
TEST_F(ImportWatchTest, secondWatchOfOneFileIsRefusedWithItsHolder)
{
    watch.tick();
    ASSERT_EQ(imports, 1);
    QStringList secondFailures;
    int secondImports = 0;
    weighbridge::ImportWatch second{ini,
                                    dir.path(),
                                    {[] { return true; }, [this] { return ticket; },
                                     [&] {
                                         ++secondImports;
                                         return weighbridge::ImportOutcome::Imported;
                                     },
                                     [&](const QString &failure) { secondFailures << failure; },
                                     [](const QString &) { return weighbridge::FileUse::Free; }}};
    try {
        second.claimFile();
        FAIL() << "a second watch of the file should be refused";
    } catch (const vk::Error &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("už hlídá jiný program")))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QString::number(QCoreApplication::applicationPid())));
    }
    writeTicket(QDateTime(QDate(2026, 12, 11), QTime(9, 30, 0)));
    second.tick();
    second.tick();
    EXPECT_EQ(secondImports, 0);
    EXPECT_EQ(secondFailures.size(), 1); // said once
    watch.tick();
    EXPECT_EQ(imports, 2);
}

// A weighbridge that reopens the file and appends to it once a second: no half-written state is
// taken (nor rejected), the whole ticket is, once; and a rejected file written whole within the
// same second is taken when it is whole.
TEST_F(ImportWatchTest, aFileStillBeingWrittenIsTakenWholeOnce)
{
    QStringList read;
    importer = [&]() -> weighbridge::ImportOutcome {
        QFile file(ticket);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        read << QString::fromLatin1(content);
        if (!content.endsWith("</wgschein>"))
            throw vk::Error(QStringLiteral("Premature end of document"));
        ++imports;
        return weighbridge::ImportOutcome::Imported;
    };
    QFile::remove(ticket);
    const QList<QByteArray> parts{"<wgschein>", "<netto>12500</netto>", "<datum>11.12.2026",
                                  "</datum>", "</wgschein>"};
    for (const QByteArray &part : parts) {
        QFile file(ticket);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(part);
        file.close();
        QTest::qWait(1000); // the watch looks meanwhile, as the file system tells it of each write
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return imports == 1; }, 5000));
    EXPECT_EQ(read, QStringList{QString::fromLatin1(parts.join())});
    EXPECT_FALSE(QDir(rejected).exists());

    // a file rejected, then written whole in the same second: taken once whole
    const QDateTime second(QDate(2026, 12, 12), QTime(9, 0, 0));
    QFile broken(ticket);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("<wgschein>");
    broken.flush();
    ASSERT_TRUE(broken.setFileTime(second, QFileDevice::FileModificationTime));
    broken.close();
    watch.tick();
    EXPECT_EQ(imports, 1);
    EXPECT_TRUE(QDir(rejected).exists());
    QFile whole(ticket);
    ASSERT_TRUE(whole.open(QIODevice::WriteOnly | QIODevice::Truncate));
    whole.write("<wgschein></wgschein>");
    whole.flush();
    ASSERT_TRUE(whole.setFileTime(second.addMSecs(400), QFileDevice::FileModificationTime));
    whole.close();
    watch.tick();
    EXPECT_EQ(imports, 2);
}

// The rejected folder keeps the site's files only: a link is not followed, a file larger than a
// ticket is named, not copied, and the oldest copies make room once the folder is full.
TEST_F(ImportWatchTest, theRejectedFolderKeepsTheSitesFilesOnlyAndStaysBounded)
{
    use = [](const QString &) { return weighbridge::FileUse::Free; };
    importer = [this]() -> weighbridge::ImportOutcome {
        ++imports;
        throw vk::Error(QStringLiteral("not a ticket"));
    };
    QTemporaryDir elsewhere;
    const QString secret = elsewhere.filePath(QStringLiteral("passwd"));
    QFile secretFile(secret);
    ASSERT_TRUE(secretFile.open(QIODevice::WriteOnly));
    secretFile.write("root:x:0:0");
    secretFile.flush();
    ASSERT_TRUE(secretFile.setFileTime(QDateTime(QDate(2026, 12, 12), QTime(8, 0, 0)),
                                       QFileDevice::FileModificationTime));
    secretFile.close();
    QFile::remove(ticket);
    ASSERT_TRUE(QFile::link(secret, ticket));
    watch.tick();
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(QStringLiteral("je odkaz na ") + secret))
        << failures[0].toStdString();
    EXPECT_EQ(QDir(rejected).entryList(QDir::Files).filter(QStringLiteral(".xml")).size(), 1);
    EXPECT_EQ(QDir(rejected).entryList({QStringLiteral("*.xml")}, QDir::Files).size(), 0);

    // old copies filling the folder, then a file far larger than a ticket
    for (int i = 0; i < 5; ++i) {
        QFile old(
            QDir(rejected).filePath(QStringLiteral("20250101-00000%1-wgschein_data.xml").arg(i)));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        ASSERT_TRUE(old.resize(qint64(15) << 20));
    }
    QFile::remove(ticket);
    QFile large(ticket);
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    ASSERT_TRUE(large.resize(qint64(17) << 20));
    ASSERT_TRUE(large.setFileTime(QDateTime(QDate(2026, 12, 12), QTime(9, 0, 0)),
                                  QFileDevice::FileModificationTime));
    large.close();
    watch.tick();
    ASSERT_EQ(failures.size(), 2);
    EXPECT_TRUE(failures[1].contains(QStringLiteral("víc než vážní list; nekopíruje se")))
        << failures[1].toStdString();
    EXPECT_TRUE(failures[1].contains(QStringLiteral("smazány nejstarší kopie: "
                                                    "20250101-000000-wgschein_data.xml")))
        << failures[1].toStdString();
    qint64 held = 0;
    for (const QFileInfo &copy : QDir(rejected).entryInfoList(QDir::Files))
        held += copy.size();
    EXPECT_LE(held, qint64(64) << 20);
    EXPECT_FALSE(QFile::exists(
        QDir(rejected).filePath(QStringLiteral("20250101-000000-wgschein_data.xml"))));
}
