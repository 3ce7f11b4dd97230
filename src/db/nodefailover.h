#pragma once

#include <functional>

namespace db {

class Connection;

// How often and how long work is done again after the node it reached was lost.
inline constexpr int nodeAttempts = 3;
inline constexpr int nodeSeconds = 60;

// Does `work`, one whole transaction with whatever it sets up on the connection first, and, when
// the node the connection reached is lost midway (DbError::isNodeLost), lets that node go and
// does it again from its start on the next node named in IP: `nodeAttempts` times at most,
// within `nodeSeconds`. On a single server the next try reaches the same server again, or
// fails to connect.
void onAnyNode(Connection &connection, const std::function<void()> &work);

} // namespace db
