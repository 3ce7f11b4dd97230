/*
 * Makes sure a query a user shaped can only read, and runs it that way. requireReadOnlySelect
 * looks at the upper-case code words of the cp1250 text. readOnlyQuery applies that check first
 * and only then runs the query inside a read-only transaction, committed once its rows have
 * arrived.
 */
#include "readonlyquery.h"

#include "connection.h"
#include "cp1250.h"
#include "error.h"
#include "script.h"
#include "transaction.h"

namespace db {

void requireReadOnlySelect(const QString &statement)
{
    const QStringList words = statementWords(cp1250::encode(statement));
    // statementWords drops quoted text and puts ";" between statements. So "SELECT 'a;b'" passes
    // and "SELECT 1; DELETE …" fails. INTO is refused wherever it stands.
    const bool reads =
        !words.isEmpty() &&
        (words.first() == QStringLiteral("SELECT") || words.first() == QStringLiteral("WITH")) &&
        !words.contains(QStringLiteral(";")) && !words.contains(QStringLiteral("INTO"));
    if (!reads)
        throw vk::Error(QStringLiteral("Dotaz smí jen číst: jediný příkaz SELECT (nebo WITH … "
                                       "SELECT) bez INTO. Nic nebylo odesláno: „%1“")
                            .arg(statement.simplified().left(200)));
}

ResultSet readOnlyQuery(Connection &connection, const QString &statement)
{
    requireReadOnlySelect(statement);
    Transaction readOnly(connection, "START TRANSACTION READ ONLY");
    ResultSet rows = connection.query(statement);
    readOnly.commit();
    return rows;
}

} // namespace db
