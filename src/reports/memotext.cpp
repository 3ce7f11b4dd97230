/*
 * Splits a memo's text into literal runs and bracketed expressions. compile finds each opening
 * delimiter and its balanced close, skipping quoted text. It cuts an inline format tag off the
 * expression and parses what is left; TotalPages# is only flagged, not parsed. written() joins the
 * parts back, with each source in square brackets.
 */
#include "memotext.h"

namespace reports {

namespace {

// Follows quoted text ('…' or "…") through an expression, character by character.
class Quotes {
public:
    // Whether `c` belongs to quoted text, its quote marks included.
    bool quoted(QChar c)
    {
        // A quote stays open until the same mark comes again, so a ' inside "…" is plain text.
        if (!m_quote.isNull()) {
            if (c == m_quote)
                m_quote = QChar();
            return true;
        }
        if (c == u'\'' || c == u'"') {
            m_quote = c;
            return true;
        }
        return false;
    }

private:
    QChar m_quote;
};

// The end of the expression opened at `from`: nested delimiters balance, quoted text is skipped.
qsizetype closingDelimiter(const QString &text, qsizetype from, const QString &open,
                           const QString &close)
{
    // Starts at 1 because `from` lies just past the opener; in "[a[b]c]" the inner ']' brings
    // depth back to 1 and the last one to 0.
    int depth = 1;
    Quotes quotes;
    for (qsizetype i = from; i < text.size(); ++i) {
        if (quotes.quoted(text[i])) {
            continue;
        } else if (text.mid(i, close.size()) == close) {
            if (--depth == 0)
                return i;
        } else if (text.mid(i, open.size()) == open) {
            ++depth;
        }
    }
    // Unbalanced: compile stops there and keeps the rest as literal text.
    return -1;
}

// Where an inline format tag " #n…" starts, outside quoted text; -1 without one.
qsizetype formatTagStart(const QString &expression)
{
    Quotes quotes;
    // Stops one short of the end so expression[i + 1] stays in range; a '#' after a letter, digit
    // or '_' belongs to a name.
    for (qsizetype i = 0; i + 1 < expression.size(); ++i) {
        const QChar c = expression[i];
        if (quotes.quoted(c)) {
            continue;
        } else if (c == u'#' && QStringLiteral("ndtbNDTB").contains(expression[i + 1]) &&
                   (i == 0 ||
                    !(expression[i - 1].isLetterOrNumber() || expression[i - 1] == u'_'))) {
            return i;
        }
    }
    return -1;
}

void addLiteral(MemoText &memo, const QString &literal)
{
    if (literal.isEmpty())
        return;
    // Appends to a literal-only last part, so no two literal parts sit side by side.
    if (!memo.parts.isEmpty() && memo.parts.last().source.isEmpty())
        memo.parts.last().literal += literal;
    else
        memo.parts.append(MemoPart{literal, {}, {}, {}, {}, false});
}

} // namespace

QString MemoText::written() const
{
    QString out;
    for (const MemoPart &part : parts)
        out += part.literal + (part.source.isEmpty() ? QString() : u'[' + part.source + u']');
    return out;
}

QString totalPagesMark()
{
    return QStringLiteral("\x01TotalPages#\x01");
}

MemoText MemoText::compile(const QString &text, const QString &open, const QString &close,
                           bool allowExpressions)
{
    MemoText memo;
    qsizetype at = 0;
    // Disabled expressions or an empty delimiter leave the whole text as one literal.
    while (allowExpressions && !open.isEmpty() && !close.isEmpty()) {
        const qsizetype start = text.indexOf(open, at);
        if (start < 0)
            break;
        const qsizetype end = closingDelimiter(text, start + open.size(), open, close);
        if (end < 0)
            break;
        addLiteral(memo, text.mid(at, start - at));
        QString source = text.mid(start + open.size(), end - start - open.size());
        MemoPart part;
        // For "Sum #n0.00" the tag sits at 4: kind 'n', tag "0.00", source "Sum".
        const qsizetype tag = formatTagStart(source);
        if (tag >= 0) {
            part.formatKind = source[tag + 1].toLower();
            part.formatTag = source.mid(tag + 2);
            source = source.left(tag);
        }
        part.source = source.trimmed();
        if (part.source == QStringLiteral("TotalPages#"))
            part.totalPages = true;
        else if (!part.source.isEmpty())
            part.expression = Expression::parse(part.source);
        // An empty "[]" adds no part and drops out of the text.
        if (!part.source.isEmpty())
            memo.parts.append(part);
        at = end + close.size();
    }
    addLiteral(memo, text.mid(at));
    // Empty text still yields one part.
    if (memo.parts.isEmpty())
        memo.parts.append(MemoPart{});
    return memo;
}

} // namespace reports
