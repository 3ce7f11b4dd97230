#include "deliverydialog.h"

#include "app/dialogue.h"
#include "app/session.h"
#include "db/sqlliteral.h"
#include "enterastab.h"
#include "errorguard.h"
#include "tickets/ticketlisting.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

namespace {

// An empty date shows as blank: the day before any real one stands for it.
const QDate noDate(1899, 12, 30);

} // namespace

DeliveryDialog::DeliveryDialog(app::Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_session(session)
    , m_enterAsTab(new EnterAsTab(this))
    , m_editor(session.connection(), session.listing().table())
    , m_row(session.listing().currentRow())
{
    setObjectName(QStringLiteral("TFdodavka"));
    setWindowTitle(QStringLiteral("Zápis dodávky"));
    setFixedSize(440, 419);
    m_editor.edit(session.listing().rows(), m_row);

    auto *form = new QFormLayout;
    QLineEdit *number = addText("CISLODOKLA", true);
    QFont bold = number->font();
    bold.setBold(true);
    number->setFont(bold);
    form->addRow(QStringLiteral("Číslo dokladu"), number);
    QDateEdit *deliveryDate = addDate("DAT_DODAVKY");
    QLineEdit *warehouse = addText("SKLAD");
    auto *dateAndWarehouse = new QHBoxLayout;
    dateAndWarehouse->addWidget(deliveryDate);
    dateAndWarehouse->addWidget(new QLabel(QStringLiteral("Sklad"), this));
    dateAndWarehouse->addWidget(warehouse);
    form->addRow(QStringLiteral("Datum dodávky"), dateAndWarehouse);
    const QList<QPair<QString, const char *>> texts{
        {QStringLiteral("Netto"), "DODANONETTO"},
        {QStringLiteral("Vlhkost"), "DODAVHLKOST"},
        {QStringLiteral("Srážka 1"), "SRAZKY1"},
        {QStringLiteral("Srážka 2"), "SRAZKY2"},
        {QStringLiteral("Doklad odběratele"), "DOKLADODBE"},
        {QStringLiteral("KOR DL"), "KORDL"},
        {QStringLiteral("Kontrakt"), "KONTRAKT"}};
    QList<QWidget *> order{deliveryDate};
    for (const auto &[label, column] : texts) {
        QLineEdit *edit = addText(column);
        form->addRow(label, edit);
        order << edit;
    }
    QLineEdit *price = addText("PC");
    auto *currency = new QComboBox(this);
    currency->setObjectName(QStringLiteral("MENA_PC"));
    currency->setEditable(true); // a currency outside the two can be typed
    currency->addItems({QStringLiteral("CZK"), QStringLiteral("EUR")});
    currency->setCurrentText(m_editor.value(QStringLiteral("MENA_PC")));
    m_enterAsTab->watch(currency);
    connect(currency, &QComboBox::currentTextChanged, this,
            [this](const QString &text) { changed(QStringLiteral("MENA_PC"), text); });
    auto *priceAndCurrency = new QHBoxLayout;
    priceAndCurrency->addWidget(price);
    priceAndCurrency->addWidget(currency);
    form->addRow(QStringLiteral("PC"), priceAndCurrency);
    QLineEdit *invoice = addText("CISLOFAKT");
    form->addRow(QStringLiteral("Faktura"), invoice);
    QDateEdit *invoiceDate = addDate("DATUMFAKT");
    form->addRow(QStringLiteral("Datum faktury"), invoiceDate);

    auto *zapsat = new QPushButton(QStringLiteral("Zapsat"), this);
    zapsat->setObjectName(QStringLiteral("Zapsat"));
    auto *zpet = new QPushButton(QStringLiteral("Zpět"), this);
    zpet->setObjectName(QStringLiteral("Zpet"));
    for (QPushButton *button : {zapsat, zpet})
        button->setAutoDefault(false);
    connect(zapsat, &QPushButton::clicked, this, guarded([this] { save(); }));
    connect(zpet, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(zapsat);
    buttons->addWidget(zpet);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);

    order << price << currency << invoice << invoiceDate << zapsat << zpet << warehouse << number;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    deliveryDate->setFocus();
}

QLineEdit *DeliveryDialog::addText(const char *column, bool readOnly)
{
    const QString name = QString::fromLatin1(column);
    auto *edit = new QLineEdit(m_editor.value(name), this);
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    m_enterAsTab->watch(edit);
    // the list shows the new value once the field is left
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, name] {
        if (edit->isModified())
            changed(name, edit->text());
    });
    return edit;
}

QDateEdit *DeliveryDialog::addDate(const char *column)
{
    const QString name = QString::fromLatin1(column);
    auto *edit = new QDateEdit(this);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setMinimumDate(noDate);
    edit->setSpecialValueText(QStringLiteral(" "));
    const QDate stored = QDate::fromString(m_editor.value(name).left(10), u"yyyy-MM-dd");
    edit->setDate(stored.isValid() ? stored : noDate);
    m_enterAsTab->watch(edit);
    connect(edit, &QDateEdit::dateChanged, this,
            [this, edit, name] { changed(name, dateValue(edit)); });
    return edit;
}

QString DeliveryDialog::dateValue(const QDateEdit *edit) const
{
    return edit->date() == noDate ? QString() : edit->date().toString(u"yyyy-MM-dd");
}

QWidget *DeliveryDialog::field(const QString &column) const
{
    return findChild<QWidget *>(column);
}

void DeliveryDialog::changed(const QString &column, const QString &value)
{
    m_editor.setValue(column, value);
    m_session.listing().model().showPendingValue(m_row, column, value);
}

void DeliveryDialog::save()
{
    // every field left or not, the row is stored as the dialog shows it
    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        if (!edit->objectName().isEmpty() && !edit->isReadOnly() && edit->isModified())
            m_editor.setValue(edit->objectName(), edit->text());
    }
    m_editor.setValue(QStringLiteral("DATCASVST"),
                      sql::dateTimeText(QDateTime::currentDateTime())); // the workstation's time
    m_editor.post(); // a refused value keeps the dialog open, the row in editing
    m_session.listing().refresh();
    accept();
}

void DeliveryDialog::done(int result)
{
    if (result != Accepted) {
        m_editor.cancel();
        m_session.listing().model().dropPendingValues();
    }
    QDialog::done(result);
}

void DeliveryDialog::open(app::Session &session, QWidget *parent)
{
    if (session.listing().currentRow() < 0) {
        session.dialogue().tell({std::nullopt,
                                 QStringLiteral("Seznam je prázdný: není vážní list, k němuž "
                                                "zapsat dodávku."),
                                 app::Message::Icon::Information});
        return;
    }
    DeliveryDialog(session, parent).exec();
}

} // namespace ui
