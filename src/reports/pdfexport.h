#pragma once

#include "db/error.h"
#include "preparedreport.h"

#include <QPageLayout>
#include <QString>

namespace reports {

class OutputError : public vk::Error {
public:
    using vk::Error::Error;
};

// Writes the pages to a PDF file, each on its own paper size, fonts embedded. Throws
// OutputError when the file cannot be written or there is no page to write.
void writePdf(const PreparedReport &report, const QString &path, const QString &title = {});

// The paper of a page as Qt names it: a standard size where the millimetres match one.
QPageLayout pageLayoutOf(const PreparedPage &page);

} // namespace reports
