/*
 * Tracks what the report script has changed on template objects and bands without altering the
 * template. addPage registers names; property and setProperty read and write through the
 * upper-cased name and a dotted property path; isVisible, heightOf and current give the layout the
 * effective values. Object changes are kept as optional overrides per object, and current turns
 * them into a printable copy stored in a shared deque, rebuilt after each later change. The
 * pointers held refer into the template pages, which must stay alive while this state is used.
 */
#include "objectstate.h"

#include "reports/expression.h"

namespace reports {

namespace {

// {"Font", "Color"} becomes FONT.COLOR, the form every property comparison below uses.
QString joined(const QStringList &path)
{
    return path.join(u'.').toUpper();
}

bool isOneOf(const QString &property, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        if (property == QLatin1String(name))
            return true;
    return false;
}

} // namespace

void ObjectState::addPage(const TemplatePage &page)
{
    for (const Band &band : page.bands) {
        // QHash::insert replaces an existing key, so when two bands or objects share a name in any
        // letter case, the one added last is the one found.
        m_byName.insert(band.name.toUpper(), {nullptr, &band});
        for (const ReportObject &object : band.objects)
            m_byName.insert(object.name.toUpper(), {&object, nullptr});
    }
    for (const ReportObject &object : page.objects)
        m_byName.insert(object.name.toUpper(), {&object, nullptr});
}

bool ObjectState::has(const QString &name) const
{
    return m_byName.contains(name.toUpper());
}

std::optional<Value> ObjectState::property(const QString &name, const QStringList &path) const
{
    const auto found = m_byName.constFind(name.toUpper());
    if (found == m_byName.constEnd())
        return std::nullopt;
    if (found->band)
        return bandProperty(*found->band, joined(path));
    return objectProperty(*found->object, joined(path));
}

std::optional<Value> ObjectState::objectProperty(const ReportObject &object,
                                                 const QString &property) const
{
    // An object never set gets this empty record instead of an insertion into m_objects, which a
    // const method cannot make.
    static const Changed untouched;
    const auto found = m_objects.find(&object);
    const Changed &changed = found == m_objects.end() ? untouched : found->second;
    const QRectF geometry = changed.geometry.value_or(object.geometry);
    // TEXT, MEMO.TEXT and LINES.TEXT are aliases of one property. When unset, the template's text
    // as written is returned.
    if (isOneOf(property, {"TEXT", "MEMO.TEXT", "LINES.TEXT"}))
        return changed.text.value_or(object.text.written());
    if (property == QLatin1String("VISIBLE"))
        return changed.visible.value_or(object.visible);
    // Colours go out as numbers through delphiColorValue, matching how setProperty reads them back
    // through delphiColor.
    if (property == QLatin1String("FONT.COLOR"))
        return double(delphiColorValue(changed.fontColor.value_or(object.fontColor)));
    if (isOneOf(property, {"COLOR", "FILL.BACKCOLOR"}))
        return double(delphiColorValue(changed.fill.value_or(object.fill)));
    if (property == QLatin1String("LEFT"))
        return geometry.left();
    if (property == QLatin1String("TOP"))
        return geometry.top();
    if (property == QLatin1String("WIDTH"))
        return geometry.width();
    if (property == QLatin1String("HEIGHT"))
        return geometry.height();
    // NAME can be read, but setProperty has no branch for it, so writing it returns false.
    if (property == QLatin1String("NAME"))
        return object.name;
    return std::nullopt;
}

std::optional<Value> ObjectState::bandProperty(const Band &band, const QString &property) const
{
    if (property == QLatin1String("VISIBLE"))
        return isVisible(band);
    if (property == QLatin1String("HEIGHT"))
        return heightOf(band);
    if (property == QLatin1String("NAME"))
        return band.name;
    return std::nullopt;
}

bool ObjectState::setProperty(const QString &name, const QStringList &path, const Value &value)
{
    const auto found = m_byName.constFind(name.toUpper());
    if (found == m_byName.constEnd())
        return false;
    const QString property = joined(path);
    if (found->band) {
        // The pair holds visibility first and height second, read back by isVisible and heightOf.
        auto &[visible, height] = m_bands[found->band];
        // Height is clamped at zero; any property other than these two returns false.
        if (property == QLatin1String("VISIBLE"))
            visible = value.toBoolean();
        else if (property == QLatin1String("HEIGHT"))
            height = std::max(0.0, value.toNumber());
        else
            return false;
        return true;
    }
    const ReportObject &object = *found->object;
    Changed &changed = m_objects[&object];
    // Edits go on a copy of the effective geometry. With geometry (10, 20, 100, 30), LEFT := 50
    // gives (50, 20, 100, 30), keeping the width, while WIDTH := -5 gives width 0 at the same left
    // edge.
    QRectF geometry = changed.geometry.value_or(object.geometry);
    if (isOneOf(property, {"TEXT", "MEMO.TEXT", "LINES.TEXT"}))
        changed.text = value.toText();
    else if (property == QLatin1String("VISIBLE"))
        changed.visible = value.toBoolean();
    else if (property == QLatin1String("FONT.COLOR"))
        changed.fontColor = delphiColor(qint64(value.toNumber()));
    else if (isOneOf(property, {"COLOR", "FILL.BACKCOLOR"}))
        changed.fill = delphiColor(qint64(value.toNumber()));
    else if (property == QLatin1String("LEFT"))
        geometry.moveLeft(value.toNumber()), changed.geometry = geometry;
    else if (property == QLatin1String("TOP"))
        geometry.moveTop(value.toNumber()), changed.geometry = geometry;
    else if (property == QLatin1String("WIDTH"))
        geometry.setWidth(std::max(0.0, value.toNumber())), changed.geometry = geometry;
    else if (property == QLatin1String("HEIGHT"))
        geometry.setHeight(std::max(0.0, value.toNumber())), changed.geometry = geometry;
    else
        return false;
    // Dropping the cached copy makes current() rebuild it with this change. The old copy stays in
    // the deque, because pages printed earlier may point into it.
    changed.copy = nullptr;
    return true;
}

bool ObjectState::isVisible(const Band &band) const
{
    const auto found = m_bands.constFind(&band);
    return found == m_bands.constEnd() ? band.visible : found->first.value_or(band.visible);
}

double ObjectState::heightOf(const Band &band) const
{
    const auto found = m_bands.constFind(&band);
    return found == m_bands.constEnd() ? band.height : found->second.value_or(band.height);
}

const ReportObject &ObjectState::current(const ReportObject &object)
{
    const auto found = m_objects.find(&object);
    if (found == m_objects.end())
        return object;
    Changed &changed = found->second;
    // The copy is reused until the next successful setProperty clears it.
    if (changed.copy)
        return *changed.copy;
    ReportObject copy = object;
    copy.visible = changed.visible.value_or(object.visible);
    copy.fontColor = changed.fontColor.value_or(object.fontColor);
    // A fill set by the script drops the gradient so the plain colour shows.
    if (changed.fill) {
        copy.fill = *changed.fill;
        copy.gradient.reset();
    }
    copy.geometry = changed.geometry.value_or(object.geometry);
    if (changed.text) {
        // Text the script wrote is compiled like template text. If that compile throws
        // ExpressionError, the fallback compile keeps the exception from escaping.
        try {
            copy.text = MemoText::compile(*changed.text);
        } catch (const ExpressionError &) { // printed as the script wrote it
            copy.text = MemoText::compile(*changed.text, {}, {}, false);
        }
    }
    // A deque keeps earlier elements at their addresses on push_back, so copies handed out before
    // stay valid.
    m_copies->push_back(std::move(copy));
    changed.copy = &m_copies->back();
    return *changed.copy;
}

} // namespace reports
