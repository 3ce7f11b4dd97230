/*
 * Reads and writes report template files. read checks for the gzip signature, inflates the bytes
 * if it is there, hands the text to readFr3Text and records whether it was compressed. write asks
 * writeFr3Text for the text and deflates it again when the document was compressed. The attribute
 * helpers look attributes up by name in file order, and the first match wins. Equality compares
 * only names, attributes, children and compression, never where elements were read from.
 */
#include "fr3document.h"

#include "fr3reader.h"
#include "fr3writer.h"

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

// The first attribute of that name is replaced in place, so it keeps its position in the file;
// only a name not yet present is appended at the end.
void Fr3Element::set(const QByteArray &attribute, const QString &value)
{
    for (Fr3Attribute &a : attributes)
        if (a.name == attribute) {
            a.value = value;
            return;
        }
    attributes.append({attribute, value});
}

bool Fr3Element::operator==(const Fr3Element &other) const
{
    return name == other.name && attributes == other.attributes && children == other.children;
}

bool Fr3Document::operator==(const Fr3Document &other) const
{
    return root == other.root && compressed == other.compressed;
}

namespace {

// The shift by 20 turns megabytes into bytes: 64 << 20 is 67108864 bytes, and the error message
// shifts back to show 64.
constexpr qsizetype MaxTemplateBytes = qsizetype(64) << 20;

QByteArray gzip(const QByteArray &data, bool compress)
{
    z_stream stream{};
    // Window bits of 16 + MAX_WBITS make zlib read and write the gzip wrapper rather than a bare
    // zlib stream.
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
    // Each pass fills at most the 64 KiB buffer. The loop runs until zlib returns anything but
    // Z_OK, so Z_STREAM_END ends a complete stream and any error ends a broken or truncated one.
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
    // Anything short of a complete stream, truncated input included, is reported as a damaged
    // template.
    if (status != Z_STREAM_END)
        throw TemplateError{QStringLiteral("Komprimovaná šablona je poškozená.")};
    return out;
}

} // namespace

Fr3Document Fr3Document::read(const QByteArray &bytes)
{
    // The two gzip signature bytes alone decide whether the file is treated as compressed.
    const bool compressed = bytes.startsWith("\x1F\x8B");
    Fr3Document document = readFr3Text(compressed ? gzip(bytes, false) : bytes);
    document.compressed = compressed;
    return document;
}

QByteArray Fr3Document::write() const
{
    const QByteArray text = writeFr3Text(*this);
    return compressed ? gzip(text, true) : text;
}

} // namespace reports
