/*
 * Reads a parsed template document into a ReportTemplate of pages, bands and objects. load reads
 * the file and resolves inheritance. fromDocument then runs a Reading over the root, which
 * descends root → reportPage → band → objects or table → object → memo, barcode and highlights.
 * Each level passes its font and text colour down as the parent's. Every attribute is read with a
 * fallback, and numbers go through formatNumber and bounds, so any text in the file yields a
 * usable value. Parts the engine cannot print go to warnings once; broken expressions and
 * oversized content go to errors, and reading continues past both.
 */
#include "reporttemplate.h"

#include "inheritance.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace reports {

QSizeF TemplatePage::printableSize() const
{
    // Millimetres left between the margins, times PixelsPerMm: a 210 mm page with 10 mm margins
    // gives 190 × PixelsPerMm across.
    return {(paper.width() - margins.left() - margins.right()) * PixelsPerMm,
            (paper.height() - margins.top() - margins.bottom()) * PixelsPerMm};
}

double formatNumber(QString text, double fallback)
{
    if (text.isEmpty())
        return fallback;
    // A comma counts as the decimal point and spaces are dropped: "1 234,5" reads 1234.5, but
    // "1,234.5" becomes "1.234.5", fails, and gives the fallback.
    text.replace(u',', u'.');
    text.remove(u' ');
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : fallback;
}

namespace {

double number(const Fr3Element &e, QByteArrayView name, double fallback)
{
    return formatNumber(e.value(name), fallback);
}

// A number within bounds (a length, say): a template may hold any text, "nan" included.
double boundedNumber(const QString &text, double fallback, double lowest, double highest)
{
    const double value = formatNumber(text, fallback);
    // A non-finite value returns the fallback unclamped; a finite one is held to [lowest,
    // highest].
    return std::isfinite(value) ? std::clamp(value, lowest, highest) : fallback;
}

// A whole number within bounds: a template may hold any text, 1e300 included.
int wholeNumber(const Fr3Element &e, QByteArrayView name, int fallback, int lowest, int highest)
{
    // Clamping while still a double keeps the int conversion in range: "1e300" becomes highest.
    const double value = number(e, name, fallback);
    return std::isfinite(value) ? int(std::clamp(value, double(lowest), double(highest)))
                                : fallback;
}

// A band printed without data rows this many times at most.
constexpr int MaxRowCount = 100000;
// more columns than a page could show side by side
constexpr int MaxColumns = 64;

bool flag(const Fr3Element &e, QByteArrayView name, bool fallback)
{
    const QString text = e.value(name);
    if (text.isEmpty())
        return fallback;
    if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Text that is neither word nor a number reads as 0: "yes" gives false, not the fallback.
    return text.toInt() != 0;
}

QColor color(const Fr3Element &e, QByteArrayView name, const QColor &fallback)
{
    // A present but non-numeric value reads as 0, which delphiColor makes black.
    return e.has(name) ? delphiColor(e.value(name).toLongLong()) : fallback;
}

// A 2-D code's text as newer files keep it: the hex of its UTF-16 letters, low byte first.
QString utf16FromHex(const QString &hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    // Bytes pair up low byte first, so hex "4100" gives U+0041; an odd last byte is dropped.
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(char16_t(quint8(bytes[i]) | quint8(bytes[i + 1]) << 8));
    return text;
}

} // namespace

