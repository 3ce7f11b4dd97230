#include "maintenancecommands.h"

#include "app/dialogue.h"
#include "app/platforminfo.h"
#include "app/session.h"
#include "busywindow.h"
#include "db/error.h"
#include "errorguard.h"
#include "mainmenus.h"
#include "maintenance/ticketdeletion.h"
#include "maintenance/updatecheck.h"
#include "sequencecheckdialog.h"

#include <QAction>
#include <QApplication>
#include <QProcess>

namespace ui {

MaintenanceCommands::MaintenanceCommands(app::Session &session, QWidget *window)
    : QObject(window)
    , m_session(session)
    , m_window(window)
{
}

void MaintenanceCommands::connectMenus(const MainMenus &menus)
{
    connect(menus.kontrolaVazenichListu, &QAction::triggered, this,
            guarded([this] { checkSequence(); }));
    connect(menus.smazatVL, &QAction::triggered, this, guarded([this] { deleteCurrentTicket(); }));
    connect(menus.kontrolaNoveVerze, &QAction::triggered, this,
            guarded([this] { checkForUpdate(); }));
}

void MaintenanceCommands::checkSequence()
{
    SequenceCheckDialog::open(m_session, m_window);
}

void MaintenanceCommands::deleteCurrentTicket()
{
    maintenance::deleteCurrentTicket(m_session);
}

void MaintenanceCommands::checkForUpdate()
{
    // Declared outside the block so the result outlives the busy window, which is destroyed before
    // any message is shown.
    maintenance::UpdateResult outcome;
    {
        BusyWindow busy;
        busy.setText(QStringLiteral("RuverURED - kontrola nové verze"));
        busy.show();
        busy.raise();
        // Lets the busy window paint before the blocking check runs.
        QApplication::processEvents();
        outcome = maintenance::checkForUpdate(
            maintenance::updateSettingsOf(m_session.paths(), platform::programFilePath()), true);
    }
    app::Message message;
    message.icon = app::Message::Icon::Information;
    if (outcome.result == u'N') {
        message.text = QStringLiteral("Není nová verze.");
        m_session.dialogue().tell(message);
        return;
    }
    if (outcome.result == u'I') {
        message.text = QStringLiteral("Je k dispozici nová verze, ale její instalační program se "
                                      "nepodařilo stáhnout.");
        message.icon = app::Message::Icon::Stop;
        m_session.dialogue().tell(message);
        return;
    }
    if (outcome.result == u'E') {
        message.text = QStringLiteral("Chyba připojení.");
        message.icon = app::Message::Icon::Stop;
        m_session.dialogue().tell(message);
        return;
    }
    // Any other result is taken as an installer ready at outcome.installerPath.
    message.text = QStringLiteral("Nyní bude aktualizován program Vážní list.\rBude proveden "
                                  "restart programu!");
    m_session.dialogue().tell(message);
    QApplication::processEvents();
    // The installer gets no arguments; if it cannot start, vk::Error is thrown and the program
    // keeps running.
    if (!QProcess::startDetached(outcome.installerPath, {}))
        throw vk::Error(
            QStringLiteral("Instalační program %1 nelze spustit.").arg(outcome.installerPath));
    // The installer is already running on its own, so the program quits and the main window
    // closes.
    QApplication::quit();
    m_window->close();
}

} // namespace ui
