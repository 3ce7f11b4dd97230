/*
 * Turns script source into a flat token list in one pass. run() skips blanks and the three comment
 * styles, then looks at the next character to pick a reader for a number, a text, a name, a report
 * reference or a symbol, and stamps each token with the line it starts on. The readers share one
 * cursor and line counter, so each must leave the cursor just past what it consumed. The list
 * always ends with one End token, which the parser relies on to stop.
 */
#include "lexer.h"

#include <QSet>

namespace reports::script {

namespace {

// Reserved words in capitals. readName compares a name's upper-case form against this set, so
// keywords match in any letter case. EXIT, BREAK and CONTINUE are absent and lex as names.
const QSet<QString> &keywords()
{
    static const QSet<QString> words{
        "AND", "ARRAY",  "BEGIN",   "CASE",      "CONST",    "DIV", "DO",  "DOWNTO", "ELSE",
        "END", "EXCEPT", "FINALLY", "FOR",       "FUNCTION", "IF",  "IN",  "MOD",    "NOT",
        "OF",  "OR",     "PROGRAM", "PROCEDURE", "REPEAT",   "SHL", "SHR", "THEN",   "TO",
        "TRY", "UNTIL",  "VAR",     "WHILE",     "WITH",     "XOR"};
    return words;
}

class Lexer {
public:
    explicit Lexer(const QString &source)
        : m_text(source)
    {
    }

    std::vector<Token> run()
    {
        std::vector<Token> tokens;
        while (true) {
            skipSpaceAndComments();
            Token token;
            token.line = m_line;
            // At the end of the text an End token is still pushed, carrying the last line so an
            // error at the end can name it.
            if (m_at >= m_text.size()) {
                tokens.push_back(token);
                return tokens;
            }
            // A `<` tries readReference only where an operand is due. When that scan returns false
            // the cursor has not moved, and readSymbol reads `<`, `<=` or `<>` instead.
            const QChar c = m_text[m_at];
            if (c.isDigit() || c == u'$')
                readNumber(token);
            else if (c == u'\'' || c == u'#')
                readText(token);
            else if (c.isLetter() || c == u'_')
                readName(token);
            else if (c != u'<' || followsOperand(tokens) || !readReference(token))
                readSymbol(token);
            tokens.push_back(token);
        }
    }

private:
    [[noreturn]] void fail(const QString &message) const { throw ScriptError{m_line, message}; }

    // Lookahead past the end yields a null QChar, which is no digit, letter or quote, so every
    // reader can peek without a bounds check.
    QChar at(qsizetype i) const { return i < m_text.size() ? m_text[i] : QChar(); }

    void skipSpaceAndComments()
    {
        while (m_at < m_text.size()) {
            const QChar c = m_text[m_at];
            if (c == u'\n') {
                ++m_line;
                ++m_at;
            } else if (c.isSpace()) {
                ++m_at;
            } else if (c == u'/' && at(m_at + 1) == u'/') {
                // The newline is left for the first branch, so the line count stays right after a
                // // comment.
                while (m_at < m_text.size() && m_text[m_at] != u'\n')
                    ++m_at;
            } else if (c == u'{') {
                // Braces do not nest: the first } ends the comment, whatever was opened in
                // between.
                skipUntil(QStringLiteral("}"), 1);
            } else if (c == u'(' && at(m_at + 1) == u'*') {
                skipUntil(QStringLiteral("*)"), 2);
            } else {
                return;
            }
        }
    }

    void skipUntil(const QString &closing, int openingLength)
    {
        // The error for an unterminated comment names the line where it opened, not the end of the
        // text. Newlines inside still advance m_line, so later tokens keep their lines.
        const int startLine = m_line;
        m_at += openingLength;
        while (m_at < m_text.size() && !QStringView(m_text).mid(m_at).startsWith(closing)) {
            if (m_text[m_at] == u'\n')
                ++m_line;
            ++m_at;
        }
        if (m_at >= m_text.size())
            throw ScriptError{startLine, QStringLiteral("Neukončený komentář")};
        m_at += closing.size();
    }

    void readNumber(Token &token)
    {
        token.kind = Token::Kind::Number;
        const qsizetype start = m_at;
        // $FF reads the digits after $ in base 16, giving 255. A bare $ leaves an empty string,
        // and a value past the signed 64-bit range also fails conversion; both end in an error.
        if (m_text[m_at] == u'$') {
            ++m_at;
            while (m_at < m_text.size() && isHexDigit(m_text[m_at]))
                ++m_at;
            bool ok = false;
            token.number = double(m_text.mid(start + 1, m_at - start - 1).toLongLong(&ok, 16));
            if (!ok)
                fail(QStringLiteral("Chybné šestnáctkové číslo"));
        } else {
            skipDigits();
            // "4..6" is a range, not the number 4.
            if (at(m_at) == u'.' && at(m_at + 1).isDigit()) {
                ++m_at;
                skipDigits();
            }
            // An exponent is taken only when a digit follows e or its sign: 1.5e3 gives 1500,
            // while in 2e the e is left to be read as a name.
            if (at(m_at).toLower() == u'e') {
                qsizetype e = m_at + 1;
                if (at(e) == u'+' || at(e) == u'-')
                    ++e;
                if (at(e).isDigit()) {
                    m_at = e;
                    skipDigits();
                }
            }
            token.number = m_text.mid(start, m_at - start).toDouble();
        }
        // text keeps the spelling as written, such as $FF, which readText quotes in its range
        // error.
        token.text = m_text.mid(start, m_at - start);
    }

