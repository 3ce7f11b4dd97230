/*
 * Draws a report template's first page and turns mouse, key and drag-and-drop input on it into
 * TemplateEditor commands. Positions live in widget pixels and in page pixels; page pixels are
 * unzoomed, PixelsPerMm per millimetre, and counted from the printable area's corner, and toPage
 * and toWidget convert between the two using zoom and margins. Hit testing and edits use the
 * editor's objects() and bands() rectangles, while drawing and paper size come from m_typed, a
 * ReportTemplate rebuilt from the document on every change. A press chooses the Drag mode and
 * stores m_pressed, moves update m_now for previews, and the release commits the command.
 */
#include "designcanvas.h"

#include "reports/pagepainter.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

using reports::DesignItem;
using reports::ElementPath;
using reports::PixelsPerMm;

namespace {

// All four are widget pixels, so Handle and EdgeGrip are divided by the zoom wherever they are
// compared in page pixels.
constexpr double Ruler = 20;   // px of the widget
constexpr double Border = 12;  // between the rulers and the paper
constexpr double Handle = 6;   // the resize handle's side
constexpr double EdgeGrip = 3; // how near a band's bottom edge a press takes its height

// Objects stand in bands, bands on a page: an object's path is the longer.
bool isObject(const ElementPath &path)
{
    return path.size() > 2;
}

bool contains(const std::vector<ElementPath> &paths, const ElementPath &path)
{
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

} // namespace

// The drag handlers accept only this format, and the drop reads its data as a UTF-8 field name.
const char *const FieldMimeType = "application/x-vovuvakor-field";

DesignCanvas::DesignCanvas(reports::TemplateEditor &editor, QWidget *parent)
    : QWidget(parent)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("DesignCanvas"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    retype();
    // Runs on every editor change, including undo and redo: it prunes the selection, re-reads the
    // typed template and refreshes the size and the picture. selectionChanged fires only if
    // pruning removed a path.
    connect(&m_editor, &reports::TemplateEditor::changed, this, [this] {
        // an undone addition may leave a selected path behind
        const size_t before = m_selection.size();
        std::erase_if(m_selection,
                      [&](const ElementPath &path) { return !m_editor.contains(path); });
        retype();
        updateGeometry();
        update();
        if (m_selection.size() != before)
            Q_EMIT selectionChanged();
    });
}

void DesignCanvas::retype()
{
    // paintDesign, sizeHint and printableOrigin read paper, margins and bands from this copy, so
    // it must be rebuilt whenever the document changes.
    m_typed = std::make_shared<reports::ReportTemplate>(
        reports::ReportTemplate::fromDocument(m_editor.document()));
}

void DesignCanvas::setZoom(double zoom)
{
    // Clamped to 25 %..400 %. adjustSize resizes the widget to the new sizeHint.
    m_zoom = std::clamp(zoom, 0.25, 4.0);
    updateGeometry();
    adjustSize();
    update();
}

void DesignCanvas::select(std::vector<ElementPath> paths)
{
    m_selection = std::move(paths);
    update();
    Q_EMIT selectionChanged();
}

QSize DesignCanvas::sizeHint() const
{
    const reports::TemplatePage *page = m_typed->pages.isEmpty() ? nullptr : &m_typed->pages[0];
    // Without a page, the paper defaults to 210 x 297 mm, just as printableOrigin assumes 10 mm
    // margins.
    const QSizeF paper = page ? page->paper : QSizeF(210, 297);
    return QSize(int(Ruler + 2 * Border + paper.width() * PixelsPerMm * m_zoom),
                 int(Ruler + 2 * Border + paper.height() * PixelsPerMm * m_zoom));
}

QPointF DesignCanvas::pageOrigin() const
{
    return {Ruler + Border, Ruler + Border};
}

QPointF DesignCanvas::printableOrigin() const
{
    const QMarginsF margins =
        m_typed->pages.isEmpty() ? QMarginsF(10, 10, 10, 10) : m_typed->pages[0].margins;
    return pageOrigin() + QPointF(margins.left(), margins.top()) * PixelsPerMm * m_zoom;
}

QPointF DesignCanvas::toPage(QPointF widgetPoint) const
{
    // toWidget is the inverse of this conversion, so toWidget(toPage(p)) returns p at any zoom.
    return (widgetPoint - printableOrigin()) / m_zoom;
}

QPointF DesignCanvas::toWidget(QPointF pagePoint) const
{
    return printableOrigin() + pagePoint * m_zoom;
}

void DesignCanvas::setGridStep(double millimetres)
{
    m_gridStep = std::clamp(millimetres, 0.1, 50.0);
    update();
}

void DesignCanvas::setSnapping(bool on)
{
    m_snapping = on;
}

double DesignCanvas::snap(double pixels) const
{
    if (!m_snapping)
        return pixels;
    const double step = m_gridStep * PixelsPerMm;
    // Rounds to the nearest multiple of the grid step in page pixels: with a 5 mm grid, a value of
    // 2.4 steps becomes 2 steps and 2.6 becomes 3. With snapping off, values pass through
    // unchanged.
    return std::round(pixels / step) * step;
}

QRectF DesignCanvas::itemRect(const ElementPath &path) const
{
    // Objects are searched before bands. A path that names neither, such as the page, gives an
    // empty rectangle at the origin.
    for (const DesignItem &item : m_editor.objects())
        if (item.path == path)
            return item.rect;
    for (const DesignItem &item : m_editor.bands())
        if (item.path == path)
            return item.rect;
    return {};
}

ElementPath DesignCanvas::bandAt(QPointF widgetPoint, QPointF *inBand) const
{
    const QPointF at = toPage(widgetPoint);
    // The first band in the editor's order that contains the point wins; inBand is left untouched
    // when none does.
    for (const DesignItem &band : m_editor.bands()) {
        if (band.rect.contains(at)) {
            if (inBand)
                *inBand = at - band.rect.topLeft();
            return band.path;
        }
    }
    return {};
}

QPointF DesignCanvas::dragDelta() const
{
    // Zero outside a Move drag, which is why mouseReleaseEvent restores the mode before asking.
    if (m_drag != Drag::Move || m_selection.empty())
        return {};
    // the first selected item's corner lands on the grid
    const QRectF first = itemRect(m_selection.front());
    const QPointF moved = first.topLeft() + (m_now - m_pressed);
    // The whole selection shares this one delta, so the other items keep their distance from the
    // first instead of each snapping on its own.
    return QPointF(snap(moved.x()), snap(moved.y())) - first.topLeft();
}

void DesignCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x9A, 0xA0, 0xA8));
    paintDesign(painter);
    paintRulers(painter);
}

