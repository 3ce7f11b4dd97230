/*
 * Tests the Excel exports: the list exported as the grid shows it, a target folder chosen in the
 * export dialog's tree, and the stock dialog's print and export. exportWhenAsked answers the
 * export dialog with the temporary folder and collects the message boxes that follow into told.
 * Workbooks are read back through workbookRows as "type:value|" cells per row, and remembered
 * settings are checked in vovuvaKOR.ini.
 */
#include "app/inifile.h"
#include "app/regionalformat.h"
#include "support/listfixture.h"
#include "support/modalhelper.h"
#include "support/workbookreader.h"
#include "ui/datefield.h"
#include "ui/exportdialog.h"
#include "ui/reportpreview.h"
#include "ui/stockdialog.h"
#include "ui/ticketgrid.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

class StockExportTest : public ListFixture {
protected:
    QTemporaryDir target;

    // Clicks a dialog's push button found by object name; findChild yields null when no such
    // button exists.
    static void press(QWidget *dialog, const char *name)
    {
        dialog->findChild<QPushButton *>(QLatin1String(name))->click();
    }
    // Acts on the export dialog when it opens: the target folder, then "OK".
    QStringList told;
    // Must be called before the action that opens the export dialog, since that dialog is modal
    // and blocks the action until it closes.
    void exportWhenAsked()
    {
        whenModalOpens([this](QWidget *modal) {
            auto *dialog = qobject_cast<ui::ExportDialog *>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Export do VOVUVA.XLS"));
            dialog->setFolder(target.path());
            // Registered before OK so that the "Uloženo do souboru" box the export shows is
            // recorded and accepted.
            whenModalOfClassOpens<QMessageBox>([this](QMessageBox *box) {
                told << box->text();
                box->accept();
            });
            press(dialog, "suiButton1");
        });
    }
};

TEST_F(StockExportTest, listExportWritesTheGridAsShown)
{
    // Filters to warehouses 12 and 14, sorts by ticket number with 819 first, hides the type
    // column and moves SKLAD to the front; the export must follow each of these.
    listing().setTypeIndex(2);
    listing().setFilter(QStringLiteral("where SKLAD in ('12', '14')"), QStringLiteral("Sklad"));
    listing().sortBy(QStringLiteral("CISLODOKLA"), true);
    window->grid()->setColumnHidden(gridColumn(QStringLiteral("TYPDOKLADU")), true);
    window->grid()->horizontalHeader()->moveSection(gridColumn(QStringLiteral("SKLAD")), 0);
    listing().setCurrentRow(1);
    exportWhenAsked();
    window->menus().exportDoExcelu->trigger();

    const QStringList rows = workbookRows(target.filePath(QStringLiteral("vovuva.xlsx")));
    ASSERT_EQ(rows.size(), 5); // the title row and the four tickets of warehouses 12 and 14
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("str:Sklad|str:Číslo dokl.|str:Datum|")))
        << rows[0].toStdString();
    EXPECT_FALSE(rows[0].contains(QStringLiteral("Typ dokladu"))); // hidden in the grid
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("str:14|int:819|datetime:2016-06-06 00:00:00|")))
        << rows[1].toStdString();
    EXPECT_TRUE(rows[4].startsWith(QStringLiteral("str:12|int:815|"))) << rows[4].toStdString();
    // The export leaves the current row where it was.
    EXPECT_EQ(listing().currentRow(), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(told, QStringList{QStringLiteral("Uloženo do souboru %1.")
                                    .arg(target.filePath(QStringLiteral("vovuva.xlsx")))});

    // the folder is remembered for the next export
    app::IniFile ini(site.programDir() + QStringLiteral("/vovuvaKOR.ini"));
    ini.load();
    // The chosen folder is stored under TFdoXLS, key Label1_Caption.
    EXPECT_EQ(ini.value(QStringLiteral("TFdoXLS"), QStringLiteral("Label1_Caption")),
              target.path());
}

