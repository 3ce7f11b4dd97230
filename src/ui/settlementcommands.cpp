/*
 * Ties the bottom panel's settlement switches and the "Změna skladu" menu action to the listing's
 * multi-row selection, and runs the four bulk actions. Each toggle passes its new state to
 * listing.setMultiSelect and then calls followSwitches, which enables or shows the controls that
 * belong to each switch. When the listing reports multi-select off, turnSwitchesOff unchecks every
 * switch with its signals blocked and refreshes the controls once. The price, invoice and
 * warehouse writes go through keepingTheView, so the grid's scroll position is restored after
 * them.
 */
#include "settlementcommands.h"

#include "app/dialogue.h"
#include "app/session.h"
#include "bottompanel.h"
#include "columnedit.h"
#include "datefield.h"
#include "errorguard.h"
#include "exchangedialog.h"
#include "mainmenus.h"
#include "pricing/priceassignment.h"
#include "pricing/reassignment.h"
#include "ticketgrid.h"
#include "tickets/ticketlisting.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace ui {

SettlementCommands::SettlementCommands(app::Session &session, BottomPanel *panel,
                                       const MainMenus &menus, TicketGrid *grid, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_panel(panel)
    , m_menus(menus)
    , m_grid(grid)
{
    // The switches share the list's multi-row selection: any of them turns it on; turning one
    // off turns it off, and with it every switch.
    tickets::TicketListing &listing = session.listing();
    // Turning a single switch off sets multi-select to false for the whole listing;
    // multiSelectChanged then reaches turnSwitchesOff, which unchecks the others.
    const auto switched = [this, &listing](bool on) {
        listing.setMultiSelect(on);
        followSwitches();
    };
    for (QCheckBox *box : {panel->dosaditKc, panel->uhradaFaktur, panel->doplnitBurzu})
        connect(box, &QCheckBox::toggled, this, switched);
    connect(menus.zmenaSkladu, &QAction::toggled, this, switched);
    // A switch the clerk turns off empties its own edit; one turned off with the others keeps
    // what was typed there.
    connect(panel->uhradaFaktur, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            m_panel->cisloFaktury->clear();
    });
    connect(menus.zmenaSkladu, &QAction::toggled, this, [this](bool on) {
        if (!on)
            m_panel->sklad->clear();
    });
    // This is the only path that unchecks the other switches. Their toggled signals are blocked
    // there, so switched does not run once more for each of them.
    connect(&listing, &tickets::TicketListing::multiSelectChanged, this, [this](bool on) {
        if (!on)
            turnSwitchesOff();
    });
    // the invoice number stops at its column's length, whatever the table defines
    connect(&listing, &tickets::TicketListing::loaded, this, [this, &listing] {
        // When the listing has no CISLOFAKT column, columnIndex gives a negative value and the
        // edit keeps its current length limit.
        const int column = listing.rows().columnIndex(QStringLiteral("CISLOFAKT"));
        if (column >= 0)
            fitToColumn(m_panel->cisloFaktury, listing.rows().columns()[column]);
    });
    // These buttons can only be clicked while their switch is on, because followSwitches enables
    // them from it.
    connect(panel->dosadit, &QPushButton::clicked, this, guarded([this] { assignPrices(); }));
    connect(panel->zapsatFakturu, &QPushButton::clicked, this, guarded([this] { writeInvoice(); }));
    connect(panel->zmenitSklad, &QPushButton::clicked, this,
            guarded([this] { changeWarehouse(); }));
    connect(panel->burza, &QPushButton::clicked, this, guarded([this] { openExchange(); }));
}

void SettlementCommands::turnSwitchesOff()
{
    for (QCheckBox *box : {m_panel->dosaditKc, m_panel->uhradaFaktur, m_panel->doplnitBurzu}) {
        // The blocker lasts for one pass of the loop. Without it, each setChecked(false) would run
        // switched again, call setMultiSelect(false) and re-enter this method.
        const QSignalBlocker quiet(box);
        box->setChecked(false);
    }
    const QSignalBlocker quiet(m_menus.zmenaSkladu);
    m_menus.zmenaSkladu->setChecked(false);
    // The blocked toggles never reached followSwitches, so it runs here once for the final state.
    followSwitches();
}

void SettlementCommands::followSwitches()
{
    m_panel->dosadit->setEnabled(m_panel->dosaditKc->isChecked());
    m_panel->burza->setEnabled(m_panel->doplnitBurzu->isChecked());

    const bool invoice = m_panel->uhradaFaktur->isChecked();
    // The explicit initializer_list type is needed because the three pointers have different
    // widget types, and brace deduction would fail with them mixed.
    for (QWidget *control : std::initializer_list<QWidget *>{
             m_panel->zapsatFakturu, m_panel->cisloFaktury, m_panel->datumFaktury})
        control->setEnabled(invoice);

    const bool warehouse = m_menus.zmenaSkladu->isChecked();
    // The warehouse controls are hidden rather than disabled; they appear only while the menu
    // action is checked.
    for (QWidget *control : std::initializer_list<QWidget *>{m_panel->skladLabel, m_panel->sklad,
                                                             m_panel->zmenitSklad})
        control->setVisible(warehouse);
}

// After the data is written "doplnit burzu" goes off, and with it the multi-row selection.
void SettlementCommands::openExchange()
{
    // Unchecking emits toggled, which runs switched with false. A rejected exchange leaves the
    // switch and the selection as they were.
    if (ExchangeDialog(m_session, m_panel->window()).exec() == QDialog::Accepted)
        m_panel->doplnitBurzu->setChecked(false);
}

void SettlementCommands::keepingTheView(const std::function<void()> &write)
{
    QScrollBar *rows = m_grid->verticalScrollBar();
    QScrollBar *columns = m_grid->horizontalScrollBar();
    // For example, if the grid shows vertical position 120 and horizontal position 40 before the
    // write, both are set back afterwards. If the write throws, the restore is skipped and the
    // view stays where the write left it.
    const int top = rows->value();
    const int left = columns->value();
    write();
    rows->setValue(top);
    columns->setValue(left);
}

void SettlementCommands::assignPrices()
{
    QList<pricing::UnpricedTicket> unpriced;
    keepingTheView(
        [&] { unpriced = pricing::assignPrices(m_session.listing(), m_session.connection()); });
    // The tickets left without a price are reported in one warning, after all writes are done.
    if (!unpriced.isEmpty())
        m_session.dialogue().tell({QStringLiteral("Dosadit Kč"), pricing::unpricedMessage(unpriced),
                                   app::Message::Icon::Warning});
}

void SettlementCommands::writeInvoice()
{
    keepingTheView([this] {
        // The invoice number and date are read when the button is clicked, not when the switch was
        // turned on.
        pricing::writeInvoice(m_session.listing(), m_session.connection(),
                              m_panel->cisloFaktury->text(), m_panel->datumFaktury->date());
    });
}

void SettlementCommands::changeWarehouse()
{
    keepingTheView([this] {
        pricing::changeWarehouse(m_session.listing(), m_session.connection(),
                                 m_panel->sklad->text());
    });
}

} // namespace ui
