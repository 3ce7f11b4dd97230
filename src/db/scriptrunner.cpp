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

// Statements go in batches, one round trip each: a transaction from its BEGIN to its COMMIT
// is one batch.
void runScript(Connection &connection, const Script &script)
{
    std::optional<Transaction> transaction;
    QList<QByteArray> batch;
    const auto sendBatch = [&] {
        connection.execBatch(batch);
        batch.clear();
    };
    for (const QByteArray &statement : script.statements()) {
        switch (transactionStepOf(statement)) {
        case TransactionStep::Begin:
            sendBatch();
            if (transaction && transaction->isActive())
                transaction->commit(); // what the server does anyway when a new one begins
            transaction.emplace(connection, Transaction::BegunByCaller{});
            batch.append(statement);
            break;
        case TransactionStep::End:
            batch.append(statement);
            sendBatch(); // a refused statement leaves the transaction to be rolled back
            if (transaction)
                transaction->release(); // ended by the batch's own COMMIT or ROLLBACK
            break;
        case TransactionStep::None: batch.append(statement); break;
        }
    }
    sendBatch();
    if (transaction)
        transaction->release();
}

} // namespace db
