/*
 * Turns the warnings the server noted on a write into Czech reasons a user can read. columnNamed
 * pulls the column name out of each warning's message. refusalReason picks a reason by the
 * warning's code, and refusedWriteMessage joins the reasons into one message saying nothing was
 * saved.
 */
#include "serverwarnings.h"

#include "connection.h"

#include <QRegularExpression>
#include <QStringList>

namespace db {

namespace {

// The column a warning names: "… for column 'X' at row 1" or "… for column `db`.`t`.`X` at …".
QString columnNamed(const QString &message)
{
    // Static, so both patterns are compiled once and reused on every call.
    static const QRegularExpression quoted(QStringLiteral("column '([^']+)'"));
    // Skips any back-quoted prefixes that end in a dot and captures the last name: `db`.`t`.`X`
    // gives X.
    static const QRegularExpression qualified(QStringLiteral("column (?:`[^`]*`\\.)*`([^`]+)`"));
    // The plain quoted form is tried first. When neither pattern matches, the name is empty and
    // the reason shows a blank where the name goes.
    for (const QRegularExpression *pattern : {&quoted, &qualified}) {
        const QRegularExpressionMatch match = pattern->match(message);
        if (match.hasMatch())
            return match.captured(1);
    }
    return {};
}

} // namespace

QString refusalReason(const ServerWarning &warning)
{
    const QString column = columnNamed(warning.message);
    switch (warning.code) {
    case 1264: return QStringLiteral("hodnota sloupce %1 je mimo jeho rozsah").arg(column);
    case 1265: return QStringLiteral("hodnota sloupce %1 by byla zkrácena").arg(column);
    case 1406: return QStringLiteral("text je delší, než sloupec %1 pojme").arg(column);
    case 1366: return QStringLiteral("hodnota sloupce %1 není platná").arg(column);
    case 1048:
    case 1263: return QStringLiteral("sloupec %1 nepřijímá prázdnou hodnotu").arg(column);
    // Any other code passes the server's own message through.
    default: return QStringLiteral("server hlásí: %1").arg(warning.message);
    }
}

QString refusedWriteMessage(const QList<ServerWarning> &warnings)
{
    QStringList reasons;
    for (const ServerWarning &warning : warnings)
        reasons << refusalReason(warning);
    // Warnings for one column on several rows give the same reason. Three such warnings for NC
    // give one reason, kept in first-seen order.
    reasons.removeDuplicates();
    return QStringLiteral("Nic nebylo uloženo, server by zapsal jinou hodnotu, než byla zadána: ") +
           reasons.join(QStringLiteral("; ")) + u'.';
}

} // namespace db
