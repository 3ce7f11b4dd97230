#pragma once

#include <QByteArray>
#include <QString>
#include <array>

namespace reports {

// How a template's text spells attribute values: the bytes that stand for its letters (UTF-8,
// or the Windows code page old files kept everything but memo texts in) and the references
// it writes for characters that cannot stand bare in a value.
class Fr3Spelling {
public:
    // The current form: UTF-8 throughout, decimal references.
    Fr3Spelling() = default;
    // An old file until its XML declaration says otherwise: letters beyond ASCII in cp1250
    // where they are not UTF-8, memo texts always in UTF-8.
    static Fr3Spelling oldForm();

    // What an XML declaration of the file says: standalone="no" marks the current form, an
    // encoding other than UTF-8 the code page of the whole file, memo texts too.
    void learnDeclaration(const QByteArray &declaration);
    // The references the text uses for the characters that must be escaped in a value.
    void learnReferences(QByteArrayView text);

    QString decode(QByteArrayView raw, QByteArrayView attribute) const;
    // The bytes between the quotes of `attribute`, reading back as `value`.
    QByteArray encode(const QString &value, QByteArrayView attribute) const;

private:
    enum class Letters { Utf8, CodePage, References };

    bool utf8Only(QByteArrayView attribute) const;
    QByteArray spelled(const QString &value, Letters letters) const;

    bool m_currentForm = true;
    QByteArray m_codePage = "windows-1250";
    bool m_codePageNamed = false;
    std::array<QByteArray, 7> m_references; // empty: the decimal reference
};

} // namespace reports
