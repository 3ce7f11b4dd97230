/*
 * Turns a prepared report into a PDF file. pageLayoutOf turns a page's millimetre paper into a Qt
 * page layout. writePdf draws every page through one QPainter onto a QPdfWriter that writes into a
 * QSaveFile. Each page gets its own layout before its page starts, and is painted under a scale
 * from 96-per-inch pixels to the writer's resolution, so PagePainter sees the coordinates it
 * expects.
 */
#include "pdfexport.h"

#include "pagepainter.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace reports {

QPageLayout pageLayoutOf(const PreparedPage &page)
{
    // The size goes in portrait-first and the orientation separately: a 297×210 page becomes a
    // 210×297 size marked landscape, which FuzzyMatch can snap to a standard size.
    const QSizeF portrait(std::min(page.paper.width(), page.paper.height()),
                          std::max(page.paper.width(), page.paper.height()));
    const bool landscape = page.paper.width() > page.paper.height();
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

void writePdf(const PreparedReport &report, const QString &path, const QString &title)
{
    if (report.pages.empty())
        throw OutputError{QStringLiteral("Sestava nemá žádnou stránku.")};
    // written beside the target and put in its place only when whole: a full disk leaves the
    // PDF that was there
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw OutputError{
            QStringLiteral("Soubor %1 nelze zapsat: %2").arg(path, file.errorString())};
    QPdfWriter writer(&file);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("vovuvaKOR"));
    // At 600 dpi, deviceScale gives 600 / 96 = 6.25 device units per page pixel.
    writer.setResolution(600);
    // Set before the QPainter begins, because beginning the painter opens the first page; later
    // pages set theirs just before newPage.
    writer.setPageLayout(pageLayoutOf(report.pages.front()));
    QPainter painter(&writer);
    if (!painter.isActive())
        throw OutputError{QStringLiteral("Soubor %1 nelze zapsat.").arg(path)};
    PagePainter pagePainter;
    for (size_t i = 0; i < report.pages.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(pageLayoutOf(report.pages[i]));
            writer.newPage();
        }
        // save and restore keep each page's scale from compounding on the previous one.
        painter.save();
        painter.scale(deviceScale(writer.resolution()), deviceScale(writer.resolution()));
        pagePainter.paint(painter, report.pages[i]);
        painter.restore();
    }
    // The writer must finish into the file before commit puts it in the target's place.
    painter.end();
    if (!file.commit())
        throw OutputError{
            QStringLiteral("Soubor %1 nelze zapsat: %2").arg(path, file.errorString())};
}

} // namespace reports