void DesignCanvas::paintDesign(QPainter &painter) const
{
    if (m_typed->pages.isEmpty())
        return;
    const reports::TemplatePage &page = m_typed->pages[0];
    const QSizeF paperPx = page.paper * PixelsPerMm * m_zoom;
    painter.fillRect(QRectF(pageOrigin(), paperPx), Qt::white);
    const QSizeF printable = page.printableSize() * m_zoom;
    // the grid: a dot every 5 mm
    painter.setPen(QColor(0xC8, 0xCC, 0xD2));
    // The dots stay 5 mm apart whatever gridStep is set to.
    const double step = 5 * PixelsPerMm * m_zoom;
    for (double x = 0; x <= printable.width(); x += step)
        for (double y = 0; y <= printable.height(); y += step)
            painter.drawPoint(printableOrigin() + QPointF(x, y));
    painter.setPen(QPen(QColor(0x80, 0x88, 0x90), 1, Qt::DashLine));
    painter.drawRect(QRectF(printableOrigin(), printable));

    QFont caption = font();
    caption.setPointSizeF(7);
    painter.setFont(caption);
    for (const DesignItem &band : m_editor.bands()) {
        const QRectF r(toWidget(band.rect.topLeft()), band.rect.size() * m_zoom);
        painter.fillRect(r, QColor(0xF2, 0xF5, 0xFA));
        painter.setPen(QColor(0xA0, 0xAC, 0xC0));
        painter.drawRect(r);
        painter.setPen(QColor(0x60, 0x70, 0x88));
        painter.drawText(r.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, band.title);
    }

    // the objects as the engine draws them, each band's at its design place
    reports::PreparedPage prepared;
    // The painter is translated only to the paper corner and works in unzoomed pixels, so each
    // primitive adds the margins and its band's top to the object's geometry within the band.
    const QPointF margins(page.margins.left() * PixelsPerMm, page.margins.top() * PixelsPerMm);
    for (const reports::Band &band : page.bands)
        for (const reports::ReportObject &object : band.objects) {
            reports::PagePrimitive p;
            // The pointer refers into m_typed, which outlives this local prepared page.
            p.object = &object;
            p.rect = object.geometry.translated(margins + QPointF(0, band.top));
            p.text = object.text.written();
            prepared.items.push_back(std::move(p));
        }
    painter.save();
    painter.translate(pageOrigin());
    painter.scale(m_zoom, m_zoom);
    reports::PagePainter().paint(painter, prepared);
    painter.restore();

    // The overlays are drawn over the engine's rendering and show the drag as a preview; the
    // document itself changes only on release.
    const QPointF offset = dragDelta() * m_zoom;
    for (const DesignItem &object : m_editor.objects()) {
        QRectF r(toWidget(object.rect.topLeft()), object.rect.size() * m_zoom);
        const bool selected = contains(m_selection, object.path);
        if (selected) {
            r.translate(offset);
            // The resize preview, like the press that starts it, applies only to a single selected
            // object.
            if (m_drag == Drag::Resize && m_selection.size() == 1)
                r.setBottomRight(r.bottomRight() + (m_now - m_pressed) * m_zoom);
        }
        painter.setPen(selected ? QPen(QColor(0x20, 0x60, 0xD0), 1.5)
                                : QPen(QColor(0xB0, 0xB8, 0xC4), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
        if (selected && m_selection.size() == 1)
            painter.fillRect(
                QRectF(r.bottomRight() - QPointF(Handle, Handle), QSizeF(Handle, Handle)),
                QColor(0x20, 0x60, 0xD0));
    }
    if (contains(m_selection, m_editor.pagePath())) { // the page's setup is shown
        painter.setPen(QPen(QColor(0x20, 0x60, 0xD0), 2));
        painter.drawRect(QRectF(pageOrigin(), paperPx));
    }
    for (const DesignItem &band : m_editor.bands()) {
        if (!contains(m_selection, band.path))
            continue;
        QRectF r(toWidget(band.rect.topLeft()), band.rect.size() * m_zoom);
        if (m_drag == Drag::BandHeight)
            r.setBottom(r.bottom() + (m_now.y() - m_pressed.y()) * m_zoom);
        painter.setPen(QPen(QColor(0x20, 0x60, 0xD0), 2));
        painter.drawRect(r);
    }
    if (m_drag == Drag::Rubber) {
        painter.setPen(QPen(QColor(0x20, 0x60, 0xD0), 1, Qt::DashLine));
        painter.setBrush(QColor(0x20, 0x60, 0xD0, 0x20));
        painter.drawRect(QRectF(toWidget(m_pressed), toWidget(m_now)).normalized());
    }
}

void DesignCanvas::paintRulers(QPainter &painter) const
{
    painter.fillRect(QRectF(0, 0, width(), Ruler), QColor(0xEE, 0xEE, 0xEE));
    painter.fillRect(QRectF(0, 0, Ruler, height()), QColor(0xEE, 0xEE, 0xEE));
    painter.setPen(QColor(0x50, 0x50, 0x50));
    QFont small = font();
    small.setPointSizeF(6.5);
    painter.setFont(small);
    const QPointF origin = pageOrigin();
    const double mm = PixelsPerMm * m_zoom;
    // One tick per millimetre from the paper corner: every tenth is long and labelled in
    // centimetres, every fifth is medium. Below 60 % zoom only even millimetres and the tens are
    // drawn.
    for (int i = 0; origin.x() + i * mm < width(); ++i) {
        const double x = origin.x() + i * mm;
        const double length = i % 10 == 0 ? 10 : i % 5 == 0 ? 6 : 3;
        if (i % (m_zoom < 0.6 ? 2 : 1) == 0 || i % 10 == 0)
            painter.drawLine(QPointF(x, Ruler), QPointF(x, Ruler - length));
        if (i % 10 == 0 && i > 0)
            painter.drawText(QPointF(x + 2, 9), QString::number(i / 10));
    }
    for (int i = 0; origin.y() + i * mm < height(); ++i) {
        const double y = origin.y() + i * mm;
        const double length = i % 10 == 0 ? 10 : i % 5 == 0 ? 6 : 3;
        if (i % (m_zoom < 0.6 ? 2 : 1) == 0 || i % 10 == 0)
            painter.drawLine(QPointF(Ruler, y), QPointF(Ruler - length, y));
        if (i % 10 == 0 && i > 0)
            painter.drawText(QPointF(1, y + 9), QString::number(i / 10));
    }
}

void DesignCanvas::mousePressEvent(QMouseEvent *event)
{
    setFocus();
    // Other buttons only take the focus.
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = m_now = toPage(event->position());
    const bool adding = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    // a single selected object's resize handle
    if (m_selection.size() == 1 && isObject(m_selection.front())) {
        const QRectF r = itemRect(m_selection.front());
        // The handle is Handle widget pixels square at the bottom-right corner; dividing by the
        // zoom keeps that size at any zoom. It is tested before the objects, so it wins over
        // whatever lies beneath.
        const QRectF handle(r.bottomRight() - QPointF(Handle, Handle) / m_zoom,
                            QSizeF(Handle, Handle) / m_zoom);
        if (handle.contains(m_pressed)) {
            m_drag = Drag::Resize;
            return;
        }
    }
    const std::vector<DesignItem> objects = m_editor.objects();
    // Walks from the last object, the one drawn on top, so the topmost hit wins. Each rectangle is
    // widened by one page pixel on every side.
    for (auto o = objects.rbegin(); o != objects.rend(); ++o) {
        if (!o->rect.adjusted(-1, -1, 1, 1).contains(m_pressed))
            continue;
        if (adding) {
            auto &s = m_selection;
            const auto found = std::find(s.begin(), s.end(), o->path);
            // Ctrl or Shift toggles the object. A plain click on an already selected object keeps
            // the whole selection so it can be dragged together. Either way a Move drag starts.
            found == s.end() ? s.push_back(o->path) : void(s.erase(found));
        } else if (!contains(m_selection, o->path)) {
            m_selection = {o->path};
        }
        m_drag = Drag::Move;
        update();
        Q_EMIT selectionChanged();
        return;
    }
    for (const DesignItem &band : m_editor.bands()) {
        // The press must be within EdgeGrip widget pixels of a band's bottom edge, and between the
        // printable area's left edge and the band's right edge.
        if (std::abs(m_pressed.y() - band.rect.bottom()) <= EdgeGrip / m_zoom &&
            m_pressed.x() >= 0 && m_pressed.x() <= band.rect.right()) {
            m_selection = {band.path};
            m_drag = Drag::BandHeight;
            update();
            Q_EMIT selectionChanged();
            return;
        }
    }
    // empty room: a click selects the band (or the page), a drag frames objects
    m_drag = Drag::Rubber;
    // The selection stays as it is until the release decides between a click and a frame.
    m_rubberAdds = adding;
}

void DesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    // Mouse tracking delivers moves without a button held; then the cursor only shows whether a
    // press would grab a band edge.
    if (m_drag == Drag::None) {
        const QPointF at = toPage(event->position());
        bool onEdge = false;
        for (const DesignItem &band : m_editor.bands())
            onEdge = onEdge || (std::abs(at.y() - band.rect.bottom()) <= EdgeGrip / m_zoom &&
                                at.x() >= 0 && at.x() <= band.rect.right());
        setCursor(onEdge ? Qt::SizeVerCursor : Qt::ArrowCursor);
        return;
    }
    m_now = toPage(event->position());
    update();
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_drag == Drag::None)
        return;
    m_now = toPage(event->position());
    // m_drag is None from here on, except briefly in the Move case.
    const Drag drag = std::exchange(m_drag, Drag::None);
    const QPointF by = m_now - m_pressed;
    switch (drag) {
    case Drag::Move: {
        // a click selects and moves nothing
        if ((m_now - m_pressed).manhattanLength() * m_zoom < 3)
            break;
        // objects only; a band moves by its height, not by dragging
        std::vector<ElementPath> objects;
        for (const ElementPath &path : m_selection)
            if (isObject(path))
                objects.push_back(path);
        // dragDelta answers only during a Move drag, so the mode is restored just for this call.
        m_drag = Drag::Move;
        const QPointF delta = dragDelta();
        m_drag = Drag::None;
        m_editor.moveBy(objects, delta, QStringLiteral("Posunout"));
        break;
    }
    case Drag::Resize: {
        const QRectF r = itemRect(m_selection.front());
        // The new size is snapped, not the corner, and it is clamped to zero when dragged past the
        // top-left corner.
        m_editor.setAttributes(
            m_selection.front(),
            {{"Width", m_editor.lengthText(std::max(0.0, snap(r.width() + by.x())))},
             {"Height", m_editor.lengthText(std::max(0.0, snap(r.height() + by.y())))}},
            QStringLiteral("Změnit velikost"));
        break;
    }
    case Drag::BandHeight: {
        const QRectF r = itemRect(m_selection.front());
        m_editor.setAttributes(
            m_selection.front(),
            {{"Height", m_editor.lengthText(std::max(0.0, snap(r.height() + by.y())))}},
            QStringLiteral("Výška pásu"));
        break;
    }
    case Drag::Rubber:
        if ((m_now - m_pressed).manhattanLength() * m_zoom < 3) {
            // When the editor has no page path and no band is hit, the selection becomes empty.
            const ElementPath band = bandAt(event->position());
            const ElementPath page = m_editor.pagePath();
            select(!band.empty()  ? std::vector<ElementPath>{band}
                   : page.empty() ? std::vector<ElementPath>{}
                                  : std::vector<ElementPath>{page});
        } else {
            selectWithin(QRectF(m_pressed, m_now).normalized(), m_rubberAdds);
        }
        break;
    case Drag::None: break;
    }
    update();
}

