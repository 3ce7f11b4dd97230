/*
 * A fixed-size modal dialog that lists the ticket numbers missing from the sequence starting at a
 * number the clerk types. The constructor builds the entry, the read-only result area and the two
 * buttons. "Spustit kontrolu" runs runCheck through guarded: the entry is checked by
 * maintenance::firstNumberOf, and then, under a wait cursor, the result area is replaced with
 * maintenance::missingTicketNumbers, one number per line. open builds the dialog on the stack and
 * runs it modally, so it lives only for that call.
 */
#include "sequencecheckdialog.h"

#include "app/session.h"
#include "errorguard.h"
#include "maintenance/sequencecheck.h"
#include "waitcursor.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace ui {

SequenceCheckDialog::SequenceCheckDialog(app::Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_entry(new QLineEdit)
    , m_result(new QPlainTextEdit)
{
    setObjectName(QStringLiteral("TFkonval"));
    setWindowTitle(QStringLiteral("Kontrola poslounosti vážních listů"));
    auto *run = new QPushButton(QStringLiteral("Spustit kontrolu"));
    run->setObjectName(QStringLiteral("suiButton1"));
    auto *back = new QPushButton(QStringLiteral("Zpět"));
    back->setObjectName(QStringLiteral("suiButton2"));
    m_entry->setObjectName(QStringLiteral("suiEdit1"));
    m_result->setObjectName(QStringLiteral("suiMemo1"));
    m_result->setReadOnly(true);
    m_result->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // This placeholder stays until the first check replaces the whole text.
    m_result->setPlainText(QStringLiteral("seznam chybějících"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Od čísla")), 0, 0);
    layout->addWidget(m_entry, 0, 1);
    layout->addWidget(run, 0, 2);
    layout->addWidget(m_result, 1, 0, 1, 3);
    layout->addWidget(back, 2, 2);
    connect(run, &QPushButton::clicked, this, guarded([this] { runCheck(); }));
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    // As the default button, "Spustit kontrolu" also starts the check when Enter is pressed in the
    // entry.
    run->setDefault(true);

    setFixedSize(360, 420);
    // rect() is already 360×420 here, so its centre is (179,209); on an available area of
    // 1920×1040 at the origin, with centre (959,519), the dialog moves to (780,310). Without a
    // screen the window system places it.
    if (const QScreen *shown = screen())
        move(shown->availableGeometry().center() - rect().center());
}

void SequenceCheckDialog::open(app::Session &session, QWidget *parent)
{
    SequenceCheckDialog dialog(session, parent);
    dialog.exec();
}

void SequenceCheckDialog::runCheck()
{
    // The text is read once, so the check and the query both use the same entry.
    const QString entry = m_entry->text();
    maintenance::firstNumberOf(entry); // a wrong entry is refused before anything is sent
    WaitCursor wait;
    m_result->setPlainText(
        maintenance::missingTicketNumbers(m_session.connection(), entry).join(u'\n'));
}

} // namespace ui
