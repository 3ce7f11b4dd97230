/*
 * Implements a Delphi-style Format. formatArguments walks the pattern, copying plain characters,
 * turning "%%" into one per cent sign and cutting out each specifier with specifierLength. Text
 * specifiers are padded and cut here by formatText. Every other type letter goes to formatDelphi
 * with the argument as a number, and its FormatError is rethrown as ExpressionError. One cursor
 * picks the next argument; an explicit index moves it.
 */
#include "scriptformat.h"

#include "reports/expression.h"
#include "reports/numberformat.h"

namespace reports::script {

namespace {

// A specifier's length from its '%': flags, index, width and precision up to the type letter.
qsizetype specifierLength(const QString &pattern, qsizetype from)
{
    qsizetype i = from + 1;
    // Digits, ':', '-' and '.' are skipped; the first other character is taken as the type letter.
    while (i < pattern.size() &&
           (pattern[i].isDigit() || QStringLiteral(":-.").contains(pattern[i])))
        ++i;
    // A pattern that ends inside a specifier has no type letter, so it throws.
    if (i >= pattern.size())
        throw ExpressionError{QStringLiteral("Chybný formát: ") + pattern};
    // For "%-8.2f" the loop stops on 'f' four characters past '%', giving length 6.
    return i - from + 1;
}

QString formatText(const QString &specifier, const QString &text)
{
    // %[index:][-][width][.precision]s
    QString body = specifier.mid(1, specifier.size() - 2);
    if (const qsizetype colon = body.indexOf(u':'); colon >= 0)
        body = body.mid(colon + 1);
    const bool leftAligned = body.startsWith(u'-');
    if (leftAligned)
        body = body.mid(1);
    const qsizetype dot = body.indexOf(u'.');
    // With no width, toInt gives 0 and there is no padding. "%-8.3s" on "abcdef" keeps "abc" and
    // pads it to 8 characters on the right.
    const int width = std::min(body.left(dot < 0 ? body.size() : dot).toInt(), 255);
    QString result = text;
    if (dot >= 0)
        result.truncate(body.mid(dot + 1).toInt());
    return leftAligned ? result.leftJustified(width) : result.rightJustified(width);
}

} // namespace

QString formatArguments(const QString &pattern, const QList<Value> &arguments,
                        const Separators &separators)
{
    QString result;
    qsizetype next = 0;
    for (qsizetype i = 0; i < pattern.size();) {
        if (pattern[i] != u'%') {
            result += pattern[i++];
            continue;
        }
        if (pattern.mid(i, 2) == u"%%") {
            result += u'%';
            i += 2;
            continue;
        }
        const QString specifier = pattern.mid(i, specifierLength(pattern, i));
        i += specifier.size();
        // "%1:s" sets the cursor to 1. Later unindexed specifiers go on from 2.
        if (const qsizetype colon = specifier.indexOf(u':'); colon >= 0)
            next = specifier.mid(1, colon - 1).toInt();
        if (next >= arguments.size())
            throw ExpressionError{QStringLiteral("Format: chybí argument pro ") + specifier};
        const Value &argument = arguments[next++];
        // The type letter is compared without case, so %S is text too.
        if (specifier.back().toLower() == u's') {
            result += formatText(specifier, argument.toText());
        } else {
            try {
                result += formatDelphi(specifier, argument.toNumber(), separators);
            } catch (const FormatError &error) {
                throw ExpressionError{error.message};
            }
        }
    }
    return result;
}

} // namespace reports::script
