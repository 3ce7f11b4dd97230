/*
 * Exercises the CMR printing dialog opened from the main grid's "Tisk CMR" action, against a
 * database seeded with two carriers and with the cmr and prohla report files copied under the
 * program directory. Each test opens the dialog through withDialog, which arms a handler for the
 * next modal CmrDialog before triggering the action, so the test's actions run while the dialog is
 * modal. Printing goes through printed, which arms a second handler for the report preview,
 * exports a PDF and reads its text back through the external pdftotext tool. Results are checked
 * in the vazlabcmr and vazlabdopravce tables and in the fixture's errors list.
 */
#include "app/inifile.h"
#include "support/listfixture.h"
#include "support/modalhelper.h"
#include "ui/carrierlist.h"
#include "ui/cmrdialog.h"
#include "ui/reportpreview.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolTip>

class CmrTest : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        // Two carriers are seeded; listed by dopra1, Autodoprava Novák is row 0 and ČSAD Pelhřimov
        // row 1, which the tests pick by row index.
        database.connection().exec(QStringLiteral(
            "insert into vazlabdopravce (dopra1, dopra2, dopra3, dopra4) values "
            "('Autodoprava Novák', 'Průmyslová 12', '586 01 Jihlava', 'IČ 12345678'),"
            "('ČSAD Pelhřimov', 'Nádražní 1', '393 01 Pelhřimov', 'IČ 46345678')"));
        // QFile::copy neither creates the target directory nor overwrites an existing file, so the
        // fr3 directory is made first.
        QDir().mkpath(site.programDir() + QStringLiteral("/fr3"));
        for (const char *name : {"cmr", "prohla"})
            QFile::copy(sourcePath(QStringLiteral("fr3/%1.fr3").arg(QLatin1String(name))),
                        site.programDir() + QStringLiteral("/fr3/%1.fr3").arg(QLatin1String(name)));
    }
    // Opens the dialog from the grid's "Tisk CMR" and acts on it; it is closed afterwards.
    void withDialog(const std::function<void(ui::CmrDialog *)> &act)
    {
        // The handler is armed before the trigger because trigger() does not return while the
        // modal dialog is open; the reject() at the end is what lets it return.
        whenModalOfClassOpens<ui::CmrDialog>([&](ui::CmrDialog *dialog) {
            act(dialog);
            dialog->reject();
        });
        window->menus().tiskCmr->trigger();
    }
    // Prints from the dialog and returns the PDF's text, pages split by form feeds.
    QString printed(ui::CmrDialog *dialog, bool declaration)
    {
        const QString pdf = site.workingDir() + QStringLiteral("/cmr.pdf");
        // Removing an earlier PDF keeps a print that exports nothing from yielding the previous
        // print's pages.
        QFile::remove(pdf);
        // Armed before print() for the same reason as in withDialog: the preview is modal and
        // blocks the call until accepted.
        whenModalOfClassOpens<ui::ReportPreview>([&](ui::ReportPreview *preview) {
            preview->exportPdfTo(pdf);
            preview->accept();
        });
        dialog->print(declaration);
        QProcess text;
        // With "-" as output, pdftotext writes to standard output and separates pages with form
        // feeds, which the tests split on; waitForFinished allows up to ten seconds.
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        text.waitForFinished(10000);
        return QString::fromUtf8(text.readAllStandardOutput());
    }
    QString cmrRows(const char *columns)
    {
        // Joins each vazlabcmr row's chosen columns with '|' and the rows with '/', so two rows of
        // columns a and b read as "a1|b1/a2|b2".
        return database.scalar(
            QStringLiteral("select group_concat(concat_ws('|', %1) separator '/') "
                           "from vazlabcmr")
                .arg(QLatin1String(columns)));
    }
};

