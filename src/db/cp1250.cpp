/*
 * Converts between cp1250 bytes and Qt text through two tables that are built once, on first use,
 * from the platform's windows-1250 decoder: a 256-entry array from byte to UTF-16 unit, and a hash
 * from unit back to byte. decode looks up each byte in the array. encode and unencodable pass
 * units below 0x80 straight through and look up every other unit in the hash.
 */
#include "cp1250.h"

#include <QHash>
#include <QStringDecoder>
#include <array>

namespace {

// Built once from the platform's codec, so decoding a cell is a table look-up per byte.
struct Tables {
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, char> fromUnicode;

    Tables()
    {
        QStringDecoder decoder("windows-1250");
        for (int byte = 0; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            const QString decoded = decoder.decode(QByteArrayView(&c, 1));
            // A byte that the decoder does not turn into exactly one unit reads as '?'.
            const char16_t unit = decoded.size() == 1 ? decoded.at(0).unicode() : u'?';
            toUnicode[byte] = unit;
            // encode copies units below 0x80 without a look-up, so only the upper half goes in.
            // Keeping out bytes that decode to the replacement character stops U+FFFD from ever
            // encoding to one of them.
            if (byte >= 0x80 && unit != QChar::ReplacementCharacter)
                fromUnicode.insert(unit, c);
        }
    }
};

const Tables &tables()
{
    // A function-local static is initialised once, even when the first calls come at the same
    // time.
    static const Tables instance;
    return instance;
}

} // namespace

namespace cp1250 {

QString decode(const char *data, qsizetype size)
{
    const auto &table = tables().toUnicode;
    // One unit per byte, so the string is sized in advance and filled in place.
    QString text(size, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < size; ++i)
        out[i] = table[static_cast<unsigned char>(data[i])];
    return text;
}

QByteArray encode(const QString &text)
{
    const auto &table = tables().fromUnicode;
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0x80) {
            bytes.append(static_cast<char>(unit));
            continue;
        }
        // a character beyond the basic plane (an emoji) is two units and one character
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text.at(i + 1).unicode()))
            ++i;
        // After a pair, `unit` is still the high surrogate, and no single byte decodes to one, so
        // an emoji becomes a single '?'.
        const auto found = table.constFind(unit);
        bytes.append(found != table.constEnd() ? *found : '?');
    }
    return bytes;
}

QString unencodable(const QString &text)
{
    const auto &table = tables().fromUnicode;
    QString missing;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0x80 || table.contains(unit))
            continue;
        const bool pair = QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
                          QChar::isLowSurrogate(text.at(i + 1).unicode());
        // A pair is taken as both units, so the character listed is whole.
        const QString character = text.mid(i, pair ? 2 : 1);
        if (!missing.contains(character))
            missing += character;
        if (pair)
            ++i;
    }
    return missing;
}

} // namespace cp1250
