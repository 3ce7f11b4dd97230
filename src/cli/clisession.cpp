/*
 * Sets up a command-line run the way the window does. It names the application, installs the
 * regional format, and builds a session over the program's folder whose questions go to a silent
 * dialogue.
 */
#include "clisession.h"

#include "app/logonsettings.h"
#include "app/platforminfo.h"
#include "app/startup.h"
#include "app/storedvalues.h"
#include "app/workstationlocale.h"
#include "output.h"
#include "tickets/changehistory.h"

#include <QCoreApplication>

namespace cli {

app::AppPaths programPaths()
{
    return app::programPaths(QCoreApplication::applicationDirPath());
}

void prepareRun()
{
    QCoreApplication::setApplicationName(QStringLiteral("vovuvaKOR"));
    app::useWorkstationLocale(programPaths());
}

// m_dialogue is declared before m_session, so it is built first and the session is handed a
// constructed object.
CliSession::CliSession()
    : m_session(programPaths(), m_dialogue)
{
}

void CliSession::connectAsProgram()
{
    for (const QString &notice : app::logonNotices(m_session.paths().logonIni()))
        err() << "upozornění: " << notice << Qt::endl;
    app::startDatabase(m_session);
    if (!m_session.connection().isOpen())
        m_session.connection().open(); // says why the connection cannot be made
    // Changes made from here on are attributed to this station number and the logged-in system
    // user.
    tickets::setChangeAuthor({m_session.state().stationNo, platform::userName()});
}

void CliSession::chooseFile(const QString &given)
{
    // An empty argument falls back to the file remembered from the window's open dialog.
    m_session.state().importFilePath =
        given.isEmpty() ? app::StoredValues::load(m_session.paths()).openDialogFileName : given;
}

weighbridge::ImportOutcome CliSession::importAutomatically(QString *number)
{
    return weighbridge::importTicket(m_session.connection(),
                                     weighbridge::importSettingsOf(m_session),
                                     weighbridge::ImportMode::Automatic, m_dialogue, number);
}

} // namespace cli
