#include "reports/data/datasets.h"
#include "reports/layoutengine.h"
#include "reports/pagepainter.h"
#include "reports/pdfexport.h"
#include "reports/textlayout.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace reports;

namespace {

// Rows of the test: NETTO and DRUH (and TEXT for stretching).
class Rows : public RowSource {
public:
    struct Row {
        double netto;
        QString druh;
        QString text;
    };
    std::vector<Row> rows;

    int rowCount() const override { return int(rows.size()); }
    int columnIndex(const QString &name) const override
    {
        return QStringList{"NETTO", "DRUH", "TEXT"}.indexOf(name.toUpper());
    }
    ColumnType columnType(int column) const override
    {
        return column == 0 ? ColumnType::Number : ColumnType::Text;
    }
    Value value(int row, int column) const override
    {
        const Row &r = rows[size_t(row)];
        return column == 0 ? Value(r.netto) : Value(column == 1 ? r.druh : r.text);
    }

    static Rows numbered(int count, const QString &druh = QStringLiteral("A"))
    {
        Rows rows;
        for (int i = 1; i <= count; ++i)
            rows.rows.push_back({double(i), druh, {}});
        return rows;
    }
};

QString memo(const char *name, const char *text, const char *extra = "")
{
    return QStringLiteral("<TfrxMemoView Name=\"%1\" Width=\"200\" Height=\"20\" %3 Text=\"%2\"/>")
        .arg(QLatin1String(name), QString::fromUtf8(text), QString::fromUtf8(extra));
}

QString band(const char *kind, const char *name, double top, const QString &content,
             const char *extra = "")
{
    return QStringLiteral(
               "<Tfrx%1 Name=\"%2\" Top=\"%3\" Height=\"20\" Width=\"300\" %5>%4</Tfrx%1>")
        .arg(QLatin1String(kind), QLatin1String(name), QString::number(top), content,
             QString::fromUtf8(extra));
}

const char *const Field = "[ds.&#34;NETTO&#34;]";

// A 100 × 100 mm page with 10 mm margins (302.36 px high inside), every band 20 px high.
std::shared_ptr<const ReportTemplate> report(const QString &bands, const char *pageExtra = "")
{
    const QString xml =
        QStringLiteral("<TfrxReport><TfrxReportPage Name=\"Page1\" PaperWidth=\"100\" "
                       "PaperHeight=\"100\" %1>%2</TfrxReportPage></TfrxReport>")
            .arg(QString::fromUtf8(pageExtra), bands);
    auto t = std::make_shared<ReportTemplate>(
        ReportTemplate::fromDocument(Fr3Document::read(xml.toUtf8())));
    EXPECT_TRUE(t->errors.isEmpty()) << t->errors.join(u'\n').toStdString();
    return t;
}

std::shared_ptr<const ReportTemplate> tableReport(const char *pageExtra = "")
{
    return report(band("ReportTitle", "Title", 0, memo("title", "Titulek")) +
                      band("PageHeader", "Header", 30, memo("header", "Hlavička")) +
                      band("MasterData", "MasterData1", 60, memo("row", Field),
                           "DataSet=\"ds\" DataSetName=\"ds\"") +
                      band("ReportSummary", "Summary", 90,
                           memo("sum", "[SUM(&#60;ds.&#34;NETTO&#34;&#62;)]")) +
                      band("PageFooter", "Footer", 120, memo("page", "[Page#]/[TotalPages#]")),
                  pageExtra);
}

PreparedReport prepare(const std::shared_ptr<const ReportTemplate> &t, const Rows &rows)
{
    return prepareReport(t, rows, {QDateTime(QDate(2026, 8, 1), QTime(10, 0)), QLocale::c()});
}

QStringList texts(const PreparedPage &page, const char *objectName = nullptr)
{
    QStringList out;
    for (const PagePrimitive &p : page.items)
        if (!objectName || p.object->name == QLatin1String(objectName))
            out << p.text;
    return out;
}

const PagePrimitive *item(const PreparedPage &page, const char *objectName)
{
    for (const PagePrimitive &p : page.items)
        if (p.object->name == QLatin1String(objectName))
            return &p;
    return nullptr;
}

constexpr double Top = 10 * PixelsPerMm;
constexpr double Bottom = 90 * PixelsPerMm;

} // namespace

TEST(Layout, emptyDataMakesNoPageUnlessThePageAsksForOne)
{
    EXPECT_TRUE(prepare(tableReport("PrintIfEmpty=\"False\""), Rows()).pages.empty());

    const PreparedReport empty = prepare(tableReport(), Rows());
    ASSERT_EQ(empty.pages.size(), 1u);
    EXPECT_EQ(texts(empty.pages[0]),
              (QStringList{"Titulek", "Hlavička", "0", "1/1"})); // no rows, a zero sum
}

TEST(Layout, oneRowMakesOnePageWithEveryBandInPlace)
{
    const PreparedReport one = prepare(tableReport("PrintIfEmpty=\"False\""), Rows::numbered(1));
    ASSERT_EQ(one.pages.size(), 1u);
    const PreparedPage &page = one.pages[0];
    EXPECT_EQ(texts(page), (QStringList{"Titulek", "Hlavička", "1", "1", "1/1"}));
    EXPECT_DOUBLE_EQ(item(page, "title")->rect.top(), Top);
    EXPECT_DOUBLE_EQ(item(page, "header")->rect.top(), Top + 20);
    EXPECT_DOUBLE_EQ(item(page, "row")->rect.top(), Top + 40);
    EXPECT_DOUBLE_EQ(item(page, "sum")->rect.top(), Top + 60);
    EXPECT_DOUBLE_EQ(item(page, "page")->rect.bottom(), Bottom); // footer at the foot of the page
    EXPECT_DOUBLE_EQ(item(page, "row")->rect.left(), 10 * PixelsPerMm);
}

