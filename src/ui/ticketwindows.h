#pragma once

class QWidget;

namespace app {
class Session;
}

namespace ui {

// "Rozpis ceny": how the settlement prices the list's current ticket, in a window of its own.
void showPriceExplanation(app::Session &session, QWidget *parent);

// "Historie změn": the changes the program made to the list's current ticket, oldest first.
void showTicketHistory(app::Session &session, QWidget *parent);

} // namespace ui
