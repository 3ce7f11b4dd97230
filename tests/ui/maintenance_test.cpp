/*
 * Covers the maintenance commands: the sequence-check dialog, deleting a ticket from the live
 * table or the archive, and the check for a newer build against a local HTTP server. The fixture
 * helpers read tickets as number/year pairs and answer the deletion question by a button's
 * caption. Each command is triggered from its menu action while a handler registered beforehand
 * works the modal window it opens.
 */
#include "app/inifile.h"
#include "support/httpserver.h"
#include "support/listfixture.h"
#include "support/modalhelper.h"
#include "ui/sequencecheckdialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

class MaintenanceTest : public ListFixture {
protected:
    // The result is "number/year" pairs separated by group_concat's default comma, sorted by
    // number and then date. Two 815 tickets of 2015 and 2016 therefore read "815/2015,815/2016".
    QString vazlabNumbers(const char *table = "vazlab")
    {
        return database.scalar(QStringLiteral("select group_concat(concat(CISLODOKLA, '/', "
                                              "year(DATUM)) order by CISLODOKLA, DATUM) from %1")
                                   .arg(QLatin1String(table)));
    }
    // "Smazat VL" on the current row, answered with `answer`; returns the question's text.
    QString deleteCurrent(const QString &answer)
    {
        QString question;
        // The question is read before any button is clicked, since the click closes the box. If no
        // caption matches, nothing is clicked.
        whenModalOpens([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            question = box->windowTitle() + u'|' + box->text();
            for (QAbstractButton *button : box->buttons())
                if (button->text() == answer)
                    button->click();
        });
        window->menus().smazatVL->trigger();
        return question;
    }
};

TEST_F(MaintenanceTest, sequenceCheckDialogListsTheGaps)
{
    bool checked = false;
    whenModalOpens([&](QWidget *modal) {
        auto *dialog = qobject_cast<ui::SequenceCheckDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Kontrola poslounosti vážních listů"));
        EXPECT_EQ(dialog->result()->toPlainText(), QStringLiteral("seznam chybějících"));
        QPushButton *run = dialog->findChild<QPushButton *>(QStringLiteral("suiButton1"));
        // The letter l makes the start number invalid. One error must be reported and the result
        // text must stay unchanged.
        dialog->entry()->setText(QStringLiteral("8l3")); // a typing slip: refused, nothing lost
        run->click();
        EXPECT_EQ(errors.size(), 1);
        EXPECT_EQ(dialog->result()->toPlainText(), QStringLiteral("seznam chybějících"));
        dialog->entry()->setText(QStringLiteral("813"));
        run->click();
        // Starting from 813, the numbers 813 and 814 are listed as missing between the start and
        // end markers.
        EXPECT_EQ(dialog->result()->toPlainText(),
                  QStringLiteral("------- od 813\n813\n814\n------- konec"));
        checked = true;
        dialog->reject();
    });
    window->menus().kontrolaVazenichListu->trigger();
    EXPECT_TRUE(checked);
}

TEST_F(MaintenanceTest, deletionRemovesTheNumberInItsYearFromTheTableShown)
{
    // Number 815 now exists both in the live table for 2016 and in the archive for 2015, so
    // deletion must pick the right table and year.
    database.connection().exec(
        QStringLiteral("insert into vazlab (CISLODOKLA, DATUM, TYPDOKLADU) values (815, "
                       "'2016-02-01', '01 Příjem')"));
    database.connection().exec(
        QStringLiteral("insert into vazlab_arch (CISLODOKLA, DATUM, TYPDOKLADU) values (815, "
                       "'2015-04-01', '01 Příjem')"));
    // The rebuild makes the inserted row appear in the listing before it is made current.
    listing().rebuild();
    listing().setCurrentRow(int(listedNumbers().indexOf(QStringLiteral("815"))));
    const QString before = vazlabNumbers();

    // Answering Zpět deletes nothing, so the live numbers match the snapshot taken before.
    EXPECT_EQ(deleteCurrent(QStringLiteral("Zpět")),
              QStringLiteral("Smazat vážní list.|Opravdu smazat vážní list 815 ?"));
    EXPECT_EQ(vazlabNumbers(), before);

    // the archive's 815 of 2015 goes; the live ticket of the same number and year stays
    window->menus().archiv->trigger();
    ASSERT_EQ(currentNumber(), QStringLiteral("815"));
    // The archive's only row goes, the live rows stay, and the archive list is read again and is
    // empty.
    deleteCurrent(QStringLiteral("Smazat"));
    EXPECT_EQ(database.count(QStringLiteral("vazlab_arch")), 0);
    EXPECT_EQ(vazlabNumbers(), before);
    EXPECT_TRUE(listedNumbers().isEmpty());

    window->menus().archiv->trigger();
    listing().setCurrentRow(int(listedNumbers().indexOf(QStringLiteral("815"))));
    const QDate current = listing().current()->date(QStringLiteral("DATUM"));
    deleteCurrent(QStringLiteral("Smazat"));
    EXPECT_EQ(database.scalar(QStringLiteral("select count(*) from vazlab where CISLODOKLA=815")),
              QStringLiteral("1")); // the other year's 815 stays
    EXPECT_EQ(
        database.scalar(QStringLiteral("select year(DATUM) from vazlab where CISLODOKLA=815")),
        QString::number(current.year() == 2015 ? 2016 : 2015));
    EXPECT_FALSE(listedNumbers().isEmpty()); // the list was read again
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(MaintenanceTest, updateCheckSaysWhatItFound)
{
    HttpServer server;
    // Update/Server in the program's ini file points the check at the local server.
    app::IniFile ini(site.programDir() + QStringLiteral("/vovuvaKOR.ini"));
    ini.load();
    ini.setValue(QStringLiteral("Update"), QStringLiteral("Server"), server.address());
    ini.save();
    const auto answer = [&] {
        QString text;
        whenModalOpens([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            text = box->text();
            box->buttons().first()->click();
        });
        window->menus().kontrolaNoveVerze->trigger();
        return text;
    };
    // The listed build date 2000-01-01 is older than the running build, so no update is offered.
    server.serve("/soubory/setupvlkor.ver", "x\r\nvovuvaKOR.exe 2000-01-01 00:00:00.000\r\n");
    EXPECT_EQ(answer(), QStringLiteral("Není nová verze."));

    // a newer build: its installer starts and the program ends
    const QString marker = site.workingDir() + QStringLiteral("/installed");
    server.serve("/soubory/setupvlkor.ver", "x\r\nvovuvaKOR.exe 2999-01-01 00:00:00.000\r\n");
    // The served installer is a shell script that touches the marker file, so its run can be seen
    // from the test.
    server.serve("/soubory/setupvlkor.exe", "#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n");
    EXPECT_EQ(answer(), QStringLiteral("Nyní bude aktualizován program Vážní list.\nBude proveden "
                                       "restart programu!"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 5000));
    // Starting the installer ends the program, so the window is gone.
    EXPECT_FALSE(window->isVisible());

    // Port 1 on the loopback address refuses the connection, so the check fails to connect.
    ini.setValue(QStringLiteral("Update"), QStringLiteral("Server"),
                 QStringLiteral("http://127.0.0.1:1"));
    ini.save();
    // A fresh window is needed because the previous one closed after the installer started.
    window = startWindow();
    EXPECT_EQ(answer(), QStringLiteral("Chyba připojení."));
    // The results above come only through message boxes, never through the error reporter.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}
