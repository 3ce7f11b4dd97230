/*
 * Lists the ticket numbers missing from the vazlab sequence from a user-entered number on. The
 * entry is parsed first, then one ordered query reads every number from it, and each gap between
 * consecutive numbers becomes output lines. The count of listed numbers is capped, with one
 * summary line for the rest.
 */
#include "sequencecheck.h"

#include "db/connection.h"
#include "db/error.h"

namespace maintenance {

QString sequenceCheckStatement(qint64 from)
{
    // `from` is a parsed integer, so only its digits and sign enter the statement.
    return QStringLiteral("select CISLODOKLA,DATUM,TYPDOKLADU from vazlab where cislodokla>=") +
           QString::number(from) + QStringLiteral(" order by cislodokla");
}

qint64 firstNumberOf(const QString &entry)
{
    bool ok = false;
    const qint64 from = entry.trimmed().toLongLong(&ok);
    if (!ok)
        throw vk::Error(QStringLiteral("\"%1\" není celé číslo. Zadejte číslo vážního listu, od "
                                       "kterého se má kontrolovat.")
                            .arg(entry));
    return from;
}

QStringList missingTicketNumbers(db::Connection &connection, const QString &entry, qint64 listed)
{
    const qint64 from = firstNumberOf(entry);
    const db::ResultSet rows = connection.query(sequenceCheckStatement(from));
    QStringList lines{QStringLiteral("------- od ") + entry};
    qint64 expected = from;
    qint64 room = listed;
    qint64 unlisted = 0;
    qint64 nextAfterCut = 0;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const qint64 number = rows.toInteger(row, 0);
        // Rows are ordered by number, so a number below `expected` repeats one already passed.
        if (number < expected)
            continue; // the same number again, from another year
        const qint64 gap = number - expected;
        // With expected 100, number 105 and room 3, the loop lists 100, 101 and 102, room drops to
        // 0, unlisted becomes 2 and nextAfterCut becomes 105.
        const qint64 shown = std::min(gap, room);
        for (qint64 i = 0; i < shown; ++i)
            lines << QString::number(expected + i);
        room -= shown;
        // Only the ticket after the first cut is recorded; later gaps only add to the count.
        if (gap > shown && unlisted == 0)
            nextAfterCut = number;
        unlisted += gap - shown;
        expected = number + 1;
    }
    if (unlisted > 0)
        lines << QStringLiteral("------- a dalších %1 chybějících čísel, další vážní list má "
                                "číslo %2")
                     .arg(unlisted)
                     .arg(nextAfterCut);
    lines << QStringLiteral("------- konec");
    return lines;
}

} // namespace maintenance