void DesignCanvas::selectWithin(const QRectF &pageRect, bool adding)
{
    // Adding keeps only the objects of the current selection, dropping bands and the page, then
    // appends each object the frame touches, once only.
    std::vector<ElementPath> chosen = adding ? m_selection : std::vector<ElementPath>{};
    std::erase_if(chosen, [](const ElementPath &path) { return !isObject(path); });
    for (const DesignItem &object : m_editor.objects())
        if (pageRect.intersects(object.rect.adjusted(0, 0, 0.01, 0.01)) &&
            !contains(chosen, object.path))
            chosen.push_back(object.path);
    select(std::move(chosen));
}

void DesignCanvas::keyPressEvent(QKeyEvent *event)
{
    QPointF direction;
    switch (event->key()) {
    case Qt::Key_Left: direction = {-1, 0}; break;
    case Qt::Key_Right: direction = {1, 0}; break;
    case Qt::Key_Up: direction = {0, -1}; break;
    case Qt::Key_Down: direction = {0, 1}; break;
    default: QWidget::keyPressEvent(event); return;
    }
    // by the grid; with Shift by a tenth of a millimetre
    const bool fine = event->modifiers() & Qt::ShiftModifier;
    // The step is in page pixels and is not snapped, so an object that is off the grid stays off
    // by the same amount.
    const QPointF by = direction * (fine ? 0.1 : m_gridStep) * PixelsPerMm;
    if (event->modifiers() & Qt::ControlModifier) {
        resizeBy(by);
        return;
    }
    // Keys never move bands or the page.
    std::vector<ElementPath> objects;
    for (const ElementPath &path : m_selection)
        if (isObject(path))
            objects.push_back(path);
    m_editor.moveBy(objects, by, QStringLiteral("Posunout"));
}

