#pragma once

#include <QString>

namespace reports {

// A memo that allows HTML tags carries the few the format knows: bold, italic, underline,
// strike-out, sub- and superscript, line breaks and a font colour. Everything else in its text,
// any other tag included, prints as written: a template never reaches a file or a link.

// The text as HTML for a text document: the known tags kept, all else escaped, line breaks
// as breaks.
QString safeHtml(const QString &text);

// The text as it reads, without its tags: what is measured for the memo's height.
QString htmlPlainText(const QString &text);

} // namespace reports
