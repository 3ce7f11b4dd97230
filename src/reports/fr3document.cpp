#include "fr3document.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <zlib.h>

namespace reports {

bool Fr3Element::has(QByteArrayView attribute) const
{
    for (const Fr3Attribute &a : attributes)
        if (a.name == attribute)
            return true;
    return false;
}

QString Fr3Element::value(QByteArrayView attribute, const QString &fallback) const
{
    for (const Fr3Attribute &a : attributes)
        if (a.name == attribute)
            return a.value;
    return fallback;
}

void Fr3Element::set(const QByteArray &attribute, const QString &value)
{
    for (Fr3Attribute &a : attributes)
        if (a.name == attribute) {
            a.value = value;
            return;
        }
    attributes.append({attribute, value});
}

namespace {

constexpr qsizetype MaxTemplateBytes = qsizetype(64) << 20;

QByteArray gzip(const QByteArray &data, bool compress)
{
    z_stream stream{};
    const int init = compress ? deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED,
                                             16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY)
                              : inflateInit2(&stream, 16 + MAX_WBITS);
    if (init != Z_OK)
        throw TemplateError{QStringLiteral("Nelze otevřít komprimovanou šablonu.")};
    QByteArray out;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    int status = Z_OK;
    char buffer[65536];
    do {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        status = compress ? deflate(&stream, Z_FINISH) : inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
        // a few MB compress to nothing and inflate to gigabytes: no template is that large
        if (!compress && out.size() > MaxTemplateBytes) {
            inflateEnd(&stream);
            throw TemplateError{QStringLiteral("Šablona je po rozbalení větší než %1 MB.")
                                    .arg(MaxTemplateBytes >> 20)};
        }
    } while (status == Z_OK);
    compress ? deflateEnd(&stream) : inflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw TemplateError{QStringLiteral("Komprimovaná šablona je poškozená.")};
    return out;
}

// Text of an attribute: UTF-8 where the bytes are UTF-8, else the Windows code page old
// files used for everything but memo texts: the one the file's header names, or cp1250.
QString decodeBytes(QByteArrayView bytes, bool utf8Only, const QByteArray &codePage)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError() || utf8Only)
        return text;
    QStringDecoder legacy(codePage.constData());
    return legacy(bytes);
}

