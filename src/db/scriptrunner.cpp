#include "scriptrunner.h"

#include "connection.h"
#include "script.h"
#include "transaction.h"

#include <optional>

namespace db {

namespace {

enum class TransactionStep { None, Begin, End };

TransactionStep transactionStepOf(const QByteArray &statement)
{
    const QList<QByteArray> words = statement.simplified().toUpper().split(' ');
    const QByteArray first = words.value(0);
    const QByteArray second = words.value(1);
    if (first == "BEGIN" || (first == "START" && second == "TRANSACTION"))
        return TransactionStep::Begin;
    if (first == "COMMIT" || (first == "ROLLBACK" && second != "TO"))
        return TransactionStep::End;
    return TransactionStep::None;
}

} // namespace

void runScript(Connection &connection, const Script &script)
{
    std::optional<Transaction> transaction;
    for (const QByteArray &statement : script.statements()) {
        switch (transactionStepOf(statement)) {
        case TransactionStep::Begin:
            if (transaction && transaction->isActive())
                transaction->commit(); // what the server does anyway when a new one begins
            transaction.emplace(connection, statement);
            break;
        case TransactionStep::End:
            if (transaction && transaction->isActive())
                transaction->end(statement);
            else
                connection.execEncoded(statement);
            break;
        case TransactionStep::None: connection.execEncoded(statement); break;
        }
    }
    if (transaction)
        transaction->release();
}

} // namespace db
