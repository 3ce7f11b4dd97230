/*
 * Holds one template document and changes it only through undo commands, each of which swaps a
 * whole element found by its chain of child indices from the root for an edited copy. Every edit
 * first builds the new element from the current one, and the command records the old one when it
 * is made. QUndoStack::push then runs redo to apply the change, and undo puts the old element
 * back. The same document is read as design items: the first page's bands, sorted by their top,
 * and the objects directly inside them in page pixels. Lengths are written back with the decimal
 * sign the document already uses, and saving goes through QSaveFile.
 */
#include "templateeditor.h"

#include "reporttemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QUndoCommand>

namespace reports {

namespace {

// One element of the document before and after an edit.
class ReplaceElement : public QUndoCommand {
public:
    // The before state is read from the editor when the command is made, so it must be built
    // before the element changes; pushing it then calls redo, which applies m_after.
    ReplaceElement(TemplateEditor &editor, ElementPath path, Fr3Element after, const QString &text,
                   int merge)
        : QUndoCommand(text)
        , m_editor(editor)
        , m_path(std::move(path))
        , m_before(editor.element(m_path))
        , m_after(std::move(after))
        , m_merge(merge)
    {
    }

    void redo() override { m_editor.replace(m_path, m_after); }
    void undo() override { m_editor.replace(m_path, m_before); }
    // An id of -1 means QUndoStack never merges the command; any other key lets the next command
    // with the same key fold into this one.
    int id() const override { return m_merge; }
    // A merge keeps this command's m_before and takes the newer m_after. After a drag of many
    // small steps, one undo therefore restores the element from before the first step. Commands
    // for another path stay separate even with the same key.
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const ReplaceElement *>(other);
        if (next->m_path != m_path)
            return false;
        m_after = next->m_after;
        return true;
    }

private:
    // The command reaches the document through this reference, so it must not outlive the editor;
    // the stack that owns it is itself a member of the editor.
    TemplateEditor &m_editor;
    ElementPath m_path;
    Fr3Element m_before;
    Fr3Element m_after;
    int m_merge;
};

bool isBand(const QByteArray &name)
{
    // The element name is taken as Latin-1 and looked up in the fixed list of band classes, so any
    // other element counts as an object.
    return bandClassNames().contains(QString::fromLatin1(name));
}

double attributeNumber(const Fr3Element &e, QByteArrayView name)
{
    // Whatever formatNumber makes of the attribute text is used, except that a NaN or an infinity
    // counts as 0.
    const double value = formatNumber(e.value(name));
    return std::isfinite(value) ? value : 0;
}

QRectF geometry(const Fr3Element &e)
{
    // Place and size as written in the attributes, without any translation to page coordinates.
    return {attributeNumber(e, "Left"), attributeNumber(e, "Top"), attributeNumber(e, "Width"),
            attributeNumber(e, "Height")};
}

// The decimal point of the first place or size with decimals; a point where none has any.
QChar decimalPointOf(const Fr3Element &root)
{
    // A depth-first walk with an explicit stack, in document order. Children are pushed in reverse
    // so the first child is popped first. The first of Left, Top, Width or Height that holds a ','
    // or a '.' decides. For a new report, the first such value is the title band's Top "18.89765",
    // which gives '.'.
    std::vector<const Fr3Element *> open{&root};
    while (!open.empty()) {
        const Fr3Element *e = open.back();
        open.pop_back();
        for (const char *name : {"Left", "Top", "Width", "Height"}) {
            const QString value = e->value(name);
            if (value.contains(u','))
                return u',';
            if (value.contains(u'.'))
                return u'.';
        }
        // Reverse order here makes the walk visit children in the order the document lists them.
        for (auto child = e->children.rbegin(); child != e->children.rend(); ++child)
            open.push_back(&*child);
    }
    return u'.';
}

// The common ancestor of the paths, and the indices under it to take away, last first.
ElementPath parentOf(ElementPath path)
{
    // Dropping the last index gives the path of the element that holds the one at `path`.
    path.pop_back();
    return path;
}

} // namespace