TEST(Layout, rowsFlowOverPagesAndTheSummaryGoesWhereItFits)
{
    // 302 px inside, 20 px of footer kept free: title and header leave room for 12 rows on the
    // first page, the header for 13 on the others
    const PreparedReport three = prepare(tableReport(), Rows::numbered(12 + 13 + 5));
    ASSERT_EQ(three.pages.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const PreparedPage &page = three.pages[i];
        EXPECT_EQ(texts(page, "header"), QStringList{"Hlavička"});
        EXPECT_EQ(texts(page, "page"), QStringList{QStringLiteral("%1/3").arg(i + 1)});
        EXPECT_DOUBLE_EQ(item(page, "page")->rect.bottom(), Bottom);
        EXPECT_EQ(texts(page, "title").size(), i == 0 ? 1 : 0);
        for (const PagePrimitive &p : page.items)
            EXPECT_TRUE(p.object->name == QLatin1String("page") ||
                        p.rect.bottom() <= Bottom - 20 + 0.01)
                << "over the footer on page " << i + 1;
    }
    EXPECT_EQ(texts(three.pages[0], "row").size(), 12);
    EXPECT_EQ(texts(three.pages[1], "row").first(), QStringLiteral("13"));
    EXPECT_EQ(texts(three.pages[2], "sum"), QStringList{"465"}); // 1 + … + 30

    const PreparedReport full = prepare(tableReport(), Rows::numbered(12 + 13 + 13));
    ASSERT_EQ(full.pages.size(), 4u); // the last page has no room left for the summary
    EXPECT_EQ(texts(full.pages[3]), (QStringList{"Hlavička", "741", "4/4"}));
}

TEST(Layout, groupsBreakOnTheirConditionAndFooterSumsStartAgain)
{
    const QString bands =
        band("GroupHeader", "G", 10, memo("group", "[ds.&#34;DRUH&#34;]"),
             "Condition=\"ds.&#34;DRUH&#34;\" %1") +
        band("MasterData", "MasterData1", 40, memo("row", "[Line]:[ds.&#34;NETTO&#34;]"),
             "DataSet=\"ds\" DataSetName=\"ds\"") +
        band("GroupFooter", "GF", 70,
             memo("groupSum",
                  "[ds.&#34;DRUH&#34;] [SUM(&#60;ds.&#34;NETTO&#34;&#62;)] [COUNT(MasterData1)]")) +
        band("ReportSummary", "Summary", 100, memo("total", "[SUM(&#60;ds.&#34;NETTO&#34;&#62;)]"));
    Rows rows;
    rows.rows = {{10, "A", {}}, {20, "A", {}}, {5, "B", {}}};

    const PreparedReport grouped = prepare(report(bands.arg(QString())), rows);
    ASSERT_EQ(grouped.pages.size(), 1u);
    EXPECT_EQ(texts(grouped.pages[0]),
              (QStringList{"A", "1:10", "2:20", "A 30 2", "B", "1:5", "B 5 1", "35"}));

    // a new page for each group but the first
    const PreparedReport paged = prepare(report(bands.arg("StartNewPage=\"True\"")), rows);
    ASSERT_EQ(paged.pages.size(), 2u);
    EXPECT_EQ(texts(paged.pages[1]), (QStringList{"B", "1:5", "B 5 1", "35"}));
}

TEST(Layout, growingTextPushesWhatLiesBelowAndStretchesItsBand)
{
    const QString bands = band(
        "MasterData", "MasterData1", 10,
        memo("text", "[ds.&#34;TEXT&#34;]", "StretchMode=\"smActualHeight\" Width=\"60\"") +
            "<TfrxMemoView Name=\"below\" Top=\"20\" Width=\"200\" Height=\"20\" Text=\"pod\"/>" +
            "<TfrxMemoView Name=\"cell\" Left=\"100\" Width=\"50\" Height=\"20\" "
            "StretchMode=\"smMaxHeight\" Text=\"x\"/>",
        "DataSet=\"ds\" DataSetName=\"ds\" Stretched=\"True\" Height=\"40\"");
    Rows rows;
    rows.rows = {{1, "A", "krátký"},
                 {2, "A", "dlouhý text, který se do šířky nevejde a zalomí se"}};
    const PreparedReport r = prepare(report(bands), rows);
    ASSERT_EQ(r.pages.size(), 1u);
    const auto &items = r.pages[0].items;
    ASSERT_EQ(items.size(), 6u);
    EXPECT_DOUBLE_EQ(items[1].rect.top(), Top + 20); // short text: nothing moves
    EXPECT_DOUBLE_EQ(items[2].rect.height(), 40);    // the band's full height
    const double grown = items[3].rect.height();
    EXPECT_GT(grown, 20);
    EXPECT_DOUBLE_EQ(items[4].rect.top(), items[3].rect.bottom()); // pushed down
    EXPECT_DOUBLE_EQ(items[5].rect.height(), items[4].rect.bottom() - items[3].rect.top());
}

