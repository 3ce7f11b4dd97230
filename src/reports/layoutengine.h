#pragma once

#include "db/error.h"
#include "preparedreport.h"
#include "rowsource.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

namespace reports {

struct PrepareOptions {
    QDateTime printedAt = QDateTime::currentDateTime();
    QLocale locale;
    // The program's own prints have one data set: a detail band bound to another prints
    // nothing, and the user is told. A print over any query gives its rows to every data set.
    bool oneDataSet = false;
    // A report printed behind another's pages in one document: its [Page#] counts on from the
    // pages before it, and its [TotalPages#] waits for the whole document (fillTotalPages).
    int pagesBefore = 0;
};

// Puts the document's number of pages where its pages print [TotalPages#].
void fillTotalPages(PreparedReport &report);

// Why a report could not be made: the template's faults and the first expression that failed.
class PrepareError : public vk::Error {
public:
    explicit PrepareError(QStringList messages)
        : vk::Error(messages.join(u'\n'))
        , m_messages(std::move(messages))
    {
    }
    const QStringList &messages() const { return m_messages; }

private:
    QStringList m_messages;
};

// Lays the template's bands out over the rows: title, page header and footer, groups on the
// rows' order with their headers and footers, data rows, summary; page breaks with the page
// footer's room kept free; memos stretched and what lies below shifted; aggregates summed per
// footer. Throws PrepareError.
PreparedReport prepareReport(std::shared_ptr<const ReportTemplate> report, const RowSource &rows,
                             const PrepareOptions &options = {});

} // namespace reports
