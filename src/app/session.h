#pragma once

#include "apppaths.h"
#include "db/connection.h"
#include "mainstate.h"

#include <memory>

namespace tickets {
class TicketListing;
}

namespace app {

class Dialogue;

// What every command works with: the one connection, the shared state, the paths, the user's
// side of the conversation and, in the window, the ticket list. The window and the command line
// each make one and hand it to the commands they run.
class Session {
public:
    Session(AppPaths paths, Dialogue &dialogue);
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    const AppPaths &paths() const { return m_paths; }
    MainState &state() { return m_state; }
    const MainState &state() const { return m_state; }
    db::Connection &connection() { return m_connection; }
    // Where the queries and filters users write for prints run: a connection of their own as
    // the site's read-only user (PrintUser in kavrid05.ini), else the one connection.
    db::Connection &printConnection();
    void setPrintUser(const QString &user, const QString &password);
    Dialogue &dialogue() { return m_dialogue; }

    // The ticket list; the command line has none.
    bool hasListing() const { return m_listing != nullptr; }
    tickets::TicketListing &listing();
    void setListing(tickets::TicketListing *listing) { m_listing = listing; }

private:
    AppPaths m_paths;
    MainState m_state;
    db::Connection m_connection;
    QString m_printUser;
    QString m_printPassword;
    std::unique_ptr<db::Connection> m_printConnection;
    Dialogue &m_dialogue;
    tickets::TicketListing *m_listing = nullptr;
};

} // namespace app