// Report variables from their expressions (names in any letter case, as band names in
// aggregates), [Time] as a time; a field the rows lack and a variable without a value print
// empty and are listed, once each.
TEST(Layout, variablesTimeAndWhatCannotBeFilled)
{
    const QString xml =
        QStringLiteral(
            "<TfrxReport><Variables><item Name=\" Firma\"/>"
            "<item Name=\"Nazev\" Value=\"&#39;Agro &#39; + UpperCase(&#39;a.s.&#39;)\"/>"
            "<item Name=\"Dvojnasobek\" Value=\"&#60;ds.&#34;NETTO&#34;&#62; * 2\"/>"
            "<item Name=\"Kruh\" Value=\"&#60;Kruh&#62;\"/></Variables>"
            "<TfrxReportPage Name=\"Page1\" PaperWidth=\"100\" PaperHeight=\"100\">%1"
            "</TfrxReportPage></TfrxReport>")
            .arg(band("MasterData", "masterData1", 10,
                      memo("vars", "[NAZEV]|[dvojnasobek]|[Time]") +
                          memo("missing", "[ds.&#34;MISSING&#34;]|[Kruh]|[Nikdo]", "Top=\"20\""),
                      "DataSet=\"ds\" DataSetName=\"ds\"") +
                 band("ReportSummary", "Summary", 60,
                      memo("sum", "[SUM(&#60;ds.&#34;NETTO&#34;&#62;,MasterData1)]")));
    const auto t = std::make_shared<ReportTemplate>(
        ReportTemplate::fromDocument(Fr3Document::read(xml.toUtf8())));
    ASSERT_TRUE(t->errors.isEmpty()) << t->errors.join(u'\n').toStdString();
    const PreparedReport r = prepare(t, Rows::numbered(2));
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(texts(r.pages[0], "vars"),
              (QStringList{"Agro A.S.|2|10:00:00", "Agro A.S.|4|10:00:00"}));
    EXPECT_EQ(texts(r.pages[0], "missing"), (QStringList{"||", "||"}));
    EXPECT_EQ(texts(r.pages[0], "sum"), QStringList{"3"});
    EXPECT_EQ(r.missingValues,
              (QStringList{QStringLiteral("Pole \"MISSING\" v datech sestavy není."),
                           QStringLiteral("Proměnná Kruh nemá hodnotu."),
                           QStringLiteral("Proměnná Nikdo nemá hodnotu.")}));
}

// Objects aligned to their band: left and right ones side by side from the edges, the client
// one in the room between them above the bottom one.
TEST(Layout, objectsKeepToTheBandEdgesTheirAlignNames)
{
    const auto aligned = [](const char *name, const char *align, double left, double width,
                            double height) {
        return QStringLiteral("<TfrxMemoView Name=\"%1\" Align=\"%2\" Left=\"%3\" Width=\"%4\" "
                              "Height=\"%5\" Text=\"x\"/>")
            .arg(QLatin1String(name), QLatin1String(align))
            .arg(left)
            .arg(width)
            .arg(height);
    };
    const PreparedReport r = prepare(
        report(band("ReportTitle", "Title", 0,
                    aligned("l", "baLeft", 100, 50, 20) + aligned("l2", "baLeft", 0, 30, 20) +
                        aligned("r", "baRight", 0, 40, 20) + aligned("w", "baWidth", 10, 20, 20) +
                        aligned("c", "baCenter", 0, 100, 20) + aligned("b", "baBottom", 0, 200, 5) +
                        aligned("cl", "baClient", 0, 10, 10))),
        Rows::numbered(1));
    ASSERT_EQ(r.pages.size(), 1u);
    const PreparedPage &page = r.pages[0];
    const double left = item(page, "w")->rect.left();
    const double top = item(page, "w")->rect.top();
    const double width = 80 * PixelsPerMm;
    const auto relative = [&](const char *name) {
        return item(page, name)->rect.translated(-left, -top);
    };
    EXPECT_EQ(relative("l"), QRectF(0, 0, 50, 20));
    EXPECT_EQ(relative("l2"), QRectF(50, 0, 30, 20));
    EXPECT_EQ(relative("r"), QRectF(width - 40, 0, 40, 20));
    EXPECT_EQ(relative("w"), QRectF(0, 0, width, 20));
    EXPECT_EQ(relative("c"), QRectF((width - 100) / 2, 0, 100, 20));
    EXPECT_EQ(relative("b"), QRectF(0, 15, 200, 5));
    EXPECT_EQ(relative("cl"), QRectF(80, 0, width - 120, 15));
}

// A data band's filter: only the rows it passes print, and only they are summed.
TEST(Layout, aDataBandPrintsTheRowsItsFilterPasses)
{
    const PreparedReport r =
        prepare(report(band("MasterData", "MasterData1", 10, memo("row", Field),
                            "DataSet=\"ds\" DataSetName=\"ds\" "
                            "Filter=\"(&#60;ds.&#34;NETTO&#34;&#62; mod 2 = 0) and "
                            "(&#60;ds.&#34;DRUH&#34;&#62; &#60;&#62; 'x')\"") +
                       band("ReportSummary", "Summary", 60,
                            memo("sum", "[SUM(&#60;ds.&#34;NETTO&#34;&#62;)]"))),
                Rows::numbered(7));
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(texts(r.pages[0], "row"), (QStringList{"2", "4", "6"}));
    EXPECT_EQ(texts(r.pages[0], "sum"), QStringList{"12"});
}

