/*
 * Prints a range of a prepared report's pages on a QPrinter. Each page is drawn by the page
 * painter either at its own size and layout, or scaled to fit the paper the printer is set up for.
 */
#include "reportprinting.h"

#include "reports/pagepainter.h"
#include "reports/pdfexport.h"

#include <QPainter>
#include <QPrinter>

namespace ui {

void printReport(QPrinter &printer, const reports::PreparedReport &report, int from, int to,
                 bool fitToPaper)
{
    const int count = int(report.pages.size());
    if (count == 0)
        return;
    // 0 or less means the first page for from and the last for to; other values are capped at the
    // page count, so 0..9 on 5 pages prints 1..5. A from past to prints nothing.
    from = from <= 0 ? 1 : std::min(from, count);
    to = to <= 0 ? count : std::min(to, count);
    printer.setFullPage(true);
    // The first page's layout is set before QPainter begins on the printer; each later page sets
    // its own layout just before newPage.
    if (!fitToPaper)
        printer.setPageLayout(reports::pageLayoutOf(report.pages[size_t(from - 1)]));
    QPainter painter(&printer);
    if (!painter.isActive())
        return;
    reports::PagePainter pagePainter;
    for (int i = from; i <= to; ++i) {
        const reports::PreparedPage &page = report.pages[size_t(i - 1)];
        if (i > from) {
            if (!fitToPaper)
                printer.setPageLayout(reports::pageLayoutOf(page));
            printer.newPage();
        }
        painter.save();
        double scale = reports::deviceScale(printer.resolution());
        if (fitToPaper) {
            const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
            const QSizeF pagePixels = page.paper * reports::PixelsPerMm;
            // The smaller ratio fits the whole page on the paper and keeps its proportions.
            scale =
                std::min(paper.width() / pagePixels.width(), paper.height() / pagePixels.height());
        }
        painter.scale(scale, scale);
        pagePainter.paint(painter, page);
        painter.restore();
    }
}

} // namespace ui
