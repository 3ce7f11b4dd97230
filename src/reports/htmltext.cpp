/*
 * Turns memo text into HTML that keeps only a small set of formatting tags and escapes everything
 * else. `walk` splits the text into tag candidates and plain runs, and `knownTag` rewrites each
 * accepted candidate into a canonical form. `safeHtml` and `htmlPlainText` share that walk, so the
 * lines measured for a memo match the lines rendered.
 */
#include "htmltext.h"

#include <QColor>
#include <QRegularExpression>
#include <QSet>

namespace reports {

namespace {

// The tag at `text[at]` ('<'): its HTML when it is one the format knows, else null.
QString knownTag(const QString &tag)
{
    // Simple tags take no attribute: `<b color=red>` is rejected and prints as written.
    static const QSet<QString> simple{
        QStringLiteral("b"),   QStringLiteral("i"),   QStringLiteral("u"),     QStringLiteral("s"),
        QStringLiteral("sub"), QStringLiteral("sup"), QStringLiteral("strike")};
    // Optional closing slash, a name, an optional unquoted or double-quoted colour and an optional
    // self-closing slash; anything else fails the match.
    static const QRegularExpression shape(QStringLiteral(
        "^<\\s*(/?)\\s*([a-zA-Z]+)\\s*(?:color\\s*=\\s*\"?([#\\w]+)\"?)?\\s*/?\\s*>$"));
    const QRegularExpressionMatch match = shape.match(tag);
    if (!match.hasMatch())
        return {};
    const bool closing = !match.captured(1).isEmpty();
    const QString name = match.captured(2).toLower();
    const QString colour = match.captured(3);
    if (name == QStringLiteral("br") && !closing && colour.isEmpty())
        return QStringLiteral("<br>");
    if (simple.contains(name) && colour.isEmpty())
        return QStringLiteral("<%1%2>").arg(closing ? QStringLiteral("/") : QString(), name);
    if (name != QStringLiteral("font"))
        return {};
    if (closing)
        return QStringLiteral("</font>");
    // The colour is re-emitted as `QColor::name()` (#rrggbb); a colour QColor cannot read leaves
    // the whole tag as text.
    const QColor color = QColor::fromString(colour);
    return color.isValid() ? QStringLiteral("<font color=\"%1\">").arg(color.name()) : QString();
}

template <typename Tag, typename Text> void walk(const QString &text, Tag onTag, Text onText)
{
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(u'<', at);
        // The candidate runs from a '<' to the first '>' after it, so "a<b<i>" yields "<b<i>",
        // which fails the pattern and prints as text.
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'>', open);
        if (close < 0) {
            onText(text.mid(at));
            return;
        }
        onText(text.mid(at, open - at));
        const QString tag = knownTag(text.mid(open, close - open + 1));
        if (tag.isNull())
            onText(text.mid(open, close - open + 1));
        else
            onTag(tag);
        at = close + 1;
    }
}

} // namespace

QString safeHtml(const QString &text)
{
    QString html;
    walk(
        text, [&](const QString &tag) { html += tag; },
        [&](const QString &plain) {
            QString escaped = plain.toHtmlEscaped();
            // "\r\n" goes first so a Windows break gives one `<br>`, not two.
            escaped.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
            escaped.replace(u'\n', QStringLiteral("<br>"));
            escaped.replace(u'\r', QStringLiteral("<br>"));
            html += escaped;
        });
    return html;
}

QString htmlPlainText(const QString &text)
{
    QString plain;
    walk(
        text,
        [&](const QString &tag) {
            // Only `<br>` leaves a trace in the plain text; every other tag vanishes.
            if (tag == QStringLiteral("<br>"))
                plain += u'\n';
        },
        [&](const QString &part) { plain += part; });
    return plain;
}

} // namespace reports