// After each master row its details print over their own rows, each detail row followed by its
// sub-details; a detail's header and footer frame each run; the master's row is back after them.
TEST(Layout, detailsPrintUnderEachRowOfTheirMaster)
{
    const PreparedReport r = prepare(
        report(
            band("MasterData", "M", 10, memo("m", "M[ds.&#34;NETTO&#34;]"),
                 "DataSet=\"ds\" DataSetName=\"ds\" Filter=\"&#60;ds.&#34;NETTO&#34;&#62; = 2\"") +
            band("Header", "DH", 30, memo("dh", "od")) +
            band("DetailData", "D", 40, memo("d", "D[Line]"),
                 "DataSet=\"ds\" DataSetName=\"ds\" Filter=\"&#60;ds.&#34;NETTO&#34;&#62; "
                 "&#60; 3\"") +
            band("SubdetailData", "S", 50, memo("s", "S"), "RowCount=\"1\"") +
            band("Footer", "SF", 55, memo("sf", "")) +
            band("Footer", "DF", 60, memo("df", "do [Line]")) +
            band("Footer", "MF", 70, memo("mf", "konec [ds.&#34;NETTO&#34;]"))),
        Rows::numbered(2));
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(texts(r.pages[0]).join(u' '), QStringLiteral("M2 od D1 S  D2 S  do 2 konec 2"));
}

