#include "reports/reporttemplate.h"
#include "support/testdatabase.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace reports;

namespace {

QByteArray shippedTemplate(const char *name)
{
    QFile file(sourcePath(QStringLiteral("fr3/%1.fr3").arg(QLatin1String(name))));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// An old file as a Czech Windows wrote it: no standalone="no", memo text in UTF-8 but the font
// name in cp1250, decimal commas, attributes left at their defaults, a script, an event, an
// object the engine does not draw and the data-set list in the property stream.
QByteArray oldCzechFile()
{
    QStringEncoder cp1250("windows-1250");
    const QByteArray fontName = cp1250(QStringLiteral("Písmo CE"));
    const QByteArray propData =
        QByteArray(" DataSet=\"frxDBDataset1\" DataSetName=\"frxDBDataset1\"").toHex().toUpper();
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
           "<TfrxReport Version=\"4.14.8\" ScriptText.Text=\"begin&#13;&#10;  "
           "Beep;&#13;&#10;end.\" "
           "PropData=\"0844617461736574730101" +
           propData +
           "0000\">\r\n"
           "<TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" "
           "LeftMargin=\"12,5\">\r\n"
           "<TfrxMasterData Name=\"MasterData1\" Height=\"30,23624\" Top=\"18,89765\" "
           "DataSet=\"frxDBDataset1\" DataSetName=\"frxDBDataset1\" "
           "OnBeforePrint=\"MasterData1OnBeforePrint\">\r\n"
           "<TfrxMemoView Name=\"Memo1\" Width=\"100\" Height=\"18,9\" Font.Name=\"" +
           fontName +
           "\" Font.Height=\"-16\" Font.Style=\"3\" ParentFont=\"False\" Color=\"255\" "
           "Frame.Typ=\"15\" "
           "HAlign=\"haRight\" Text=\"Čistá &#34;váha&#34;: [frxDBDataset1.&#34;NETTO&#34;]\" "
           "Extra.Unknown=\"x\"/>\r\n"
           "<TfrxBarCodeView Name=\"BarCode1\" Left=\"200\" Text=\"123\"/>\r\n"
           "</TfrxMasterData>\r\n</TfrxReportPage>\r\n</TfrxReport>\r\n";
}

} // namespace

TEST(ReportTemplate, shippedTableTemplateReadsAndWritesBackUnchanged)
{
    const Fr3Document read = Fr3Document::read(shippedTemplate("tab1"));
    EXPECT_EQ(Fr3Document::read(read.write()), read);

    const ReportTemplate tab1 = ReportTemplate::fromDocument(read);
    EXPECT_TRUE(tab1.warnings.isEmpty()) << tab1.warnings.join(u'\n').toStdString();
    EXPECT_TRUE(tab1.errors.isEmpty()) << tab1.errors.join(u'\n').toStdString();
    EXPECT_EQ(tab1.dataSetNames, QStringList{QStringLiteral("frxDBDataset1")});
    ASSERT_EQ(tab1.pages.size(), 1);
    const TemplatePage &page = tab1.pages[0];
    EXPECT_EQ(page.paper, QSizeF(297, 210));
    EXPECT_FALSE(page.printIfEmpty);
    QList<BandKind> kinds;
    for (const Band &band : page.bands)
        kinds << band.kind;
    EXPECT_EQ(kinds,
              (QList<BandKind>{BandKind::ReportTitle, BandKind::PageHeader, BandKind::MasterData,
                               BandKind::ReportSummary, BandKind::PageFooter}));

    Fr3Document compressed = read;
    compressed.compressed = true;
    const QByteArray gz = compressed.write();
    EXPECT_TRUE(gz.startsWith("\x1F\x8B"));
    EXPECT_EQ(Fr3Document::read(gz), compressed);
}

TEST(ReportTemplate, oldFilesAreReadTolerantlyAndKeptWhole)
{
    const Fr3Document read = Fr3Document::read(oldCzechFile());
    const Fr3Document again = Fr3Document::read(read.write());
    EXPECT_EQ(again, read); // unknown attributes and objects included
    EXPECT_TRUE(read.write().contains("Extra.Unknown=\"x\""));
    EXPECT_TRUE(read.write().contains("<TfrxBarCodeView"));

    const ReportTemplate report = ReportTemplate::fromDocument(read);
    EXPECT_EQ(report.dataSetNames, QStringList{QStringLiteral("frxDBDataset1")});
    EXPECT_EQ(report.warnings.size(), 1)
        << report.warnings.join(u'\n').toStdString(); // the bar code; the script runs
    EXPECT_TRUE(report.script.contains(QStringLiteral("begin")));
    EXPECT_EQ(report.pages.value(0).bands.value(0).events.value(QStringLiteral("OnBeforePrint")),
              QStringLiteral("MasterData1OnBeforePrint"));
    ASSERT_EQ(report.pages.size(), 1);
    const TemplatePage &page = report.pages[0];
    EXPECT_DOUBLE_EQ(page.margins.left(), 12.5);
    EXPECT_DOUBLE_EQ(page.margins.top(), 10); // the format's default
    ASSERT_EQ(page.bands.size(), 1);
    EXPECT_DOUBLE_EQ(page.bands[0].height, 30.23624);
    ASSERT_EQ(page.bands[0].objects.size(), 1);
    const ReportObject &memo = page.bands[0].objects[0];
    EXPECT_EQ(memo.font.family(), QStringLiteral("Písmo CE"));
    EXPECT_EQ(memo.font.pixelSize(), 16 * FontUpscale);
    EXPECT_TRUE(memo.font.bold() && memo.font.italic());
    EXPECT_EQ(memo.fill, QColor(255, 0, 0)); // Delphi colours are 0x00BBGGRR
    EXPECT_EQ(memo.frame.sides, 15);
    EXPECT_EQ(memo.alignment, Qt::AlignRight | Qt::AlignTop);
    EXPECT_DOUBLE_EQ(memo.gapX, 2);
    EXPECT_TRUE(memo.wordWrap);
    EXPECT_EQ(memo.text.parts[0].literal, QStringLiteral("Čistá \"váha\": "));
}

// A character reference to no character (found by fuzzing) stays as written, so the text reads
// back the same after the template is written.
TEST(ReportTemplate, referencesToNoCharacterSurviveTheRoundTrip)
{
    const Fr3Document read =
        Fr3Document::read("<TfrxReport Text=\"a&#3180304;b&#55296;c&#x10FFFF;\"/>");
    EXPECT_EQ(read.root.value("Text"),
              QStringLiteral("a&#3180304;b&#55296;c") + QString::fromUcs4(U"\U0010FFFF"));
    EXPECT_EQ(Fr3Document::read(read.write()), read);
}

TEST(ReportTemplate, brokenFilesThrowAndMissingOnesAreEmpty)
{
    const QByteArray whole = shippedTemplate("tab1");
    for (const QByteArray &broken : {whole.left(whole.size() / 2), QByteArray("<TfrxReport"),
                                     QByteArray("\x1F\x8B garbage"), QByteArray("   ")})
        EXPECT_THROW(Fr3Document::read(broken), TemplateError);
    EXPECT_THROW(ReportTemplate::fromDocument(Fr3Document::read("<Other/>")), TemplateError);
    // a designer's settings saved under a template's name
    try {
        Fr3Document::read("[Designer]\r\nLeft=10\r\n");
        FAIL() << "a settings file is no template";
    } catch (const TemplateError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("není šablona sestavy")))
            << error.message().toStdString();
    }
    EXPECT_TRUE(ReportTemplate::load(QStringLiteral("/nonexistent/tab1.fr3")).pages.isEmpty());

    // an expression it cannot read is a fault of the template, listed, not a crash
    const ReportTemplate faulty = ReportTemplate::fromDocument(
        Fr3Document::read("<TfrxReport><TfrxReportPage><TfrxReportTitle Name=\"T\" Height=\"20\">"
                          "<TfrxMemoView Name=\"Bad\" Text=\"[1 "
                          "+]\"/></TfrxReportTitle></TfrxReportPage></TfrxReport>"));
    ASSERT_EQ(faulty.errors.size(), 1);
    EXPECT_TRUE(faulty.errors[0].startsWith(QStringLiteral("Bad: ")));
}