    static bool isHexDigit(QChar c)
    {
        return c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f');
    }

    void skipDigits()
    {
        while (at(m_at).isDigit())
            ++m_at;
    }

    // Quoted pieces and #13-style character codes side by side make one text.
    void readText(Token &token)
    {
        token.kind = Token::Kind::Text;
        // Pieces must touch: any blank between 'a' and 'b' ends this loop, so they lex as two Text
        // tokens.
        while (at(m_at) == u'\'' || at(m_at) == u'#') {
            if (m_text[m_at] == u'#') {
                ++m_at;
                Token code;
                if (!(at(m_at).isDigit() || at(m_at) == u'$'))
                    fail(QStringLiteral("Za # chybí kód znaku"));
                // readNumber accepts decimal or $ hex after #, so #$41 and #65 give the same code.
                // A code outside 0 to 0xFFFF is refused before the narrowing to char16_t.
                readNumber(code);
                if (code.number < 0 || code.number > 0xFFFF)
                    fail(QStringLiteral("Kód znaku #%1 je mimo rozsah").arg(code.text));
                token.text += QChar(char16_t(code.number));
                continue;
            }
            ++m_at;
            while (true) {
                // A text may not span lines: a newline or the end of the source before the closing
                // quote is an error.
                if (m_at >= m_text.size() || m_text[m_at] == u'\n')
                    fail(QStringLiteral("Neukončený text"));
                if (m_text[m_at] == u'\'') {
                    // A doubled quote inside is one literal quote: 'it''s' yields it's.
                    if (at(m_at + 1) == u'\'') {
                        token.text += u'\'';
                        m_at += 2;
                        continue;
                    }
                    ++m_at;
                    break;
                }
                token.text += m_text[m_at++];
            }
        }
    }

    void readName(Token &token)
    {
        const qsizetype start = m_at;
        while (at(m_at).isLetterOrNumber() || at(m_at) == u'_')
            ++m_at;
        token.text = m_text.mid(start, m_at - start);
        // upper is what the parser compares names and keywords against.
        token.upper = token.text.toUpper();
        token.kind = keywords().contains(token.upper) ? Token::Kind::Keyword : Token::Kind::Name;
    }

    // A `<` where an operand is due opens <DataSet."Field"> or <Variable>; after an operand it
    // is "less than".
    static bool followsOperand(const std::vector<Token> &tokens)
    {
        if (tokens.empty())
            return false;
        const Token &last = tokens.back();
        // After a keyword such as THEN, or a symbol such as :=, an operand is due. In x := <Total>
        // the `<` opens a reference, while in a < b it follows a Name and is a comparison.
        switch (last.kind) {
        case Token::Kind::Name:
        case Token::Kind::Number:
        case Token::Kind::Text:
        case Token::Kind::Reference: return true;
        case Token::Kind::Symbol: return last.text == u")" || last.text == u"]";
        default: return false;
        }
    }

    bool readReference(Token &token)
    {
        qsizetype i = m_at + 1;
        // A letter or underscore must follow, so <=, <> and < 3 fall through to readSymbol.
        if (!(at(i).isLetter() || at(i) == u'_'))
            return false;
        bool quoted = false;
        while (i < m_text.size() && (quoted || m_text[i] != u'>')) {
            // A newline, or an unquoted < or ; before the closing >, means this was a comparison
            // after all. Returning false leaves m_at untouched.
            if (m_text[i] == u'\n' || (!quoted && (m_text[i] == u'<' || m_text[i] == u';')))
                return false;
            // Inside double quotes a >, < or ; belongs to the field name.
            if (m_text[i] == u'"')
                quoted = !quoted;
            ++i;
        }
        if (i >= m_text.size())
            return false;
        const QString inside = m_text.mid(m_at + 1, i - m_at - 1).trimmed();
        m_at = i + 1;
        token.kind = Token::Kind::Reference;
        // Only the first dot splits. <Orders."Total Sum"> gives text Orders and column Total Sum
        // with its quotes stripped. <Counter> gives text Counter with an empty column, which the
        // parser reads as a report variable.
        const qsizetype dot = inside.indexOf(u'.');
        if (dot < 0) {
            token.text = inside;
        } else {
            token.text = inside.left(dot).trimmed();
            token.column = inside.mid(dot + 1).trimmed();
            if (token.column.size() >= 2 && token.column.startsWith(u'"') &&
                token.column.endsWith(u'"'))
                token.column = token.column.mid(1, token.column.size() - 2);
        }
        return true;
    }

    void readSymbol(Token &token)
    {
        token.kind = Token::Kind::Symbol;
        // Two-character symbols are tried first so := is not read as : then =.
        static const QStringList pairs{":=", "<>", "<=", ">=", ".."};
        const QString two = m_text.mid(m_at, 2);
        if (pairs.contains(two)) {
            token.text = two;
            m_at += 2;
            return;
        }
        const QChar c = m_text[m_at];
        // Any other character ends lexing with an error naming it.
        if (!QStringLiteral("+-*/=<>()[],;:.^@").contains(c))
            fail(QStringLiteral("Neznámý znak \"%1\"").arg(c));
        token.text = c;
        ++m_at;
    }

    // Refers to the caller's source, so a Lexer must not outlive it; tokenize builds and runs one
    // within a single expression.
    const QString &m_text;
    qsizetype m_at = 0;
    int m_line = 1;
};

} // namespace

std::vector<Token> tokenize(const QString &source)
{
    return Lexer(source).run();
}

} // namespace reports::script