// A data band in columns prints its rows across then down; a page in columns fills its first
// column down, then the next, then a new page.
TEST(Layout, rowsInColumnsOfTheBandOrOfThePage)
{
    const auto leftAndTop = [](const PreparedPage &page) {
        std::vector<std::pair<int, int>> out;
        for (const PagePrimitive &p : page.items)
            out.emplace_back(qRound(p.rect.left() - 10 * PixelsPerMm), qRound(p.rect.top() - Top));
        return out;
    };
    const PreparedReport across =
        prepare(report(band("MasterData", "M", 10, memo("row", Field),
                            "DataSet=\"ds\" DataSetName=\"ds\" Columns=\"3\" ColumnWidth=\"90\" "
                            "ColumnGap=\"10\"")),
                Rows::numbered(4));
    ASSERT_EQ(across.pages.size(), 1u);
    EXPECT_EQ(texts(across.pages[0]), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(leftAndTop(across.pages[0]),
              (std::vector<std::pair<int, int>>{{0, 0}, {100, 0}, {200, 0}, {0, 20}}));

    const PreparedReport down = prepare(
        report(band("MasterData", "M", 10, memo("row", Field), "DataSet=\"ds\" DataSetName=\"ds\""),
               "Columns=\"2\" ColumnWidth=\"40\" ColumnPositions.Text=\"0&#13;&#10;40\""),
        Rows::numbered(33));
    ASSERT_EQ(down.pages.size(), 2u);
    const auto firstPage = leftAndTop(down.pages[0]);
    ASSERT_EQ(firstPage.size(), 30u); // 15 rows of 20 px in each column
    EXPECT_EQ(firstPage[14], std::make_pair(0, 280));
    EXPECT_EQ(firstPage[15], std::make_pair(qRound(40 * PixelsPerMm), 0));
    EXPECT_EQ(texts(down.pages[1]), (QStringList{"31", "32", "33"}));
    EXPECT_EQ(leftAndTop(down.pages[1])[0], std::make_pair(0, 0));
}

// Highlights in the old single form and in the later list: the first whose condition holds for
// the memo's value sets its look, or hides it.
TEST(Layout, highlightsChangeTheLookOfTheValuesTheyHoldFor)
{
    const PreparedReport r = prepare(
        report(band("MasterData", "M", 10,
                    QStringLiteral("<TfrxMemoView Name=\"row\" Width=\"200\" Height=\"20\" "
                                   "Text=\"%1\" Highlight.Condition=\"Value &#62; 2\" "
                                   "Highlight.Font.Color=\"255\" Highlight.Font.Style=\"1\" "
                                   "Highlight.Color=\"536870911\"><Highlights><item "
                                   "Condition=\"Value = 1\" Visible=\"False\"/></Highlights>"
                                   "</TfrxMemoView>")
                        .arg(QLatin1String(Field)),
                    "DataSet=\"ds\" DataSetName=\"ds\"")),
        Rows::numbered(3));
    ASSERT_EQ(r.pages.size(), 1u);
    const PreparedPage &page = r.pages[0];
    EXPECT_EQ(texts(page), (QStringList{"2", "3"}));
    EXPECT_EQ(page.items[0].object->fontColor, QColor(Qt::black));
    EXPECT_FALSE(page.items[0].object->font.bold());
    EXPECT_EQ(page.items[1].object->fontColor, QColor(Qt::red));
    EXPECT_TRUE(page.items[1].object->font.bold());
    EXPECT_FALSE(page.items[1].object->fill.isValid());
}

// Gradient and glass fills run across their box; a dropped shadow lies right of it and below.
TEST(Layout, gradientsAndShadowsAreDrawn)
{
    const PreparedReport r = prepare(
        report(
            band("ReportTitle", "T", 0,
                 QStringLiteral(
                     "<TfrxMemoView Name=\"g\" Width=\"100\" Height=\"20\" FillType=\"ftGradient\" "
                     "Fill.StartColor=\"255\" Fill.EndColor=\"16711680\" Text=\"\"/>"
                     "<TfrxShapeView Name=\"s\" Top=\"30\" Width=\"40\" Height=\"20\" "
                     "Frame.DropShadow=\"True\" Frame.ShadowWidth=\"6\" "
                     "Frame.ShadowColor=\"32768\" FillType=\"ftGlass\" Fill.Color=\"65535\"/>"),
                 "Height=\"60\"")),
        Rows::numbered(1));
    ASSERT_EQ(r.pages.size(), 1u);
    QImage page(400, 400, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        PagePainter().paint(painter, r.pages[0]);
    }
    const int left = qRound(Top); // the margins are 10 mm on every side
    const auto at = [&](int x, int y) { return page.pixelColor(left + x, left + y); };
    EXPECT_GT(at(2, 10).red(), 200); // red at the start
    EXPECT_LT(at(2, 10).blue(), 50);
    EXPECT_GT(at(97, 10).blue(), 200); // blue at the end
    EXPECT_LT(at(97, 10).red(), 50);
    EXPECT_EQ(at(43, 45), QColor(0, 128, 0)); // the shadow right of the shape
    EXPECT_EQ(at(20, 52), QColor(0, 128, 0)); // and below it
    EXPECT_NE(at(20, 33), at(20, 47));        // glass: lighter above
}

// A page bound to the data prints once for each row, its pages numbered on or from 1 again.
TEST(Layout, aPageBoundToTheDataPrintsOncePerRow)
{
    const QString bands = band("ReportTitle", "T", 0, memo("title", "Řádek [ds.&#34;NETTO&#34;]")) +
                          band("PageFooter", "F", 100, memo("page", "[Page#]"));
    const PreparedReport numberedOn = prepare(report(bands, "DataSet=\"ds\""), Rows::numbered(3));
    ASSERT_EQ(numberedOn.pages.size(), 3u);
    QStringList printed;
    for (const PreparedPage &page : numberedOn.pages)
        printed << texts(page).join(u'/');
    EXPECT_EQ(printed, (QStringList{"Řádek 1/1", "Řádek 2/2", "Řádek 3/3"}));
    const PreparedReport reset =
        prepare(report(bands, "DataSet=\"ds\" ResetPageNumbers=\"True\""), Rows::numbered(2));
    ASSERT_EQ(reset.pages.size(), 2u);
    EXPECT_EQ(texts(reset.pages[1]), (QStringList{"Řádek 2", "1"}));
}

// KeepFooter takes the last row to the next sheet with its footer; KeepChild a band with its
// child (a sheet holds 15 bands).
TEST(Layout, keptBandsGoToTheNextSheetTogether)
{
    const auto firstOfSecondSheet = [](const char *masterExtra, int rows) {
        const PreparedReport r =
            prepare(report(band("MasterData", "M", 10, memo("row", Field),
                                QStringLiteral("DataSet=\"ds\" DataSetName=\"ds\" %1")
                                    .arg(QLatin1String(masterExtra))
                                    .toUtf8()
                                    .constData()) +
                           band("Child", "C", 30, memo("child", "dítě")) +
                           band("Footer", "F", 60, memo("footer", "konec"))),
                    Rows::numbered(rows));
        return r.pages.size() == 2 ? texts(r.pages[1]).value(0) : QStringLiteral("no 2nd sheet");
    };
    EXPECT_EQ(firstOfSecondSheet("", 15), QStringLiteral("konec"));
    EXPECT_EQ(firstOfSecondSheet("KeepFooter=\"True\"", 15), QStringLiteral("15"));
    EXPECT_EQ(firstOfSecondSheet("Child=\"C\"", 8), QStringLiteral("dítě"));
    EXPECT_EQ(firstOfSecondSheet("Child=\"C\" KeepChild=\"True\"", 8), QStringLiteral("8"));
}

// A table's cells print as memos at the places its columns and rows give them, spans included.
TEST(Layout, tableCellsStandWhereTheirColumnsAndRowsPutThem)
{
    const PreparedReport r = prepare(
        report(band(
            "ReportTitle", "T", 0,
            QStringLiteral(
                "<TfrxTableObject Name=\"Tab\" Left=\"10\" Top=\"5\">"
                "<TfrxTableColumn Name=\"C1\" Width=\"50\"/><TfrxTableColumn Name=\"C2\" "
                "Width=\"70\"/><TfrxTableColumn Name=\"C3\" Width=\"30\"/>"
                "<TfrxTableRow Name=\"R1\" Height=\"20\"><TfrxTableCell Name=\"a\" "
                "ColSpan=\"2\" Text=\"Hlavička\"/><TfrxTableCell Name=\"b\" RowSpan=\"2\" "
                "Text=\"[ds.&#34;NETTO&#34;]\"/></TfrxTableRow>"
                "<TfrxTableRow Name=\"R2\" Height=\"25\"><TfrxTableCell Name=\"c\" Text=\"x\"/>"
                "<TfrxTableCell Name=\"d\" Text=\"y\"/></TfrxTableRow></TfrxTableObject>"),
            "Height=\"60\"")),
        Rows::numbered(1));
    ASSERT_EQ(r.pages.size(), 1u);
    const PreparedPage &page = r.pages[0];
    const auto at = [&](const char *name) { return item(page, name)->rect.translated(-Top, -Top); };
    EXPECT_EQ(texts(page), (QStringList{"Hlavička", "1", "x", "y"}));
    EXPECT_EQ(at("a"), QRectF(10, 5, 120, 20));
    EXPECT_EQ(at("b"), QRectF(130, 5, 30, 45));
    EXPECT_EQ(at("c"), QRectF(10, 25, 50, 25));
    EXPECT_EQ(at("d"), QRectF(60, 25, 70, 25));
}

// A vertical data band prints its rows across the page, then on the next sheet.
TEST(Layout, aVerticalBandPrintsItsRowsAcross)
{
    const PreparedReport r =
        prepare(report(band("ReportTitle", "T", 0, memo("title", "Seznam")) +
                       QStringLiteral("<TfrxMasterData Name=\"V\" Vertical=\"True\" Width=\"60\" "
                                      "Height=\"40\" DataSet=\"ds\" DataSetName=\"ds\">%1"
                                      "</TfrxMasterData>")
                           .arg(memo("cell", Field, "Top=\"10\""))),
                Rows::numbered(7));
    ASSERT_EQ(r.pages.size(), 2u) << texts(r.pages[0]).join(u' ').toStdString();
    EXPECT_EQ(texts(r.pages[0], "cell"), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(texts(r.pages[1], "cell"), (QStringList{"6", "7"}));
    const PagePrimitive *fifth = &r.pages[0].items.back();
    EXPECT_EQ(fifth->rect.topLeft() - QPointF(Top, Top), QPointF(240, 30)); // below the title
}

// The program's own prints have one data set: a detail bound to another prints nothing and is
// Each data set prints its own rows. The print's main rows go to the data set of the first data
// band; a page bound to a one-row header set given no rows prints once with empty fields, not once
// per main row, and a detail given none not at all, each told; a data set's name may hold blanks;
// a detail whose query takes a parameter gets the rows for each master row.
TEST(Layout, eachDataSetPrintsItsOwnRows)
{
    const auto t = report(
        band("MasterData", "M", 10, memo("m", Field), "DataSet=\"frxDs\" DataSetName=\"ds\"") +
            band("DetailData", "D", 40, memo("d", "[&#60;Mestre Det.&#34;NETTO&#34;&#62; * 10]"),
                 "DataSet=\"frxDetail\" DataSetName=\"Mestre Det\""),
        "DataSet=\"Firma\"");
    const PrepareOptions options{QDateTime(QDate(2026, 8, 1), QTime(10, 0)), QLocale::c()};

    const PreparedReport alone = prepareReport(t, Rows::numbered(2), options);
    ASSERT_EQ(alone.pages.size(), 1u);
    EXPECT_EQ(texts(alone.pages[0]), (QStringList{"1", "2"}));
    EXPECT_EQ(alone.missingValues,
              (QStringList{"Stránka Page1 tiskne data \"Firma\", pro která tisk nedostal dotaz: "
                           "tiskne se jednou, s prázdnými poli.",
                           "Pás D tiskne data \"Mestre Det\", pro která tisk nedostal dotaz: "
                           "netiskne se."}));

    const Rows main = Rows::numbered(2);
    DataSets sets(main);
    sets.add(QStringLiteral(" mestre det"), std::make_shared<Rows>(Rows::numbered(1)));
    const PreparedReport joined = prepareReport(t, sets, options);
    EXPECT_EQ(texts(joined.pages.at(0)), (QStringList{"1", "10", "2", "10"}));

    QStringList statements;
    DataSets queried(main);
    queried.addQuery(QStringLiteral("Mestre Det"),
                     QStringLiteral("select netto from d where m = :NETTO and t = ':NETTO'"),
                     [&](const QString &statement) {
                         statements << statement;
                         return std::make_unique<Rows>(Rows::numbered(int(statements.size())));
                     });
    EXPECT_EQ(texts(prepareReport(t, queried, options).pages.at(0)),
              (QStringList{"1", "10", "2", "10", "20"}));
    EXPECT_EQ(statements, (QStringList{"select netto from d where m = 1 and t = ':NETTO'",
                                       "select netto from d where m = 2 and t = ':NETTO'"}));
}

// The report's script runs at its moments: the main block first (on the first row), then each
// handler its object or band names, before the band prints; what it changes (texts, visibility,
// colours) prints, its globals add up across rows, the variables it sets read in memos, and a
// handler that fails is told with its line and left out while the print goes on.
TEST(Layout, theReportScriptRunsAtItsMoments)
{
    const QString script = QStringLiteral(
        "var soucet: Extended;\n"
        "procedure MOnBeforePrint(Sender: TfrxComponent);\n"
        "begin\n"
        "  soucet := soucet + <ds.\"NETTO\">;\n"
        "  Velky.Visible := <ds.\"NETTO\"> > 1;\n"
        "  if <ds.\"NETTO\"> = 2 then m.Font.Color := clRed;\n"
        "end;\n"
        "procedure SOnBeforePrint(Sender: TfrxComponent);\n"
        "begin\n"
        "  TfrxMemoView(Total).Text := 'Celkem: ' + FloatToStr(soucet);\n"
        "end;\n"
        "procedure Broken(Sender: TfrxComponent);\n"
        "begin\n"
        "  Nikdo.Visible := False;\n"
        "end;\n"
        "begin\n"
        "  Set('Titulek', 'Výkup ' + IntToStr(2026) + '/' + IntToStr(<ds.\"NETTO\">));\n"
        "end.");
    QString attribute = script.toHtmlEscaped();
    attribute.replace(u'\n', QStringLiteral("&#10;"));
    const QString xml =
        QStringLiteral("<TfrxReport ScriptText.Text=\"%1\"><TfrxReportPage Name=\"Page1\" "
                       "PaperWidth=\"100\" PaperHeight=\"100\">%2</TfrxReportPage></TfrxReport>")
            .arg(attribute,
                 band("ReportTitle", "T", 0, memo("t", "[Titulek]"), "OnBeforePrint=\"Broken\"") +
                     band("MasterData", "M", 30,
                          memo("m", Field, "ParentFont=\"False\"") + memo("Velky", "velký"),
                          "DataSet=\"ds\" OnBeforePrint=\"MOnBeforePrint\"") +
                     band("ReportSummary", "S", 60, memo("Total", "x"),
                          "OnBeforePrint=\"SOnBeforePrint\""));
    const auto t = std::make_shared<ReportTemplate>(
        ReportTemplate::fromDocument(Fr3Document::read(xml.toUtf8())));
    EXPECT_EQ(t->warnings, QStringList());
    const PreparedReport r = prepare(t, Rows::numbered(3));
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(texts(r.pages[0]),
              (QStringList{"Výkup 2026/1", "1", "2", "velký", "3", "velký", "Celkem: 6"}));
    QList<QColor> colours;
    for (const PagePrimitive &p : r.pages[0].items)
        if (p.object->name == QLatin1String("m"))
            colours << p.object->fontColor;
    EXPECT_EQ(colours, (QList<QColor>{Qt::black, Qt::red, Qt::red})); // kept until changed again
    ASSERT_EQ(r.missingValues.size(), 1) << r.missingValues.join(u'\n').toStdString();
    EXPECT_TRUE(r.missingValues[0].startsWith(
        QStringLiteral("Skript: Broken (OnBeforePrint objektu T), řádek 14: ")))
        << r.missingValues[0].toStdString();
}

// A handler that shows its own band again is stopped after a few levels, told, and the print
// goes on.
TEST(Layout, aHandlerShowingItsOwnBandIsStopped)
{
    const QString xml =
        QStringLiteral(
            "<TfrxReport ScriptText.Text=\"procedure Again(Sender: TfrxComponent);&#10;begin&#10;"
            "  Engine.ShowBand(C);&#10;end;&#10;begin&#10;end.\"><TfrxReportPage Name=\"Page1\" "
            "PaperWidth=\"100\" PaperHeight=\"100\">%1</TfrxReportPage></TfrxReport>")
            .arg(band("ReportTitle", "T", 0, memo("t", "titul"), "Child=\"C\"") +
                 band("Child", "C", 30, memo("c", "znovu"), "OnBeforePrint=\"Again\""));
    const auto t = std::make_shared<ReportTemplate>(
        ReportTemplate::fromDocument(Fr3Document::read(xml.toUtf8())));
    const PreparedReport r = prepare(t, Rows::numbered(1));
    ASSERT_FALSE(r.pages.empty());
    EXPECT_EQ(texts(r.pages[0]).first(), QStringLiteral("titul"));
    ASSERT_EQ(r.missingValues.size(), 1);
    EXPECT_TRUE(r.missingValues[0].contains(QStringLiteral("se volá vnořeně víc než 4krát")))
        << r.missingValues[0].toStdString();
}

// A memo's text that does not fit its height goes on in the memo it flows to, line by line,
// even where that memo stands before it in the file.
TEST(Layout, textThatDoesNotFitFlowsOnToTheNamedMemo)
{
    const PreparedReport r = prepare(
        report(band(
            "ReportTitle", "T", 0,
            QStringLiteral("<TfrxMemoView Name=\"Dale\" Left=\"210\" Width=\"80\" Height=\"200\" "
                           "Text=\"\"/><TfrxMemoView Name=\"Zacatek\" Width=\"80\" Height=\"35\" "
                           "FlowTo=\"Dale\" Text=\"r1&#13;&#10;r2&#13;&#10;r3&#13;&#10;r4&#13;&#10;"
                           "r5\"/>"),
            "Height=\"220\"")),
        Rows::numbered(1));
    const QString start = texts(r.pages.at(0), "Zacatek").value(0);
    const QString rest = texts(r.pages.at(0), "Dale").value(0);
    EXPECT_FALSE(start.isEmpty());
    EXPECT_FALSE(rest.isEmpty());
    EXPECT_EQ(start + u'\n' + rest, QStringLiteral("r1\nr2\nr3\nr4\nr5"));
    EXPECT_LT(start.count(u'\n'), 3); // 35 px hold two lines at most
}

// A data set no band prints stands at its first row: a rate or a company read beside the rows.
TEST(Layout, aDataSetNoBandPrintsIsReadAtItsFirstRow)
{
    const auto t =
        report(band("MasterData", "M", 10,
                    memo("m", "[ds.&#34;NETTO&#34;] × [Kurz.&#34;NETTO&#34;]"), "DataSet=\"ds\""));
    const Rows main = Rows::numbered(2);
    DataSets sets(main);
    sets.add(QStringLiteral("Kurz"), std::make_shared<Rows>(Rows::numbered(3)));
    const PreparedReport r =
        prepareReport(t, sets, {QDateTime(QDate(2026, 8, 1), QTime(10, 0)), QLocale::c()});
    EXPECT_EQ(texts(r.pages.at(0)), (QStringList{"1 × 1", "2 × 1"}));
    EXPECT_EQ(r.missingValues, QStringList());
}

// A memo as wide as its text keeps the side its text keeps to: a right-aligned one grows to the
// left (a page number at the right margin stays on the paper), a centred one to both sides.
TEST(Layout, aMemoAsWideAsItsTextGrowsAwayFromItsAlignment)
{
    const auto placed = [](const char *align) {
        const PreparedReport r =
            prepare(report(band("ReportTitle", "T", 0,
                                QStringLiteral("<TfrxMemoView Name=\"m\" Left=\"200\" Width=\"40\" "
                                               "Height=\"20\" AutoWidth=\"True\" HAlign=\"%1\" "
                                               "Text=\"Strana 1 z 1 celkem\"/>")
                                    .arg(QLatin1String(align)))),
                    Rows::numbered(1));
        return item(r.pages.at(0), "m")->rect.translated(-Top, -Top);
    };
    const QRectF left = placed("haLeft");
    EXPECT_EQ(left.left(), 200);
    EXPECT_GT(left.width(), 40);
    EXPECT_EQ(placed("haRight").right(), 240);
    EXPECT_NEAR(placed("haCenter").center().x(), 220, 0.01);
    EXPECT_EQ(placed("haRight").width(), left.width());
}

// A dot-matrix page prints its memos in character cells; a memo as wide as its text grows.
TEST(Layout, dotMatrixPagesAndMemosAsWideAsTheirText)
{
    const QString xml =
        QStringLiteral("<TfrxReport><TfrxDMPPage Name=\"P\" PaperWidth=\"100\" PaperHeight=\"100\">"
                       "<TfrxDMPMemoView Name=\"dmp\" Width=\"48\" Height=\"17\" "
                       "TruncOutboundText=\"False\" Text=\"0123456789\"/></TfrxDMPPage>"
                       "<TfrxReportPage Name=\"Q\" PaperWidth=\"100\" PaperHeight=\"100\">"
                       "<TfrxMemoView Name=\"auto\" Width=\"0\" Height=\"20\" AutoWidth=\"True\" "
                       "Text=\"[Date] [Time]\"/></TfrxReportPage></TfrxReport>");
    const auto t = std::make_shared<ReportTemplate>(
        ReportTemplate::fromDocument(Fr3Document::read(xml.toUtf8())));
    EXPECT_TRUE(t->warnings.isEmpty()) << t->warnings.join(u'\n').toStdString();
    const PreparedReport r = prepare(t, Rows::numbered(1));
    ASSERT_EQ(r.pages.size(), 2u);
    const PagePrimitive *cells = item(r.pages[0], "dmp");
    ASSERT_TRUE(cells);
    EXPECT_EQ(cells->text, QStringLiteral("0123456789"));
    EXPECT_FALSE(cells->object->clipped);
    EXPECT_FALSE(cells->object->wordWrap);
    const TextLayout monospace(*cells->object);
    EXPECT_NEAR(monospace.advance(QStringLiteral("0123456789")), 96, 1); // ten to the inch
    const PagePrimitive *stamp = item(r.pages[1], "auto");
    ASSERT_TRUE(stamp);
    EXPECT_TRUE(stamp->text.endsWith(QStringLiteral(" 10:00:00"))) << stamp->text.toStdString();
    const TextLayout proportional(*stamp->object);
    EXPECT_GT(stamp->rect.width(), proportional.advance(stamp->text));
}

TEST(Layout, faultsOfTheTemplateStopThePreparation)
{
    EXPECT_THROW(prepare(report(band("GroupFooter", "Lost", 10, {})), Rows::numbered(1)),
                 PrepareError);
    // child bands that lead back to one another would print for ever
    try {
        prepare(report(band("ReportTitle", "Title", 0, {}, "Child=\"C1\"") +
                       band("Child", "C1", 30, {}, "Child=\"C2\"") +
                       band("Child", "C2", 60, {}, "Child=\"C1\"")),
                Rows::numbered(1));
        FAIL() << "a cycle of child bands must stop the report";
    } catch (const PrepareError &error) {
        EXPECT_TRUE(error.messages().join(u' ').contains(QStringLiteral("v kruhu")))
            << error.messages().join(u' ').toStdString();
    }
}

// Printed and read back: a figure wider than its memo keeps every digit, unbroken.
TEST(Layout, aFigureWiderThanItsMemoPrintsWhole)
{
    auto t = report(band("ReportTitle", "Title", 0,
                         QStringLiteral("<TfrxMemoView Name=\"sum\" Left=\"0\" Width=\"45\" "
                                        "Height=\"20\" HAlign=\"haRight\" Text=\"172 428 375,98\"/>"
                                        "<TfrxMemoView Name=\"share\" Left=\"60\" Width=\"18\" "
                                        "Height=\"20\" HAlign=\"haRight\" Text=\"80,07\"/>")));
    const PreparedReport prepared = prepare(t, Rows());
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("figures.pdf"));
    writePdf(prepared, pdf);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(10000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("172 428 375,98"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("80,07"))) << printed.toStdString();
}

// A picture linked to a FIFO (or any file that is not a regular one) draws nothing instead of
// waiting for a writer for ever.
TEST(Layout, aPictureLinkedToAFifoDrawsNothingAndDoesNotWait)
{
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("picture"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    auto t = report(band("ReportTitle", "Title", 0,
                         QStringLiteral("<TfrxPictureView Name=\"Logo\" Width=\"40\" "
                                        "Height=\"20\" FileLink=\"%1\"/>")
                             .arg(fifo)));
    writePdf(prepare(t, Rows()), folder.filePath(QStringLiteral("logo.pdf")));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("logo.pdf"))));
}

