#include "nodefailover.h"

#include "connection.h"
#include "dberror.h"

#include <QElapsedTimer>

namespace db {

void onAnyNode(Connection &connection, const std::function<void()> &work)
{
    QElapsedTimer since;
    since.start();
    for (int attempt = 1;; ++attempt) {
        try {
            work();
            return;
        } catch (const DbError &error) {
            if (!error.isNodeLost() || attempt == nodeAttempts ||
                since.elapsed() > qint64(nodeSeconds) * 1000)
                throw;
            connection.leaveNode(); // its transaction is void; the next node does it all again
        }
    }
}

} // namespace db