QColor delphiColor(qint64 value)
{
    // This value and an invalid QColor map to each other here and in delphiColorValue, so "no
    // colour" survives a round trip.
    if (value == 0x1FFFFFFF)
        return {};
    if (value < 0) {
        // the system colours as a Windows desktop of the templates' time shows them by default:
        // clScrollBar, clBackground, clActiveCaption … clMenuBar, by their index
        static constexpr QRgb system[] = {
            0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
            0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x3399FF, 0xFFFFFF, 0xF0F0F0,
            0xA0A0A0, 0x6D6D6D, 0x000000, 0x434E54, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
            0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0};
        // A negative value picks a table entry by its low byte; any index past the table gives
        // black.
        const qint64 index = value & 0xFF;
        return index < qint64(std::size(system)) ? QColor(system[index]) : QColor(Qt::black);
    }
    // Red sits in the low byte, then green, then blue: 0x0000FF is pure red, 0xFF0000 pure blue.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

qint64 delphiColorValue(const QColor &color)
{
    if (!color.isValid())
        return 0x1FFFFFFF;
    // Alpha is dropped; only the three channels are packed back.
    return qint64(color.red()) | qint64(color.green()) << 8 | qint64(color.blue()) << 16;
}

double fontPixels(double height, double size, bool sizeGiven)
{
    // Height is taken as 96-per-inch pixels and turned into whole points: -13 gives 13 × 72 / 96 =
    // 9.75, rounded to 10 pt. After clamping to 1–1000 pt, 10 pt goes back to about 13.33 px.
    double points = sizeGiven ? size : std::round(std::abs(height) * 72.0 / 96.0);
    if (!std::isfinite(points))
        points = 10;
    return std::clamp(points, 1.0, 1000.0) * 96.0 / 72.0;
}

namespace {

QFont fontOf(const Fr3Element &e, const QFont &parent, QColor &textColor, const QColor &parentColor)
{
    // ParentFont defaults to true, so an element without it inherits font and colour and its own
    // Font.* attributes are ignored.
    if (flag(e, "ParentFont", true)) {
        textColor = parentColor;
        return parent;
    }
    QFont font(e.value("Font.Name", QStringLiteral("Arial")));
    // Font.Size counts only when the element has it and no Font.Height; otherwise the height, by
    // default -13, decides.
    const double pixels = fontPixels(number(e, "Font.Height", -13), number(e, "Font.Size", 10),
                                     e.has("Font.Size") && !e.has("Font.Height"));
    font.setPixelSize(std::max(1, int(std::lround(pixels * FontUpscale))));
    // Style is a bitmask: 1 bold, 2 italic, 4 underline, 8 strike-out.
    const int style = e.value("Font.Style").toInt();
    font.setBold(style & 1);
    font.setItalic(style & 2);
    font.setUnderline(style & 4);
    font.setStrikeOut(style & 8);
    font.setHintingPreference(QFont::PreferNoHinting);
    textColor = color(e, "Font.Color", Qt::black);
    return font;
}

FrameStyle frameOf(const Fr3Element &e)
{
    FrameStyle frame;
    // The sides are kept as a raw bitmask; gradientView treats 0 as no frame.
    frame.sides = e.value("Frame.Typ").toInt();
    frame.width = number(e, "Frame.Width", 1);
    frame.color = color(e, "Frame.Color", Qt::black);
    static const QHash<QString, Qt::PenStyle> styles{{"fsSolid", Qt::SolidLine},
                                                     {"fsDash", Qt::DashLine},
                                                     {"fsDot", Qt::DotLine},
                                                     {"fsDashDot", Qt::DashDotLine},
                                                     {"fsDashDotDot", Qt::DashDotDotLine},
                                                     {"fsDouble", Qt::SolidLine}};
    // fsDouble is drawn as one solid line; an unknown or absent style is solid too.
    frame.style = styles.value(e.value("Frame.Style"), Qt::SolidLine);
    if (flag(e, "Frame.DropShadow", false)) {
        // Shadow width and colour are read only with DropShadow on; the width is held to 0–100.
        frame.shadowWidth = boundedNumber(e.value("Frame.ShadowWidth"), 4, 0, 100);
        frame.shadowColor = color(e, "Frame.ShadowColor", Qt::black);
    }
    return frame;
}

GradientFill gradientOf(const QString &style, const QColor &start, const QColor &end)
{
    static const QHash<QString, GradientStyle> styles{
        {"gsHorizontal", GradientStyle::Horizontal},
        {"gsVertical", GradientStyle::Vertical},
        {"gsElliptic", GradientStyle::Elliptic},
        {"gsRectangle", GradientStyle::Rectangle},
        {"gsVertCenter", GradientStyle::VerticalCenter},
        {"gsHorizCenter", GradientStyle::HorizontalCenter}};
    // An unknown style name gives a horizontal gradient.
    return {styles.value(style, GradientStyle::Horizontal), start, end};
}

std::optional<GradientFill> gradientOf(const Fr3Element &e)
{
    const QString type = e.value("FillType");
    GradientFill fill;
    if (type == QStringLiteral("ftGlass")) {
        fill.style = GradientStyle::Glass;
        // Glass uses the one Fill.Color at both ends.
        fill.start = fill.end = color(e, "Fill.Color", Qt::white);
        return fill;
    }
    // Any other fill type has no gradient; the object's plain fill colour covers it.
    if (type != QStringLiteral("ftGradient"))
        return std::nullopt;
    return gradientOf(e.value("Fill.GradientStyle"), color(e, "Fill.StartColor", Qt::white),
                      color(e, "Fill.EndColor", Qt::black));
}

QRectF geometryOf(const Fr3Element &e)
{
    // Placement is taken as written, with no bounds.
    return {number(e, "Left", 0), number(e, "Top", 0), number(e, "Width", 0),
            number(e, "Height", 0)};
}

// An embedded picture: the image bytes inside the property stream, found by their signature.
QImage embeddedImage(const QString &hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    static const QByteArray signatures[] = {QByteArray("\x89PNG", 4), QByteArray("\xFF\xD8\xFF", 3),
                                            QByteArray("BM", 2), QByteArray("GIF8", 4)};
    for (const QByteArray &signature : signatures) {
        // Only the first place each signature occurs is tried; if the bytes there do not decode,
        // the next signature is tried, and an empty image results when none decode.
        const qsizetype at = bytes.indexOf(signature);
        if (at < 0)
            continue;
        QImage image;
        if (image.loadFromData(bytes.mid(at)))
            return image;
    }
    return {};
}

struct Reading {
    // Every Reading method writes into this template.
    ReportTemplate &report;

    void warn(const QString &text)
    {
        // Identical texts are listed once; messages naming different objects stay separate.
        if (!report.warnings.contains(text))
            report.warnings << text;
    }

    // The handlers the layout runs are kept with their object; any other event (a click in the
    // preview, a dialog's) is named as not run.
    EventHandlers eventsOf(const Fr3Element &e)
    {
        static const QList<QByteArray> run{"OnBeforePrint", "OnAfterData", "OnAfterPrint",
                                           "OnStartReport"};
        EventHandlers events;
        for (const Fr3Attribute &a : e.attributes) {
            // Only attributes starting with "On" that hold a handler are events; blank ones are
            // ignored without a warning.
            if (!a.name.startsWith("On") || a.value.trimmed().isEmpty())
                continue;
            // A run handler is stored trimmed, under its attribute name.
            if (run.contains(a.name))
                events.insert(QString::fromLatin1(a.name), a.value.trimmed());
            else
                warn(QStringLiteral("Událost %1 objektu %2 se nevykonává.")
                         .arg(QString::fromLatin1(a.name), e.value("Name")));
        }
        return events;
    }

    DisplayFormat formatOf(const Fr3Element &e)
    {
        static const QHash<QString, FormatKind> kinds{{"fkText", FormatKind::Text},
                                                      {"fkNumeric", FormatKind::Numeric},
                                                      {"fkDateTime", FormatKind::DateTime},
                                                      {"fkBoolean", FormatKind::Boolean}};
        DisplayFormat format;
        // An unknown kind reads as text; the separators stay raw strings, empty when absent.
        format.kind = kinds.value(e.value("DisplayFormat.Kind"), FormatKind::Text);
        format.formatString = e.value("DisplayFormat.FormatStr");
        format.decimalSeparator = e.value("DisplayFormat.DecimalSeparator");
        format.thousandSeparator = e.value("DisplayFormat.ThousandSeparator");
        return format;
    }

    bool object(const Fr3Element &e, const QFont &parentFont, const QColor &parentColor,
                ReportObject &o)
    {
        static const QHash<QByteArray, ReportObject::Kind> kinds{
            {"TfrxMemoView", ReportObject::Kind::Memo},
            {"TfrxSysMemoView", ReportObject::Kind::Memo},
            {"TfrxLineView", ReportObject::Kind::Line},
            {"TfrxDMPMemoView", ReportObject::Kind::Memo},
            {"TfrxDMPLineView", ReportObject::Kind::Line},
            {"TfrxShapeView", ReportObject::Kind::Shape},
            {"TfrxPictureView", ReportObject::Kind::Picture},
            {"TfrxBarCodeView", ReportObject::Kind::Barcode},
            {"TfrxBarcode2DView", ReportObject::Kind::Barcode},
            {"TfrxGradientView", ReportObject::Kind::Shape}};
        // An element not in the table, or a barcode whose BarType barcodeKindOf rejects, gets a
        // warning and returns false, so no object is added.
        const auto kind = kinds.find(e.name);
        // Only a starting value: barcodeKindOf overwrites it for barcodes.
        BarcodeKind barcodeKind = BarcodeKind::Code128;
        if (kind == kinds.end() || (*kind == ReportObject::Kind::Barcode &&
                                    !barcodeKindOf(e.value("BarType"), barcodeKind))) {
            warn(QStringLiteral("Objekt %1 (%2) se netiskne.")
                     .arg(QString::fromLatin1(e.name), e.value("Name")));
            return false;
        }
        o.kind = *kind;
        o.name = e.value("Name");
        o.events = eventsOf(e);
        o.geometry = geometryOf(e);
        static const QHash<QString, ObjectAlign> aligns{
            {"baLeft", ObjectAlign::Left},     {"baRight", ObjectAlign::Right},
            {"baCenter", ObjectAlign::Center}, {"baWidth", ObjectAlign::Width},
            {"baBottom", ObjectAlign::Bottom}, {"baClient", ObjectAlign::Client}};
        o.align = aligns.value(e.value("Align"), ObjectAlign::None);
        o.visible = flag(e, "Visible", true);
        // fontOf also sets o.fontColor through its out parameter.
        o.font = fontOf(e, parentFont, o.fontColor, parentColor);
        // Fill.BackColor wins over Color; with neither, the invalid QColor means no fill.
        o.fill = color(e, e.has("Fill.BackColor") ? "Fill.BackColor" : "Color", QColor());
        o.gradient = gradientOf(e);
        o.frame = frameOf(e);
        // Kind-specific reading comes after the common fields because memo's highlights copy the
        // whole object as it stands.
        switch (o.kind) {
        case ReportObject::Kind::Memo: memo(e, o); break;
        case ReportObject::Kind::Line: o.diagonal = flag(e, "Diagonal", false); break;
        case ReportObject::Kind::Shape: {
            static const QStringList shapes{"skRectangle", "skRoundRectangle", "skEllipse",
                                            "skTriangle",  "skDiamond",        "skDiagonal1",
                                            "skDiagonal2"};
            // An unknown shape gives indexOf -1, raised to 0, a rectangle; "skEllipse" gives 2.
            o.shape = ShapeKind(std::max<qsizetype>(0, shapes.indexOf(e.value("Shape"))));
            o.curve = number(e, "Curve", 0);
            // Runs after the common gradientOf, so a gradient view's own colours replace it.
            if (e.name == "TfrxGradientView")
                gradientView(e, o);
            break;
        }
        case ReportObject::Kind::Barcode:
            o.barcodeKind = barcodeKind;
            barcode(e, o);
            break;
        case ReportObject::Kind::Picture:
            o.image = embeddedImage(e.value("Picture.PropData"));
            o.fileLink = e.value("FileLink");
            o.dataField = e.value("DataField");
            o.keepAspectRatio = flag(e, "KeepAspectRatio", true);
            o.center = flag(e, "Center", false);
            o.stretched = flag(e, "Stretched", true);
            // Warns only when picture data was present but undecodable and neither a file link nor
            // a data field could supply the image.
            if (o.image.isNull() && o.fileLink.isEmpty() && o.dataField.isEmpty() &&
                e.has("Picture.PropData"))
                warn(QStringLiteral("Obrázek %1 nelze přečíst.").arg(o.name));
            break;
        }
        return true;
    }

    // A gradient view: a rectangle filled from its first colour to its end colour, framed only
    // where its frame says.
    static void gradientView(const Fr3Element &e, ReportObject &o)
    {
        // BeginColor is preferred, then Color, then white.
        o.gradient = gradientOf(e.value("Style"),
                                color(e, e.has("BeginColor") ? "BeginColor" : "Color", Qt::white),
                                color(e, "EndColor", Qt::black));
        // With no sides set, the pen is removed so no frame line is drawn.
        if (!o.frame.sides)
            o.frame.style = Qt::NoPen;
    }

    void barcode(const Fr3Element &e, ReportObject &o)
    {
        o.dataField = e.value("DataField");
        o.barcodeText = flag(e, "ShowText", true);
        o.addCheckDigit = flag(e, "CalcCheckSum", false);
        // Text is used when present or when there is no HexData; the text is compiled with no
        // delimiters and expressions off, so it prints literally.
        o.text = MemoText::compile(
            e.has("Text") || !e.has("HexData") ? e.value("Text") : utf16FromHex(e.value("HexData")),
            {}, {}, false);
        const QString expression = e.value("Expression");
        // A bad Expression is recorded as an error; barcodeData stays unset and the barcode is
        // still kept.
        try {
            if (!expression.trimmed().isEmpty())
                o.barcodeData = Expression::parse(expression);
        } catch (const ExpressionError &error) {
            report.errors << QStringLiteral("%1: %2").arg(o.name, error.message);
        }
    }

    // The objects an element stands for: one, none it cannot print, or a table's cells.
    void objects(const Fr3Element &e, const QFont &parentFont, const QColor &parentColor,
                 QList<ReportObject> &into)
    {
        // Only tables expand to several objects; everything else gives one or none.
        if (e.name == "TfrxTableObject") {
            table(e, parentFont, parentColor, into);
            return;
        }
        ReportObject o;
        if (object(e, parentFont, parentColor, o))
            into << o;
    }

    // A table's cells as memos at their places: the columns' widths across, the rows' heights
    // down, a cell spanning columns or rows as wide and high as they are together.
    void table(const Fr3Element &e, const QFont &parentFont, const QColor &parentColor,
               QList<ReportObject> &into)
    {
        // A table's handlers are warned about and never attached to its cells.
        for (const QString &event : eventsOf(e).keys()) // a table's own are not run
            warn(
                QStringLiteral("Událost %1 objektu %2 se nevykonává.").arg(event, e.value("Name")));
        // Running edges: Left 10 with column widths 50 and 30 gives lefts 10, 60, 90, so columns =
        // 2.
        std::vector<double> lefts{number(e, "Left", 0)};
        std::vector<double> tops{number(e, "Top", 0)};
        for (const Fr3Element &part : e.children) {
            if (part.name == "TfrxTableColumn")
                lefts.push_back(lefts.back() + boundedNumber(part.value("Width"), 0, 0, 100000));
            else if (part.name == "TfrxTableRow")
                tops.push_back(tops.back() + boundedNumber(part.value("Height"), 0, 0, 100000));
        }
        const int columns = int(lefts.size()) - 1;
        // a table no page could hold is a fault, not a reason to exhaust memory
        if (columns > 256 || tops.size() > 10001) {
            // More than 10001 edges means more than 10000 rows; none of the table's cells are
            // added.
            report.errors << QStringLiteral("%1: tabulka má víc než 256 sloupců nebo 10 000 řádků.")
                                 .arg(e.value("Name"));
            return;
        }
        // Marks slots by row and column already taken by a span from an earlier cell.
        std::vector<std::vector<bool>> covered(tops.size(), std::vector<bool>(lefts.size()));
        int row = 0;
        for (const Fr3Element &part : e.children) {
            if (part.name != "TfrxTableRow")
                continue;
            int column = 0;
            for (const Fr3Element &cell : part.children) {
                // Skips slots filled by a row span from above, so the cell lands in the next free
                // column.
                while (column < columns && covered[size_t(row)][size_t(column)])
                    ++column;
                // A non-cell child or a full row ends the row; its later cells are dropped.
                if (cell.name != "TfrxTableCell" || column >= columns)
                    break;
                // Spans are cut to what remains: ColSpan 5 at column 1 of 3 gives across = 2.
                const int across =
                    std::min(wholeNumber(cell, "ColSpan", 1, 1, columns), columns - column);
                const int down = std::min(wholeNumber(cell, "RowSpan", 1, 1, int(tops.size()) - 1),
                                          int(tops.size()) - 1 - row);
                for (int r = row; r < row + down; ++r)
                    for (int c = column; c < column + across; ++c)
                        covered[size_t(r)][size_t(c)] = true;
                // The cell is rewritten as a memo with computed geometry, so object reads its
                // text, font and frame like any memo.
                Fr3Element placed = cell;
                placed.name = "TfrxMemoView";
                placed.set("Left", QString::number(lefts[size_t(column)]));
                placed.set("Top", QString::number(tops[size_t(row)]));
                placed.set("Width",
                           QString::number(lefts[size_t(column + across)] - lefts[size_t(column)]));
                placed.set("Height", QString::number(tops[size_t(row + down)] - tops[size_t(row)]));
                ReportObject o;
                if (object(placed, parentFont, parentColor, o))
                    into << o;
                // The next cell starts after the columns this one spans.
                column += across;
            }
            ++row;
        }
    }

    void memo(const Fr3Element &e, ReportObject &o)
    {
        // Text wins; Memo.Text is the fallback.
        QString text = e.value("Text", e.value("Memo.Text"));
        if (o.kind == ReportObject::Kind::Memo && e.name == "TfrxSysMemoView" && text.isEmpty())
            text = e.value("u");
        // "[,]" splits into "[" and "]"; a value without a comma leaves the closing delimiter
        // empty.
        const QStringList delimiters =
            e.value("ExpressionDelimiters", QStringLiteral("[,]")).split(u',');
        // every printed row would carry it: a text of this size is no caption but a fault
        constexpr qsizetype longest = 100000;
        // An oversized text is reported and cleared; the memo is still kept, printing empty.
        if (text.size() > longest) {
            report.errors
                << QStringLiteral("%1: text je delší než %2 znaků.").arg(o.name).arg(longest);
            text.clear();
        }
        try {
            o.text = MemoText::compile(text, delimiters.value(0), delimiters.value(1),
                                       flag(e, "AllowExpressions", true));
        } catch (const ExpressionError &error) {
            report.errors << QStringLiteral("%1: %2").arg(o.name, error.message);
            // After a compile error the text is recompiled with expressions off, so it prints as
            // written.
            o.text = MemoText::compile(text, {}, {}, false);
        }
        static const QHash<QString, Qt::Alignment> horizontal{{"haLeft", Qt::AlignLeft},
                                                              {"haRight", Qt::AlignRight},
                                                              {"haCenter", Qt::AlignHCenter},
                                                              {"haBlock", Qt::AlignJustify}};
        static const QHash<QString, Qt::Alignment> vertical{
            {"vaTop", Qt::AlignTop}, {"vaBottom", Qt::AlignBottom}, {"vaCenter", Qt::AlignVCenter}};
        // Unknown or absent values give left and top.
        o.alignment = horizontal.value(e.value("HAlign"), Qt::AlignLeft) |
                      vertical.value(e.value("VAlign"), Qt::AlignTop);
        // a dot-matrix memo is a grid of character cells: no gaps, no wrap, cut at its edge
        // unless told to run on
        const bool characterCells = e.name.startsWith("TfrxDMP");
        // These defaults only apply when the attribute is absent; an explicit WordWrap, GapX and
        // so on still wins for dot-matrix memos.
        o.wordWrap = flag(e, "WordWrap", !characterCells);
        o.clipped = flag(e, characterCells ? "TruncOutboundText" : "Clipped", true);
        o.autoWidth = flag(e, "AutoWidth", false);
        o.flowTo = e.value("FlowTo");
        o.html = flag(e, "AllowHTMLTags", false);
        o.gapX = number(e, "GapX", characterCells ? 0 : 2);
        o.gapY = number(e, "GapY", characterCells ? 0 : 1);
        o.lineSpacing = number(e, "LineSpacing", characterCells ? 0 : 2);
        // Held to -360…360, then reduced: 360 gives 0, -90 stays -90 because C++'s remainder keeps
        // the sign.
        o.rotation = wholeNumber(e, "Rotation", 0, -360, 360) % 360;
        o.hideZeros = flag(e, "HideZeros", false);
        static const QHash<QString, StretchMode> stretches{
            {"smDontStretch", StretchMode::DontStretch},
            {"smActualHeight", StretchMode::ActualHeight},
            {"smMaxHeight", StretchMode::MaxHeight},
            {"smPartMaxHeight", StretchMode::MaxHeight}};
        // smPartMaxHeight is read as MaxHeight; anything unknown does not stretch.
        o.stretch = stretches.value(e.value("StretchMode"), StretchMode::DontStretch);
        static const QHash<QString, ShiftMode> shifts{
            {"smAlways", ShiftMode::Always},
            {"smDontShift", ShiftMode::DontShift},
            {"smWhenOverlapped", ShiftMode::WhenOverlapped}};
        o.shift = shifts.value(e.value("ShiftMode"), ShiftMode::Always);
        o.format = formatOf(e);
        // Last, because each highlight copies the memo with all its settings.
        highlights(e, o);
    }

    // Highlights in either form: the old single one in `Highlight.*` attributes, or the
    // `Highlights` list of later versions.
    void highlights(const Fr3Element &e, ReportObject &o)
    {
        // The old single form is added first; a file may hold both forms and all of them are kept.
        if (e.has("Highlight.Condition"))
            highlight(e, "Highlight.", "Highlight.Color", o);
        for (const Fr3Element &list : e.children) {
            if (list.name != "Highlights")
                continue;
            // List items have unprefixed attributes and take their fill from Fill.BackColor, else
            // Color.
            for (const Fr3Element &item : list.children)
                highlight(item, "",
                          item.has("Fill.BackColor") ? "Fill.BackColor" : QByteArrayView("Color"),
                          o);
        }
    }

    void highlight(const Fr3Element &e, const QByteArray &prefix, QByteArrayView fillName,
                   ReportObject &o)
    {
        const QString condition = e.value(prefix + "Condition");
        // No condition, no highlight.
        if (condition.trimmed().isEmpty())
            return;
        Highlight h;
        try {
            h.condition = Expression::parse(condition);
        } catch (const ExpressionError &error) {
            // An unparsable condition is reported and the highlight skipped.
            report.errors << QStringLiteral("%1: Highlight: %2").arg(o.name, error.message);
            return;
        }
        h.visible = flag(e, prefix + "Visible", true);
        // The copy starts as the plain object; only attributes present below change font style,
        // font colour or fill, and the font name and size never change.
        h.styled = o;
        if (flag(e, prefix + "ApplyFont", true)) {
            if (e.has(prefix + "Font.Style")) {
                const int style = e.value(prefix + "Font.Style").toInt();
                h.styled.font.setBold(style & 1);
                h.styled.font.setItalic(style & 2);
                h.styled.font.setUnderline(style & 4);
                h.styled.font.setStrikeOut(style & 8);
            }
            h.styled.fontColor = color(e, prefix + "Font.Color", o.fontColor);
        }
        if (flag(e, prefix + "ApplyFill", true))
            h.styled.fill = color(e, fillName, o.fill);
        o.highlights.push_back(std::move(h));
    }

    void band(const Fr3Element &e, BandKind kind, const QFont &pageFont, const QColor &pageColor,
              TemplatePage &page)
    {
        Band b;
        b.kind = kind;
        b.name = e.value("Name");
        b.events = eventsOf(e);
        // Top and height are taken unbounded; only the width is clamped.
        b.top = number(e, "Top", 0);
        b.height = number(e, "Height", 0);
        b.width = boundedNumber(e.value("Width"), 0, 0, 100000);
        // Only data bands can run vertically.
        b.vertical = isDataBand(kind) && flag(e, "Vertical", false);
        b.visible = flag(e, "Visible", true);
        b.stretched = flag(e, "Stretched", false);
        b.startNewPage = flag(e, "StartNewPage", false);
        b.keepTogether = flag(e, "KeepTogether", false);
        b.keepHeader = flag(e, "KeepHeader", false);
        b.keepFooter = flag(e, "KeepFooter", false);
        b.keepChild = flag(e, "KeepChild", false);
        b.reprintOnNewPage = flag(e, "ReprintOnNewPage", false);
        b.printOnFirstPage = flag(e, "PrintOnFirstPage", true);
        b.printOnLastPage = flag(e, "PrintOnLastPage", true);
        b.printAtBottom = flag(e, "PrintAtBottom", false);
        b.hideIfSingleDataRecord = flag(e, "HideIfSingleDataRecord", false);
        b.printChildIfInvisible = flag(e, "PrintChildIfInvisible", false);
        b.dataSetName = e.value("DataSetName", e.value("DataSet"));
        // The upper bound is one past the limit so an excess can be seen: RowCount 200000 clamps
        // to 100001, is reported, and becomes 0.
        b.rowCount = wholeNumber(e, "RowCount", 0, 0, MaxRowCount + 1);
        if (b.rowCount > MaxRowCount) {
            report.errors << QStringLiteral("%1: RowCount %2 je víc než %3 řádků.")
                                 .arg(b.name, e.value("RowCount"))
                                 .arg(MaxRowCount);
            b.rowCount = 0;
        }
        if (isDataBand(kind)) {
            // Without a positive ColumnWidth, any Columns value falls back to one column.
            b.columns = wholeNumber(e, "Columns", 1, 1, MaxColumns);
            b.columnWidth = boundedNumber(e.value("ColumnWidth"), 0, 0, 100000);
            b.columnGap = boundedNumber(e.value("ColumnGap"), 0, 0, 100000);
            if (b.columnWidth <= 0)
                b.columns = 1;
        }
        b.childName = e.value("Child");
        b.fill = color(e, e.has("Fill.BackColor") ? "Fill.BackColor" : "Color", QColor());
        b.frame = frameOf(e);
        if (kind == BandKind::GroupHeader) {
            // The condition text is kept even when it fails to parse; then condition stays unset.
            b.conditionText = e.value("Condition");
            try {
                if (!b.conditionText.trimmed().isEmpty())
                    b.condition = Expression::parse(b.conditionText);
            } catch (const ExpressionError &error) {
                report.errors << QStringLiteral("%1: %2").arg(b.name, error.message);
            }
        }
        if (isDataBand(kind) && !e.value("Filter").trimmed().isEmpty()) {
            try {
                b.filter = Expression::parse(e.value("Filter"));
            } catch (const ExpressionError &error) {
                report.errors << QStringLiteral("%1: Filter: %2").arg(b.name, error.message);
            }
        }
        // These bands are still read and stored; only the warning marks them as not printed.
        if (kind == BandKind::ColumnHeader || kind == BandKind::ColumnFooter ||
            kind == BandKind::Overlay)
            warn(QStringLiteral("Pás %1 (%2) se netiskne.")
                     .arg(QString::fromLatin1(e.name), b.name));
        QColor bandColor;
        // The band's font comes from the page's, and its objects inherit the band's.
        const QFont bandFont = fontOf(e, pageFont, bandColor, pageColor);
        for (const Fr3Element &child : e.children)
            objects(child, bandFont, bandColor, b.objects);
        page.bands << b;
    }

    void reportPage(const Fr3Element &e)
    {
        TemplatePage page;
        page.name = e.value("Name");
        page.events = eventsOf(e);
        // Orientation only picks the default sizes; explicit PaperWidth and PaperHeight are used
        // as written.
        page.landscape = e.value("Orientation") == QStringLiteral("poLandscape");
        const double width = number(e, "PaperWidth", page.landscape ? 297 : 210);
        const double height = number(e, "PaperHeight", page.landscape ? 210 : 297);
        page.paper = QSizeF(width, height);
        page.margins = QMarginsF(number(e, "LeftMargin", 10), number(e, "TopMargin", 10),
                                 number(e, "RightMargin", 10), number(e, "BottomMargin", 10));
        page.printIfEmpty = flag(e, "PrintIfEmpty", true);
        const int columns = wholeNumber(e, "Columns", 1, 1, MaxColumns);
        const double columnWidth = boundedNumber(e.value("ColumnWidth"), 0, 0, width);
        const QStringList positions =
            e.value("ColumnPositions.Text").split(u'\n', Qt::SkipEmptyParts);
        // Positions are filled only for more than one column: 3 columns of width 60 and no
        // ColumnPositions give 0, 60, 120 mm, each bounded by the paper width and times
        // PixelsPerMm.
        for (int c = 0; columns > 1 && c < columns; ++c) {
            page.columnLefts << boundedNumber(positions.value(c).trimmed(), c * columnWidth, 0,
                                              width) *
                                    PixelsPerMm;
        }
        page.titleBeforeHeader = flag(e, "TitleBeforeHeader", true);
        page.dataSetName = e.value("DataSetName", e.value("DataSet"));
        page.resetPageNumbers = flag(e, "ResetPageNumbers", false);
        QColor pageColor;
        // a dot-matrix page prints in the printer's own font: ten characters to the inch
        const bool characterCells = e.name == "TfrxDMPPage";
        QFont defaultFont(characterCells ? QStringLiteral("Courier New") : QStringLiteral("Arial"));
        // A dot-matrix page uses 16 px; any other uses 10 pt, about 13.33 px, both scaled by
        // FontUpscale.
        defaultFont.setPixelSize(
            int(std::lround((characterCells ? 16 : fontPixels(-13, 10, false)) * FontUpscale)));
        // With ParentFont absent, the page keeps this default font and black text.
        const QFont pageFont = fontOf(e, defaultFont, pageColor, Qt::black);
        static const QHash<QByteArray, BandKind> bands{
            {"TfrxReportTitle", BandKind::ReportTitle},
            {"TfrxReportSummary", BandKind::ReportSummary},
            {"TfrxPageHeader", BandKind::PageHeader},
            {"TfrxPageFooter", BandKind::PageFooter},
            {"TfrxHeader", BandKind::Header},
            {"TfrxFooter", BandKind::Footer},
            {"TfrxMasterData", BandKind::MasterData},
            {"TfrxDetailData", BandKind::DetailData},
            {"TfrxSubdetailData", BandKind::SubdetailData},
            {"TfrxGroupHeader", BandKind::GroupHeader},
            {"TfrxGroupFooter", BandKind::GroupFooter},
            {"TfrxChild", BandKind::Child},
            {"TfrxColumnHeader", BandKind::ColumnHeader},
            {"TfrxColumnFooter", BandKind::ColumnFooter},
            {"TfrxOverlay", BandKind::Overlay}};
        for (const Fr3Element &child : e.children) {
            const auto kind = bands.find(child.name);
            if (kind != bands.end()) {
                band(child, *kind, pageFont, pageColor, page);
            } else {
                // Any child that is not a known band is a page-level object.
                objects(child, pageFont, pageColor, page.objects);
            }
        }
        report.pages << page;
    }

    // The data-set list of old files: a Delphi property stream in hex, holding a string list
    // "Datasets" whose items read ' DataSet="…" DataSetName="…"'.
    void dataSetsFromProperties(const QString &hex)
    {
        const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
        const QByteArray key = "DataSetName=\"";
        // The search resumes one byte past each match; an empty or unterminated name is skipped,
        // and names are read as Latin-1.
        for (qsizetype at = bytes.indexOf(key); at >= 0; at = bytes.indexOf(key, at + 1)) {
            const qsizetype start = at + key.size();
            const qsizetype end = bytes.indexOf('"', start);
            if (end > start)
                report.dataSetNames << QString::fromLatin1(bytes.mid(start, end - start));
        }
    }

    void variables(const Fr3Element &list)
    {
        for (const Fr3Element &item : list.children) {
            const QString name = item.value("Name");
            // Empty names and names starting with a space are categories, not variables.
            if (name.isEmpty() || name.startsWith(u' '))
                continue; // a category
            const QString value = item.value("Value");
            // The variable still exists with an empty Expression, so something else can give it a
            // value.
            if (value.trimmed().isEmpty()) { // set by the program that prints it, or by its script
                report.variables.append({name, Expression()});
                continue;
            }
            try {
                report.variables.append({name, Expression::parse(value)});
            } catch (const ExpressionError &error) {
                // A parse failure is only a warning; the variable is kept without a value and
                // prints empty.
                warn(QStringLiteral("Proměnná %1: %2 (tiskne se prázdná).")
                         .arg(name, error.message));
                report.variables.append({name, {}});
            }
        }
    }

    void root(const Fr3Element &e)
    {
        // Anything but a report root is rejected before any field is read.
        if (e.name != "TfrxReport")
            throw TemplateError{QStringLiteral("Soubor není šablona sestavy (%1).")
                                    .arg(QString::fromLatin1(e.name))};
        report.printIfEmpty = flag(e, "EngineOptions.PrintIfEmpty", true);
        report.script = e.value("ScriptText.Text");
        report.scriptLanguage = e.value("ScriptLanguage", QStringLiteral("PascalScript"));
        report.events = eventsOf(e);
        // Names come from the property stream first, then from a Datasets child; duplicates are
        // not removed.
        dataSetsFromProperties(e.value("PropData"));
        for (const Fr3Element &child : e.children) {
            if (child.name == "TfrxReportPage" || child.name == "TfrxDMPPage") {
                reportPage(child);
            } else if (child.name == "Datasets") {
                for (const Fr3Element &item : child.children)
                    report.dataSetNames << item.value("DataSetName", item.value("DataSet"));
            } else if (child.name == "Variables") {
                variables(child);
            } else if (child.name != "TfrxDataPage" && child.name != "Styles") {
                warn(QStringLiteral("Část %1 šablony se nepoužívá.")
                         .arg(QString::fromLatin1(child.name)));
            }
        }
    }
};

} // namespace

ReportTemplate ReportTemplate::fromDocument(Fr3Document document)
{
    ReportTemplate report;
    // The document is stored first and read from there, so the objects read come from the
    // template's own copy.
    report.document = std::move(document);
    Reading{report}.root(report.document.root);
    return report;
}

ReportTemplate ReportTemplate::load(const QString &path, const QString &programTemplates)
{
    QFile file(path);
    // A missing file gives an empty template, not an error; a file that exists but cannot be
    // opened throws.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw TemplateError{QStringLiteral("Šablonu %1 nelze otevřít: %2")
                                .arg(QFileInfo(path).fileName(), file.errorString())};
    try {
        Fr3Document document = Fr3Document::read(file.readAll());
        if (!isInherited(document))
            return fromDocument(std::move(document));
        // The parent is looked for beside the template, then in programTemplates. Pages come from
        // the merged document, but the template then keeps the file's own document.
        ReportTemplate report = fromDocument(
            inheritedDocument(document, {QFileInfo(path).absolutePath(), programTemplates}));
        report.document = std::move(document);
        return report;
    } catch (const TemplateError &error) {
        // The file name is prefixed to any TemplateError; other exceptions pass through unchanged.
        throw TemplateError{
            QStringLiteral("Šablona %1: %2").arg(QFileInfo(path).fileName(), error.message())};
    }
}

} // namespace reports
