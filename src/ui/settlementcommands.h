#pragma once

#include <QObject>

namespace app {
class Session;
}

namespace ui {

class BottomPanel;
struct MainMenus;

// The settlement controls of the bottom panel: "dosadit Kč" with "Dosadit Kč", "úhrada faktur"
// with the invoice number, date and "Zapsat fakturu", and "Změna skladu" with the warehouse code
// and "Změnit sklad", "doplnit burzu" with "Burza". Each switch turns the list's multi-row
// selection on; the controls follow their switch.
class SettlementCommands : public QObject {
    Q_OBJECT
public:
    SettlementCommands(app::Session &session, BottomPanel *panel, const MainMenus &menus,
                       QObject *parent = nullptr);

    void assignPrices();
    void writeInvoice();
    void changeWarehouse();
    void openExchange();
    // Enables, shows and empties the controls as their switches stand.
    void followSwitches();

private:
    void turnSwitchesOff();

    app::Session &m_session;
    BottomPanel *m_panel;
    const MainMenus &m_menus;
};

} // namespace ui