// A template's font prints at the point size its designer chose: 10 pt, not the 9.75 pt of the
// whole pixels kept in Font.Height.
TEST(ReportTemplate, fontsKeepTheirPointSize)
{
    const struct {
        double height;
        double size;
        bool sizeGiven;
        double points;
    } cases[] = {{-13, 0, false, 10}, {-11, 0, false, 8}, {-16, 0, false, 12},
                 {-9, 0, false, 7},   {0, 10, true, 10},  {-13, 9, false, 10}};
    for (const auto &c : cases) {
        EXPECT_NEAR(fontPixels(c.height, c.size, c.sizeGiven) * 72 / 96, c.points, 1e-9)
            << c.height << " " << c.size;
    }
}

// Numbers a template may hold (1e300, 1e10) stay within what a print can do; a band that asks
// for billions of rows is a fault of the template, named.
TEST(ReportTemplate, hostileNumbersAreBoundedOrRefused)
{
    const ReportTemplate report = ReportTemplate::fromDocument(Fr3Document::read(
        "<TfrxReport><TfrxReportPage Name=\"Page1\">"
        "<TfrxMasterData Name=\"Rows\" Height=\"20\" RowCount=\"1e10\">"
        "<TfrxMemoView Name=\"Turned\" Width=\"20\" Height=\"20\" Rotation=\"1e300\" "
        "ParentFont=\"False\" Font.Height=\"-1e300\" Text=\"x\"/></TfrxMasterData>"
        "</TfrxReportPage></TfrxReport>"));
    ASSERT_EQ(report.pages.size(), 1);
    ASSERT_EQ(report.pages[0].bands.size(), 1);
    EXPECT_EQ(report.pages[0].bands[0].rowCount, 0);
    EXPECT_EQ(report.errors,
              QStringList{QStringLiteral("Rows: RowCount 1e10 je víc než 100000 řádků.")});
    const ReportObject &turned = report.pages[0].bands[0].objects[0];
    EXPECT_EQ(turned.rotation, 0);
    EXPECT_EQ(turned.font.pixelSize(), int(std::lround(1000 * 96.0 / 72.0 * FontUpscale)));
}

