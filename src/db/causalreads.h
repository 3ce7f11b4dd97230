#pragma once

namespace db {

class Connection;

// While it lives, reads on a Galera node wait until the node has applied every write the
// cluster committed before them, so a list read after the program's own write shows it on
// whichever node the connection went to. Nothing is sent to a single server. Opens the
// connection when it is closed.
class CausalReads {
public:
    explicit CausalReads(Connection &connection);
    ~CausalReads();
    CausalReads(const CausalReads &) = delete;
    CausalReads &operator=(const CausalReads &) = delete;

private:
    Connection &m_connection;
    bool m_set = false;
};

} // namespace db
