#include "tableprint.h"

#include "tickets/listquery.h"

namespace reports {

QString tablePrintStatement(const tickets::ListInputs &inputs)
{
    tickets::ListInputs print = inputs;
    print.yearText.clear();
    print.orderClause = QStringLiteral(" order by kodpar,komodita,cislodokla");
    return tickets::listStatement(print);
}

bool hasPlaceholderCompany(const PreparedReport &report)
{
    if (!report.source)
        return false;
    for (const TemplatePage &page : report.source->pages)
        for (const Band &band : page.bands)
            for (const ReportObject &object : band.objects)
                for (const MemoPart &part : object.text.parts)
                    if (part.literal.contains(QStringLiteral("IČO: 00000000")))
                        return true;
    return false;
}

} // namespace reports