// Nesting that would exhaust the stack while read or freed is a broken template, not a crash.
TEST(ReportTemplate, nestingDeeperThanAnyTemplateIsRefused)
{
    const auto nested = [](int depth) {
        QByteArray xml = "<TfrxReport>";
        for (int i = 0; i < depth; ++i)
            xml += "<TfrxChild Name=\"C\">";
        for (int i = 0; i < depth; ++i)
            xml += "</TfrxChild>";
        return xml + "</TfrxReport>";
    };
    EXPECT_ANY_THROW(Fr3Document::read(nested(18800)));
    EXPECT_NO_THROW(Fr3Document::read(nested(40)));
}

// A small file that inflates to gigabytes is refused before it fills the memory.
TEST(ReportTemplate, aCompressedTemplateInflatingBeyondAnyTemplateIsRefused)
{
    Fr3Document bomb;
    bomb.compressed = true;
    bomb.root.name = "TfrxReport";
    bomb.root.attributes.append({"Padding", QString(80 << 20, u'x')});
    const QByteArray packed = bomb.write();
    EXPECT_LT(packed.size(), 1 << 20);
    EXPECT_ANY_THROW(Fr3Document::read(packed));
}

// A template that inherits another: the parent found beside it, the child's changes applied to
// the elements it names, its own elements added; the file itself stays what is written back.
TEST(ReportTemplate, inheritedTemplatesTakeTheirParentsPartsWithTheirChanges)
{
    QTemporaryDir dir;
    const auto write = [&](const char *name, const QByteArray &xml) {
        QFile file(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml);
    };
    write("base.fr3", "<TfrxReport><TfrxReportPage Name=\"Page1\" PaperWidth=\"100\">"
                      "<TfrxReportTitle Name=\"Title\" Height=\"40\">"
                      "<TfrxMemoView Name=\"Firma\" Width=\"100\" Text=\"Firma\"/>"
                      "<TfrxMemoView Name=\"Nadpis\" Width=\"100\" Text=\"Výkup\"/>"
                      "</TfrxReportTitle></TfrxReportPage></TfrxReport>");
    const QByteArray child =
        "<inherited ParentReport=\"base.fr3\"><inherited Name=\"Page1\" PaperWidth=\"120\">"
        "<inherited Name=\"Title\"><inherited Name=\"firma\" Text=\"ZD Kněžice\"/>"
        "<TfrxMemoView Name=\"Datum\" Width=\"50\" Text=\"[Date]\"/></inherited>"
        "</inherited></inherited>";
    write("child.fr3", child);
    const ReportTemplate t = ReportTemplate::load(dir.filePath(QStringLiteral("child.fr3")));
    ASSERT_EQ(t.pages.size(), 1);
    EXPECT_EQ(t.pages[0].paper.width(), 120);
    ASSERT_EQ(t.pages[0].bands.size(), 1);
    QStringList texts;
    for (const ReportObject &o : t.pages[0].bands[0].objects)
        texts << o.name + u'=' + o.text.parts.value(0).literal + o.text.parts.value(0).source;
    EXPECT_EQ(texts, (QStringList{"Firma=ZD Kněžice", "Nadpis=Výkup", "Datum=Date"}));
    EXPECT_EQ(t.document, Fr3Document::read(child));

    // a parent named by the author's own path is found by its file name beside the child; a
    // path never reaches outside the template folders
    write("windows.fr3", "<inherited ParentReport=\"C:\\Reports\\base.fr3\"/>");
    EXPECT_EQ(ReportTemplate::load(dir.filePath(QStringLiteral("windows.fr3"))).pages.size(), 1);

    write("orphan.fr3", "<inherited ParentReport=\"chybi.fr3\"/>");
    write("a.fr3", "<inherited ParentReport=\"b.fr3\"/>");
    write("b.fr3", "<inherited ParentReport=\"a.fr3\"/>");
    write("outside.fr3", "<inherited ParentReport=\"/etc/passwd\"/>");
    for (const auto &[file, fault] :
         {std::pair{"orphan.fr3", "chybi.fr3 nebyla nalezena"}, std::pair{"a.fr3", "dědí v kruhu"},
          std::pair{"outside.fr3", "/etc/passwd nebyla nalezena"}}) {
        try {
            ReportTemplate::load(dir.filePath(QLatin1String(file)));
            ADD_FAILURE() << file;
        } catch (const TemplateError &error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(fault)))
                << error.message().toStdString();
        }
    }
}

