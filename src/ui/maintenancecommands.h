#pragma once

#include <QObject>

class QWidget;

namespace app {
class Session;
}

namespace ui {

struct MainMenus;

// "Kontrola" → "Kontrola vážních listů" and "Smazat VL", "Servis" → "Kontrola nové verze".
class MaintenanceCommands : public QObject {
    Q_OBJECT
public:
    MaintenanceCommands(app::Session &session, QWidget *window);

    void connectMenus(const MainMenus &menus);
    void checkSequence();
    void deleteCurrentTicket();
    // Asks the update server; a newer build is installed: its installer starts and the program
    // ends.
    void checkForUpdate();

private:
    app::Session &m_session;
    QWidget *m_window;
};

} // namespace ui
