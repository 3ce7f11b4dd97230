#include "fr3spelling.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

namespace reports {

namespace {

// The characters a value never holds bare, each with the references files use for it, the
// one a new file gets first.
struct Escape {
    char character;
    std::array<const char *, 4> references;
};

constexpr std::array<Escape, 7> Escapes{{
    {'<', {"&#60;", "&lt;", "&#x3C;", "&#x3c;"}},
    {'>', {"&#62;", "&gt;", "&#x3E;", "&#x3e;"}},
    {'"', {"&#34;", "&quot;", "&#x22;", nullptr}},
    {'&', {"&#38;", "&amp;", "&#x26;", nullptr}},
    {'\r', {"&#13;", "&#xD;", "&#xd;", "&#x0D;"}},
    {'\n', {"&#10;", "&#xA;", "&#xa;", "&#x0A;"}},
    {'\0', {"&#0;", nullptr, nullptr, nullptr}},
}};

int escapeOf(char32_t code)
{
    for (size_t i = 0; i < Escapes.size(); ++i)
        if (char32_t(uchar(Escapes[i].character)) == code)
            return int(i);
    return -1;
}

// Memo texts: old files kept them in UTF-8 when everything else was in the code page.
bool isMemoText(QByteArrayView attribute)
{
    return attribute == "Text" || attribute.endsWith(".Text") || attribute == "u" ||
           attribute == "x";
}

// UTF-8 where the bytes are UTF-8, else the code page.
QString decodeBytes(QByteArrayView bytes, bool utf8Only, const QByteArray &codePage)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError() || utf8Only)
        return text;
    QStringDecoder legacy(codePage.constData());
    return legacy(bytes);
}

// The code page an XML declaration names, when it names one other than UTF-8 that Qt can read.
QByteArray namedCodePage(const QByteArray &declaration)
{
    static const QRegularExpression encoding(QStringLiteral("encoding=\"([-\\w]+)\""));
    const QString name = encoding.match(QString::fromLatin1(declaration)).captured(1);
    if (name.isEmpty() || name.compare(QStringLiteral("utf-8"), Qt::CaseInsensitive) == 0 ||
        !QStringDecoder(name.toLatin1().constData()).isValid())
        return {};
    return name.toLatin1();
}

QString decodeEntities(const QString &text)
{
    if (!text.contains(u'&'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype end = text[i] == u'&' ? text.indexOf(u';', i) : -1;
        if (end < 0 || end - i > 10) {
            out += text[i];
            continue;
        }
        const QString name = text.mid(i + 1, end - i - 1);
        bool ok = true;
        char32_t code = 0;
        if (name.startsWith(u"#x") || name.startsWith(u"#X"))
            code = name.mid(2).toUInt(&ok, 16);
        else if (name.startsWith(u'#'))
            code = name.mid(1).toUInt(&ok, 10);
        else if (name == u"quot")
            code = '"';
        else if (name == u"amp")
            code = '&';
        else if (name == u"lt")
            code = '<';
        else if (name == u"gt")
            code = '>';
        else if (name == u"apos")
            code = '\'';
        else
            ok = false;
        // a number that is no character (a surrogate, beyond U+10FFFF) stays as written, so
        // writing the text back gives the same text
        if (!ok || code > 0x10FFFF || QChar::isSurrogate(code)) {
            out += text[i];
            continue;
        }
        out += QString::fromUcs4(&code, 1);
        i = end;
    }
    return out;
}

// The bytes of one letter in the code page; none where the code page has no such letter.
QByteArray inCodePage(char32_t code, const QByteArray &codePage)
{
    const QString letter = QString::fromUcs4(&code, 1);
    QStringEncoder encoder(codePage.constData());
    const QByteArray bytes = encoder(letter);
    QStringDecoder decoder(codePage.constData());
    const QString back = decoder(bytes);
    return encoder.hasError() || decoder.hasError() || back != letter ? QByteArray() : bytes;
}

} // namespace

Fr3Spelling Fr3Spelling::oldForm()
{
    Fr3Spelling spelling;
    spelling.m_currentForm = false;
    return spelling;
}

void Fr3Spelling::learnDeclaration(const QByteArray &declaration)
{
    m_currentForm = declaration.contains("standalone=\"no\"");
    if (const QByteArray named = namedCodePage(declaration); !named.isEmpty()) {
        m_codePage = named;
        m_codePageNamed = true;
    }
}

void Fr3Spelling::learnReferences(QByteArrayView text)
{
    for (size_t i = 0; i < Escapes.size(); ++i)
        for (const char *reference : Escapes[i].references)
            if (reference && text.contains(reference)) {
                m_references[i] = reference;
                break;
            }
}

bool Fr3Spelling::utf8Only(QByteArrayView attribute) const
{
    return m_currentForm || (isMemoText(attribute) && !m_codePageNamed);
}

QString Fr3Spelling::decode(QByteArrayView raw, QByteArrayView attribute) const
{
    return decodeEntities(decodeBytes(raw, utf8Only(attribute), m_codePage));
}

QByteArray Fr3Spelling::encode(const QString &value, QByteArrayView attribute) const
{
    if (utf8Only(attribute))
        return spelled(value, Letters::Utf8);
    // bytes that happen to be UTF-8 would be read as UTF-8: then references it is
    const QByteArray inCodePage = spelled(value, Letters::CodePage);
    return decode(inCodePage, attribute) == value ? inCodePage
                                                  : spelled(value, Letters::References);
}

QByteArray Fr3Spelling::spelled(const QString &value, Letters letters) const
{
    QByteArray out;
    out.reserve(value.size());
    for (const char32_t code : value.toUcs4()) {
        if (const int escape = escapeOf(code); escape >= 0) {
            const QByteArray &reference = m_references[size_t(escape)];
            out +=
                reference.isEmpty() ? QByteArray(Escapes[size_t(escape)].references[0]) : reference;
            continue;
        }
        if (code < 0x80) {
            out += char(code);
            continue;
        }
        QByteArray bytes;
        if (letters == Letters::Utf8)
            bytes = QString::fromUcs4(&code, 1).toUtf8();
        else if (letters == Letters::CodePage)
            bytes = inCodePage(code, m_codePage);
        out += bytes.isEmpty() ? "&#" + QByteArray::number(uint(code)) + ';' : bytes;
    }
    return out;
}

} // namespace reports
