#pragma once

#include "db/error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace reports {

// A template file that cannot be read.
class TemplateError : public vk::Error {
public:
    using vk::Error::Error;
};

struct Fr3Attribute {
    QByteArray name;
    QString value;
    bool operator==(const Fr3Attribute &) const = default;
};

struct Fr3Source;

// Where an element stood in the text it was read from and what it held there. An element
// that still holds that is written back as those bytes.
struct Fr3Origin {
    struct Span {
        qsizetype begin = 0;
        qsizetype end = 0;
    };

    std::shared_ptr<const Fr3Source> source; // none for an element made anew
    QByteArray name;
    QList<Fr3Attribute> attributes;
    qsizetype start = 0;              // its '<'
    QList<qsizetype> attributeStarts; // each attribute's blanks before it, then the tag's close
    qsizetype contentStart = 0;       // past the start tag
    qsizetype endTagStart = 0;        // its end tag; contentStart when it has none
    qsizetype end = 0;                // past the element
    QList<Span> children;
};

// One element of a report file: a component of the report, its properties as attributes in
// file order, the components it owns as children.
struct Fr3Element {
    QByteArray name;
    QList<Fr3Attribute> attributes;
    std::vector<Fr3Element> children;
    Fr3Origin origin{}; // where it was read from; no part of what it holds

    bool has(QByteArrayView attribute) const;
    QString value(QByteArrayView attribute, const QString &fallback = {}) const;
    void set(const QByteArray &attribute, const QString &value);
    // name, attributes and children alike, wherever they were read from
    bool operator==(const Fr3Element &other) const;
};

// A report file as it stands, read tolerantly: files written by old and new versions of the
// format (plain or gzip-compressed, attributes other than texts in cp1250 in old files, bare
// control characters), with every attribute and element kept, known or not. Written back,
// what nobody changed is the bytes it was read from (declaration, encoding, references,
// numbers, blanks and line ends alike); an element that changed gets a new start tag in the
// file's encoding and references, an element added stands indented as its siblings. A
// document made anew is written in the current form (UTF-8, standalone="no").
struct Fr3Document {
    Fr3Element root;
    bool compressed = false;
    std::shared_ptr<const Fr3Source> source{}; // the text it was read from

    static Fr3Document read(const QByteArray &bytes); // throws TemplateError
    QByteArray write() const;
    // the elements and the compression, wherever they were read from
    bool operator==(const Fr3Document &other) const;
};

} // namespace reports
