#pragma once

#include <QLocale>
#include <QStringList>
#include <optional>

namespace weighbridge {

// Reads a weighbridge ticket file and appends, for every element it knows, the assignment
// lines of the ticket's columns (",CISLODOKLA = '815'" and so on) in the order the elements
// end. Elements are known by their exact name, prefix included, at any depth; others give
// nothing. An element's value is its whole text content; an entity that cannot be resolved
// refuses the file. A file that
// cannot be read or is not well-formed, or a date and time that cannot be read, throws; what was
// appended so far stays. Returns the text of the ticket number element, none when the file has
// none.
std::optional<QString> readTicketFile(const QString &path, QStringList &fragments,
                                      const QLocale &locale = QLocale());

inline constexpr QLatin1StringView ticketNumberElement{"wg_nummer"};

// The lines for one element and its value (none for an unknown element).
QStringList fragmentsFor(const QString &element, const QString &value,
                         const QLocale &locale = QLocale());

} // namespace weighbridge
