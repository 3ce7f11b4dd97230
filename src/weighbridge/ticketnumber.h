#pragma once

#include <QString>
#include <optional>

namespace weighbridge {

// The ticket number of a weighbridge file as the column CISLODOKLA (int) takes it: a whole
// number in its range, blanks around it allowed. Anything else is refused, naming the file and
// the value, before a row is written: the server would turn "5001.7" or "1e3" into another,
// existing number, and the import would replace that ticket.
QString checkedTicketNumber(const QString &filePath, const std::optional<QString> &number);

} // namespace weighbridge
