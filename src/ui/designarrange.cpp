/*
 * Lines up, sizes, spreads and restacks designer objects through a reports::TemplateEditor,
 * wrapping each operation's editor commands in one undo macro so the whole operation undoes as a
 * single step. Both arrange and restack first turn the chosen paths into the editor's current
 * items or elements. They then issue moveBy, setAttributes, remove and addChild commands that all
 * carry the same text.
 */
#include "designarrange.h"

#include <QUndoStack>
#include <algorithm>

namespace ui {

using reports::DesignItem;
using reports::ElementPath;

namespace {

// Keeps the order of the paths, not the editor's order, so the first path that names an object
// becomes the anchor. A path that matches no object (a band, the page) is dropped, and a repeated
// path is listed twice.
std::vector<DesignItem> itemsOf(const reports::TemplateEditor &editor,
                                const std::vector<ElementPath> &paths)
{
    std::vector<DesignItem> out;
    const std::vector<DesignItem> all = editor.objects();
    for (const ElementPath &path : paths)
        for (const DesignItem &item : all)
            if (item.path == path)
                out.push_back(item);
    return out;
}

// Even gaps between the first and the last of the items along one axis.
void spread(reports::TemplateEditor &editor, std::vector<DesignItem> items, bool horizontally,
            const QString &text)
{
    const auto start = [&](const DesignItem &i) {
        return horizontally ? i.rect.left() : i.rect.top();
    };
    const auto length = [&](const DesignItem &i) {
        return horizontally ? i.rect.width() : i.rect.height();
    };
    std::sort(items.begin(), items.end(),
              [&](const DesignItem &a, const DesignItem &b) { return start(a) < start(b); });
    double occupied = 0;
    for (const DesignItem &i : items)
        occupied += length(i);
    const double first = start(items.front());
    const double end = start(items.back()) + length(items.back());
    // The items are sorted, and the outermost two stay where they are. Example: lefts 0, 15 and
    // 50, each 10 wide, give occupied 30 and a span of 0..60, so gap = (60 - 0 - 30) / 2 = 15 and
    // the items land at 0, 25 and 50. Overlapping items give a negative gap. At least two items
    // are needed to avoid dividing by zero, and arrange ensures three.
    const double gap = (end - first - occupied) / double(items.size() - 1);
    double at = first;
    for (const DesignItem &i : items) {
        const double by = at - start(i);
        editor.moveBy({i.path}, horizontally ? QPointF(by, 0) : QPointF(0, by), text);
        at += length(i) + gap;
    }
}

} // namespace

void arrange(reports::TemplateEditor &editor, const std::vector<ElementPath> &objects,
             Arrangement how)
{
    const std::vector<DesignItem> items = itemsOf(editor, objects);
    const bool spreading =
        how == Arrangement::SpreadHorizontally || how == Arrangement::SpreadVertically;
    // Aligning needs an anchor and one other item; spreading needs a middle item to move.
    if (items.size() < (spreading ? 3u : 2u))
        return;
    const QString text = QStringLiteral("Zarovnat");
    // Every command below uses the same text and lands inside this macro, so each return path must
    // end it.
    editor.undoStack().beginMacro(text);
    if (spreading) {
        spread(editor, items, how == Arrangement::SpreadHorizontally, text);
        editor.undoStack().endMacro();
        return;
    }
    // The anchor is the first object in the caller's order and moves by zero against itself. For
    // SameWidth and SameHeight, by stays zero, so only the size changes.
    const QRectF anchor = items.front().rect;
    for (const DesignItem &item : items) {
        const QRectF r = item.rect;
        QPointF by;
        switch (how) {
        case Arrangement::Left: by = {anchor.left() - r.left(), 0}; break;
        case Arrangement::Right: by = {anchor.right() - r.right(), 0}; break;
        case Arrangement::Top: by = {0, anchor.top() - r.top()}; break;
        case Arrangement::Bottom: by = {0, anchor.bottom() - r.bottom()}; break;
        case Arrangement::CentresHorizontally:
            by = {anchor.center().x() - r.center().x(), 0};
            break;
        case Arrangement::CentresVertically: by = {0, anchor.center().y() - r.center().y()}; break;
        case Arrangement::SameWidth:
            editor.setAttributes(item.path, {{"Width", editor.lengthText(anchor.width())}}, text);
            break;
        case Arrangement::SameHeight:
            editor.setAttributes(item.path, {{"Height", editor.lengthText(anchor.height())}}, text);
            break;
        case Arrangement::SpreadHorizontally:
        case Arrangement::SpreadVertically: break;
        }
        editor.moveBy({item.path}, by, text);
    }
    editor.undoStack().endMacro();
}

std::vector<ElementPath> restack(reports::TemplateEditor &editor, std::vector<ElementPath> objects,
                                 bool toFront)
{
    // Only paths of three or more steps are restacked; shorter paths are left out.
    std::erase_if(objects, [](const ElementPath &path) { return path.size() < 3; });
    if (objects.empty())
        return objects;
    // taken out last first, so that the paths still to go keep their indices
    std::sort(objects.begin(), objects.end());
    // Elements are copied before removal, because the later addChild calls need them after remove
    // has taken them out of the document.
    std::vector<reports::Fr3Element> taken;
    for (const ElementPath &path : objects)
        taken.push_back(editor.element(path));
    const QString text = toFront ? QStringLiteral("Do popředí") : QStringLiteral("Do pozadí");
    editor.undoStack().beginMacro(text);
    editor.remove(objects, text);
    std::vector<ElementPath> placed;
    for (size_t i = 0; i < taken.size(); ++i) {
        const ElementPath band = editor.bandOf(objects[i]);
        // sent back in their order before the others; brought forward in it after them
        int behind = 0;
        for (size_t j = 0; j < i; ++j)
            behind += editor.bandOf(objects[j]) == band ? 1 : 0;
        placed.push_back(editor.addChild(band, std::move(taken[i]), text, toFront ? -1 : behind));
    }
    editor.undoStack().endMacro();
    // The returned paths follow the sorted order, not the caller's order.
    return placed;
}

} // namespace ui