QStringList bandClassNames()
{
    return {QStringLiteral("TfrxReportTitle"),   QStringLiteral("TfrxPageHeader"),
            QStringLiteral("TfrxHeader"),        QStringLiteral("TfrxGroupHeader"),
            QStringLiteral("TfrxMasterData"),    QStringLiteral("TfrxDetailData"),
            QStringLiteral("TfrxSubdetailData"), QStringLiteral("TfrxGroupFooter"),
            QStringLiteral("TfrxFooter"),        QStringLiteral("TfrxChild"),
            QStringLiteral("TfrxReportSummary"), QStringLiteral("TfrxPageFooter"),
            QStringLiteral("TfrxColumnHeader"),  QStringLiteral("TfrxColumnFooter"),
            QStringLiteral("TfrxOverlay")};
}

QString bandKindTitle(const QByteArray &className)
{
    // Only a leading "Tfrx" is cut, so "TfrxPageFooter" becomes "PageFooter" and a name without
    // the prefix comes back unchanged.
    return QString::fromLatin1(className.startsWith("Tfrx") ? className.mid(4) : className);
}

double millimetres(double pixels)
{
    // The two conversions are exact inverses through the same PixelsPerMm factor.
    return pixels / PixelsPerMm;
}

double pixels(double millimetres)
{
    return millimetres * PixelsPerMm;
}

QString lengthText(double pixels, QChar decimalPoint)
{
    // The number is written with five decimals, then trailing zeros and a bare point are trimmed.
    // 12.5 gives "12.50000", then "12.5"; 3 gives "3.00000", then "3". A tiny negative such as
    // -0.000001 becomes "-0.00000" and then "-0", which is returned as "0".
    QString text = QString::number(pixels, 'f', 5);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    if (text == QStringLiteral("-0"))
        return QStringLiteral("0");
    // The point is swapped last, so "12.5" with a comma template becomes "12,5".
    return text.replace(u'.', decimalPoint);
}

// The decimal sign is chosen once, from the document as it was read; later edits do not change it.
TemplateEditor::TemplateEditor(Fr3Document document, QObject *parent)
    : QObject(parent)
    , m_document(std::move(document))
    , m_decimalPoint(decimalPointOf(m_document.root))
{
    // indexChanged fires on every push, undo, redo and merge, so listeners hear of every change to
    // the document.
    connect(&m_undo, &QUndoStack::indexChanged, this, &TemplateEditor::changed);
}

Fr3Document TemplateEditor::newReport()
{
    // The text is read through Fr3Document::read like a loaded file. The title and data band sizes
    // are already written in page pixels.
    return Fr3Document::read(
        "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n"
        "<TfrxReport Version=\"6.0\" ScriptLanguage=\"PascalScript\">\r\n"
        "<Datasets>\r\n"
        "<item DataSet=\"frxDBDataset1\" DataSetName=\"frxDBDataset1\"/>\r\n"
        "</Datasets>\r\n"
        "<TfrxDataPage Name=\"Data\" Height=\"1000\" Left=\"0\" Top=\"0\" Width=\"1000\"/>\r\n"
        "<TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\" "
        "LeftMargin=\"10\" RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\" "
        "Font.Charset=\"1\" Font.Color=\"0\" Font.Height=\"-13\" Font.Name=\"Arial\" "
        "Font.Style=\"0\">\r\n"
        "<TfrxReportTitle Name=\"ReportTitle1\" Height=\"37.79528\" Left=\"0\" Top=\"18.89765\" "
        "Width=\"718.1107\"/>\r\n"
        "<TfrxMasterData Name=\"MasterData1\" Height=\"22.67717\" Left=\"0\" Top=\"79.37013\" "
        "Width=\"718.1107\" DataSet=\"frxDBDataset1\" DataSetName=\"frxDBDataset1\" "
        "RowCount=\"0\"/>\r\n"
        "</TfrxReportPage>\r\n"
        "</TfrxReport>\r\n");
}

const Fr3Element &TemplateEditor::element(const ElementPath &path) const
{
    // std::vector::at throws std::out_of_range for an index that leads nowhere; contains tests a
    // path without throwing.
    const Fr3Element *e = &m_document.root;
    for (const int index : path)
        e = &e->children.at(size_t(index));
    return *e;
}