// Ctrl+arrows: the selected objects' size, a selected band's height.
void DesignCanvas::resizeBy(QPointF by)
{
    std::vector<ElementPath> items = m_selection;
    // The page has no size to change. Bands get only Height, objects get Height and Width; each is
    // clamped at zero and not snapped.
    std::erase_if(items, [&](const ElementPath &path) { return path == m_editor.pagePath(); });
    if (items.empty())
        return;
    // One macro, so a Ctrl+arrow over several items undoes in one step.
    m_editor.undoStack().beginMacro(QStringLiteral("Změnit velikost"));
    for (const ElementPath &path : items) {
        const QRectF r = itemRect(path);
        QList<reports::Fr3Attribute> size{
            {"Height", m_editor.lengthText(std::max(0.0, r.height() + by.y()))}};
        if (isObject(path))
            size.append({"Width", m_editor.lengthText(std::max(0.0, r.width() + by.x()))});
        m_editor.setAttributes(path, size, QStringLiteral("Změnit velikost"));
    }
    m_editor.undoStack().endMacro();
}

bool DesignCanvas::focusNextPrevChild(bool next)
{
    const std::vector<DesignItem> objects = m_editor.objects();
    // With no objects it returns false and selects nothing.
    if (objects.empty())
        return false;
    const auto current = std::find_if(objects.begin(), objects.end(), [&](const DesignItem &o) {
        return m_selection.size() == 1 && o.path == m_selection.front();
    });
    const qsizetype count = qsizetype(objects.size());
    // Without exactly one selected object, Tab starts from before the first and Shift+Tab from
    // after the last. With 4 objects: at -1, Tab gives 0; at 0, Shift+Tab gives ((-1 % 4) + 4) % 4
    // = 3, wrapping around.
    qsizetype at = current == objects.end() ? (next ? -1 : count) : current - objects.begin();
    at = ((next ? at + 1 : at - 1) % count + count) % count;
    select({objects[size_t(at)].path});
    return true;
}

void DesignCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(FieldMimeType)))
        event->acceptProposedAction();
}

void DesignCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    // The drag is accepted only over a band, so a drop elsewhere is refused.
    if (event->mimeData()->hasFormat(QLatin1String(FieldMimeType)) &&
        !bandAt(event->position()).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesignCanvas::dropEvent(QDropEvent *event)
{
    QPointF inBand;
    const ElementPath band = bandAt(event->position(), &inBand);
    if (band.empty() || !event->mimeData()->hasFormat(QLatin1String(FieldMimeType)))
        return;
    event->acceptProposedAction();
    setFocus();
    // The point is snapped in the band's own pixels, relative to the band's corner rather than the
    // page's.
    Q_EMIT fieldDropped(QString::fromUtf8(event->mimeData()->data(QLatin1String(FieldMimeType))),
                        band, QPointF(snap(inBand.x()), snap(inBand.y())));
}

} // namespace ui