// The code page an XML header names, when it names one other than UTF-8 that Qt can read.
QByteArray namedCodePage(const QByteArray &header)
{
    static const QRegularExpression encoding(QStringLiteral("encoding=\"([-\\w]+)\""));
    const QString name = encoding.match(QString::fromLatin1(header)).captured(1);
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

class Reader {
public:
    explicit Reader(const QByteArray &bytes)
        : m_bytes(bytes)
    {
    }

    Fr3Element document()
    {
        if (m_bytes.startsWith("\xEF\xBB\xBF"))
            m_at = 3;
        skipSpace();
        if (m_at >= m_bytes.size())
            fail("Šablona je prázdná.");
        if (m_bytes[m_at] != '<')
            fail("Soubor není šablona sestavy.");
        skipMisc();
        if (m_at >= m_bytes.size())
            fail("Soubor není šablona sestavy.");
        Fr3Element root = element();
        return root;
    }

private:
    [[noreturn]] void fail(const char *what) const
    {
        throw TemplateError{QString::fromUtf8(what) + QStringLiteral(" (bajt %1)").arg(m_at)};
    }

    void skipSpace()
    {
        while (m_at < m_bytes.size() && uchar(m_bytes[m_at]) <= ' ')
            ++m_at;
    }

    // Declarations, comments and text between elements.
    void skipMisc()
    {
        while (true) {
            while (m_at < m_bytes.size() && m_bytes[m_at] != '<')
                ++m_at;
            if (m_bytes.mid(m_at, 5) == "<?xml") {
                const qsizetype end = m_bytes.indexOf("?>", m_at);
                const QByteArray header = m_bytes.mid(m_at, end - m_at);
                m_newFormat = header.contains("standalone=\"no\"");
                if (const QByteArray named = namedCodePage(header); !named.isEmpty()) {
                    m_codePage = named; // the whole file is in it, memo texts too
                    m_codePageNamed = true;
                }
                m_at = end < 0 ? m_bytes.size() : end + 2;
            } else if (m_bytes.mid(m_at, 2) == "<?" || m_bytes.mid(m_at, 2) == "<!") {
                const bool comment = m_bytes.mid(m_at, 4) == "<!--";
                const qsizetype end = m_bytes.indexOf(comment ? "-->" : ">", m_at);
                m_at = end < 0 ? m_bytes.size() : end + (comment ? 3 : 1);
            } else {
                return;
            }
        }
    }

    QByteArray name()
    {
        const qsizetype start = m_at;
        while (m_at < m_bytes.size()) {
            const char c = m_bytes[m_at];
            if (uchar(c) <= ' ' || c == '=' || c == '>' || c == '/')
                break;
            ++m_at;
        }
        return m_bytes.mid(start, m_at - start);
    }

    Fr3Element element()
    {
        // real templates nest a dozen deep; each level costs stack here and when freed
        constexpr int deepest = 64;
        if (++m_depth > deepest)
            fail("Šablona je vnořená hlouběji než 64 úrovní.");
        ++m_at; // <
        Fr3Element e;
        e.name = name();
        if (e.name.isEmpty())
            fail("Chybný prvek šablony.");
        while (true) {
            skipSpace();
            if (m_at >= m_bytes.size())
                fail("Šablona končí uprostřed prvku.");
            if (m_bytes[m_at] == '/') {
                m_at = m_bytes.indexOf('>', m_at);
                if (m_at < 0)
                    fail("Šablona končí uprostřed prvku.");
                ++m_at;
                --m_depth;
                return e;
            }
            if (m_bytes[m_at] == '>') {
                ++m_at;
                break;
            }
            const QByteArray attribute = name();
            skipSpace();
            if (m_at >= m_bytes.size() || m_bytes[m_at] != '=')
                fail("Chybný atribut šablony.");
            ++m_at;
            skipSpace();
            const char quote = m_at < m_bytes.size() ? m_bytes[m_at] : 0;
            if (quote != '"' && quote != '\'')
                fail("Chybný atribut šablony.");
            const qsizetype end = m_bytes.indexOf(quote, m_at + 1);
            if (end < 0)
                fail("Šablona končí uprostřed atributu.");
            const QByteArrayView raw(m_bytes.constData() + m_at + 1, end - m_at - 1);
            const bool memoText = attribute == "Text" || attribute.endsWith(".Text") ||
                                  attribute == "u" || attribute == "x";
            e.attributes.append(
                {attribute, decodeEntities(decodeBytes(
                                raw, (memoText && !m_codePageNamed) || m_newFormat, m_codePage))});
            m_at = end + 1;
        }
        while (true) {
            skipMisc();
            if (m_at >= m_bytes.size())
                fail("Šablona končí bez uzavření prvku.");
            if (m_bytes.mid(m_at, 2) == "</") {
                const qsizetype end = m_bytes.indexOf('>', m_at);
                if (end < 0)
                    fail("Šablona končí bez uzavření prvku.");
                m_at = end + 1;
                --m_depth;
                return e;
            }
            e.children.push_back(element());
        }
    }

    const QByteArray &m_bytes;
    qsizetype m_at = 0;
    int m_depth = 0;
    bool m_newFormat = false;
    QByteArray m_codePage = "windows-1250";
    bool m_codePageNamed = false;
};

QByteArray escaped(const QString &value)
{
    QByteArray out;
    const QByteArray utf8 = value.toUtf8();
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
        case '<': out += "&#60;"; break;
        case '>': out += "&#62;"; break;
        case '"': out += "&#34;"; break;
        case '&': out += "&#38;"; break;
        case '\r': out += "&#13;"; break;
        case '\n': out += "&#10;"; break;
        case '\0': out += "&#0;"; break;
        default: out += c;
        }
    }
    return out;
}

void writeElement(const Fr3Element &e, QByteArray &out)
{
    out += '<' + e.name;
    for (const Fr3Attribute &a : e.attributes)
        out += ' ' + a.name + "=\"" + escaped(a.value) + '"';
    if (e.children.empty()) {
        out += "/>\r\n";
        return;
    }
    out += ">\r\n";
    for (const Fr3Element &child : e.children)
        writeElement(child, out);
    out += "</" + e.name + ">\r\n";
}

} // namespace

Fr3Document Fr3Document::read(const QByteArray &bytes)
{
    Fr3Document document;
    document.compressed = bytes.startsWith("\x1F\x8B");
    const QByteArray plain = document.compressed ? gzip(bytes, false) : bytes;
    document.root = Reader(plain).document();
    return document;
}

QByteArray Fr3Document::write() const
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n";
    writeElement(root, out);
    return compressed ? gzip(out, true) : out;
}

} // namespace reports
