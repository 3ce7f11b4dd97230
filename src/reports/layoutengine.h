#pragma once

#include "db/error.h"
#include "preparedreport.h"
#include "rowsource.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

namespace reports {

class DataSets;

struct PrepareOptions {
    QDateTime printedAt = QDateTime::currentDateTime();
    QLocale locale;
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
PreparedReport prepareReport(std::shared_ptr<const ReportTemplate> report, const DataSets &sets,
                             const PrepareOptions &options = {});
// The same over one data set: the template's main one (the one its first data band prints).
PreparedReport prepareReport(std::shared_ptr<const ReportTemplate> report, const RowSource &rows,
                             const PrepareOptions &options = {});

} // namespace reports