TEST_F(CmrTest, printsTheNoteInFourCopiesAndTheDeclarationOnce)
{
    selectCell(0, QStringLiteral("CISLODOKLA"));
    const QString number = currentNumber();
    withDialog([&](ui::CmrDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Tisk CMR"));
        // The apostrophe in the sender's name checks that quoted text reaches the printed note
        // intact.
        dialog->senderLine(0)->setText(QStringLiteral("Zemědělská a.s. O'Neill"));
        dialog->senderLine(1)->setText(QStringLiteral("Hlavní 1"));
        dialog->senderLine(4)->setText(QStringLiteral("Kněžice"));
        // Typing 51 characters proves the line's 50-character limit; the line is then cleared so
        // the long text does not reach the print.
        QTest::keyClicks(dialog->senderLine(2), QString(51, u'x'));
        EXPECT_EQ(dialog->senderLine(2)->text().size(), 50); // a 51st character is refused
        dialog->senderLine(2)->clear();
        // Row 1 is ČSAD Pelhřimov, whose name and street must then appear on every printed page.
        dialog->carriers()->setCurrentIndex(dialog->carrierList()->index(1, 0));

        const QString note = printed(dialog, false);
        const QStringList pages = note.split(u'\f', Qt::SkipEmptyParts);
        ASSERT_EQ(pages.size(), 4) << note.toStdString();
        for (const QString &page : pages)
            for (const char *text :
                 {"Zemědělská a.s. O'Neill", "ČSAD Pelhřimov", "Nádražní 1", "Kněžice"})
                EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text;
        EXPECT_TRUE(pages[3].contains(QStringLiteral("Výtisk / Copy"))); // the fourth copy
        // The note print stores one vazlabcmr row per copy: four rows, each with the ticket number
        // and the chosen carrier.
        EXPECT_EQ(cmrRows("CISLODOKLA, dopra1"),
                  QStringList(4, number + QStringLiteral("|ČSAD Pelhřimov")).join(u'/'));

        dialog->carriers()->setCurrentIndex(dialog->carrierList()->index(0, 0)); // another carrier
        EXPECT_EQ(printed(dialog, true).split(u'\f', Qt::SkipEmptyParts).size(), 1);
        // After the declaration is printed with row 0 chosen, vazlabcmr still holds exactly four
        // rows, now all naming Autodoprava Novák, so that print replaced the stored rows instead
        // of adding to them.
        EXPECT_EQ(cmrRows("dopra1"),
                  QStringList(4, QStringLiteral("Autodoprava Novák")).join(u'/'));
        EXPECT_EQ(printed(dialog, false).split(u'\f', Qt::SkipEmptyParts).size(), 4); // again
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    // After the dialog closes, the sender line at index 4 is expected in vovuvaKOR.ini under TFcmr
    // and suiEdit5_Text.
    app::IniFile ini(site.programDir() + QStringLiteral("/vovuvaKOR.ini"));
    ini.load();
    EXPECT_EQ(ini.value(QStringLiteral("TFcmr"), QStringLiteral("suiEdit5_Text")),
              QStringLiteral("Kněžice"));
}

TEST_F(CmrTest, carriersAreAddedEditedAndDeletedInTheGrid)
{
    withDialog([&](ui::CmrDialog *dialog) {
        ui::CarrierList *carriers = dialog->carrierList();
        QTableView *grid = dialog->carriers();
        // The grid starts read-only; Vložit záznam turns editing on and Uložit změny turns it off
        // again.
        EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers); // read-only at first
        dialog->navigatorButton(QStringLiteral("Vložit záznam"))->click();
        EXPECT_NE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        // editingRow gives the new record's row wherever it was inserted, so the test does not
        // depend on its position.
        const int added = carriers->editingRow();
        carriers->setData(carriers->index(added, 0), QStringLiteral("Bohemia Trans"), Qt::EditRole);
        carriers->setData(carriers->index(added, 2), QStringLiteral("Praha"), Qt::EditRole);
        dialog->navigatorButton(QStringLiteral("Uložit změny"))->click();
        EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        // Bohemia Trans sorts between the two seeded carriers and so lands at row 1; columns left
        // unset read back as empty strings.
        EXPECT_EQ(carriers->carrier(1),
                  (QStringList{"Bohemia Trans", "", "Praha", ""})); // by dopra1
        EXPECT_EQ(grid->currentIndex().row(), 1); // the stored carrier is the one to print
        dialog->navigatorButton(QStringLiteral("Obnovit data"))->click();
        EXPECT_EQ(grid->currentIndex().row(), 1);

        grid->setCurrentIndex(carriers->index(1, 0));
        dialog->navigatorButton(QStringLiteral("Upravit záznam"))->click();
        carriers->setData(carriers->index(1, 1), QStringLiteral("Dlouhá 5"), Qt::EditRole);
        dialog->navigatorButton(QStringLiteral("Uložit změny"))->click();
        EXPECT_EQ(database.scalar(QStringLiteral(
                      "select dopra2 from vazlabdopravce where dopra1='Bohemia Trans'")),
                  QStringLiteral("Dlouhá 5"));

        // The first pass answers Zrušit and must keep the record; the second answers OK and
        // deletes it, leaving the two seeded carriers.
        for (const char *answer : {"Zrušit", "OK"}) {
            whenModalOfClassOpens<QMessageBox>([answer](QMessageBox *box) {
                EXPECT_EQ(box->text(), QStringLiteral("Smazat záznam?"));
                for (QAbstractButton *button : box->buttons())
                    if (button->text() == QString::fromUtf8(answer))
                        button->click();
            });
            // Row 1 is still Bohemia Trans on the second pass because the cancelled delete left it
            // in place.
            grid->setCurrentIndex(carriers->index(1, 0));
            dialog->navigatorButton(QStringLiteral("Smazat záznam"))->click();
        }
        EXPECT_EQ(database.count(QStringLiteral("vazlabdopravce")), 2);
        EXPECT_FALSE(carriers->carrier(0).contains(QStringLiteral("Bohemia Trans")));

        // With the table emptied behind the dialog, a refresh must leave the current row reading
        // as four empty strings rather than fail.
        database.connection().exec(QStringLiteral("delete from vazlabdopravce"));
        dialog->navigatorButton(QStringLiteral("Obnovit data"))->click();
        EXPECT_EQ(carriers->carrier(grid->currentIndex().row()), QStringList(4, QString()));
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(CmrTest, anEmptyListOpensNothing)
{
    // A filter matching no ticket empties the list; the trigger must then record exactly one error
    // mentioning CMR.
    listing().setFilter(QStringLiteral("where CISLODOKLA=0"), QStringLiteral("nic"));
    window->menus().tiskCmr->trigger();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("CMR"))) << errors[0].toStdString();
}

// A carrier's name typed longer than its column is refused as typed, not cut; a carrier another
// workstation changed meanwhile is not stored over; Esc asks before the typed cell goes.
TEST_F(CmrTest, aCarrierIsNeitherCutNorStoredOverAnotherWorkstationsChange)
{
    withDialog([&](ui::CmrDialog *dialog) {
        ui::CarrierList *carriers = dialog->carrierList();
        QTableView *grid = dialog->carriers();
        // Column 1 of row 0 is dopra2, the street of Autodoprava Novák.
        grid->setCurrentIndex(carriers->index(0, 1)); // Autodoprava Novák, the street
        dialog->navigatorButton(QStringLiteral("Upravit záznam"))->click();
        // edit() opens the cell's line editor as a child of the grid, which findChild then
        // reaches.
        grid->edit(grid->currentIndex());
        auto *cell = grid->findChild<QLineEdit *>();
        ASSERT_NE(cell, nullptr);
        // Selecting all first makes the 55 keys replace the street; only 50 are kept and a tooltip
        // names the limit.
        cell->selectAll();
        QTest::keyClicks(cell, QString(55, u'x'));
        EXPECT_EQ(cell->text(), QString(50, u'x'));
        EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("nejvýše 50 znaků")));

        // Changing dopra4 behind the open edit plays another workstation; saving must then record
        // one error naming the new value and stay in editing with the typed street kept.
        database.connection().exec(QStringLiteral(
            "update vazlabdopravce set dopra4='IČ 87654321' where dopra1='Autodoprava Novák'"));
        dialog->navigatorButton(QStringLiteral("Uložit změny"))->click();
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(QStringLiteral("dopra4 je nyní IČ 87654321")))
            << errors[0].toStdString();
        EXPECT_TRUE(carriers->isEditing());
        EXPECT_EQ(carriers->carrier(0)[1], QString(50, u'x'));

        // Esc asks before discarding the typed cell; answering Zahodit discards it and the dialog
        // closes.
        pressInNextModal(QStringLiteral("Zahodit"));
        QTest::keyClick(grid, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
    });
    // The stored row keeps the original street together with the other workstation's IČ.
    EXPECT_EQ(database.scalar(QStringLiteral("select concat(dopra2, '|', dopra4) from "
                                             "vazlabdopravce where dopra1='Autodoprava Novák'")),
              QStringLiteral("Průmyslová 12|IČ 87654321"));
}
