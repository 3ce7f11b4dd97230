#pragma once

#include "expression.h"

#include <QList>
#include <QString>

namespace reports {

// A memo's text cut into literal pieces and bracketed expressions, each expression with its
// inline format tag when it has one ("[SUM(<ds."NETTO">) #n%2.2n]").
struct MemoPart {
    QString literal;
    Expression expression;
    QString source;          // the expression as written
    QChar formatKind;        // n, d, t or b from an inline tag; null without one
    QString formatTag;       // what follows the kind letter
    bool totalPages = false; // [TotalPages#], filled in when every page is made
};

struct MemoText {
    QList<MemoPart> parts;

    bool isPlain() const { return parts.size() == 1 && parts[0].source.isEmpty(); }
    // The text as written: literal pieces and bracketed expressions.
    QString written() const;
    // Cuts `text` at the delimiters; throws ExpressionError on an expression it cannot read.
    static MemoText compile(const QString &text, const QString &open = QStringLiteral("["),
                            const QString &close = QStringLiteral("]"),
                            bool allowExpressions = true);
};

// The text that stands for the page count until the count is known.
QString totalPagesMark();

} // namespace reports
