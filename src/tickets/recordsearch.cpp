/*
 * Matches what the user types in the record search against the texts the grid shows. columnTexts
 * renders one column through fieldText, and the finders scan that list from the top, ignoring
 * case, so matching is against the formatted value, not the raw one. acceptsCharacter filters
 * keystrokes by the column's kind.
 */
#include "recordsearch.h"

#include "fieldtext.h"

namespace tickets {

QList<int> searchableFields(const db::ResultSet &rows)
{
    QList<int> fields;
    for (int i = 0; i < rows.columnCount(); ++i) {
        const db::ColumnKind kind = rows.columns()[i].kind;
        if (kind != db::ColumnKind::LargeObject && kind != db::ColumnKind::Binary)
            fields << i;
    }
    return fields;
}

QStringList columnTexts(const db::ResultSet &rows, int field, const QLocale &locale)
{
    QStringList texts;
    texts.reserve(rows.rowCount());
    // A NULL cell gives an empty text, which findRow matches only when the search text is empty.
    for (int row = 0; row < rows.rowCount(); ++row)
        texts << fieldText(rows, row, field, locale);
    return texts;
}

int findRow(const QStringList &texts, const QString &text)
{
    for (int i = 0; i < texts.size(); ++i) {
        if (texts[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QList<int> entriesContaining(const QStringList &texts, const QString &part)
{
    QList<int> kept;
    for (int i = 0; i < texts.size(); ++i) {
        // An empty part is contained in every text, so every position is kept.
        if (texts[i].contains(part, Qt::CaseInsensitive))
            kept << i;
    }
    return kept;
}

int entryFollowing(const QStringList &texts, const QString &typed)
{
    for (int i = 0; i < texts.size(); ++i) {
        // An empty typed text matches the first entry, giving 0 whenever the list is not empty.
        if (texts[i].startsWith(typed, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

bool acceptsCharacter(db::ColumnKind kind, QChar c, const QLocale &locale)
{
    // Non-printing characters such as backspace always pass, so editing keys work in every kind.
    if (!c.isPrint())
        return true;
    switch (kind) {
    case db::ColumnKind::Int32:
    case db::ColumnKind::Integer: return c.isDigit() || c == u'-' || c == u'+';
    case db::ColumnKind::Decimal:
        // Only the first character of the locale's decimal point is compared; 'e' and 'E' allow
        // exponent notation.
        return c.isDigit() || c == u'-' || c == u'+' || c == locale.decimalPoint().at(0) ||
               c == u'e' || c == u'E';
    case db::ColumnKind::Date:
    case db::ColumnKind::DateTime:
    case db::ColumnKind::Time:
        // Separators from several date styles are all accepted, with no check on their order.
        return c.isDigit() || c == u'.' || c == u'-' || c == u'/' || c == u':' || c == u' ';
    default: return true;
    }
}

} // namespace tickets
