#pragma once

#include "reports/preparedreport.h"

#include <QDialog>
#include <QPrinter>

class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;

namespace ui {

class PageView;

// The preview of a prepared report: one page at a time, page by page or to any page, zoomed
// to the page, its width or a percentage; printed (printer, copies, page range), set up for
// another paper, or exported to PDF.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    ReportPreview(reports::PreparedReport report, const QString &title, QWidget *parent = nullptr);
    ~ReportPreview() override;

    int pageCount() const { return int(m_report.pages.size()); }
    const reports::PreparedReport &report() const { return m_report; }
    // A line above the pages telling the user something about the report.
    void addNotice(const QString &text);
    int currentPage() const; // 1-based, 0 without pages
    void showPage(int page);
    void print();
    void setUpPage();
    void exportPdf();
    void exportPdfTo(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyZoom();

    reports::PreparedReport m_report;
    QString m_title;
    QPrinter m_printer;
    bool m_paperChosen = false;
    PageView *m_view;
    QScrollArea *m_scroll;
    QSpinBox *m_page;
    QLabel *m_pageCount;
    QComboBox *m_zoom;
};

} // namespace ui
