#pragma once

#include "fr3document.h"

#include <QObject>
#include <QRectF>
#include <QUndoStack>
#include <vector>

namespace reports {

// A place in a template document: child indices from the root.
using ElementPath = std::vector<int>;

// A band or an object as the designer shows it: where it stands on the page, in page pixels
// (96 per inch) from the printable area's top-left corner.
struct DesignItem {
    ElementPath path;
    QRectF rect;
    QString title; // a band's kind and name; an object's name
    bool band = false;
};

// The template a designer edits. Every edit is a command on the undo stack that replaces one
// element of the document; everything the edits do not touch is written back as it was read.
class TemplateEditor : public QObject {
    Q_OBJECT
public:
    explicit TemplateEditor(Fr3Document document, QObject *parent = nullptr);

    // A new report: A4 portrait, margins 10 mm, Arial 10 pt, with a title and a data band.
    static Fr3Document newReport();

    const Fr3Document &document() const { return m_document; }
    const Fr3Element &element(const ElementPath &path) const;
    bool contains(const ElementPath &path) const; // whether the path leads to an element
    QUndoStack &undoStack() { return m_undo; }
    bool isModified() const { return !m_undo.isClean(); }

    // The first page and what stands on it: its bands in design order, then their objects.
    ElementPath pagePath() const;
    std::vector<DesignItem> bands() const;
    std::vector<DesignItem> objects() const;
    // The band an object stands in.
    ElementPath bandOf(const ElementPath &object) const;

    // Edits, each one step of the undo stack. Consecutive edits of one element with the same
    // `merge` key (a drag, typing into one field) make one step.
    void setAttributes(const ElementPath &path, const QList<Fr3Attribute> &values,
                       const QString &text, int merge = -1);
    void moveBy(const std::vector<ElementPath> &paths, QPointF by, const QString &text);
    // The child goes last (drawn on top), or at `index` among the children.
    ElementPath addChild(const ElementPath &parent, Fr3Element child, const QString &text,
                         int index = -1);
    void remove(std::vector<ElementPath> paths, const QString &text);
    // A name of the form `base` + number that no element of the document has.
    QString uniqueName(const QString &base) const;
    // A length spelled as the template spells its numbers: with a decimal comma where its
    // objects' places and sizes have one.
    QString lengthText(double pixels) const;

    // Writes the document to `path` whole (beside it first, then in its place) and marks the
    // state saved.
    void save(const QString &path);

    void replace(const ElementPath &path, Fr3Element element); // for the commands

Q_SIGNALS:
    void changed();

private:
    Fr3Element &at(const ElementPath &path);

    Fr3Document m_document;
    QChar m_decimalPoint;
    QUndoStack m_undo;
};

// Band elements by their class name, in the order a new report's designer offers them.
QStringList bandClassNames();
// "MasterData" for TfrxMasterData: the kind a designer shows.
QString bandKindTitle(const QByteArray &className);

// Lengths: objects and bands keep page pixels, the user sees millimetres.
QString lengthText(double pixels, QChar decimalPoint = u'.');
double millimetres(double pixels);
double pixels(double millimetres);

} // namespace reports
