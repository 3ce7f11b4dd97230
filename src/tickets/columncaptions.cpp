/*
 * Turns a ticket column's database name and its server text into what a clerk reads. columnLabel
 * looks the name up in titles(), which lays the grid's design titles over the fixed meanings()
 * table, and adds the raw name in brackets. valueText picks a parse from kindOf(), a fixed sorting
 * of column names into kinds. When the column is text, or the parse fails, valueText quotes the
 * raw text instead. Both tables are function-local statics, built once on first use and never
 * changed afterwards.
 */
#include "columncaptions.h"

#include "app/regionalformat.h"
#include "db/exactdecimal.h"
#include "gridcolumns.h"

#include <QHash>

namespace tickets {

namespace {

// What the columns the list titles by their names hold.
const QHash<QString, QString> &meanings()
{
    // Keys are upper-case database names except "id", because columnLabel upper-cases every name
    // but "id" before looking it up; a key in any other case would never be found.
    static const QHash<QString, QString> words{
        {QStringLiteral("id"), QStringLiteral("Číslo řádku")},
        {QStringLiteral("NAZEVPODNI"), QStringLiteral("Název partnera")},
        {QStringLiteral("SIDLO"), QStringLiteral("Sídlo")},
        {QStringLiteral("ULICE"), QStringLiteral("Ulice")},
        {QStringLiteral("PSC"), QStringLiteral("PSČ")},
        {QStringLiteral("POSTA"), QStringLiteral("Pošta")},
        {QStringLiteral("SPZ"), QStringLiteral("SPZ")},
        {QStringLiteral("BRUTTO"), QStringLiteral("Brutto")},
        {QStringLiteral("TARA"), QStringLiteral("Tára")},
        {QStringLiteral("NETTO"), QStringLiteral("Netto")},
        {QStringLiteral("MJ"), QStringLiteral("Měrná jednotka")},
        {QStringLiteral("SRAZKA_VLH"), QStringLiteral("Srážka vlhkosti")},
        {QStringLiteral("OBJEM_HMOT"), QStringLiteral("Objemová hmotnost")},
        {QStringLiteral("OBSAH_N"), QStringLiteral("Obsah N")},
        {QStringLiteral("NECISTOTY"), QStringLiteral("Nečistoty")},
        {QStringLiteral("SRAZKA_NECI"), QStringLiteral("Srážka nečistot")},
        {QStringLiteral("NC"), QStringLiteral("Nákupní cena")},
        {QStringLiteral("MENA"), QStringLiteral("Měna")},
        {QStringLiteral("KURZ"), QStringLiteral("Kurz")},
        {QStringLiteral("NCCELKEM"), QStringLiteral("Nákup celkem")},
        {QStringLiteral("SUSENI"), QStringLiteral("Sušení")},
        {QStringLiteral("CISTENI"), QStringLiteral("Čištění")},
        {QStringLiteral("CERTIFIKAT"), QStringLiteral("Certifikát")},
        {QStringLiteral("SRAZKY1"), QStringLiteral("Srážky 1")},
        {QStringLiteral("SRAZKY2"), QStringLiteral("Srážky 2")},
        {QStringLiteral("KONTRAKT"), QStringLiteral("Kontrakt")},
        {QStringLiteral("PC"), QStringLiteral("Prodejní cena")},
        {QStringLiteral("MENA_PC"), QStringLiteral("Měna prodejní ceny")},
        {QStringLiteral("DATBRUTTO"), QStringLiteral("Vážení brutto")},
        {QStringLiteral("DATTARA"), QStringLiteral("Vážení táry")},
        {QStringLiteral("DATNETTO"), QStringLiteral("Čas netto")},
        {QStringLiteral("FIRMA_BURZA"), QStringLiteral("Burza: firma")},
        {QStringLiteral("KONTRAKT_BURZA"), QStringLiteral("Burza: kontrakt")},
        {QStringLiteral("NC_BURZA"), QStringLiteral("Burza: NC")},
        {QStringLiteral("PC_BURZA"), QStringLiteral("Burza: PC")},
        {QStringLiteral("MENA_BURZA"), QStringLiteral("Burza: měna")},
        {QStringLiteral("POZN1_BURZA"), QStringLiteral("Burza: poznámka 1")},
        {QStringLiteral("POZN2_BURZA"), QStringLiteral("Burza: poznámka 2")},
        {QStringLiteral("POZN3_BURZA"), QStringLiteral("Burza: poznámka 3")},
        {QStringLiteral("KORDL"), QStringLiteral("KOR DL")},
        {QStringLiteral("CERTIFIKAT3"), QStringLiteral("Text 3 z váhy")},
        {QStringLiteral("DISPOZICE"), QStringLiteral("Dispozice")},
        {QStringLiteral("ICO"), QStringLiteral("IČO")},
        {QStringLiteral("DIC"), QStringLiteral("DIČ")},
        {QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka")},
    };
    return words;
}

// A design column with a non-empty title replaces the meaning under the same field name. A design
// column with an empty title keeps the meaning. Lookups use the upper-cased name (or exactly
// "id"), so only design field names in that form can ever match.
const QHash<QString, QString> &titles()
{
    // The lambda runs on the first call only, so design titles are read at that moment and later
    // calls return the same map.
    static const QHash<QString, QString> byColumn = [] {
        QHash<QString, QString> out = meanings();
        for (const GridColumn &column : designColumns())
            if (!column.title.isEmpty())
                out.insert(column.fieldName, column.title);
        return out;
    }();
    return byColumn;
}

enum class Kind { Text, Number, Date, DateTime };

Kind kindOf(const QString &column)
{
    static const QHash<QString, Kind> kinds = [] {
        QHash<QString, Kind> out;
        for (const char *name :
             {"BRUTTO",     "TARA",     "NETTO",     "VLHKOST",     "SRAZKA_VLH",  "OBJEM_HMOT",
              "PODIL_SITO", "OBSAH_N",  "NECISTOTY", "SRAZKA_NECI", "VYKUP",       "NC",
              "KURZ",       "NCCELKEM", "SUSENI",    "CISTENI",     "DODANONETTO", "DODAVHLKOST",
              "SRAZKY1",    "SRAZKY2",  "PC",        "NC_BURZA",    "PC_BURZA"})
            out.insert(QLatin1String(name), Kind::Number);
        for (const char *name : {"DATUM", "DATUMFAKT", "DAT_DODAVKY"})
            out.insert(QLatin1String(name), Kind::Date);
        for (const char *name : {"DATCASVST", "DATBRUTTO", "DATTARA", "DATNETTO"})
            out.insert(QLatin1String(name), Kind::DateTime);
        return out;
    }();
    // Names are upper-cased first, so "netto" and "NETTO" are both numbers. Any name not listed
    // above counts as text.
    return kinds.value(column.toUpper(), Kind::Text);
}

} // namespace

QString columnLabel(const QString &column)
{
    // For example, "srazka_neci" is looked up as "SRAZKA_NECI" and comes back as "Srážka nečistot
    // (srazka_neci)", with the bracket keeping the name as passed. A capitalised "ID" is not found
    // among the meanings.
    const QString key = column == QStringLiteral("id") ? column : column.toUpper();
    const QString title = titles().value(key);
    // With no title, the name comes back unchanged and without brackets.
    return title.isEmpty() ? column : QStringLiteral("%1 (%2)").arg(title, column);
}

QString valueText(const QString &column, const QString &serverText)
{
    // This check runs before the kind is considered, so empty numbers and dates never reach the
    // parsers.
    if (serverText.isEmpty())
        return QStringLiteral("(prázdné)");
    switch (kindOf(column)) {
    case Kind::Number:
        // The value is parsed as an exact decimal, not a double, and is shown with the scale it
        // was parsed with, so its decimals are kept.
        if (const std::optional<db::ExactDecimal> number = db::ExactDecimal::fromText(serverText))
            return number->shown(number->scale());
        // Each break falls through to the quoted form, so a value that fails to parse is still
        // shown as given.
        break;
    case Kind::Date:
        // Only ISO "yyyy-MM-dd" dates parse here; any other form ends up quoted.
        if (const QDate date = QDate::fromString(serverText, Qt::ISODate); date.isValid())
            return regional::formatDate(date);
        break;
    case Kind::DateTime:
        // The text must match this pattern exactly; a value without seconds fails and is shown
        // quoted.
        if (const QDateTime time =
                QDateTime::fromString(serverText, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            time.isValid())
            return regional::formatDateTime(time);
        break;
    case Kind::Text: break;
    }
    // Text and failed parses go in „ “ marks, so blanks at either end stay visible.
    return QStringLiteral("„%1“").arg(serverText);
}

} // namespace tickets
