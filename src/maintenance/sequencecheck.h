#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace maintenance {

// The query of the check: every ticket of `vazlab` from the number on, all years and types.
QString sequenceCheckStatement(qint64 from);
// The entry of "Od čísla" as a whole number; anything else throws vk::Error before a query
// is sent.
qint64 firstNumberOf(const QString &entry);
// The check's lines: "------- od " + entry, each missing number, "------- konec". A number met
// again (the same number in another year) is passed over. At most `listed` numbers are listed
// (a mistyped number far ahead leaves billions missing); a line before the end then says how
// many more are missing and which ticket comes next after the last one listed.
QStringList missingTicketNumbers(db::Connection &connection, const QString &entry,
                                 qint64 listed = 10000);

} // namespace maintenance