// The folder chosen in the tree with the arrow keys is the one written to, as a click's is.
TEST_F(StockExportTest, aFolderChosenByKeyboardIsTheOneWrittenTo)
{
    ASSERT_TRUE(QDir(target.path()).mkpath(QStringLiteral("a")));
    ASSERT_TRUE(QDir(target.path()).mkpath(QStringLiteral("b")));
    whenModalOpens([this](QWidget *modal) {
        auto *dialog = qobject_cast<ui::ExportDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->setFolder(target.filePath(QStringLiteral("a")));
        auto *tree = dialog->findChild<QTreeView *>();
        // Waits until the tree lists both subfolders beside the current one, so that Down has
        // somewhere to move.
        ASSERT_TRUE(QTest::qWaitFor(
            [tree] { return tree->model()->rowCount(tree->currentIndex().parent()) == 2; }));
        tree->setFocus();
        // Down moves the tree from "a" to "b", and the export must write into "b".
        QTest::keyClick(tree, Qt::Key_Down);
        whenModalOfClassOpens<QMessageBox>([this](QMessageBox *box) {
            told << box->text();
            box->accept();
        });
        // Space on the focused OK button, the keyboard way to press it.
        QTest::keyClick(dialog->findChild<QPushButton *>(QStringLiteral("suiButton1")),
                        Qt::Key_Space);
    });
    window->menus().exportDoExcelu->trigger();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(target.filePath(QStringLiteral("b/vovuva.xlsx"))));
    EXPECT_EQ(told, QStringList{QStringLiteral("Uloženo do souboru %1.")
                                    .arg(target.filePath(QStringLiteral("b/vovuva.xlsx")))});
}

TEST_F(StockExportTest, stockDialogPrintsAndExportsItsComputation)
{
    // Gives warehouse 12 a name, which the exported rows must carry.
    QFile names(site.workingDir() + QStringLiteral("/sklady.txt"));
    ASSERT_TRUE(names.open(QIODevice::WriteOnly));
    names.write("12;Sklad u trati\r\n");
    names.close();
    QDir().mkpath(site.programDir() + QStringLiteral("/fr3"));
    ASSERT_TRUE(QFile::copy(sourcePath(QStringLiteral("fr3/skl2.fr3")),
                            site.programDir() + QStringLiteral("/fr3/skl2.fr3")));
    int previewPages = -1;
    whenModalOpens([&](QWidget *modal) {
        auto *dialog = qobject_cast<ui::StockDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->fromDate()->setDate(QDate(2015, 1, 1));
        dialog->toDate()->setDate(QDate(2016, 12, 31));
        dialog->byCommodity()->setChecked(true);
        // Runs when "Tisk" opens the report preview: it records the page count, closes the
        // preview, and then exports from the still-open stock dialog before rejecting it.
        whenModalOpens([&](QWidget *preview) {
            previewPages = qobject_cast<ui::ReportPreview *>(preview)->pageCount();
            qobject_cast<QDialog *>(preview)->accept();
            exportWhenAsked();
            press(dialog, "suiButton2"); // "Do XLS"
            dialog->reject();
        });
        press(dialog, "suiButton1"); // "Tisk"
    });
    window->menus().stavSkladu->trigger();
    EXPECT_EQ(previewPages, 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();

    const QStringList rows = workbookRows(target.filePath(QStringLiteral("vovuvas.xlsx")));
    // One title row and one row each for warehouses 12, 14 and 21 when grouped by commodity.
    EXPECT_EQ(rows.size(), 1 + 3); // warehouses 12, 14 and 21 with no commodity
    EXPECT_TRUE(rows.join(u'\n').contains(QStringLiteral("str:Sklad u trati")));
    EXPECT_TRUE(QFile::exists(site.workingDir() + QStringLiteral("/as.txt")));

    app::IniFile ini(site.programDir() + QStringLiteral("/vovuvaKOR.ini"));
    ini.load();
    // The from-date is remembered under TFsklady, key DateEdit1_Text, in the regional short date
    // format.
    EXPECT_EQ(
        QDate::fromString(ini.value(QStringLiteral("TFsklady"), QStringLiteral("DateEdit1_Text")),
                          regional::shortDateFormat()),
        QDate(2015, 1, 1))
        << ini.value(QStringLiteral("TFsklady"), QStringLiteral("DateEdit1_Text")).toStdString();
}
