/*
 * Prints templates through vovuvakor-cli into PDFs and checks the result with poppler tools and
 * zbarimg: pdfinfo for page count and size, pdftotext for text, pdfimages and pdffonts for
 * pictures and bold type, and pdftoppm followed by zbarimg for bar codes. One test runs a corpus
 * of fixture templates, each with its own queries, and checks that captions appear in order. The
 * other tests write small templates of their own with printOwnTemplate, each testing one feature.
 * Every test first sets up a test database and a site whose logon points at it.
 */
#include "clirun.h"
#include "support/testdatabase.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

// Templates other projects published (tests/fixtures/templates, origins in its README), each
// printed over a query whose columns carry the template's field names: the print succeeds,
// on the paper and pages the author set, with the author's captions.

namespace {

// One fixture template with the queries that feed it and what its PDF must show.
struct CorpusCase {
    const char *file;
    QStringList queries; // the main data set's, then "DATASET=select …"
    // Expected count as pdfinfo reports it after "Pages:".
    int pages;
    const char *pageSize; // as pdfinfo gives it, in points
    QStringList captions; // in the order the text of the PDF has them
};

// A template of the test's own, written into the site's working folder and printed over the
// query to `<name>.pdf` there.
Outcome printOwnTemplate(const TestSite &site, const QString &name, const QByteArray &xml,
                         const QString &query)
{
    // The template and its PDF share the given name, both in the site's working folder, e.g.
    // "photo" gives photo.fr3 and photo.pdf.
    const QString file = site.workingDir() + u'/' + name + QStringLiteral(".fr3");
    QFile out(file);
    // On a failed open or a short write, a default Outcome (exitCode -1) is returned, so the
    // caller's exit-code assertion fails.
    if (!out.open(QIODevice::WriteOnly) || out.write(xml) != xml.size())
        return {};
    out.close();
    // The query is passed with --query, and the CLI runs in the working folder, where it finds the
    // site's logon.
    return runCli({QStringLiteral("print"), QStringLiteral("template"), file,
                   QStringLiteral("--query"), query, QStringLiteral("--pdf"),
                   site.workingDir() + u'/' + name + QStringLiteral(".pdf")},
                  site.workingDir());
}

} // namespace

TEST(TemplateCorpus, publicTemplatesPrintOnTheirPaperWithTheirCaptions)
{
    // Each case's first query feeds the main data set; later ones are "NAME = select …" for a
    // named data set, e.g. frxZaposlenici, whose :ID takes the current master row's id.
    const std::vector<CorpusCase> corpus{
        {"hr-branches-employees.fr3",
         {"select 1 as id, 'Centar' as naziv, 'Ilica 1' as adresa union all select 2, 'Sjever', "
          "'Vukovarska 5'",
          // each branch's employees: the master's ID taken into the detail's query
          "frxZaposlenici = select id, ime, prezime from (select 1 as p, 7 as id, 'Ana' as ime, "
          "'Horvat' as prezime union all select 2, 8, 'Ivo', 'Kovač') z where p = :ID"},
         1,
         "595 x 842 pts",
         // in this order: each branch with its own employees
         {"Izvještaj o poslovnicama i zaposlenicima", "Centar", "Ana", "Sjever", "Ivo", "Kovač"}},
        {"hr-price-list.fr3",
         {"select 'Zimska 205/55 R16' as naziv, 89.90 as cijena, 'Zimske' as kategorija"},
         1,
         "595 x 842 pts",
         {"Gume zelina j.d.o.o. cjenik", "Naziv", "Zimska 205/55 R16", "Cijena", "Kategorija",
          "89,9", "Cjenik je prikazan u EUR s uračunatim PDV-om"}},
        {"pt-orders-by-customer.fr3",
         {"select date '2026-08-03' as data, 17 as cod_order, 'Mercado Central' as client, "
          "'Arroz 5 kg' as product, 4 as quantity, 12.5 as unit_price, 50 as total_value_item, "
          "50 as total_value_order"},
         1,
         "595 x 842 pts",
         {"Relatório de pedido por cliente", "Pedido ID", "Valor unit. (R$)", "R$ 12,50",
          "Mercado Central", "Valor total do pedido (R$)", "Page 1"}},
        {"ru-dotmatrix.fr3", {"select 1"}, 1, "1440 x 918 pts", {"Заголовок", "┌─┬─┐"}},
    };
    TestDatabase database;
    TestSite site;
    site.writeLogonFor(database);
    // All cases share one database and site and write the same corpus.pdf, each print overwriting
    // the last; SCOPED_TRACE tags any failure with the template file.
    for (const CorpusCase &c : corpus) {
        SCOPED_TRACE(c.file);
        const QString pdf = site.workingDir() + QStringLiteral("/corpus.pdf");
        QStringList arguments{
            QStringLiteral("print"), QStringLiteral("template"),
            sourcePath(QStringLiteral("tests/fixtures/templates/") + QLatin1String(c.file)),
            QStringLiteral("--pdf"), pdf};
        // Queries are passed in list order, each behind its own --query flag.
        for (const QString &query : c.queries)
            arguments << QStringLiteral("--query") << query;
        // Printed under cs_CZ.UTF-8, the run the price-list case expects to show 89.90 as "89,9".
        const Outcome printed = runCli(arguments, site.workingDir(), "cs_CZ.UTF-8");
        ASSERT_EQ(printed.exitCode, 0) << printed.errors.toStdString();
        // Success alone is not enough: a print that warns on stderr, such as an unknown field,
        // also fails.
        EXPECT_EQ(printed.errors, QString()) << printed.errors.toStdString();
        const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages: +%1\n").arg(c.pages))))
            << info.toStdString();
        // The size string is escaped so it is matched as literal text after one or more spaces.
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size: +") +
                                                     QRegularExpression::escape(c.pageSize))))
            << info.toStdString();
        const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        // Captions must occur in the given order: each search starts where the last caption was
        // found, e.g. "Ana" is looked for after "Centar" and before "Sjever", so an employee under
        // the wrong branch fails.
        qsizetype from = 0;
        for (const QString &caption : c.captions) {
            const qsizetype at = text.indexOf(caption, from);
            EXPECT_GE(at, 0) << caption.toStdString() << " in order in\n" << text.toStdString();
            // A missing caption gives -1, and max keeps the earlier position, so the captions
            // after it are still checked instead of all failing.
            from = std::max(from, at);
        }
    }
}

