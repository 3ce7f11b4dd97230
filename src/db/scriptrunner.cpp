#include "scriptrunner.h"

#include "connection.h"
#include "dberror.h"
#include "script.h"
#include "transaction.h"

#include <QThread>
#include <mysqld_error.h>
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

// A script that is one transaction from its first statement to its last leaves nothing behind
// when the server refuses it.
bool isOneTransaction(const QList<QByteArray> &statements)
{
    if (statements.size() < 2 || transactionStepOf(statements.first()) != TransactionStep::Begin ||
        transactionStepOf(statements.last()) != TransactionStep::End)
        return false;
    for (qsizetype i = 1; i + 1 < statements.size(); ++i) {
        if (transactionStepOf(statements[i]) != TransactionStep::None)
            return false;
    }
    return true;
}

// Statements go in batches, one round trip each: a transaction from its BEGIN to its COMMIT
// is one batch.
void runStatements(Connection &connection, const QList<QByteArray> &statements)
{
    std::optional<Transaction> transaction;
    QList<QByteArray> batch;
    const auto sendBatch = [&] {
        connection.execBatch(batch);
        batch.clear();
    };
    for (const QByteArray &statement : statements) {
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

} // namespace

void runScript(Connection &connection, const Script &script)
{
    const QList<QByteArray> statements = script.statements();
    const bool retriable = isOneTransaction(statements);
    for (int attempt = 1;; ++attempt) {
        try {
            runStatements(connection, statements);
            return;
        } catch (const DbError &error) {
            if (!retriable || error.code() != ER_LOCK_DEADLOCK || attempt == conflictAttempts)
                throw;
        }
        QThread::msleep(50UL * attempt); // lets the other commit finish first
    }
}

} // namespace db
