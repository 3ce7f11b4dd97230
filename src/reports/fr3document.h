#pragma once

#include "db/error.h"

#include <QByteArray>
#include <QList>
#include <QString>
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

// One element of a report file: a component of the report, its properties as attributes in
// file order, the components it owns as children.
struct Fr3Element {
    QByteArray name;
    QList<Fr3Attribute> attributes;
    std::vector<Fr3Element> children;

    bool has(QByteArrayView attribute) const;
    QString value(QByteArrayView attribute, const QString &fallback = {}) const;
    void set(const QByteArray &attribute, const QString &value);
    bool operator==(const Fr3Element &) const = default;
};

// A report file as it stands, read tolerantly: files written by old and new versions of the
// format (plain or gzip-compressed, attributes other than texts in cp1250 in old files, bare
// control characters), written back in the current form (UTF-8, standalone="no") with every
// attribute and element kept, known or not.
struct Fr3Document {
    Fr3Element root;
    bool compressed = false;

    static Fr3Document read(const QByteArray &bytes); // throws TemplateError
    QByteArray write() const;
    bool operator==(const Fr3Document &) const = default;
};

} // namespace reports