bool TemplateEditor::contains(const ElementPath &path) const
{
    const Fr3Element *e = &m_document.root;
    // Negative indices and indices past the end both end the walk with false. An empty path is the
    // root and is always found.
    for (const int index : path) {
        if (index < 0 || size_t(index) >= e->children.size())
            return false;
        e = &e->children[size_t(index)];
    }
    return true;
}

Fr3Element &TemplateEditor::at(const ElementPath &path)
{
    Fr3Element *e = &m_document.root;
    for (const int index : path)
        e = &e->children.at(size_t(index));
    return *e;
}

void TemplateEditor::replace(const ElementPath &path, Fr3Element element)
{
    at(path) = std::move(element);
}

ElementPath TemplateEditor::pagePath() const
{
    // Only direct children of the root are searched, and the first report or DMP page wins. An
    // empty result means no page; bands() tests for it because an empty path would also name the
    // root.
    const auto &children = m_document.root.children;
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i].name == "TfrxReportPage" || children[i].name == "TfrxDMPPage")
            return {int(i)};
    return {};
}

std::vector<DesignItem> TemplateEditor::bands() const
{
    std::vector<DesignItem> out;
    const ElementPath page = pagePath();
    if (page.empty())
        return out;
    const Fr3Element &p = element(page);
    // Each band spans the printable width: paper width less both margins in millimetres, turned
    // into pixels. For A4 with 10 mm margins that is 190 mm.
    const double width =
        pixels(attributeNumber(p, "PaperWidth") - attributeNumber(p, "LeftMargin") -
               attributeNumber(p, "RightMargin"));
    for (size_t i = 0; i < p.children.size(); ++i) {
        const Fr3Element &b = p.children[i];
        if (!isBand(b.name))
            continue;
        ElementPath path = page;
        path.push_back(int(i));
        out.push_back({path,
                       QRectF(0, attributeNumber(b, "Top"), width, attributeNumber(b, "Height")),
                       bandKindTitle(b.name) + QStringLiteral(": ") + b.value("Name"), true});
    }
    // stable_sort keeps document order for bands with the same Top.
    std::stable_sort(out.begin(), out.end(), [](const DesignItem &a, const DesignItem &b) {
        return a.rect.top() < b.rect.top();
    });
    return out;
}

std::vector<DesignItem> TemplateEditor::objects() const
{
    std::vector<DesignItem> out;
    // Objects are listed band by band in the sorted band order. Only a band's direct children are
    // listed, and each one's Top is shifted by the band's top so that its rect is in page
    // coordinates.
    for (const DesignItem &band : bands()) {
        const Fr3Element &b = element(band.path);
        for (size_t i = 0; i < b.children.size(); ++i) {
            ElementPath path = band.path;
            path.push_back(int(i));
            const Fr3Element &o = b.children[i];
            out.push_back(
                {path, geometry(o).translated(0, band.rect.top()), o.value("Name"), false});
        }
    }
    return out;
}

ElementPath TemplateEditor::bandOf(const ElementPath &object) const
{
    // An object's band is its parent path; the path is not checked to lead to a band.
    return parentOf(object);
}

void TemplateEditor::setAttributes(const ElementPath &path, const QList<Fr3Attribute> &values,
                                   const QString &text, int merge)
{
    // The attributes are applied to a copy. An edit that leaves the element equal to what it was
    // pushes no command, so it neither marks the document modified nor adds an undo step.
    Fr3Element changed = element(path);
    for (const Fr3Attribute &a : values)
        changed.set(a.name, a.value);
    if (changed == element(path))
        return;
    // The new command is pushed with the caller's merge key, so repeated edits of the same path
    // under one key become one step.
    m_undo.push(new ReplaceElement(*this, path, std::move(changed), text, merge));
}

