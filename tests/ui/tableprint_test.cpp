/*
 * Tests "Tisk tabulky", which lays out the listed tickets with the fr3/tab1.fr3 template and shows
 * them in a modal ReportPreview. printTable clicks the button and returns the preview's page
 * count, or -1 when no preview opened. The tests cover exporting the preview to PDF, the list of
 * template parts the print left out, a missing template, and filter or layout failures that are
 * reported through errors.
 */
#include "support/listfixture.h"
#include "support/modalhelper.h"
#include "ui/bottompanel.h"
#include "ui/reportpreview.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TablePrintTest : public ListFixture {
protected:
    // Copies the template from the source tree into the program's fr3 folder, where the print
    // looks for it.
    void installTemplate()
    {
        QDir().mkpath(site.programDir() + QStringLiteral("/fr3"));
        ASSERT_TRUE(QFile::copy(sourcePath(QStringLiteral("fr3/tab1.fr3")),
                                site.programDir() + QStringLiteral("/fr3/tab1.fr3")));
    }

    // Presses "Tisk tabulky" and acts on the preview it opens; -1 pages when none opened.
    int printTable(const std::function<void(ui::ReportPreview *)> &act = {})
    {
        int pages = -1;
        whenModalOpens([&](QWidget *modal) {
            auto *preview = qobject_cast<ui::ReportPreview *>(modal);
            // Any other modal is closed so the click can return; pages then stays -1.
            if (!preview) {
                modal->close();
                return;
            }
            pages = preview->pageCount();
            if (act)
                act(preview);
            preview->accept();
        });
        window->bottomPanel()->tiskTabulky->click();
        return pages;
    }
};

TEST_F(TablePrintTest, previewShowsTheListedReceiptsAndExportsThem)
{
    installTemplate();
    const QString pdf = site.workingDir() + QStringLiteral("/tabulka.pdf");
    const int pages = printTable([&](ui::ReportPreview *preview) {
        // the shipped company block is a placeholder: the site is told where to fill it in
        auto *notice = preview->findChild<QLabel *>(QStringLiteral("PreviewNotice"));
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->text().endsWith(QStringLiteral("Servis → Upravit šablonu…")));
        EXPECT_EQ(preview->currentPage(), 1);
        // A page number past the end shows the last page, and PageUp on the first page stays on
        // the first.
        preview->showPage(7); // past the end: the last page
        EXPECT_EQ(preview->currentPage(), preview->pageCount());
        QTest::keyClick(preview, Qt::Key_PageUp); // before the first: the first
        EXPECT_EQ(preview->currentPage(), 1);
        preview->exportPdfTo(pdf);
    });
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();

    QProcess text;
    // pdftotext with "-" writes the PDF's text to standard output, where it is read back.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(10000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    for (const char *number : {"815", "817", "819"})
        EXPECT_TRUE(printed.contains(QLatin1String(number))) << number; // the three receipts
    EXPECT_FALSE(printed.contains(QStringLiteral("816")));              // an issue, not listed
    EXPECT_TRUE(printed.contains(QStringLiteral("Celkem s DPH")));
}

// A template with a script and a field the print does not have: the preview says so above the
// pages, the list opened at a click.
TEST_F(TablePrintTest, whatThePrintLeavesOutIsListedAboveThePages)
{
    installTemplate();
    const QString path = site.programDir() + QStringLiteral("/fr3/tab1.fr3");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray xml = file.readAll();
    file.close();
    // Points one field at NEZNAME, which the print's data lacks, and adds a script calling Beep;
    // both have to show up in the list of what was left out.
    xml.replace("NAZEVOSIVA&#34;]", "NEZNAME&#34;]");
    xml.replace("<TfrxReport ", "<TfrxReport ScriptText.Text=\"begin Beep; end.\" ");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xml);
    file.close();
    const int pages = printTable([&](ui::ReportPreview *preview) {
        auto *toggle = preview->findChild<QPushButton *>(QStringLiteral("LeftOutToggle"));
        auto *list = preview->findChild<QLabel *>(QStringLiteral("LeftOutList"));
        ASSERT_TRUE(toggle && list);
        // The list stays hidden until the toggle is pressed.
        EXPECT_TRUE(list->isHidden());
        toggle->click();
        EXPECT_FALSE(list->isHidden());
        EXPECT_EQ(
            list->text(),
            QStringLiteral("Skript šablony, hlavní blok, řádek 1: Neznámý identifikátor Beep\n"
                           "Pole \"NEZNAME\" v datech sestavy není."));
    });
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(TablePrintTest, missingTemplateShowsAnEmptyPreviewWithoutAMessage)
{
    // Without a template the preview still opens, with 0 pages and no error.
    EXPECT_EQ(printTable(), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(TablePrintTest, aFilterTheServerRejectsShowsItsErrorAndNoPreview)
{
    installTemplate();
    // the list itself fails to read with it, and the print repeats the list's filter
    listing().setFilter(QStringLiteral("where NOSUCHCOLUMN=1"), QStringLiteral("?"));
    // Reading the list with the bad filter yields the first error.
    arrive();
    ASSERT_EQ(errors.size(), 1);
    window->bottomPanel()->tiskTabulky->click();
    // The print repeats the filter, and its second error names the unknown column.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[1].contains(QStringLiteral("NOSUCHCOLUMN"))) << errors[1].toStdString();
}

TEST_F(TablePrintTest, aTemplateThatCannotBeLaidOutListsItsFaultsAndShowsNoPreview)
{
    QDir().mkpath(site.programDir() + QStringLiteral("/fr3"));
    QFile broken(site.programDir() + QStringLiteral("/fr3/tab1.fr3"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // A memo named Cena sums with the second argument PasNeni; laying out fails, and the error
    // names both while no preview opens.
    broken.write(
        "<TfrxReport><TfrxReportPage><TfrxMasterData Name=\"MasterData1\" Height=\"20\" "
        "DataSet=\"frxDBDataset1\" DataSetName=\"frxDBDataset1\"><TfrxMemoView Name=\"Cena\" "
        "Text=\"[SUM(&lt;frxDBDataset1.&#34;CENA&#34;&gt;,PasNeni)]\"/></TfrxMasterData>"
        "</TfrxReportPage></TfrxReport>");
    broken.close();
    window->bottomPanel()->tiskTabulky->click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Cena"))) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("PasNeni"))) << errors[0].toStdString();
}
