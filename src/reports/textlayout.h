#pragma once

#include "reporttemplate.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

namespace reports {

struct ReportObject;

// Lines of a memo's text as the page shows them, measured with the memo's font: broken at
// line breaks and, with word wrap, at the last space that fits the width inside the gaps.
// Words are never cut.
class TextLayout {
public:
    explicit TextLayout(const ReportObject &memo);

    QStringList lines(const QString &text, double width) const;
    double lineHeight() const { return m_lineHeight; }
    double ascent() const { return m_metrics.ascent() / FontUpscale; }
    double advance(const QString &line) const
    {
        return m_metrics.horizontalAdvance(line) / FontUpscale;
    }
    // The height the text needs in a memo `width` wide, gaps included.
    double height(const QString &text, double width) const;

private:
    const ReportObject &m_memo;
    QFontMetricsF m_metrics;
    double m_lineHeight;
};

// A figure: digits with their signs, separators and unit marks, nothing else. A figure is
// never broken into lines.
bool isFigure(const QString &line);

// Fonts the templates name that Linux lacks, drawn by metric-compatible ones.
void installFontSubstitutes();

} // namespace reports
