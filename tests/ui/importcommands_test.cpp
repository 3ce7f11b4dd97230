#include "app/storedvalues.h"
#include "app/workstationlocale.h"
#include "support/listfixture.h"
#include "support/modalhelper.h"
#include "ui/bottompanel.h"
#include "ui/errorguard.h"
#include "ui/importcommands.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class ImportCommandsTest : public ListFixture {
protected:
    QString ticket() const { return site.workingDir() + QStringLiteral("/wgschein_data.xml"); }
    void SetUp() override
    {
        ListFixture::SetUp();
        QFile::copy(sourcePath(QStringLiteral("samples/wgschein_data.xml")), ticket());
        window->session().state().importFilePath = ticket();
        window->imports().setRetryWait(1);
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    }
    void TearDown() override
    {
        QLocale::setDefault(app::workstationLocale({})); // as the test run set it
        ListFixture::TearDown();
    }
};

TEST_F(ImportCommandsTest, buttonImportsConfirmsAndBringsTheListBack)
{
    QString confirmation;
    whenModalOpens([&](QWidget *box) {
        confirmation = box->windowTitle() + u'|' +
                       box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    window->bottomPanel()->nacistVazniList->click();
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(confirmation, QStringLiteral("Soubor přenesen.|Vážní list přenesen."));
    EXPECT_TRUE(listing().isOpen());
    EXPECT_EQ(listedNumbers().first(), QStringLiteral("5001"));
    EXPECT_EQ(
        database.scalar(QStringLiteral("select NAZEVPODNI from vazlab where cislodokla=5001")),
        QStringLiteral("Zemědělské družstvo Kněžice"));

    // minimised, the window's watch does not take the same file over again: that would replace
    // the row, and with it whatever the clerk settled on it meanwhile
    const QString id =
        database.scalar(QStringLiteral("select id from vazlab where cislodokla=5001"));
    window->doListy();
    window->imports().watch().tick();
    EXPECT_EQ(database.scalar(QStringLiteral("select id from vazlab where cislodokla=5001")), id);
    EXPECT_EQ(window->imports().lastFailure(), QString());
}

TEST_F(ImportCommandsTest, unattendedImportKeepsItsFailureForTheReturningUser)
{
    const auto writtenAgo = [this](int seconds) { // the weighbridge wrote it so long ago
        QFile file(ticket());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds),
                                     QFileDevice::FileModificationTime));
    };
    writtenAgo(60);
    window->doListy();
    database.connection().exec(QStringLiteral("rename table vazlab to vazlab_gone"));
    window->imports().watch().tick();
    EXPECT_TRUE(window->imports().lastFailure().contains(QStringLiteral("vazlab")));
    EXPECT_TRUE(window->imports().lastFailure().contains(QStringLiteral("neprijate")));
    EXPECT_EQ(errors, QStringList()); // nothing popped up over the minimised window
    EXPECT_TRUE(window->importTimer().isActive());
    EXPECT_FALSE(window->session().connection().isOpen());
    EXPECT_EQ(QDir(site.workingDir() + QStringLiteral("/neprijate")).entryList(QDir::Files).size(),
              2);

    // the refused file is kept, not tried again; the next one is taken over
    database.connection().exec(QStringLiteral("rename table vazlab_gone to vazlab"));
    window->imports().watch().tick();
    EXPECT_EQ(database.count(QStringLiteral("vazlab where cislodokla=5001")), 0);
    writtenAgo(10);
    window->imports().watch().tick();
    EXPECT_EQ(database.count(QStringLiteral("vazlab where cislodokla=5001")), 1);
    EXPECT_FALSE(window->session().connection().isOpen());

    window->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, 2000));
    EXPECT_TRUE(errors.first().contains(QStringLiteral("vazlab")));
}

TEST_F(ImportCommandsTest, failedImportByHandBringsTheListBack)
{
    QFile broken(ticket());
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<wgschein><wg_nummer>5001</wg_nummer><brutto_zeit>ráno</brutto_zeit>");
    broken.close();
    window->bottomPanel()->nacistVazniList->click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(listing().isOpen());
    EXPECT_EQ(listedNumbers().size(), 3);
}

// Started with "/M" before the server can be reached (after a power cut the weighbridge
// computer may boot first): the check keeps running and takes the file over once it can.
TEST(UnattendedStart, serverMissingAtStartIsFoundByALaterCheck)
{
    QStringList errors;
    ui::setErrorReporter([&errors](const QString &message) { errors << message; });
    TestSite site;
    site.writeLogonForDatabaseToCome();
    const QString ticket = site.workingDir() + QStringLiteral("/wgschein_data.xml");
    QFile::copy(sourcePath(QStringLiteral("samples/wgschein_data.xml")), ticket);
    QFile written(ticket); // by the weighbridge, a minute before
    ASSERT_TRUE(written.open(QIODevice::ReadWrite));
    ASSERT_TRUE(written.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                    QFileDevice::FileModificationTime));
    written.close();
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));

    ui::MainWindow window({site.programDir(), site.workingDir()},
                          {QStringLiteral("vovuvaKOR"), QStringLiteral("/M")});
    window.imports().setRetryWait(1);
    window.start();
    window.session().state().importFilePath = ticket;
    window.show();
    ASSERT_TRUE(window.importTimer().isActive());
    window.imports().watch().tick();
    EXPECT_TRUE(window.importTimer().isActive());

    TestDatabase database; // the server comes up
    window.imports().watch().tick();
    EXPECT_EQ(database.count(QStringLiteral("vazlab where cislodokla=5001")), 1);
    EXPECT_EQ(errors, QStringList());
    QLocale::setDefault(app::workstationLocale({})); // as the test run set it
    ui::setErrorReporter({});
}

TEST_F(ImportCommandsTest, nastaveniChoosesTheFileAndCancelKeepsIt)
{
    QString other = site.workingDir() + QStringLiteral("/druhy.xml");
    QFile::copy(ticket(), other);
    whenModalOpens([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("xml (*.xml)")});
        dialog->selectFile(other);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    window->menus().nastaveni->trigger();
    EXPECT_EQ(window->session().state().importFilePath, other);

    whenModalOpens([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    window->menus().nastaveni->trigger();
    EXPECT_EQ(window->session().state().importFilePath, other);

    // a file the weighbridge has yet to write (first set-up, or while it replaces the file);
    // no file chosen before, so no earlier choice is marked in the dialog while it reads
    const QString future = site.workingDir() + QStringLiteral("/nova_vaha.xml");
    window->session().state().openDialogFileName.clear();
    whenModalOpens([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        dialog->setDirectory(site.workingDir());
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
            ->setText(QStringLiteral("nova_vaha.xml")); // typed by the user
        QMetaObject::invokeMethod(dialog, "accept");
    });
    window->menus().nastaveni->trigger();
    EXPECT_EQ(window->session().state().importFilePath, future);
    other = future;

    window->close();
    EXPECT_EQ(app::StoredValues::load(window->session().paths()).openDialogFileName, other);
}
