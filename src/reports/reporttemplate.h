#pragma once

#include "barcode.h"
#include "fr3document.h"
#include "memotext.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <optional>
#include <vector>

namespace reports {

// Fonts are held at this many times their size in page pixels: a template's point size is a
// fraction of a pixel (10 pt is 13⅓ px), which a font's whole pixel size cannot keep. Text is
// measured and drawn scaled back by its inverse.
constexpr int FontUpscale = 16;
// Page pixels (96 per inch) of a template font: its point size as the designer kept it, from
// `Font.Size`, or from `Font.Height`, the pixel height rounded from that point size.
double fontPixels(double height, double size, bool sizeGiven);

// A Delphi colour: 0x00BBGGRR, clNone (invalid) for none, negative numbers the Windows system
// colours as a desktop of the templates' time shows them. And back, as a script reads it.
QColor delphiColor(qint64 value);
qint64 delphiColorValue(const QColor &color);

// A number as the format writes it, with either decimal separator; `fallback` for an empty or
// unreadable text.
double formatNumber(QString text, double fallback = 0);

// Lengths of bands and objects are pixels at 96 per inch; paper and margins millimetres.
constexpr double PixelsPerMm = 3.77953;

enum class BandKind {
    ReportTitle,
    ReportSummary,
    PageHeader,
    PageFooter,
    Header,
    Footer,
    MasterData,
    DetailData,
    SubdetailData,
    GroupHeader,
    GroupFooter,
    Child,
    ColumnHeader,
    ColumnFooter,
    Overlay
};

// Master, detail and sub-detail bands: the bands that print once per row of their data set.
inline int dataLevel(BandKind kind)
{
    return kind == BandKind::MasterData      ? 0
           : kind == BandKind::DetailData    ? 1
           : kind == BandKind::SubdetailData ? 2
                                             : -1;
}
inline bool isDataBand(BandKind kind)
{
    return dataLevel(kind) >= 0;
}

enum class StretchMode { DontStretch, ActualHeight, MaxHeight };
enum class ShiftMode { Always, DontShift, WhenOverlapped };
enum class FormatKind { Text, Numeric, DateTime, Boolean };
// Where an object keeps to its band: none (its own place), the left or right edge (objects
// aligned alike stand side by side), the middle, the band's whole width, its bottom, or the
// room the edge-aligned objects leave.
enum class ObjectAlign { None, Left, Right, Center, Width, Bottom, Client };
enum class ShapeKind {
    Rectangle,
    RoundRectangle,
    Ellipse,
    Triangle,
    Diamond,
    Diagonal1,
    Diagonal2
};

struct DisplayFormat {
    FormatKind kind = FormatKind::Text;
    QString formatString;
    QString decimalSeparator;
    QString thousandSeparator;
};

struct FrameStyle {
    int sides = 0; // 1 left, 2 right, 4 top, 8 bottom
    double width = 1;
    QColor color = Qt::black;
    Qt::PenStyle style = Qt::SolidLine;
    double shadowWidth = 0; // a shadow dropped to the right and below, px
    QColor shadowColor = Qt::black;
};

// A fill that runs from one colour to another: across (horizontal), down (vertical), out from
// the middle (elliptic, rectangle), or out from a middle line (vertical or horizontal centre);
// a glass fill is its colour, lighter in its upper half.
enum class GradientStyle {
    Horizontal,
    Vertical,
    Elliptic,
    Rectangle,
    VerticalCenter,
    HorizontalCenter,
    Glass
};
struct GradientFill {
    GradientStyle style = GradientStyle::Horizontal;
    QColor start = Qt::white;
    QColor end = Qt::black;
};

struct Highlight;

// The script's handlers an object, band or page names for its moments: "OnBeforePrint" and the
// others, by the event's name.
using EventHandlers = QHash<QString, QString>;

struct ReportObject {
    enum class Kind { Memo, Line, Shape, Picture, Barcode };
    Kind kind = Kind::Memo;
    QString name;
    EventHandlers events;
    QRectF geometry; // relative to the band
    ObjectAlign align = ObjectAlign::None;
    bool visible = true;
    QFont font; // at FontUpscale times its size: see FontUpscale
    QColor fontColor = Qt::black;
    QColor fill;                          // invalid: transparent
    std::optional<GradientFill> gradient; // drawn instead of `fill`
    FrameStyle frame;