// An old file whose header names its code page is read in it, memo texts too; without one,
// its metadata is cp1250 as Czech workstations wrote it.
TEST(ReportTemplate, oldFilesAreReadInTheCodePageTheirHeaderNames)
{
    const QByteArray portuguese = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>"
                                  "<TfrxReport ReportOptions.Name=\"Padr\xe3o\">"
                                  "<TfrxReportPage Name=\"P\"><TfrxMemoView Name=\"M\" "
                                  "Text=\"Relat\xf3rio\"/></TfrxReportPage></TfrxReport>";
    const Fr3Document read = Fr3Document::read(portuguese);
    EXPECT_EQ(read.root.value("ReportOptions.Name"), QStringLiteral("Padrão"));
    EXPECT_EQ(read.root.children.at(0).children.at(0).value("Text"), QStringLiteral("Relatório"));
    EXPECT_EQ(Fr3Document::read(read.write()), read); // written back, the texts stay

    const QByteArray czech = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                             "<TfrxReport ReportOptions.Name=\"V\xfdkup\"/>";
    EXPECT_EQ(Fr3Document::read(czech).root.value("ReportOptions.Name"), QStringLiteral("Výkup"));
}

// Negative colours are the Windows system colours, drawn as a desktop of the templates' time
// shows them, not black.
TEST(ReportTemplate, systemColoursTakeTheDesktopsDefaults)
{
    const ReportTemplate t = ReportTemplate::fromDocument(Fr3Document::read(
        "<TfrxReport><TfrxReportPage Name=\"P\"><TfrxReportTitle Name=\"T\" Height=\"40\">"
        "<TfrxMemoView Name=\"M\" Width=\"100\" Height=\"20\" Color=\"-16777201\" "
        "ParentFont=\"False\" Font.Color=\"-16777208\" Frame.Typ=\"15\" Frame.Color=\"-16777200\" "
        "Text=\"x\"/>"
        "<TfrxMemoView Name=\"Tip\" Width=\"100\" Height=\"20\" Color=\"-16777192\" "
        "ParentFont=\"False\" Font.Color=\"-16777199\" "
        "Text=\"y\"/></TfrxReportTitle></TfrxReportPage></TfrxReport>"));
    const QList<ReportObject> &objects = t.pages.at(0).bands.at(0).objects;
    ASSERT_EQ(objects.size(), 2);
    EXPECT_EQ(objects[0].fill, QColor(0xF0, 0xF0, 0xF0));        // clBtnFace
    EXPECT_EQ(objects[0].fontColor, QColor(Qt::black));          // clWindowText
    EXPECT_EQ(objects[0].frame.color, QColor(0xA0, 0xA0, 0xA0)); // clBtnShadow
    EXPECT_EQ(objects[1].fill, QColor(0xFF, 0xFF, 0xE1));        // clInfoBk
    EXPECT_EQ(objects[1].fontColor, QColor(0x6D, 0x6D, 0x6D));   // clGrayText
}