// A long text in a memo wider than the page is laid out word by word, each word measured once
// (measuring every growing line again took minutes); a text longer than any caption is a fault.
TEST(Layout, longTextsAreLaidOutInLinearTimeAndOverlongOnesRefused)
{
    QString words;
    for (int i = 0; i < 16000; ++i)
        words += QStringLiteral("slovo ");
    auto wide = report(band("ReportTitle", "Title", 0,
                            QStringLiteral("<TfrxMemoView Name=\"long\" Width=\"3000000\" "
                                           "Height=\"20\" Text=\"%1\"/>")
                                .arg(words)));
    const ReportObject &memo = wide->pages[0].bands[0].objects[0];
    EXPECT_EQ(TextLayout(memo).lines(words, memo.geometry.width()).size(), 1);

    const ReportTemplate overlong = ReportTemplate::fromDocument(Fr3Document::read(
        QStringLiteral("<TfrxReport><TfrxReportPage Name=\"Page1\"><TfrxReportTitle "
                       "Name=\"Title\" Height=\"20\"><TfrxMemoView Name=\"huge\" Width=\"20\" "
                       "Height=\"20\" Text=\"%1\"/></TfrxReportTitle></TfrxReportPage>"
                       "</TfrxReport>")
            .arg(QString(100001, u'x'))
            .toUtf8()));
    EXPECT_EQ(overlong.errors,
              QStringList{QStringLiteral("huge: text je delší než 100000 znaků.")});
}
