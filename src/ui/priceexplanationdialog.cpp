/*
 * Shows the settlement price breakdown of the listing's current ticket in a read-only, unwrapped
 * text dialog. If there is no current ticket, nothing is shown. The breakdown is computed under a
 * wait cursor from the connection, the ticket row and the listing table, before the dialog is
 * built.
 */
#include "priceexplanationdialog.h"

#include "app/session.h"
#include "pricing/priceexplanation.h"
#include "tickets/ticketlisting.h"
#include "waitcursor.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace ui {

void showPriceExplanation(app::Session &session, QWidget *parent)
{
    tickets::TicketListing &listing = session.listing();
    const std::optional<tickets::TicketRow> ticket = listing.current();
    if (!ticket)
        return;
    pricing::PriceExplanation explanation;
    {
        WaitCursor wait;
        // The wait cursor lasts only for this computation, not while the dialog is open.
        explanation = pricing::explainSettlement(session.connection(), *ticket, listing.table());
    }
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("RozpisCeny"));
    dialog.setWindowTitle(QStringLiteral("Rozpis ceny"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *text = new QPlainTextEdit(explanation.lines.join(u'\n'));
    text->setObjectName(QStringLiteral("RozpisCenyText"));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // The dialog is modal; its only button rejects it.
    dialog.resize(760, 420);
    dialog.exec();
}

} // namespace ui
