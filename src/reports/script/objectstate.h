#pragma once

#include "reports/reporttemplate.h"
#include "reports/value.h"

#include <QHash>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>

namespace reports {

// The report's objects and bands as its script leaves them while the report runs: a memo's text,
// visibility, colours, place and size, a band's visibility and height. A change stays until the
// script changes it again, as the format's objects keep their properties. The template itself is
// never changed: an object the script touched prints as a changed copy kept here, which lives as
// long as the pages printed from it.
class ObjectState {
public:
    // Makes the page's bands and objects known by name (in any letter case).
    void addPage(const TemplatePage &page);

    bool has(const QString &name) const;
    // A property by its path ({"Font", "Color"}); none for an unknown object or property.
    std::optional<Value> property(const QString &name, const QStringList &path) const;
    // False for an unknown object or property, or a value it cannot take.
    bool setProperty(const QString &name, const QStringList &path, const Value &value);

    bool isVisible(const Band &band) const;
    double heightOf(const Band &band) const;
    // The object as the script left it: itself while untouched.
    const ReportObject &current(const ReportObject &object);
    // Keeps the copies with the pages that point into them.
    std::shared_ptr<const void> keeper() const { return m_copies; }

private:
    struct Changed {
        std::optional<bool> visible;
        std::optional<QString> text;
        std::optional<QColor> fontColor;
        std::optional<QColor> fill;
        std::optional<QRectF> geometry;
        const ReportObject *copy = nullptr; // made again after each change
    };
    struct Entry {
        const ReportObject *object = nullptr;
        const Band *band = nullptr;
    };

    std::optional<Value> objectProperty(const ReportObject &object, const QString &property) const;
    std::optional<Value> bandProperty(const Band &band, const QString &property) const;

    QHash<QString, Entry> m_byName; // upper case
    // a node map: a changed object is made in place (a hash would move an optional text, which
    // GCC at -O2 takes for uninitialised)
    std::unordered_map<const ReportObject *, Changed> m_objects;
    QHash<const Band *, std::pair<std::optional<bool>, std::optional<double>>> m_bands;
    std::shared_ptr<std::deque<ReportObject>> m_copies =
        std::make_shared<std::deque<ReportObject>>();
};

} // namespace reports
