/*
 * Turns a weighbridge XML ticket into SQL assignment fragments. A static table maps element names
 * to a column prefix and a conversion. fragmentsFor converts one element's value using that table.
 * readTicketFile streams the XML and gathers text only for mapped elements. It emits each
 * element's fragments when that element ends and returns the text of the last ticket number
 * element. Checks on size, nesting depth and unresolved entities throw before or during reading.
 */
#include "weighbridgereader.h"

#include "db/error.h"
#include "db/filebytes.h"
#include "db/sqlliteral.h"
#include "regionaldatetime.h"

#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

namespace weighbridge {

namespace {

enum class Conversion { Text, Number, DateTime, Split };

struct Mapping {
    const char *prefix;
    Conversion conversion;
};

const QHash<QString, Mapping> &mappings()
{
    // Every prefix begins with a comma so that fragments chain after the INSERT's first
    // assignment. kunde_zeile6 has no prefix because the Split conversion builds its two columns
    // itself.
    static const QHash<QString, Mapping> table = {
        {QString(ticketNumberElement), {",CISLODOKLA = ", Conversion::Text}},
        {QStringLiteral("kunde_nummer"), {",KODPAR = ", Conversion::Text}},
        {QStringLiteral("kunde_zeile1"), {",NAZEVPODNI = ", Conversion::Text}},
        {QStringLiteral("kunde_zeile2"), {",SIDLO = ", Conversion::Text}},
        {QStringLiteral("kunde_zeile5"), {",ULICE = ", Conversion::Text}},
        {QStringLiteral("kunde_zeile6"), {nullptr, Conversion::Split}},
        {QStringLiteral("kfz"), {",SPZ = ", Conversion::Text}},
        {QStringLiteral("sorte_bez"), {",NAZEVOSIVA = ", Conversion::Text}},
        {QStringLiteral("sorte_nr"), {",KOMODITA = ", Conversion::Text}},
        {QStringLiteral("artikel"), {",NOMENKLA = ", Conversion::Text}},
        {QStringLiteral("lager_nr"), {",SKLAD = ", Conversion::Text}},
        {QStringLiteral("wiegeart"), {",TYPDOKLADU = ", Conversion::Text}},
        {QStringLiteral("brutto_gewicht"), {",BRUTTO = ", Conversion::Number}},
        {QStringLiteral("brutto_zeit"), {",DATBRUTTO = ", Conversion::DateTime}},
        {QStringLiteral("tara_gewicht"), {",TARA = ", Conversion::Number}},
        {QStringLiteral("tara_zeit"), {",DATTARA = ", Conversion::DateTime}},
        {QStringLiteral("netto_gewicht"), {",NETTO = ", Conversion::Number}},
        {QStringLiteral("netto_kg_text"), {",MJ = ", Conversion::Text}},
        {QStringLiteral("netto_zeit"), {",DATNETTO = ", Conversion::DateTime}},
        {QStringLiteral("feucht_wert"), {",VLHKOST = ", Conversion::Number}},
        {QStringLiteral("hl_gewicht_wert"), {",OBJEM_HMOT = ", Conversion::Number}},
        {QStringLiteral("siebung_wert"), {",PODIL_SITO = ", Conversion::Number}},
        {QStringLiteral("proteine_wert"), {",OBSAH_N = ", Conversion::Number}},
        {QStringLiteral("besatz_wert"), {",NECISTOTY = ", Conversion::Number}},
        {QStringLiteral("auto_text1"), {",CERTIFIKAT = ", Conversion::Text}},
        {QStringLiteral("auto_text3"), {",CERTIFIKAT3 = ", Conversion::Text}},
        {QStringLiteral("auto_text4"), {",DISPOZICE = ", Conversion::Text}},
    };
    return table;
}

} // namespace

namespace {

bool isMapped(const QString &element)
{
    return mappings().contains(element);
}

} // namespace

QStringList fragmentsFor(const QString &element, const QString &value, const QLocale &locale)
{
    const auto found = mappings().constFind(element);
    if (found == mappings().constEnd())
        return {};
    const QString prefix = QString::fromLatin1(found->prefix);
    switch (found->conversion) {
    case Conversion::Text: return {prefix + sql::text(value)};
    // A decimal comma becomes a dot, e.g. "12,5" becomes '12.5'. The value is sent quoted, with no
    // check that it is numeric.
    case Conversion::Number: return {prefix + sql::text(QString(value).replace(u',', u'.'))};
    case Conversion::DateTime: {
        // An empty date element yields no fragment, so the column is not assigned. A non-empty one
        // that cannot be read in the locale throws.
        if (value.isEmpty())
            return {};
        const std::optional<QDateTime> moment = readRegionalDateTime(value, locale);
        if (!moment)
            throw vk::Error(QStringLiteral("'%1' is not a valid date and time").arg(value));
        return {prefix + sql::dateTime(*moment)};
    }
    case Conversion::Split:
        // The first 6 characters go to PSC and the next up to 40 to POSTA. For example, "110 00
        // Praha" gives "110 00" and " Praha", with the leading blank kept. Anything past the 46th
        // character is dropped.
        return {QStringLiteral(",PSC = ") + sql::text(value.left(6)),
                QStringLiteral(",POSTA = ") + sql::text(value.mid(6, 40))};
    }
    // This is reached only for a conversion value outside the enum.
    return {};
}

std::optional<QString> readTicketFile(const QString &path, QStringList &fragments,
                                      const QLocale &locale)
{
    // a weighbridge writes a few KB, a dozen levels deep: far beyond that is no ticket
    constexpr qint64 largest = qint64(16) << 20;
    constexpr qsizetype deepest = 64;
    if (QFileInfo(path).size() > largest)
        throw vk::Error(QStringLiteral("Soubor %1 je větší než %2 MB: není to vážní list z váhy; "
                                       "zkontrolujte, který soubor je vybrán.")
                            .arg(path)
                            .arg(largest >> 20));
    const QByteArray content = vk::readFileBytes(path);
    QXmlStreamReader reader(content);
    // names are matched as written, prefix included, and an undeclared prefix is no error
    reader.setNamespaceProcessing(false);
    const auto unknownEntity = [&](const QString &name) {
        return vk::Error(QStringLiteral("%1: unknown entity &%2; (line %3)")
                             .arg(path, name)
                             .arg(reader.lineNumber()));
    };
    std::optional<QString> number;
    // the whole text content of each open element, gathered only where an element is mapped
    // (text inside many open elements would otherwise be copied into each)
    QList<std::optional<QString>> texts;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // The depth is checked before the push, so the 65th nested start element throws.
            if (texts.size() >= deepest)
                throw vk::Error(QStringLiteral("%1: nested deeper than %2 levels (line %3)")
                                    .arg(path)
                                    .arg(deepest)
                                    .arg(reader.lineNumber()));
            texts.append(isMapped(reader.qualifiedName().toString())
                             ? std::optional<QString>(QString())
                             : std::nullopt);
            break;
        case QXmlStreamReader::Characters:
            // Character data goes into every open mapped element. A mapped element nested inside
            // another therefore adds its text to both. Values are not trimmed: "<kfz> AB </kfz>"
            // yields " AB ".
            for (std::optional<QString> &text : texts) {
                if (text)
                    *text += reader.text();
            }
            break;
        // The reader reports a reference here when it could not resolve it. Throwing stops the
        // text from silently losing that part.
        case QXmlStreamReader::EntityReference: throw unknownEntity(reader.name().toString());
        case QXmlStreamReader::DTD:
            // an entity kept in another file is left out of the text without a word: refuse
            for (const QXmlStreamEntityDeclaration &entity : reader.entityDeclarations()) {
                const QString name = entity.name().toString();
                // Only declared external entities that the raw bytes actually reference as
                // "&name;" are refused.
                if (!entity.systemId().isEmpty() && content.contains('&' + name.toUtf8() + ';'))
                    throw unknownEntity(name);
            }
            break;
        case QXmlStreamReader::EndElement: {
            // Each end element pops the entry pushed by its start element, so the list tracks the
            // open elements.
            const std::optional<QString> gathered = texts.takeLast();
            if (!gathered)
                break;
            const QString value = *gathered;
            const QString name = reader.qualifiedName().toString();
            // Each wg_nummer also adds its own CISLODOKLA fragment. Two such elements produce two
            // assignments, and both the returned number and the server keep the last one.
            if (name == ticketNumberElement)
                number = value; // the last one counts, as the last assignment does
            fragments << fragmentsFor(name, value, locale);
            break;
        }
        default: break;
        }
    }
    // A parse error ends the loop. Fragments appended before the error stay in the caller's list.
    if (reader.hasError()) {
        throw vk::Error(QStringLiteral("%1: %2 (line %3, column %4)")
                            .arg(path, reader.errorString())
                            .arg(reader.lineNumber())
                            .arg(reader.columnNumber()));
    }
    // An empty wg_nummer element returns an empty string, which checkedTicketNumber refuses.
    return number;
}

} // namespace weighbridge
