/*
 * Shows a prepared report in a dialog one page at a time. PageView paints the current page at a
 * zoom on a grey border, and ReportPreview wraps it in a scroll area under a toolbar for pages,
 * zoom, printing, page setup and PDF export. Every route to another page (buttons, spin box,
 * shortcuts) ends in showPage, which clamps the number, syncs the spin box and reapplies the zoom.
 * applyZoom derives the scale from the viewport, so the viewport's resizes call it again through
 * the event filter. Printing and page setup share one QPrinter, and an accepted page setup sets
 * m_paperChosen, which makes printing scale pages to the chosen paper.
 */
#include "reportpreview.h"

#include "errorguard.h"
#include "reportprinting.h"
#include "reports/pagepainter.h"
#include "reports/pdfexport.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace ui {

// One page of the report on the screen, at the zoom the preview chose.
class PageView : public QWidget {
public:
    // Holds only a reference, so the report must stay in place while the view paints;
    // ReportPreview declares m_report before m_view, so the report is built before the view
    // receives it.
    explicit PageView(const reports::PreparedReport &report)
        : m_report(report)
    {
    }

    // The 0-based index is not checked here, and paperPixels and paintEvent index the pages with
    // it directly, so callers clamp it first. The widget is not resized here; showPage reapplies
    // the zoom afterwards because pages may differ in size.
    void setPage(int index)
    {
        m_index = index;
        update();
    }
    int page() const { return m_index; }
    // The widget takes exactly the scaled paper plus Border on each side: a 210 mm wide page at
    // zoom 0.5 is int(105 * PixelsPerMm) + 24 pixels wide.
    void setZoom(double zoom)
    {
        m_zoom = zoom;
        const QSizeF pixels = paperPixels() * m_zoom;
        setFixedSize(int(pixels.width()) + 2 * Border, int(pixels.height()) + 2 * Border);
        update();
    }
    // Unzoomed page size in pixels; with no pages it falls back to 210×297 mm so the fit zooms
    // still have a size to divide by.
    QSizeF paperPixels() const
    {
        if (m_report.pages.empty())
            return QSizeF(210, 297) * reports::PixelsPerMm;
        return m_report.pages[size_t(m_index)].paper * reports::PixelsPerMm;
    }

    static constexpr int Border = 12;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        const QRectF paper(Border, Border, width() - 2 * Border, height() - 2 * Border);
        // A darker copy offset by 3 pixels, painted under the white paper, shows as a shadow at
        // its right and bottom edges.
        painter.fillRect(paper.translated(3, 3), QColor(0x40, 0x40, 0x40));
        painter.fillRect(paper, Qt::white);
        if (m_report.pages.empty()) {
            painter.drawText(paper, Qt::AlignCenter,
                             QStringLiteral("Sestava nemá žádnou stránku."));
            return;
        }
        // The page painter draws in unzoomed page pixels from the origin, so the painter is first
        // moved to the paper's corner and scaled by the zoom.
        painter.translate(paper.topLeft());
        painter.scale(m_zoom, m_zoom);
        m_painter.paint(painter, m_report.pages[size_t(m_index)]);
    }

private:
    const reports::PreparedReport &m_report;
    reports::PagePainter m_painter;
    int m_index = 0;
    double m_zoom = 1;
};

namespace {

// applyZoom handles the first two choices by their position and reads the rest from their leading
// number, so each percentage must keep the form "number, blank, percent".
const QStringList ZoomChoices{QStringLiteral("Celá stránka"), QStringLiteral("Šířka stránky"),
                              QStringLiteral("50 %"),         QStringLiteral("75 %"),
                              QStringLiteral("100 %"),        QStringLiteral("150 %"),
                              QStringLiteral("200 %")};

QPushButton *toolButton(QHBoxLayout *bar, const QString &caption, const QString &hint)
{
    auto *button = new QPushButton(caption);
    button->setToolTip(hint);
    // With autoDefault off, Enter does not press whichever toolbar button last had focus.
    button->setAutoDefault(false);
    bar->addWidget(button);
    return button;
}

} // namespace

