/*
 * Reads and writes INI files as a list of sections, each holding an ordered list of raw key and
 * value pairs. Quotes are stripped only when a value is read. load() decodes the bytes as UTF-8
 * when the mark leads them, otherwise as cp1250, and fills the sections. save() writes them back
 * with CRLF line ends. value() layers this file over those beneath it, which the same load() call
 * loads, while setValue() and save() touch only this file.
 */
#include "inifile.h"

#include "db/cp1250.h"
#include "db/filebytes.h"

#include <QFile>

namespace app {

namespace {

// A value written between a pair of single or double quotes is read without them, as the
// Windows profile functions read it: Password="" is an empty password.
QString withoutQuotes(const QString &value)
{
    // Both ends must hold the same quote character and there must be at least two characters: a
    // lone " stays as it is, and 'a" is not unquoted.
    const bool quoted = value.size() >= 2 && value.front() == value.back() &&
                        (value.front() == u'"' || value.front() == u'\'');
    return quoted ? value.mid(1, value.size() - 2) : value;
}

// A value written as it stands would read back otherwise when it has blanks at its ends or is
// itself in quotes: such a value is written inside a pair of quotes.
QString asWritten(const QString &value)
{
    // Example: " x" is written with quotes around it, which withoutQuotes reads back as " x". A
    // value that is itself quoted, such as "x", gets a second pair, so it reads back with its own
    // quotes.
    const bool keptAsIs = value.trimmed() == value && withoutQuotes(value) == value;
    return keptAsIs ? value : u'"' + value + u'"';
}

const QByteArray utf8Mark("\xEF\xBB\xBF");

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
}

IniFile::IniFile(QString path, const QStringList &beneath)
    : m_path(std::move(path))
{
    for (const QString &file : beneath)
        m_beneath.emplace_back(file);
}

bool IniFile::exists() const
{
    return QFile::exists(m_path);
}

void IniFile::load()
{
    for (IniFile &file : m_beneath)
        file.load();
    // The files beneath are loaded first. Then this file's sections and encoding flag are reset,
    // so a reload or a missing file keeps nothing from before.
    m_sections.clear();
    m_readAsUtf8 = false;
    if (!exists())
        return;
    const QByteArray bytes = vk::readFileBytes(m_path);
    m_readAsUtf8 = bytes.startsWith(utf8Mark);
    QString text =
        m_readAsUtf8 ? QString::fromUtf8(bytes.mid(utf8Mark.size())) : cp1250::decode(bytes);
    // CRLF is turned into LF before any lone CR is, so a CRLF line end does not split into two
    // lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList lines = text.split(u'\n');
    Section *current = nullptr;
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // A section repeated later in the file, in any letter case, is merged into the first
            // of that name rather than added twice.
            current = findSection(name);
            if (!current) {
                m_sections.append({name, {}});
                current = &m_sections.last();
            }
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Lines before any section and lines without '=' are dropped, and are gone from the file
        // after save().
        if (!current || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // When a key appears twice in a section, the first value wins. ownValue looks only at this
        // file, so keys beneath do not block it.
        if (!ownValue(current->name, key))
            current->entries.append({key, line.mid(equals + 1).trimmed()});
    }
}

void IniFile::save() const
{
    QString text;
    for (const Section &section : m_sections) {
        text += QStringLiteral("[") + section.name + QStringLiteral("]\r\n");
        for (const auto &[key, value] : section.entries)
            text += key + u'=' + asWritten(value) + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    // A file read in UTF-8 stays so, and so does one holding a letter cp1250 has not: writing it
    // in cp1250 would turn that letter into a question mark.
    const bool inUtf8 = m_readAsUtf8 || !cp1250::unencodable(text).isEmpty();
    vk::writeFileBytes(m_path, inUtf8 ? utf8Mark + text.toUtf8() : cp1250::encode(text));
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    for (Section &section : m_sections) {
        if (section.name.compare(name, Qt::CaseInsensitive) == 0)
            return &section;
    }
    return nullptr;
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    // The const overload reuses the mutable search and hands back a const pointer, so nothing is
    // changed through it.
    return const_cast<IniFile *>(this)->findSection(name);
}

std::optional<QString> IniFile::ownValue(const QString &section, const QString &key) const
{
    if (const Section *found = findSection(section)) {
        for (const auto &[name, value] : found->entries) {
            if (name.compare(key, Qt::CaseInsensitive) == 0)
                return withoutQuotes(value);
        }
    }
    return std::nullopt;
}

QString IniFile::value(const QString &section, const QString &key,
                       const QString &defaultValue) const
{
    const std::optional<QString> own = ownValue(section, key);
    // This order lets an empty own value yield to a non-empty one beneath. An own "" over the
    // machine's "db1" gives "db1". An own "" with nothing beneath gives "", not the default. A key
    // present only beneath, and empty there, also gives "".
    if (own && !own->isEmpty())
        return *own;
    for (const IniFile &file : m_beneath) {
        const QString under = file.value(section, key);
        if (!under.isEmpty())
            return under;
    }
    if (own)
        return *own;
    for (const IniFile &file : m_beneath) {
        if (file.contains(section, key))
            return QString();
    }
    return defaultValue;
}

QList<QPair<QString, QString>> IniFile::entries(const QString &section) const
{
    QList<QPair<QString, QString>> out;
    if (const Section *found = findSection(section))
        for (const auto &[key, value] : found->entries)
            out.append({key, withoutQuotes(value)});
    return out;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    // Passes a marker as the default and checks whether it comes back, so a key that is present
    // with an empty value, in any layer, counts as contained.
    const QString missing = QStringLiteral("\x01");
    return value(section, key, missing) != missing;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    Section *found = findSection(section);
    if (!found) {
        m_sections.append({section, {}});
        found = &m_sections.last();
    }
    for (auto &[name, stored] : found->entries) {
        if (name.compare(key, Qt::CaseInsensitive) == 0) {
            // Values are stored raw, and save() adds quotes through asWritten where needed. A new
            // section or key goes at the end, so the existing order is kept.
            stored = value;
            return;
        }
    }
    found->entries.append({key, value});
}

void IniFile::storeValues(const QString &path, const QString &section,
                          const QList<QPair<QString, QString>> &values)
{
    IniFile ini(path);
    ini.load();
    for (const auto &[key, value] : values)
        ini.setValue(section, key, value);
    ini.save();
}

} // namespace app
