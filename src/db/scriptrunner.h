#pragma once

namespace db {

class Connection;
class Script;

// Runs the script's statements in order on the connection. The first statement the server
// rejects ends the run with its error (a db::DbError naming that statement). A transaction the
// script opens ("BEGIN;" … "commit;") is a db::Transaction: when the run ends inside it, by a
// rejected statement or otherwise by an exception, it is rolled back, so a later "BEGIN;" cannot
// commit half a script. A script that ends without closing its transaction leaves it open.
// A script that is one transaction from its first statement to its last and is refused for a
// conflict with another commit (a deadlock, or a cluster's certification conflict: both error
// 1213) left nothing behind and is run again, up to `conflictAttempts` times in all.
inline constexpr int conflictAttempts = 4;
void runScript(Connection &connection, const Script &script);

} // namespace db
