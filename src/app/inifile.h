#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace app {

// A Windows-style INI file in cp1250: sections in brackets, "key=value" lines. Keys and
// sections compare without regard to case, and a value in quotes reads without them, as the
// Windows profile functions do. Sections and keys keep their order and spelling when the file is
// written back. A file an editor saved in UTF-8 with a byte-order mark, or with lines ended by
// CR alone (an old Mac editor) or LF alone, reads the same, and is written back in UTF-8.
class IniFile {
public:
    explicit IniFile(QString path);
    // Settings read beneath this file's own: a key this file lacks, or holds empty, reads from
    // the first of them that gives it a value (the machine's settings under a user's). Only this
    // file is ever written.
    IniFile(QString path, const QStringList &beneath);

    const QString &path() const { return m_path; }
    bool exists() const;
    // Reads the file (and those beneath it); a missing file gives an empty one. Throws when a file
    // cannot be read.
    void load();
    // Writes the whole file, replacing it only when the write succeeded.
    void save() const;

    QString value(const QString &section, const QString &key,
                  const QString &defaultValue = QString()) const;
    bool contains(const QString &section, const QString &key) const;
    bool hasSection(const QString &section) const { return findSection(section) != nullptr; }
    // A section's keys and values in the file's order (this file's own).
    QList<QPair<QString, QString>> entries(const QString &section) const;
    void setValue(const QString &section, const QString &key, const QString &value);

    // Reads the file at `path`, sets the keys of `section` and writes it back: how a window
    // remembers its controls' values.
    static void storeValues(const QString &path, const QString &section,
                            const QList<QPair<QString, QString>> &values);

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> entries;
    };

    Section *findSection(const QString &name);
    const Section *findSection(const QString &name) const;
    std::optional<QString> ownValue(const QString &section, const QString &key) const;

    QString m_path;
    QList<Section> m_sections;
    bool m_readAsUtf8 = false;
    std::vector<IniFile> m_beneath;
};

} // namespace app