    // memo
    MemoText text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    bool clipped = true;
    bool autoWidth = false; // as wide as its text
    QString flowTo;         // the memo the text that does not fit goes on in
    bool html = false;      // its text carries the format's few HTML tags
    double gapX = 2;
    double gapY = 1;
    double lineSpacing = 2;
    int rotation = 0;
    bool hideZeros = false;
    StretchMode stretch = StretchMode::DontStretch;
    ShiftMode shift = ShiftMode::Always;
    DisplayFormat format;
    // conditions on the memo's value (`Value`) that change its look or hide it; the first that
    // holds applies
    std::vector<Highlight> highlights;

    // line and shape
    bool diagonal = false;
    ShapeKind shape = ShapeKind::Rectangle;
    double curve = 0;

    // picture
    QImage image;
    QString fileLink;
    QString dataField; // a picture (or a bar code's data) from the row: the field

    // bar code: its data from `barcodeData`, else `dataField`, else the memo text
    BarcodeKind barcodeKind = BarcodeKind::Code128;
    Expression barcodeData;
    bool barcodeText = true; // the human-readable line under the bars
    bool addCheckDigit = false;
    bool keepAspectRatio = true;
    bool center = false;
    bool stretched = true;
};

// A memo's look while its condition holds: the memo with the highlight's font, colour and fill.
struct Highlight {
    Expression condition;
    bool visible = true;
    ReportObject styled;
};

struct Band {
    BandKind kind = BandKind::MasterData;
    QString name;
    EventHandlers events;
    double top = 0;
    double height = 0;
    double width = 0;      // the step of a vertical band's rows across the page
    bool vertical = false; // a data band whose rows go across the page, left to right
    bool visible = true;
    bool stretched = false;
    bool startNewPage = false;
    bool keepTogether = false; // a group with its rows, a data row with its details
    bool keepHeader = false;   // a data band's header with its first row
    bool keepFooter = false;   // a data band's last row with its footer
    bool keepChild = false;    // a band with its child
    bool reprintOnNewPage = false;
    bool printOnFirstPage = true;
    bool printOnLastPage = true;
    bool printAtBottom = false;
    bool hideIfSingleDataRecord = false;
    bool printChildIfInvisible = false;
    QString dataSetName;
    int rowCount = 0;
    // a data band in columns prints its rows side by side, across then down
    int columns = 1;
    double columnWidth = 0; // px
    double columnGap = 0;   // px
    QString childName;
    Expression condition; // group header
    QString conditionText;
    Expression filter; // data band: the rows it prints (none: every row)
    QColor fill;
    FrameStyle frame;
    QList<ReportObject> objects;
};

struct TemplatePage {
    QString name;
    EventHandlers events;
    QSizeF paper{210, 297};            // mm, as oriented
    QMarginsF margins{10, 10, 10, 10}; // mm
    bool landscape = false;
    bool printIfEmpty = true;
    bool titleBeforeHeader = true;
    QString dataSetName;           // a page printed once for each row of its data set
    bool resetPageNumbers = false; // each row's pages numbered from 1
    QList<Band> bands;
    QList<ReportObject> objects; // outside any band: printed once, on the first sheet
    // a page in columns fills its first column down, then the next: their left edges, px
    QList<double> columnLefts;

    QSizeF printableSize() const; // px
};

// A report variable: its name and the expression that gives its value. Categories (names that
// begin with a space in the file) hold no value and are left out.
struct ReportVariable {
    QString name;
    Expression expression;
};

// The typed reading of a report file: what the layout needs. The file itself stays in
// `document`, so writing the template back keeps everything it holds.
struct ReportTemplate {
    Fr3Document document;
    QStringList dataSetNames;
    bool printIfEmpty = true;
    QList<TemplatePage> pages;
    QList<ReportVariable> variables;
    QString script;         // the report script, run by the layout
    QString scriptLanguage; // PascalScript unless the file names another
    EventHandlers events;   // the report's own: OnStartReport
    QStringList warnings;   // parts kept but not printed (events it does not run, unknown objects)
    QStringList errors;     // parts that cannot print (expressions it cannot read)

    static ReportTemplate fromDocument(Fr3Document document);
    // Missing file: an empty template. A file it cannot read throws TemplateError. A file that
    // inherits another finds its parent beside itself, then in `programTemplates`; it is typed
    // with the parent's parts, and `document` stays the file itself.
    static ReportTemplate load(const QString &path, const QString &programTemplates = {});
};

} // namespace reports
