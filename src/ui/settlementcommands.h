#pragma once

#include <QObject>
#include <functional>

namespace app {
class Session;
}

namespace ui {

class BottomPanel;
struct MainMenus;
class TicketGrid;

// The settlement controls of the bottom panel: "dosadit Kč" with "Dosadit Kč", "úhrada faktur"
// with the invoice number, date and "Zapsat fakturu", and "Změna skladu" with the warehouse code
// and "Změnit sklad", "doplnit burzu" with "Burza". Each switch turns the list's multi-row
// selection on; the controls follow their switch.
class SettlementCommands : public QObject {
    Q_OBJECT
public:
    SettlementCommands(app::Session &session, BottomPanel *panel, const MainMenus &menus,
                       TicketGrid *grid, QObject *parent = nullptr);

    void assignPrices();
    void writeInvoice();
    void changeWarehouse();
    void openExchange();
    // Enables, shows and empties the controls as their switches stand.
    void followSwitches();

private:
    void turnSwitchesOff();
    // A bulk write leaves the list on its last row; the grid shows the rows it showed before.
    void keepingTheView(const std::function<void()> &write);

    app::Session &m_session;
    BottomPanel *m_panel;
    const MainMenus &m_menus;
    TicketGrid *m_grid;
};

} // namespace ui
