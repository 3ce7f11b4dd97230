#include "textlayout.h"

#include "reporttemplate.h"

#include <QRegularExpression>
#include <mutex>

namespace reports {

void installFontSubstitutes()
{
    // call_once makes repeated and concurrent calls register the substitutes only once.
    static std::once_flag once;
    std::call_once(once, [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Helvetica"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"),
                                  QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                                  QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        // DejaVu's condensed cut is about as wide as Tahoma; the plain one overflows its columns
        QFont::insertSubstitutions(
            QStringLiteral("Tahoma"),
            {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
    });
}

bool isFigure(const QString &line)
{
    // A figure may have a leading sign or '(', must start with a digit, and may then use only
    // digits, spaces, no-break spaces, '.', ',', apostrophes and '-', with an optional closing ')'
    // or '%'. "(1 234,50)" matches, and "12 kg" does not.
    static const QRegularExpression figure(
        QStringLiteral("^\\s*[-+(]?[0-9][0-9 \\x{00A0}\\x{202F}.,'-]*[)%]?\\s*$"));
    return figure.match(line).hasMatch();
}

TextLayout::TextLayout(const ReportObject &memo)
    : m_memo(memo)
    , m_metrics(memo.font)
    , m_lineHeight(m_metrics.height() / FontUpscale + memo.lineSpacing)
{
}

QStringList TextLayout::lines(const QString &text, double width) const
{
    QString plain = text;
    // CRLF is folded to LF before splitting, so Windows line breaks give no stray lines.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList paragraphs = plain.split(u'\n');
    // Without word wrap, each paragraph is one line even when it is wider than the memo.
    if (!m_memo.wordWrap)
        return paragraphs;
    // The text may use the width less the horizontal gap on both sides.
    const double room = width - 2 * m_memo.gapX;
    QStringList out;
    for (const QString &paragraph : paragraphs) {
        if (advance(paragraph) <= room || isFigure(paragraph)) {
            out << paragraph;
            continue;
        }
        // words stay whole: one wider than the memo takes a line of its own. Each word is
        // measured once and the line's width kept as a sum, so a long text takes linear time.
        const double space = advance(QStringLiteral(" "));
        QString line;
        double width = 0;
        for (const QString &word : paragraph.split(u' ')) {
            const double wordWidth = advance(word);
            if (line.isEmpty()) {
                line = word;
                width = wordWidth;
            } else if (width + space + wordWidth <= room) {
                line += u' ' + word;
                width += space + wordWidth;
            } else {
                out << line;
                line = word;
                width = wordWidth;
            }
        }
        out << line;
    }
    return out;
}

double TextLayout::height(const QString &text, double width) const
{
    // Empty text still splits into one empty paragraph, so it counts as one line plus the top and
    // bottom gaps.
    return lines(text, width).size() * m_lineHeight + 2 * m_memo.gapY;
}

} // namespace reports