namespace {

// Above the pages: how many things the print leaves out, a button that opens their list.
QWidget *leftOutBar(const QStringList &leftOut)
{
    auto *bar = new QFrame;
    bar->setObjectName(QStringLiteral("LeftOutBar"));
    bar->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(bar);
    const QString caption =
        QStringLiteral("Sestava nevytiskne vše, co šablona obsahuje (%1) ").arg(leftOut.size());
    auto *toggle = new QPushButton(caption + u'▸');
    toggle->setObjectName(QStringLiteral("LeftOutToggle"));
    toggle->setCheckable(true);
    toggle->setFlat(true);
    toggle->setStyleSheet(QStringLiteral("text-align: left"));
    auto *list = new QLabel(leftOut.join(u'\n'));
    list->setObjectName(QStringLiteral("LeftOutList"));
    list->setTextInteractionFlags(Qt::TextSelectableByMouse);
    list->setWordWrap(true);
    list->hide();
    layout->addWidget(toggle);
    layout->addWidget(list);
    // The arrow and the list's visibility change together; the caption keeps the count taken when
    // the bar was built.
    QObject::connect(toggle, &QPushButton::toggled, list, [=](bool open) {
        list->setVisible(open);
        toggle->setText(caption + (open ? u'▾' : u'▸'));
    });
    return bar;
}

} // namespace

void ReportPreview::addNotice(const QString &text)
{
    auto *notice = new QLabel(text);
    notice->setObjectName(QStringLiteral("PreviewNotice"));
    notice->setWordWrap(true);
    notice->setFrameShape(QFrame::StyledPanel);
    // Position 1 is just under the toolbar, which is at 0, so each new notice goes above the
    // notices and left-out bar already there. The dialog's layout must be the QVBoxLayout the
    // constructor sets.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, notice);
}

