/*
 * A fixed-size dialog for filling in exchange data for the listing's selection. It builds text,
 * price and currency fields, each sized to its database column, and fills them from the current
 * row. The values go back through pricing::writeExchangeData together with m_shown, the row as it
 * was read. When that raises RowChangedError, m_shown takes the row's present state and Zapsat is
 * enabled again, unless the row was deleted. m_typed records any user edit, and closing with typed
 * but unwritten values asks first.
 */
#include "exchangedialog.h"

#include "app/session.h"
#include "columnedit.h"
#include "enterastab.h"
#include "errorguard.h"
#include "tickets/ticketlisting.h"
#include "unsavedvalues.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

ExchangeDialog::ExchangeDialog(app::Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_session(session)
    , m_enterAsTab(new EnterAsTab(this))
{
    setObjectName(QStringLiteral("TFburza"));
    setWindowTitle(QStringLiteral("Doplnění údajů burzy"));
    setFixedSize(480, 177);

    auto *left = new QGridLayout;
    left->addWidget(new QLabel(QStringLiteral("Firma"), this), 0, 0);
    // The length given is used only when the listing has no column of that name.
    left->addWidget(addText(QStringLiteral("FIRMA_BURZA"), 50), 0, 1, 1, 4);
    left->addWidget(new QLabel(QStringLiteral("Kontrakt"), this), 1, 0);
    left->addWidget(addText(QStringLiteral("KONTRAKT_BURZA"), 20), 1, 1, 1, 4);
    left->addWidget(new QLabel(QStringLiteral("NC"), this), 2, 0);
    left->addWidget(addNumber(QStringLiteral("NC_BURZA")), 2, 1);
    left->addWidget(new QLabel(QStringLiteral("PC"), this), 2, 2);
    left->addWidget(addNumber(QStringLiteral("PC_BURZA")), 2, 3);
    m_currency = new QComboBox(this);
    m_currency->setObjectName(QStringLiteral("MENA_BURZA"));
    m_currency->setEditable(true); // another currency can be typed
    m_currency->addItems({QStringLiteral("CZK"), QStringLiteral("EUR")});
    // The currency edit is sized as a three-character text column unless the listing knows
    // MENA_BURZA.
    fitToColumn(m_currency->lineEdit(),
                columnOf(QStringLiteral("MENA_BURZA"),
                         db::Column{QStringLiteral("MENA_BURZA"), db::ColumnKind::Text, 3}));
    m_enterAsTab->watch(m_currency);
    // Only user typing sets m_typed, not the values filled in below.
    connect(m_currency->lineEdit(), &QLineEdit::textEdited, this, [this] { m_typed = true; });
    left->addWidget(m_currency, 2, 4);
    left->addWidget(new QLabel(QStringLiteral("Poznámka"), this), 3, 0);
    for (int i = 0; i < 3; ++i)
        left->addWidget(addText(QStringLiteral("POZN%1_BURZA").arg(i + 1), 100), 3 + i, 1, 1, 4);

    m_zapsat = new QPushButton(QStringLiteral("Zapsat"), this);
    m_count = new QLabel(QStringLiteral("vybráno 0"), this);
    auto *zpet = new QPushButton(QStringLiteral("Zpět"), this);
    // With no auto-default, Return in a field presses no button, and the EnterAsTab filter moves
    // focus on instead.
    for (QPushButton *button : {m_zapsat, zpet})
        button->setAutoDefault(false);
    connect(m_zapsat, &QPushButton::clicked, this, guarded([this] { write(); }));
    connect(zpet, &QPushButton::clicked, this, [this] { done(Rejected); });
    auto *right = new QVBoxLayout;
    right->addWidget(m_zapsat);
    right->addWidget(m_count);
    right->addStretch();
    right->addWidget(zpet);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    QList<QWidget *> order;
    for (const char *name : {"FIRMA_BURZA", "KONTRAKT_BURZA", "NC_BURZA", "PC_BURZA"})
        order << field(QString::fromLatin1(name));
    order << m_currency;
    for (int i = 0; i < 3; ++i)
        order << field(QStringLiteral("POZN%1_BURZA").arg(i + 1));
    order << zpet << m_zapsat;
    // Tab runs down the fields, then to Zpět, then to Zapsat.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // nothing selected: empty edits, zero numbers, "CZK", and only "Zpět" to press
    showNumber(field(QStringLiteral("NC_BURZA")), 0);
    showNumber(field(QStringLiteral("PC_BURZA")), 0);
    tickets::TicketListing &listing = session.listing();
    // Waits for the listing's current row before the selection is counted.
    listing.awaitCurrentRow();
    const int selected = listing.selectedCount();
    m_zapsat->setEnabled(selected > 0);
    // With nothing selected, or no current row, the dialog keeps its empty values and Zapsat stays
    // disabled.
    if (selected == 0 || !listing.current())
        return;
    m_count->setText(QStringLiteral("vybráno %1").arg(selected));
    const pricing::ExchangeData data = pricing::ExchangeData::of(*listing.current());
    // The exchange columns of the current row as read now, handed to each write.
    m_shown = db::RowAsRead::of(listing.rows(), listing.current()->position(),
                                pricing::ExchangeData::columns());
    field(QStringLiteral("FIRMA_BURZA"))->setText(data.firm);
    field(QStringLiteral("KONTRAKT_BURZA"))->setText(data.contract);
    showNumber(field(QStringLiteral("NC_BURZA")), data.purchasePrice);
    showNumber(field(QStringLiteral("PC_BURZA")), data.sellingPrice);
    m_currency->setCurrentText(data.currency);
    for (int i = 0; i < 3; ++i)
        field(QStringLiteral("POZN%1_BURZA").arg(i + 1))->setText(data.notes[i]);
}

// The column's definition as the list read it, else the one the table is known to have.
db::Column ExchangeDialog::columnOf(const QString &name, const db::Column &known) const
{
    const db::ResultSet &rows = m_session.listing().rows();
    const int column = rows.columnIndex(name);
    // A negative index means the result set lacks the column, so the given definition is used.
    return column >= 0 ? rows.columns()[column] : known;
}

QLineEdit *ExchangeDialog::addText(const QString &name, int length)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    fitToColumn(edit, columnOf(name, db::Column{name, db::ColumnKind::Text, length}));
    m_enterAsTab->watch(edit);
    connect(edit, &QLineEdit::textEdited, this, [this] { m_typed = true; });
    return edit;
}

