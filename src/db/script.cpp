/*
 * Splits cp1250 SQL text into statements in one left-to-right pass of a Splitter. The Splitter
 * copies characters into the current statement and closes it at each ';' that stands outside
 * quotes and comments. Script keeps the raw text, built by addLine or moved in as file bytes, and
 * splits it only when asked. isSingleStatement and statementWords reuse the splitter.
 * statementWords uses CodeOnly mode, where quoted text turns into blanks and executable comments
 * lose their markers, so only keywords and names remain. transactionBody drops bare BEGIN and
 * COMMIT statements.
 */
#include "script.h"

#include "cp1250.h"
#include "filebytes.h"

#include <cctype>

namespace db {

namespace {

// Walks a script once, keeping what the server must see of each statement.
class Splitter {
public:
    // Code only: quoted texts and names become blanks, executable comments ("/*! … */") their
    // contents, so that what is left is the statement's keywords and operators.
    enum class Keep { Everything, CodeOnly };

    explicit Splitter(const QByteArray &text, Keep keep = Keep::Everything)
        : m_text(text)
        , m_codeOnly(keep == Keep::CodeOnly)
    {
    }

    QList<QByteArray> run()
    {
        // m_at is shared with the helpers. Each helper leaves it on the last character it
        // consumed, and the loop's ++m_at steps past it.
        for (m_at = 0; m_at < m_text.size(); ++m_at) {
            const char c = m_text[m_at];
            if (c == '\'' || c == '"' || c == '`')
                copyQuoted(c);
            else if (c == ';')
                finishStatement();
            else if (c == '#' || startsLineComment())
                skipToLineEnd();
            else if (c == '/' && next(1) == '*')
                blockComment();
            else
                m_statement += c;
        }
        // Text after the last ';' is a statement too. A blank remainder is dropped, so "SELECT 1;"
        // gives one statement.
        finishStatement();
        return m_statements;
    }

private:
    char next(qsizetype offset) const
    {
        return m_at + offset < m_text.size() ? m_text[m_at + offset] : '\0';
    }

    // "--" opens a comment only when a blank or a control character follows, as the server
    // reads it; "NETTO--5" is arithmetic.
    bool startsLineComment() const
    {
        // "-- x" opens a comment, while "NETTO--5" does not. A "--" at the very end of the text
        // also counts, because next(2) then gives '\0'.
        return m_text[m_at] == '-' && next(1) == '-' && static_cast<unsigned char>(next(2)) <= ' ';
    }

    void copyQuoted(char quote)
    {
        const qsizetype start = m_at;
        while (++m_at < m_text.size()) {
            const char c = m_text[m_at];
            // A backslash skips the next character inside '…' and "…" but not inside backticks, so
            // 'it\'s' stays one quoted text.
            if (c == '\\' && quote != '`' && m_at + 1 < m_text.size())
                ++m_at;
            else if (c == quote)
                break;
        }
        // If the quote never closes, m_at ends at the text's size and the rest of the text is
        // taken as quoted.
        m_statement += m_codeOnly ? QByteArray(" ") : m_text.mid(start, m_at + 1 - start);
    }

    void skipToLineEnd()
    {
        while (m_at + 1 < m_text.size() && m_text[m_at + 1] != '\n')
            ++m_at;
    }

    void blockComment()
    {
        const bool code = next(2) == '!' || next(2) == '+';
        const qsizetype end = m_text.indexOf("*/", m_at + 2);
        if (end < 0) { // unterminated: the server is the one to say so
            m_statement += m_text.mid(m_at);
            m_at = m_text.size();
            return;
        }
        if (!code)
            m_statement += ' ';
        else if (!m_codeOnly)
            m_statement += m_text.mid(m_at, end + 2 - m_at);
        else // "/*!50100 …*/" or "/*+ …*/": what the server runs is inside
            m_statement += ' ' + m_text.mid(m_at + 3, end - m_at - 3) + ' ';
        m_at = end + 1;
    }

    void finishStatement()
    {
        // Trimming and skipping empty text means ";;" or a ';' after a comment adds no empty
        // statement.
        const QByteArray statement = m_statement.trimmed();
        if (!statement.isEmpty())
            m_statements.append(statement);
        m_statement.clear();
    }

    // This is only a reference, so the text must outlive run(). The callers keep it alive for the
    // full expression.
    const QByteArray &m_text;
    bool m_codeOnly = false;
    qsizetype m_at = 0;
    QByteArray m_statement;
    QList<QByteArray> m_statements;
};

} // namespace

Script Script::fromText(QByteArray cp1250Text)
{
    Script script;
    script.m_text = std::move(cp1250Text);
    return script;
}

Script Script::load(const QString &path)
{
    return fromText(vk::readFileBytes(path));
}

void Script::addLine(const QString &line)
{
    m_text += cp1250::encode(line);
    m_text += '\n';
}

void Script::save(const QString &path) const
{
    vk::writeFileBytes(path, m_text);
}

QList<QByteArray> Script::statements() const
{
    return Splitter(m_text).run();
}

bool isSingleStatement(QByteArrayView cp1250Text)
{
    if (!cp1250Text.contains(';'))
        return true; // the common case, without a second pass
    // A single statement with a trailing ';' still counts as one.
    return Splitter(cp1250Text.toByteArray()).run().size() <= 1;
}

QStringList statementWords(QByteArrayView cp1250Text)
{
    QStringList words;
    for (const QByteArray &statement :
         Splitter(cp1250Text.toByteArray(), Splitter::Keep::CodeOnly).run()) {
        // The ";" marks where one statement ended and the next began, so callers can refuse more
        // than one.
        if (!words.isEmpty())
            words << QStringLiteral(";");
        QString word;
        for (const char c : statement) {
            // '@' and '$' keep a name such as @total whole.
            const bool partOfWord = std::isalnum(static_cast<unsigned char>(c)) || c == '_' ||
                                    c == '$' || c == '@' || static_cast<unsigned char>(c) >= 0x80;
            if (partOfWord) {
                word += QLatin1Char(c);
                continue;
            }
            if (!word.isEmpty())
                words << word.toUpper();
            word.clear();
        }
        if (!word.isEmpty())
            words << word.toUpper();
    }
    return words;
}

QList<QByteArray> transactionBody(const Script &script)
{
    QList<QByteArray> body;
    for (const QByteArray &statement : script.statements()) {
        // Only a statement that is exactly BEGIN or COMMIT, in any letter case, is dropped. "START
        // TRANSACTION" or "COMMIT WORK" stay in the body.
        const QByteArray word = statement.trimmed().toUpper();
        if (word != "BEGIN" && word != "COMMIT")
            body << statement;
    }
    return body;
}

} // namespace db
