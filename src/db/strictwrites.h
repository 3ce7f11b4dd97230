#pragma once

namespace db {

class Connection;

// While it lives, the server refuses a write whose value its column cannot hold (a price beyond
// the column's digits, a text longer than the column) with an error naming the column, instead
// of storing the nearest value it can hold and noting it. Rounding to the column's decimals stays
// allowed. Holds after a reconnect midway too. Opens the connection when it is closed.
class StrictWrites {
public:
    explicit StrictWrites(Connection &connection);
    ~StrictWrites();
    StrictWrites(const StrictWrites &) = delete;
    StrictWrites &operator=(const StrictWrites &) = delete;

private:
    Connection &m_connection;
};

// Whether the server refused a value its column cannot hold (out of range, too long, not valid).
bool isRefusedValue(int errorCode);

} // namespace db
