/*
 * Draws one prepared page of report primitives with a QPainter. paint walks the page's items in
 * order and hands each to a draw routine chosen by its object's kind, then draws the frame for
 * memos, bar codes and pictures on top. Text is set in a font held FontUpscale times larger than
 * drawn, so each text routine scales the painter down and gives positions in the larger scale. The
 * painter's Cache keeps one TextLayout per memo object and each linked image by path for every
 * page it paints.
 */
#include "pagepainter.h"

#include "htmltext.h"
#include "textlayout.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <unordered_map>

namespace reports {

// Entries are found by object address and by file path and live as long as the painter, so a
// layout is built and a file read once however many pages use them.
struct PagePainter::Cache {
    std::unordered_map<const ReportObject *, std::unique_ptr<TextLayout>> layouts;
    std::unordered_map<QString, QImage> linkedImages;

    const TextLayout &layoutOf(const ReportObject &memo)
    {
        auto found = layouts.find(&memo);
        if (found == layouts.end())
            found = layouts.emplace(&memo, std::make_unique<TextLayout>(memo)).first;
        return *found->second;
    }
};

namespace {

// The square cap runs each side half a pen width past its ends, so frame corners close.
QPen framePen(const FrameStyle &frame)
{
    QPen pen(frame.color, frame.width, frame.style);
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

// sides is a bit set: 1 left, 2 right, 4 top, 8 bottom.
void drawFrame(QPainter &painter, const QRectF &r, const FrameStyle &frame)
{
    if (!frame.sides)
        return;
    painter.setPen(framePen(frame));
    if (frame.sides & 1)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (frame.sides & 2)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (frame.sides & 4)
        painter.drawLine(r.topLeft(), r.topRight());
    if (frame.sides & 8)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

// The brush an object is filled with: its colour, or its gradient over its box.
QBrush fillBrush(const ReportObject &o, const QRectF &r)
{
    if (!o.gradient)
        return o.fill.isValid() ? QBrush(o.fill) : QBrush(Qt::NoBrush);
    const GradientFill &g = *o.gradient;
    const auto linear = [&](QPointF from, QPointF to, QGradientStops stops) {
        QLinearGradient gradient(from, to);
        gradient.setStops(stops);
        return QBrush(gradient);
    };
    switch (g.style) {
    case GradientStyle::Horizontal:
        return linear(r.topLeft(), r.topRight(), {{0, g.start}, {1, g.end}});
    case GradientStyle::Vertical:
        return linear(r.topLeft(), r.bottomLeft(), {{0, g.start}, {1, g.end}});
    case GradientStyle::VerticalCenter:
        return linear(r.topLeft(), r.topRight(), {{0, g.start}, {0.5, g.end}, {1, g.start}});
    case GradientStyle::HorizontalCenter:
        return linear(r.topLeft(), r.bottomLeft(), {{0, g.start}, {0.5, g.end}, {1, g.start}});
    // The top half is the start colour lightened to 140 percent and the bottom half the start
    // colour, with a hard edge between the stops at 0.5 and 0.5001.
    case GradientStyle::Glass: {
        const QColor light = g.start.lighter(140);
        return linear(r.topLeft(), r.bottomLeft(),
                      {{0, light}, {0.5, light}, {0.5001, g.start}, {1, g.start}});
    }
    case GradientStyle::Elliptic:
    case GradientStyle::Rectangle: {
        QRadialGradient gradient(r.center(), std::max(r.width(), r.height()) / 2);
        gradient.setStops({{0, g.end}, {1, g.start}});
        return QBrush(gradient);
    }
    }
    return {};
}

// Two strips of width w, right of the box and below it, each moved w away from the top or left
// corner; the lower one stops at the right edge so they never overlap.
void drawShadow(QPainter &painter, const QRectF &r, const FrameStyle &frame)
{
    const double w = frame.shadowWidth;
    if (w <= 0)
        return;
    painter.fillRect(QRectF(r.right(), r.top() + w, w, r.height()), frame.shadowColor);
    painter.fillRect(QRectF(r.left() + w, r.bottom(), r.width() - w, w), frame.shadowColor);
}

// Bottom and top alignment keep gapY from the edge; centred text ignores it.
double firstLineTop(const ReportObject &o, const QRectF &box, double textHeight)
{
    if (o.alignment & Qt::AlignBottom)
        return box.bottom() - o.gapY - textHeight;
    if (o.alignment & Qt::AlignVCenter)
        return box.top() + (box.height() - textHeight) / 2;
    return box.top() + o.gapY;
}

// A figure wider than its memo is drawn narrower until it fits, down to a width that still
// reads; beyond that it runs out of its box, whole. Leading digits are never cut off.
void drawFigure(QPainter &painter, const PagePrimitive &p, const TextLayout &layout,
                const QString &line, double y)
{
    const ReportObject &o = *p.object;
    const QRectF box = p.rect;
    const double room = box.width() - 2 * o.gapX;
    const double width = layout.advance(line);
    // Only lines wider than their room come here, so room/width is below one: with room 50 and
    // width 80 the figure is drawn at 0.625 width, with width 100 at 0.6, 60 wide and 10 past the
    // box.
    const double factor = std::max(0.6, room / width);
    double x = box.left() + o.gapX;
    // Right alignment ends the squeezed figure at the right gap, so any overflow goes to the left,
    // and nothing is clipped.
    if (o.alignment & Qt::AlignRight)
        x += room - width * factor;
    else if (o.alignment & Qt::AlignHCenter)
        x += (room - width * factor) / 2;
    painter.save();
    painter.translate(x, y + layout.ascent());
    // The squeeze and the font upscale share the x scale; the translation came first, so it stays
    // in page units.
    painter.scale(factor / FontUpscale, 1.0 / FontUpscale);
    painter.setFont(o.font);
    painter.setPen(o.fontColor);
    painter.drawText(QPointF(0, 0), line);
    painter.restore();
}

// Text with the format's HTML tags, laid out by a text document in the memo's font, colour
// and alignment.
void drawHtml(QPainter &painter, const PagePrimitive &p)
{
    const ReportObject &o = *p.object;
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(o.font);
    QTextOption option(o.alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(o.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                  : QTextOption::NoWrap);
    document.setDefaultTextOption(option);
    const QRectF box = p.rect;
    // The document works in the enlarged font scale: its width is multiplied up and its height
    // divided back before placing.
    document.setTextWidth((box.width() - 2 * o.gapX) * FontUpscale);
    document.setHtml(safeHtml(p.text));
    const double height = document.size().height() / FontUpscale;
    painter.save();
    if (o.clipped)
        painter.setClipRect(box, Qt::IntersectClip);
    painter.translate(box.left() + o.gapX, firstLineTop(o, box, height));
    painter.scale(1.0 / FontUpscale, 1.0 / FontUpscale);
    QAbstractTextDocumentLayout::PaintContext context;
    // Text without a colour of its own takes the memo's font colour from the palette.
    context.palette.setColor(QPalette::Text, o.fontColor);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

// Lays the text out in lines of the box width with the memo's TextLayout and draws each at its
// aligned x; HTML memos go to drawHtml and one over-wide figure to drawFigure.
void drawText(QPainter &painter, const PagePrimitive &p, const TextLayout &layout,
              bool tagged = true)
{
    const ReportObject &o = *p.object;
    if (p.text.isEmpty())
        return;
    if (o.html && tagged) {
        if (o.rotation == 0)
            drawHtml(painter, p);
        else { // turned: its text as it reads, without the tags
            PagePrimitive plain = p;
            plain.text = htmlPlainText(p.text);
            drawText(painter, plain, layout, false);
        }
        return;
    }
    const bool rotated = o.rotation == 90 || o.rotation == 270;
    QRectF box = p.rect;
    // For a quarter or three-quarter turn the box is swapped to height by width and centred on the
    // origin, where the painter is moved and turned below.
    if (rotated)
        box = QRectF(-box.height() / 2, -box.width() / 2, box.height(), box.width());
    const QStringList lines = layout.lines(p.text, box.width());
    // The last line has no spacing after it: three lines of height 5 with spacing 1 are 14 high.
    const double textHeight = lines.size() * layout.lineHeight() - o.lineSpacing;
    double widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, layout.advance(line));
    // Only an unturned single line that is wider than its room and that isFigure accepts is
    // squeezed.
    if (!rotated && lines.size() == 1 && widest > box.width() - 2 * o.gapX && isFigure(lines[0])) {
        drawFigure(painter, p, layout, lines[0], firstLineTop(o, box, textHeight));
        return;
    }
    // clipping costs a PDF dearly: only text that runs out of its box is clipped
    const bool clip =
        o.clipped && (widest > box.width() - 2 * o.gapX || textHeight > box.height() - 2 * o.gapY);
    // a clip needs the painter's whole state kept; the transform alone is cheaper to put back
    const QTransform transform = painter.worldTransform();
    if (clip) {
        painter.save();
        painter.setClipRect(p.rect, Qt::IntersectClip);
    }
    if (rotated) {
        painter.translate(p.rect.center());
        // A positive angle turns the painter clockwise, so the negated angle turns the text
        // counter-clockwise.
        painter.rotate(-o.rotation);
    }
    // the font is held larger than drawn (FontUpscale): positions are given in its scale
    painter.scale(1.0 / FontUpscale, 1.0 / FontUpscale);
    double y = firstLineTop(o, box, textHeight);
    painter.setFont(o.font);
    painter.setPen(o.fontColor);
    for (const QString &line : lines) {
        double x = box.left() + o.gapX;
        if (o.alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
            const double room = box.width() - 2 * o.gapX - layout.advance(line);
            x += (o.alignment & Qt::AlignRight) ? room : room / 2;
        }
        painter.drawText(QPointF(x, y + layout.ascent()) * FontUpscale, line);
        y += layout.lineHeight();
    }
    // Without a clip only the transform goes back; font and pen stay as set here.
    if (clip)
        painter.restore();
    else
        painter.setWorldTransform(transform);
}

// A bar code drawn into its box: a linear code across the whole box, a two-dimensional one
// square in its middle.
void drawBarcode(QPainter &painter, const PagePrimitive &p)
{
    if (!p.barcode || p.barcode->size.isEmpty())
        return;
    const BarcodeSymbol &symbol = *p.barcode;
    const QRectF box = p.rect;
    double sx = box.width() / symbol.size.width();
    double sy = box.height() / symbol.size.height();
    QPointF origin = box.topLeft();
    if (symbol.twoDimensional) {
        // A two-dimensional code takes the smaller scale for both axes and is centred: 20 by 20 in
        // a 100 by 60 box is scaled by 3 and moved 20 right.
        sx = sy = std::min(sx, sy);
        origin += QPointF((box.width() - symbol.size.width() * sx) / 2,
                          (box.height() - symbol.size.height() * sy) / 2);
    }
    painter.save();
    painter.translate(origin);
    painter.scale(sx, sy);
    painter.setPen(Qt::NoPen);
    painter.setBrush(p.object->fontColor);
    for (const QRectF &bar : symbol.bars)
        painter.drawRect(bar);
    painter.restore();
    QFont font = p.object->font;
    for (const BarcodeSymbol::Text &text : symbol.texts) {
        // Caption sizes are in symbol units, scaled by sy and enlarged to the font scale, at least
        // one pixel.
        font.setPixelSize(std::max(1, int(text.size * sy * FontUpscale)));
        const QFontMetricsF metrics(font);
        const QPointF at = origin + QPointF(text.position.x() * sx, text.position.y() * sy);
        painter.save();
        painter.translate(at);
        painter.scale(1.0 / FontUpscale, 1.0 / FontUpscale);
        painter.setFont(font);
        painter.setPen(p.object->fontColor);
        painter.drawText(QPointF(-metrics.horizontalAdvance(text.text) / 2, 0), text.text);
        painter.restore();
    }
}

void drawShape(QPainter &painter, const PagePrimitive &p)
{
    const ReportObject &o = *p.object;
    const QRectF r = p.rect;
    painter.setPen(framePen(o.frame));
    // The shadow goes down before the shape, and the brush is cleared afterwards so the fill does
    // not carry into the next primitive.
    drawShadow(painter, r, o.frame);
    painter.setBrush(fillBrush(o, r));
    switch (o.shape) {
    case ShapeKind::Rectangle: painter.drawRect(r); break;
    case ShapeKind::RoundRectangle:
        painter.drawRoundedRect(r, o.curve > 0 ? o.curve : 8, o.curve > 0 ? o.curve : 8);
        break;
    case ShapeKind::Ellipse: painter.drawEllipse(r); break;
    case ShapeKind::Triangle:
        painter.drawPolygon(
            QPolygonF{QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()});
        break;
    case ShapeKind::Diamond:
        painter.drawPolygon(
            QPolygonF{QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                      QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())});
        break;
    case ShapeKind::Diagonal1: painter.drawLine(r.bottomLeft(), r.topRight()); break;
    case ShapeKind::Diagonal2: painter.drawLine(r.topLeft(), r.bottomRight()); break;
    }
    painter.setBrush(Qt::NoBrush);
}

void drawLine(QPainter &painter, const PagePrimitive &p)
{
    const ReportObject &o = *p.object;
    const QRectF r = p.rect;
    painter.setPen(framePen(o.frame));
    // A straight line runs along the top edge when the box is at least as wide as tall, else down
    // its left edge.
    if (o.diagonal)
        painter.drawLine(r.topLeft(), r.bottomRight());
    else if (r.width() >= r.height())
        painter.drawLine(r.topLeft(), r.topRight());
    else
        painter.drawLine(r.topLeft(), r.bottomLeft());
}

// A picture a template links to: read only from a regular file of a sane size (a FIFO or a
// device named there would block the print for ever); anything else draws nothing.
QImage linkedImage(const QString &path)
{
    constexpr qint64 largest = qint64(64) << 20;
    const QFileInfo file(path);
    if (!file.isFile() || file.size() > largest)
        return {};
    return QImage(path);
}

void drawImage(QPainter &painter, const QRectF &r, const ReportObject &o, const QImage &image)
{
    if (image.isNull())
        return;
    // Unstretched images are drawn at their own pixel size from the box's top-left; stretched ones
    // fill the box, or fit it with the aspect ratio kept; center then moves the result to the
    // box's middle.
    QRectF target = r;
    if (!o.stretched) {
        target.setSize(image.size());
    } else if (o.keepAspectRatio) {
        QSizeF size = image.size();
        size.scale(r.size(), Qt::KeepAspectRatio);
        target.setSize(size);
    }
    if (o.center)
        target.moveCenter(r.center());
    painter.drawImage(target, image);
}

} // namespace

PagePainter::PagePainter()
    : m_cache(std::make_unique<Cache>())
{
    installFontSubstitutes();
}

PagePainter::~PagePainter() = default;

void PagePainter::paint(QPainter &painter, const PreparedPage &page)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PagePrimitive &p : page.items) {
        const ReportObject &o = *p.object;
        switch (o.kind) {
        case ReportObject::Kind::Memo:
            // The layers go shadow, fill, text, frame, so the frame lies over the text.
            drawShadow(painter, p.rect, o.frame);
            if (const QBrush brush = fillBrush(o, p.rect); brush.style() != Qt::NoBrush)
                painter.fillRect(p.rect, brush);
            drawText(painter, p, m_cache->layoutOf(o));
            drawFrame(painter, p.rect, o.frame);
            break;
        case ReportObject::Kind::Line: drawLine(painter, p); break;
        case ReportObject::Kind::Barcode:
            drawBarcode(painter, p);
            drawFrame(painter, p.rect, o.frame);
            break;
        case ReportObject::Kind::Shape: drawShape(painter, p); break;
        case ReportObject::Kind::Picture: {
            // The primitive's own image comes before the object's; with neither, the linked file
            // is read through the cache.
            const QImage *image = p.image.isNull() ? &o.image : &p.image;
            if (image->isNull() && !o.fileLink.isEmpty()) {
                auto found = m_cache->linkedImages.find(o.fileLink);
                if (found == m_cache->linkedImages.end())
                    found =
                        m_cache->linkedImages.emplace(o.fileLink, linkedImage(o.fileLink)).first;
                image = &found->second;
            }
            drawImage(painter, p.rect, o, *image);
            drawFrame(painter, p.rect, o.frame);
            break;
        }
        }
    }
}

} // namespace reports
