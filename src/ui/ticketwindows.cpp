/*
 * Two window commands for the listing's current ticket. Each waits for the listing's current row,
 * returns without a window when there is none, builds lines of text and hands them to showLines.
 * showLines opens a modal, read-only text window with a Close button. The price explanation
 * computes its lines under a wait cursor. The history first asks whether the connection keeps
 * history at all, falls back to a fixed sentence when no lines came back, and puts the heading
 * first.
 */
#include "ticketwindows.h"

#include "app/session.h"
#include "pricing/priceexplanation.h"
#include "tickets/changehistory.h"
#include "tickets/ticketlisting.h"
#include "waitcursor.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace ui {

namespace {

// Lines of text to read and copy, in a window of their own.
void showLines(QWidget *parent, const QString &objectName, const QString &title,
               const QStringList &lines)
{
    // The dialog lives on the stack and exec() runs it modally; the layout, text and buttons
    // become its children and are destroyed with it on return.
    QDialog dialog(parent);
    dialog.setObjectName(objectName);
    dialog.setWindowTitle(title);
    auto *layout = new QVBoxLayout(&dialog);
    auto *text = new QPlainTextEdit(lines.join(u'\n'));
    text->setObjectName(objectName + QStringLiteral("Text"));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth); // a long line read whole, copied whole
    layout->addWidget(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Close has the reject role, so its rejected signal ends exec(), just as Escape does.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(900, 460);
    dialog.exec();
}

} // namespace

void showPriceExplanation(app::Session &session, QWidget *parent)
{
    tickets::TicketListing &listing = session.listing();
    // The row is awaited before current() reads it, so the window is built from a settled row.
    listing.awaitCurrentRow();
    const std::optional<tickets::TicketRow> ticket = listing.current();
    if (!ticket)
        return;
    pricing::PriceExplanation explanation;
    {
        // Scoped to the computation alone: the cursor is restored before the window opens.
        WaitCursor wait;
        explanation = pricing::explainSettlement(session.connection(), *ticket, listing.table());
    }
    showLines(parent, QStringLiteral("RozpisCeny"), QStringLiteral("Rozpis ceny"),
              explanation.lines);
}

void showTicketHistory(app::Session &session, QWidget *parent)
{
    session.listing().awaitCurrentRow();
    const std::optional<tickets::TicketRow> ticket = session.listing().current();
    if (!ticket)
        return;
    db::Connection &connection = session.connection();
    QStringList lines;
    if (!tickets::historyKept(connection))
        lines << tickets::historyOffText();
    else
        lines = tickets::historyOf(connection, session.listing().table(), ticket->id());
    // This is also reached when history is kept but nothing was recorded for this ticket.
    if (lines.isEmpty())
        lines << QStringLiteral("Program tento vážní list dosud neměnil.");
    // The heading is prepended last, so it heads the entries, the off text or the fallback
    // sentence alike.
    lines.prepend(tickets::historyHeading(connection, session.listing().table(), ticket->id()));
    showLines(parent, QStringLiteral("HistorieZmen"),
              QStringLiteral("Historie změn - ") + ticket->text(QStringLiteral("CISLODOKLA")),
              lines);
}

} // namespace ui
