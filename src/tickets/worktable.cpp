/*
 * Builds the name and statements of the workstation's temporary work table, and quotes
 * identifiers.
 */
#include "worktable.h"

#include "db/connection.h"

namespace tickets {

QString workTableName(const QString &stationNo)
{
    return QStringLiteral("tmp") + stationNo + QStringLiteral("vala");
}

QString identifier(const QString &name)
{
    // Example: a`b becomes `a``b`.
    return u'`' + QString(name).replace(u'`', QStringLiteral("``")) + u'`';
}

QStringList workTableStatements(const QString &stationNo)
{
    const QString table = workTableName(stationNo);
    return {QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + table,
            QStringLiteral("CREATE TEMPORARY TABLE ") + table +
                QStringLiteral(" COLLATE cp1250_general_ci ENGINE=MyISAM\n"
                               " select * from vazlab limit 0,0")};
}

void recreateWorkTable(db::Connection &connection, const QString &stationNo)
{
    // Sent in order: the drop first, so the create never finds the table already there.
    for (const QString &statement : workTableStatements(stationNo))
        connection.exec(statement);
}

} // namespace tickets