ReportPreview::ReportPreview(reports::PreparedReport report, const QString &title, QWidget *parent)
    : QDialog(parent)
    , m_report(std::move(report))
    , m_title(title)
    , m_printer(QPrinter::HighResolution)
    , m_view(new PageView(m_report))
    , m_scroll(new QScrollArea)
    , m_page(new QSpinBox)
    , m_pageCount(new QLabel)
    , m_zoom(new QComboBox)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("Náhled - ") + title);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    auto *bar = new QHBoxLayout;
    auto *first = toolButton(bar, QStringLiteral("|<"), QStringLiteral("První stránka"));
    auto *previous = toolButton(bar, QStringLiteral("<"), QStringLiteral("Předchozí stránka"));
    // With no pages the range is 0..0 and the spin box shows 0, matching what currentPage returns
    // then.
    m_page->setRange(pageCount() ? 1 : 0, pageCount());
    m_page->setToolTip(QStringLiteral("Stránka"));
    bar->addWidget(m_page);
    m_pageCount->setText(QStringLiteral("z %1").arg(pageCount()));
    bar->addWidget(m_pageCount);
    auto *next = toolButton(bar, QStringLiteral(">"), QStringLiteral("Další stránka"));
    auto *last = toolButton(bar, QStringLiteral(">|"), QStringLiteral("Poslední stránka"));
    m_zoom->addItems(ZoomChoices);
    // The preview opens zoomed to the page width (index 1).
    m_zoom->setCurrentIndex(1);
    m_zoom->setToolTip(QStringLiteral("Zvětšení"));
    bar->addWidget(m_zoom);
    auto *printButton =
        toolButton(bar, QStringLiteral("Tisk..."), QStringLiteral("Tisk na tiskárnu"));
    auto *setup =
        toolButton(bar, QStringLiteral("Vzhled stránky..."), QStringLiteral("Papír a tiskárna"));
    auto *pdf =
        toolButton(bar, QStringLiteral("Export do PDF..."), QStringLiteral("Uložit jako PDF"));
    bar->addStretch();
    auto *close = toolButton(bar, QStringLiteral("Zavřít"), QStringLiteral("Zavřít náhled"));
    // Without pages everything but zoom and close is disabled, so the toolbar never starts
    // navigation, printing or export on an empty report.
    for (QWidget *control : std::initializer_list<QWidget *>{first, previous, m_page, next, last,
                                                             printButton, setup, pdf})
        control->setEnabled(pageCount() > 0);

    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    if (const QStringList leftOut = m_report.leftOut(); !leftOut.isEmpty())
        layout->addWidget(leftOutBar(leftOut));
    layout->addWidget(m_scroll, 1);

    connect(first, &QPushButton::clicked, this, [this] { showPage(1); });
    connect(previous, &QPushButton::clicked, this, [this] { showPage(currentPage() - 1); });
    connect(next, &QPushButton::clicked, this, [this] { showPage(currentPage() + 1); });
    connect(last, &QPushButton::clicked, this, [this] { showPage(pageCount()); });
    // showPage sets the spin box, which emits valueChanged and calls showPage again; that second
    // call finds the value already equal and stops there.
    connect(m_page, &QSpinBox::valueChanged, this, [this](int page) { showPage(page); });
    connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] { applyZoom(); });
    connect(printButton, &QPushButton::clicked, this, guarded([this] { print(); }));
    connect(setup, &QPushButton::clicked, this, guarded([this] { setUpPage(); }));
    connect(pdf, &QPushButton::clicked, this, guarded([this] { exportPdf(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // page by page from the keyboard too
    const struct {
        QKeySequence key;
        std::function<int()> page;
    } keys[] = {{QKeySequence(Qt::Key_PageDown), [this] { return currentPage() + 1; }},
                {QKeySequence(Qt::Key_PageUp), [this] { return currentPage() - 1; }},
                {QKeySequence(Qt::CTRL | Qt::Key_Home), [] { return 1; }},
                {QKeySequence(Qt::CTRL | Qt::Key_End), [this] { return pageCount(); }}};
    // Each shortcut works out its page only when pressed, so the current page is read at that
    // moment; showPage clamps overruns such as PageDown on the last page.
    for (const auto &k : keys)
        connect(new QShortcut(k.key, this), &QShortcut::activated, this,
                [this, page = k.page] { showPage(page()); });
    // Viewport resizes, from maximising or resizing the window, reach eventFilter, which refits
    // the fit zooms.
    m_scroll->viewport()->installEventFilter(this);
    resize(1000, 700);
    setWindowState(Qt::WindowMaximized);
    applyZoom();
}

ReportPreview::~ReportPreview() = default;

// Turns the view's 0-based index into the 1-based number the spin box, print range and shortcuts
// use.
int ReportPreview::currentPage() const
{
    return pageCount() ? m_view->page() + 1 : 0;
}

void ReportPreview::showPage(int page)
{
    if (pageCount() == 0)
        return;
    // showPage(0) shows page 1, and showPage(99) on a 5-page report shows page 5, so Previous on
    // the first page just stays there.
    page = std::clamp(page, 1, pageCount());
    m_view->setPage(page - 1);
    if (m_page->value() != page)
        m_page->setValue(page);
    applyZoom(); // pages may differ in size
    // A new page is shown from its top, not at the scroll position of the previous one.
    m_scroll->verticalScrollBar()->setValue(0);
}

bool ReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        applyZoom(); // the whole page or its width fits the new room
    return QDialog::eventFilter(watched, event);
}

// The fit zooms divide the room left inside the border by the page size. With a 1000×700 viewport
// and an 800×1130 pixel page, the room is 976×676: the whole page gives min(1.22, 0.598) = 0.598,
// and the page width gives 1.22. "150 %" gives 150 / 100 = 1.5. The floor of 0.1 keeps a tiny
// viewport from shrinking the page to nothing or below.
void ReportPreview::applyZoom()
{
    const QSizeF paper = m_view->paperPixels();
    const QSize room =
        m_scroll->viewport()->size() - QSize(2 * PageView::Border, 2 * PageView::Border);
    double zoom = 1;
    switch (m_zoom->currentIndex()) {
    case 0: zoom = std::min(room.width() / paper.width(), room.height() / paper.height()); break;
    case 1: zoom = room.width() / paper.width(); break;
    default: zoom = m_zoom->currentText().section(u' ', 0, 0).toDouble() / 100; break;
    }
    m_view->setZoom(std::max(0.1, zoom));
}

void ReportPreview::print()
{
    QPrintDialog dialog(&m_printer, this);
    dialog.setWindowTitle(QStringLiteral("Tisk - ") + m_title);
    dialog.setMinMax(1, pageCount());
    dialog.setFromTo(1, pageCount());
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintCurrentPage | QAbstractPrintDialog::PrintToFile);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // printReport reads 0 at either end as the report's first or last page; "current page" narrows
    // the range to the one shown.
    int from = m_printer.fromPage(), to = m_printer.toPage();
    if (m_printer.printRange() == QPrinter::CurrentPage)
        from = to = currentPage();
    m_printer.setDocName(m_title);
    printReport(m_printer, m_report, from, to, m_paperChosen);
}

// Until a page setup is accepted, the dialog opens on the first page's own layout rather than the
// printer's. After one is accepted, the user's paper is kept and the pages are scaled to it when
// printed.
void ReportPreview::setUpPage()
{
    if (pageCount() > 0 && !m_paperChosen)
        m_printer.setPageLayout(reports::pageLayoutOf(m_report.pages.front()));
    QPageSetupDialog dialog(&m_printer, this);
    if (dialog.exec() == QDialog::Accepted)
        m_paperChosen = true; // pages are then scaled to the paper chosen
}

void ReportPreview::exportPdf()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The suggested file is named after the report title, in the user's documents folder.
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export do PDF"), folder + u'/' + m_title + QStringLiteral(".pdf"),
        QStringLiteral("PDF (*.pdf)"));
    // Cancelling the file dialog gives an empty path and writes nothing.
    if (!path.isEmpty())
        exportPdfTo(path);
}

void ReportPreview::exportPdfTo(const QString &path)
{
    reports::writePdf(m_report, path, m_title);
}

} // namespace ui
