// The settlement table print over many tickets: the query, the layout and the PDF, beside an
// anchor that draws the same texts at the same places straight to a PDF without the engine.
//   vk_bench_report PORT DATABASE TEMPLATE
#include "app/apppaths.h"
#include "benchconnection.h"
#include "reports/layoutengine.h"
#include "reports/pdfexport.h"
#include "reports/reportfiles.h"
#include "reports/resultsetrows.h"
#include "reports/tableprint.h"
#include "tickets/listquery.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// The floor of PDF text output: every text of the prepared pages drawn at its place in one font.
void drawTextsOnly(const reports::PreparedReport &report, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setPageLayout(reports::pageLayoutOf(report.pages.front()));
    QPainter painter(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    painter.setFont(font);
    for (size_t i = 0; i < report.pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        painter.save();
        painter.scale(600 / 96.0, 600 / 96.0);
        for (const reports::PagePrimitive &p : report.pages[i].items)
            if (!p.text.isEmpty())
                painter.drawText(p.rect.bottomLeft(), p.text);
        painter.restore();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: vk_bench_report PORT DATABASE TEMPLATE\n");
        return 2;
    }
    db::Connection connection;
    connection.setSettings(benchSettings(argv[1], argv[2]));
    tickets::ListInputs inputs;
    inputs.typeIndex = 2;
    QTemporaryDir dir;
    QElapsedTimer clock;

    clock.start();
    const db::ResultSet rows = connection.query(reports::tablePrintStatement(inputs));
    const double query = clock.nsecsElapsed() / 1e9;

    clock.restart();
    const reports::PreparedReport report = reports::prepareFromFile(
        app::AppPaths({}, {}), QString::fromLocal8Bit(argv[3]), reports::ResultSetRows(rows), {});
    const double layout = clock.nsecsElapsed() / 1e9;

    clock.restart();
    reports::writePdf(report, dir.filePath(QStringLiteral("tab1.pdf")));
    const double pdf = clock.nsecsElapsed() / 1e9;
    const double peak = peakMegabytes();

    clock.restart();
    drawTextsOnly(report, dir.filePath(QStringLiteral("anchor.pdf")));
    const double anchor = clock.nsecsElapsed() / 1e9;

    const double pages = double(report.pages.size());
    std::printf("%d tickets, %.0f pages: query %.3f s, layout %.3f s, PDF %.3f s -> %.0f pages/s "
                "(layout and PDF), peak %.0f MB; anchor (same texts drawn plainly to a PDF) %.3f s "
                "-> %.0f pages/s\n",
                rows.rowCount(), pages, query, layout, pdf, pages / (layout + pdf), peak, anchor,
                pages / anchor);
    return 0;
}
