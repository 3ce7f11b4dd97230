#include "reports/reporttemplate.h"
#include "reports/textlayout.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

using namespace reports;

namespace {

// Where a fixed caption of a template would lose text: a line wider than its memo, or a line
// whose baseline falls below the memo (a descender may touch the frame, as in the designer).
QStringList overflowingCaptions(const QList<ReportObject> &objects)
{
    QStringList faults;
    for (const ReportObject &memo : objects) {
        if (memo.kind != ReportObject::Kind::Memo || !memo.text.isPlain() || !memo.clipped)
            continue;
        const QString caption = memo.text.parts[0].literal;
        const TextLayout layout(memo);
        const QStringList lines = layout.lines(caption, memo.geometry.width());
        const double room = memo.geometry.width() - 2 * memo.gapX + 0.5;
        for (const QString &line : lines) {
            if (layout.advance(line) > room && !isFigure(line))
                faults << memo.name + QStringLiteral(" too narrow for ") + line;
        }
        const double lastBaseline =
            memo.gapY + (lines.size() - 1) * layout.lineHeight() + layout.ascent();
        if (lastBaseline > memo.geometry.height() + 0.5)
            faults << memo.name + QStringLiteral(" too low for ") + caption;
    }
    return faults;
}

} // namespace

// The templates we ship print every caption whole, in the fonts that draw them here, and
// nothing of them is left out.
TEST(ShippedTemplates, everyCaptionFitsItsBox)
{
    installFontSubstitutes();
    for (const char *name : {"tab1", "cmr", "prohla", "skl1", "skl1n", "skl2", "skl2n", "rozpis"}) {
        const ReportTemplate report =
            ReportTemplate::load(sourcePath(QStringLiteral("fr3/%1.fr3").arg(QLatin1String(name))));
        QStringList faults;
        for (const TemplatePage &page : report.pages) {
            faults << overflowingCaptions(page.objects);
            for (const Band &band : page.bands)
                faults << overflowingCaptions(band.objects);
        }
        EXPECT_EQ(faults, QStringList()) << name;
        EXPECT_EQ(report.warnings + report.errors, QStringList()) << name;
    }
}
