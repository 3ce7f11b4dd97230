/*
 * Recognises the unattended switch and loads a session's connection settings from the shared
 * settings file before connecting.
 */
#include "startup.h"

#include "connectdatabase.h"
#include "db/connection.h"
#include "logonsettings.h"
#include "session.h"

namespace app {

bool isUnattendedStart(const QStringList &arguments)
{
    return arguments.size() > 1 && arguments.at(1).toUpper() == QStringLiteral("/M");
}

void startDatabase(Session &session)
{
    MainState &state = session.state();
    db::Connection &connection = session.connection();
    state.moduleCode = QStringLiteral("vlkor");
    // The connection is closed before its settings change, and unattended runs turn auto-commit
    // off before any connect.
    connection.close();
    if (state.unattended)
        connection.setAutoCommit(false);

    const LogonSettings logon = readLogonSettings(session.paths().logonIni());
    state.stationNo = logon.stationNo;
    db::ConnectionSettings settings = connection.settings();
    settings.host = logon.host;
    settings.user = logon.user;
    settings.password = logon.password;
    settings.database = logon.database;
    connection.setSettings(settings);
    // Set after the main settings, because printConnection copies the main connection's host and
    // database. connectDatabase's result is not used, but its exceptions reach the caller.
    session.setPrintUser(logon.printUser, logon.printPassword);

    connectDatabase(connection, logon.sqlPort, logon.openPort, state.stationNo, QString(),
                    QStringLiteral("Vážní list KOR"));
}

} // namespace app
