/*
 * Validates a ticket number's text and returns it trimmed, throwing a message that names the file
 * when the number is missing, not whole, or outside qint32.
 */
#include "ticketnumber.h"

#include "db/error.h"

#include <QRegularExpression>
#include <limits>

namespace weighbridge {

QString checkedTicketNumber(const QString &filePath, const std::optional<QString> &number)
{
    if (!number) {
        throw vk::Error(QStringLiteral("Soubor %1 nemá číslo vážního listu (wg_nummer). "
                                       "Nic nebylo zapsáno.")
                            .arg(filePath));
    }
    const QString trimmed = number->trimmed();
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    bool fits = false;
    // toLongLong alone would accept text that the regular expression rejects, and it fits values
    // past qint32. For example, "2147483648" parses but is refused by the range check.
    const qlonglong value = trimmed.toLongLong(&fits);
    fits = fits && wholeNumber.match(trimmed).hasMatch() &&
           value >= std::numeric_limits<qint32>::min() &&
           value <= std::numeric_limits<qint32>::max();
    if (!fits) {
        throw vk::Error(QStringLiteral("Soubor %1: číslo vážního listu '%2' není celé číslo "
                                       "od %3 do %4. Nic nebylo zapsáno.")
                            .arg(filePath, *number)
                            .arg(std::numeric_limits<qint32>::min())
                            .arg(std::numeric_limits<qint32>::max()));
    }
    // The returned text is trimmed but not normalised. " +0815 " comes back as "+0815", and the
    // numeric check in the caller still equals 815.
    return trimmed;
}

} // namespace weighbridge