void TemplateEditor::moveBy(const std::vector<ElementPath> &paths, QPointF by, const QString &text)
{
    // An empty selection or a zero offset adds nothing to the stack.
    if (paths.empty() || by.isNull())
        return;
    // The macro makes the move of all selected items a single undo step.
    m_undo.beginMacro(text);
    for (const ElementPath &path : paths) {
        // a coordinate that does not move stays as written
        const QRectF r = geometry(element(path));
        QList<Fr3Attribute> place;
        if (by.x() != 0)
            place.append({"Left", lengthText(r.left() + by.x())});
        if (by.y() != 0)
            place.append({"Top", lengthText(r.top() + by.y())});
        // Without a merge key, each item's move is its own command inside the macro.
        setAttributes(path, place, text);
    }
    m_undo.endMacro();
}

ElementPath TemplateEditor::addChild(const ElementPath &parent, Fr3Element child,
                                     const QString &text, int index)
{
    Fr3Element changed = element(parent);
    // A negative index appends, and an index past the end is clamped. With 5 children, index 9
    // inserts at 5.
    const int at =
        index < 0 ? int(changed.children.size()) : std::min(index, int(changed.children.size()));
    changed.children.insert(changed.children.begin() + at, std::move(child));
    ElementPath added = parent;
    added.push_back(at);
    // The whole parent is replaced, with the new child inside it. Push runs redo at once, so the
    // returned path leads to the child as soon as this returns.
    m_undo.push(new ReplaceElement(*this, parent, std::move(changed), text, -1));
    return added;
}

void TemplateEditor::remove(std::vector<ElementPath> paths, const QString &text)
{
    if (paths.empty())
        return;
    // the last first, so that the paths still to go keep their indices
    std::sort(paths.begin(), paths.end(), std::greater<>());
    m_undo.beginMacro(text);
    for (const ElementPath &path : paths) {
        const ElementPath parent = parentOf(path);
        Fr3Element changed = element(parent);
        changed.children.erase(changed.children.begin() + path.back());
        // Each removal replaces its parent with a copy lacking that child; the macro undoes them
        // together.
        m_undo.push(new ReplaceElement(*this, parent, std::move(changed), text, -1));
    }
    m_undo.endMacro();
}

QString TemplateEditor::uniqueName(const QString &base) const
{
    QSet<QString> names;
    std::vector<const Fr3Element *> open{&m_document.root};
    while (!open.empty()) {
        const Fr3Element *e = open.back();
        open.pop_back();
        // Names are gathered upper-cased from every element in the tree, so the test ignores
        // letter case.
        names.insert(e->value("Name").toUpper());
        for (const Fr3Element &child : e->children)
            open.push_back(&child);
    }
    // Numbers are tried from 1 upward. With "Memo1" and "memo2" present, base "Memo" yields
    // "Memo3".
    for (int n = 1;; ++n)
        if (!names.contains((base + QString::number(n)).toUpper()))
            return base + QString::number(n);
}

QString TemplateEditor::lengthText(double pixels) const
{
    return reports::lengthText(pixels, m_decimalPoint);
}

void TemplateEditor::save(const QString &path)
{
    QSaveFile file(path);
    // QSaveFile writes beside the target and replaces it only on commit, so a failed open, write
    // or commit leaves the old file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(m_document.write()) < 0 || !file.commit()) {
        const QFileInfo where(path);
        const QFileInfo folderInfo(where.absolutePath());
        const QString folder = QDir::toNativeSeparators(where.absolutePath());
        // The reason is guessed from the folder and the file. It is a missing folder, then a
        // folder or an existing file that cannot be written, and otherwise a storage problem shown
        // with the file's own error text.
        const QString reason =
            !folderInfo.isDir() ? QStringLiteral("složka neexistuje.")
            : !folderInfo.isWritable() || (where.exists() && !where.isWritable())
                ? QStringLiteral("do složky nesmíte zapisovat nebo je jen ke čtení.")
                : QStringLiteral("zkontrolujte, že na disku je místo (%1).")
                      .arg(file.errorString());
        throw TemplateError{QStringLiteral("Šablonu %1 nelze uložit do složky %2: %3")
                                .arg(where.fileName(), folder, reason)};
    }
    // Reached only after a successful commit; after a failure, isModified stays true.
    m_undo.setClean();
}

} // namespace reports