// A 2-D code of a newer file keeps its text as the hex of its UTF-16 letters.
TEST(ReportTemplate, aQrCodesHexDataIsItsText)
{
    const ReportTemplate t = ReportTemplate::fromDocument(
        Fr3Document::read("<TfrxReport><TfrxReportPage Name=\"P\"><TfrxReportTitle Name=\"T\" "
                          "Height=\"90\"><TfrxBarcode2DView Name=\"Q\" BarType=\"bcCodeQR\" "
                          "Width=\"80\" Height=\"80\" HexData=\"5A00E100630068003100\"/>"
                          "</TfrxReportTitle></TfrxReportPage></TfrxReport>"));
    const ReportObject &qr = t.pages.at(0).bands.at(0).objects.at(0);
    EXPECT_EQ(qr.kind, ReportObject::Kind::Barcode);
    EXPECT_EQ(qr.text.parts.value(0).literal, QStringLiteral("Zách1"));
}

// The child's variables join the parent's: the parent's title stays, one the child sets anew
// takes the child's value.
TEST(ReportTemplate, anInheritedTemplateKeepsItsParentsVariables)
{
    QTemporaryDir dir;
    const auto write = [&](const char *name, const QByteArray &xml) {
        QFile file(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml);
    };
    write("base.fr3", "<TfrxReport><Variables><item Name=\" Obecné\"/>"
                      "<item Name=\"Titulo\" Value=\"'Výkup obilí'\"/>"
                      "<item Name=\"Rok\" Value=\"2025\"/></Variables>"
                      "<TfrxReportPage Name=\"Page1\"/></TfrxReport>");
    write("child.fr3", "<inherited ParentReport=\"base.fr3\"><Variables>"
                       "<item Name=\" Obecné\"/><item Name=\"Rok\" Value=\"2026\"/>"
                       "<item Name=\"Sklad\" Value=\"'Kněžice'\"/></Variables></inherited>");
    const ReportTemplate t = ReportTemplate::load(dir.filePath(QStringLiteral("child.fr3")));
    QStringList names;
    for (const ReportVariable &variable : t.variables)
        names << variable.name;
    EXPECT_EQ(names, (QStringList{"Titulo", "Rok", "Sklad"}));
}

// A gradient view is a rectangle filled from its first colour to its end colour, printed.
TEST(ReportTemplate, aGradientViewIsAFilledRectangle)
{
    const ReportTemplate t = ReportTemplate::fromDocument(Fr3Document::read(
        "<TfrxReport><TfrxReportPage Name=\"P\"><TfrxReportTitle Name=\"T\" Height=\"90\">"
        "<TfrxGradientView Name=\"G\" Width=\"300\" Height=\"40\" EndColor=\"12683294\" "
        "Style=\"gsVertical\" Color=\"14730383\"/></TfrxReportTitle></TfrxReportPage>"
        "</TfrxReport>"));
    EXPECT_EQ(t.warnings, QStringList());
    const ReportObject &g = t.pages.at(0).bands.at(0).objects.at(0);
    EXPECT_EQ(g.kind, ReportObject::Kind::Shape);
    ASSERT_TRUE(g.gradient);
    EXPECT_EQ(g.gradient->style, GradientStyle::Vertical);
    EXPECT_EQ(g.gradient->start, QColor(0x8F, 0xC4, 0xE0)); // 0x00BBGGRR
    EXPECT_EQ(g.gradient->end, QColor(0x1E, 0x88, 0xC1));
    EXPECT_EQ(g.frame.style, Qt::NoPen);
}