// A picture bound to a field draws the field's bytes: a PNG kept in the row.
TEST(TemplateFeatures, aPictureBoundToAFieldDrawsTheImageInTheRow)
{
    TestDatabase database;
    TestSite site;
    site.writeLogonFor(database);
    // A 7×5 picture, small and odd-sized, so its size in the PDF can only come from this image.
    QImage photo(7, 5, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    photo.save(&buffer, "PNG");
    const QString pdf = site.workingDir() + QStringLiteral("/photo.pdf");
    // The PNG bytes go into the query as a hex literal, so the row's FOTO column holds the image
    // itself.
    const Outcome printed = printOwnTemplate(
        site, QStringLiteral("photo"),
        "<TfrxReport><TfrxReportPage Name=\"P\" PaperWidth=\"100\" PaperHeight=\"60\">"
        "<TfrxMasterData Name=\"Data\" Height=\"60\" Width=\"300\" DataSet=\"q\">"
        "<TfrxPictureView Name=\"Photo\" Width=\"70\" Height=\"50\" DataField=\"FOTO\" "
        "DataSet=\"q\"/></TfrxMasterData></TfrxReportPage></TfrxReport>",
        QStringLiteral("select 0x%1 as foto").arg(QString::fromLatin1(png.toHex())));
    ASSERT_EQ(printed.exitCode, 0) << printed.errors.toStdString();
    EXPECT_EQ(printed.errors, QString());
    const QString images = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    // Matches a pdfimages -list row for page 1 holding an image 7 pixels wide and 5 high: the
    // picture is kept at its own pixel size, not scaled to the 70×50 frame.
    EXPECT_TRUE(images.contains(QRegularExpression(QStringLiteral("\n +1 +\\d+ image +7 +5 "))))
        << images.toStdString();
}

// A memo that allows HTML tags draws the tags the format knows and prints any other as written.
TEST(TemplateFeatures, htmlTagsOfAMemoAreDrawnAndUnknownOnesPrinted)
{
    TestDatabase database;
    TestSite site;
    site.writeLogonFor(database);
    const QString pdf = site.workingDir() + QStringLiteral("/html.pdf");
    // The Text attribute is entity-escaped; unescaped it reads <b>Tučně</b> a <font
    // color="red">[q."BARVA"]</font><br><img src="x.png">.
    const Outcome printed = printOwnTemplate(
        site, QStringLiteral("html"),
        "<TfrxReport><TfrxReportPage Name=\"P\" PaperWidth=\"100\" PaperHeight=\"60\">"
        "<TfrxReportTitle Name=\"T\" Height=\"60\" Width=\"300\">"
        "<TfrxMemoView Name=\"M\" Width=\"300\" Height=\"60\" AllowHTMLTags=\"True\" "
        "Text=\"&#60;b&#62;Tučně&#60;/b&#62; a &#60;font color=&#34;red&#34;&#62;[q."
        "&#34;BARVA&#34;]&#60;/font&#62;&#60;br&#62;&#60;img src=&#34;x.png&#34;&#62;\"/>"
        "</TfrxReportTitle></TfrxReportPage></TfrxReport>",
        QStringLiteral("select 'červeně' as barva"));
    ASSERT_EQ(printed.exitCode, 0) << printed.errors.toStdString();
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // The b and font tags vanish into styling, the field is filled in, br becomes a line break,
    // and the unknown img tag appears as written.
    EXPECT_TRUE(text.contains(QStringLiteral("Tučně a červeně\n<img src=\"x.png\">")))
        << text.toStdString();
    // The bold run must have pulled in a bold font.
    EXPECT_TRUE(runTool(QStringLiteral("pdffonts"), {pdf}).contains(QStringLiteral("Bold")));
}

// Bar codes drawn by libzint read back with a scanner program: Code 128, EAN-13 with its
// check digit added, QR; data a kind cannot carry draws nothing and is listed.
TEST(TemplateFeatures, barCodesReadBackAsTheirData)
{
    TestDatabase database;
    TestSite site;
    site.writeLogonFor(database);
    const QString pdf = site.workingDir() + QStringLiteral("/codes.pdf");
    // Four codes on one page: Code 128 from an expression, EAN-13 from a field with the check
    // digit computed, a QR code from fixed text, and an EAN-8 given letters it cannot encode.
    const Outcome printed = printOwnTemplate(
        site, QStringLiteral("codes"),
        "<TfrxReport><TfrxReportPage Name=\"P\" PaperWidth=\"120\" PaperHeight=\"120\">"
        "<TfrxMasterData Name=\"Data\" Height=\"400\" Width=\"400\" DataSet=\"q\">"
        "<TfrxBarCodeView Name=\"C128\" Width=\"300\" Height=\"60\" BarType=\"bcCode128\" "
        "Expression=\"&#60;q.&#34;DOKLAD&#34;&#62;\"/>"
        "<TfrxBarCodeView Name=\"E13\" Top=\"90\" Width=\"200\" Height=\"70\" "
        "BarType=\"bcCodeEAN13\" CalcCheckSum=\"True\" DataField=\"EAN\" DataSet=\"q\"/>"
        "<TfrxBarcode2DView Name=\"QR\" Top=\"190\" Width=\"120\" Height=\"120\" "
        "BarType=\"bcCodeQR\" Text=\"https://vovuvakor.example/vazni-list/42\"/>"
        "<TfrxBarCodeView Name=\"Bad\" Left=\"200\" Top=\"190\" Width=\"100\" Height=\"40\" "
        "BarType=\"bcCodeEAN8\" Text=\"ABC\"/>"
        "</TfrxMasterData></TfrxReportPage></TfrxReport>",
        QStringLiteral("select 'VK-2026-0042' as doklad, '590123412345' as ean"));
    ASSERT_EQ(printed.exitCode, 0) << printed.errors.toStdString();
    // The unencodable code is reported on stderr with its name and data, yet the print still
    // succeeds and draws the rest.
    EXPECT_TRUE(printed.errors.startsWith(QStringLiteral("Čárový kód Bad nelze vytisknout (ABC)")))
        << printed.errors.toStdString();
    const QString png = site.workingDir() + QStringLiteral("/codes");
    // Rendered at 300 dpi into a single file, codes.png, so the scanner has enough pixels per bar.
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), pdf, png});
    // zbarimg --quiet prints one "TYPE:data" line per code it decodes.
    const QString scanned = runTool(QStringLiteral("zbarimg"),
                                    {QStringLiteral("--quiet"), png + QStringLiteral(".png")});
    EXPECT_TRUE(scanned.contains(QStringLiteral("CODE-128:VK-2026-0042"))) << scanned.toStdString();
    // The check digit of 590123412345: digits weighted 1,3,1,3… sum to 5+27+0+3+2+9+4+3+2+9+4+15 =
    // 83, and (10 − 83 mod 10) mod 10 = 7, giving 5901234123457.
    EXPECT_TRUE(scanned.contains(QStringLiteral("EAN-13:5901234123457"))) << scanned.toStdString();
    EXPECT_TRUE(scanned.contains(QStringLiteral("QR-Code:https://vovuvakor.example/vazni-list/42")))
        << scanned.toStdString();
}
