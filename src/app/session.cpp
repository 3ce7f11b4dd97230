/*
 * Keeps a session's paths, state and main connection, and builds a separate print connection on
 * demand once a print user is set.
 */
#include "session.h"

namespace app {

Session::Session(AppPaths paths, Dialogue &dialogue)
    : m_paths(std::move(paths))
    , m_dialogue(dialogue)
{
}

tickets::TicketListing &Session::listing()
{
    Q_ASSERT(m_listing);
    return *m_listing;
}

void Session::setPrintUser(const QString &user, const QString &password)
{
    m_printUser = user;
    m_printPassword = password;
    // Dropping the old connection makes the next printConnection() build a new one with these
    // credentials.
    m_printConnection.reset();
}

db::Connection &Session::printConnection()
{
    if (m_printUser.isEmpty())
        return m_connection;
    db::ConnectionSettings settings = m_connection.settings(); // the server the session reached
    settings.user = m_printUser;
    settings.password = m_printPassword;
    // The connection is rebuilt when the main connection's settings have changed since it was
    // made, for example to another host. Otherwise the same object is reused.
    if (!m_printConnection || !(m_printConnection->settings() == settings)) {
        m_printConnection = std::make_unique<db::Connection>();
        m_printConnection->setSettings(settings);
    }
    return *m_printConnection;
}

} // namespace app
