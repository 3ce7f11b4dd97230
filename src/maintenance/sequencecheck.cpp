#include "sequencecheck.h"

#include "db/connection.h"
#include "db/error.h"

namespace maintenance {

QString sequenceCheckStatement(qint64 from)
{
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

QStringList missingTicketNumbers(db::Connection &connection, const QString &entry)
{
    const qint64 from = firstNumberOf(entry);
    const db::ResultSet rows = connection.query(sequenceCheckStatement(from));
    QStringList lines{QStringLiteral("------- od ") + entry};
    qint64 expected = from;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const qint64 number = rows.toInteger(row, 0);
        if (number < expected)
            continue; // the same number again, from another year
        for (; expected < number; ++expected)
            lines << QString::number(expected);
        ++expected;
    }
    lines << QStringLiteral("------- konec");
    return lines;
}

} // namespace maintenance
