#pragma once

#include "tickets/listfilter.h"

#include <QObject>

namespace app {
class Session;
}

namespace ui {

class TicketGrid;
struct MainMenus;

// The grid's "FILTR" commands: narrow the list by the current cell, step back, clear, show.
class FilterCommands : public QObject {
    Q_OBJECT
public:
    FilterCommands(app::Session &session, TicketGrid *grid, QObject *parent = nullptr);

    void connectMenus(const MainMenus &menus);

    // Captions of the six comparisons for the current cell.
    void updateCaptions(const MainMenus &menus) const;
    void addStep(int operatorIndex);
    void dropLast() { filter().dropLast(); }
    void clear() { filter().clear(); }
    void show();

private:
    // The history files are named after the module code, known once the start-up has run.
    tickets::ListFilter filter() const;

    app::Session &m_session;
    TicketGrid *m_grid;
};

} // namespace ui