// Numbers only, shown grouped with two decimals, also after each change.
QLineEdit *ExchangeDialog::addNumber(const QString &name)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight);
    edit->setAccessibleName(name == QStringLiteral("NC_BURZA") ? QStringLiteral("NC")
                                                               : QStringLiteral("PC"));
    // the column's digits and decimals: a price the column cannot hold cannot be typed
    fitToColumn(edit, columnOf(name, db::Column{name, db::ColumnKind::Decimal, 15, 2}));
    m_enterAsTab->watch(edit);
    connect(edit, &QLineEdit::textEdited, this, [this] { m_typed = true; });
    // Leaving a price field shows its number again with two decimals.
    connect(edit, &QLineEdit::editingFinished, this,
            [this, edit] { showNumber(edit, numberIn(edit)); });
    return edit;
}

// As the edit shows it in the workstation's form ("1 234,50"); a number it does not hold whole
// stops the write with the field named.
double ExchangeDialog::numberIn(const QLineEdit *edit) const
{
    return valueToStore(edit).toDouble();
}

void ExchangeDialog::showNumber(QLineEdit *edit, double value) const
{
    // Fixed notation with two decimals in the dialog's locale. For example, 0 shows as "0,00"
    // where the decimal mark is a comma.
    edit->setText(locale().toString(value, 'f', 2));
}

QLineEdit *ExchangeDialog::field(const QString &name) const
{
    return findChild<QLineEdit *>(name);
}

pricing::ExchangeData ExchangeDialog::data() const
{
    pricing::ExchangeData data;
    data.firm = field(QStringLiteral("FIRMA_BURZA"))->text();
    data.contract = field(QStringLiteral("KONTRAKT_BURZA"))->text();
    data.purchasePrice = numberIn(field(QStringLiteral("NC_BURZA")));
    data.sellingPrice = numberIn(field(QStringLiteral("PC_BURZA")));
    data.currency = m_currency->currentText();
    for (int i = 0; i < 3; ++i)
        data.notes[i] = field(QStringLiteral("POZN%1_BURZA").arg(i + 1))->text();
    return data;
}

void ExchangeDialog::write()
{
    const pricing::ExchangeData values = data(); // a number not whole is said before anything
    m_zapsat->setEnabled(false);                 // a failure leaves only "Zpět"
    try {
        // The selection is written against the row as shown.
        pricing::writeExchangeData(m_session.listing(), m_session.connection(), values, m_shown);
    } catch (const db::RowChangedError &changed) {
        // told what the ticket holds now, the clerk may write the typed values over it
        if (!changed.deleted()) {
            // The kept row becomes what the ticket holds now, so pressing Zapsat again writes the
            // typed values over it.
            m_shown = changed.now();
            m_zapsat->setEnabled(true);
        }
        // Rethrown for the caller to report, so accept is not reached.
        throw;
    }
    accept();
}

void ExchangeDialog::reject()
{
    // Asks only when the user typed and Zapsat is still enabled. The isVisible test prevents a
    // second close when the write passed as callback has already accepted the dialog.
    if (mayCloseWithUnsaved(this, m_typed && m_zapsat->isEnabled(),
                            QStringLiteral("Údaje burzy nebyly zapsány. Zapsat je?"),
                            [this] { write(); }) &&
        isVisible())
        done(Rejected);
}

} // namespace ui
