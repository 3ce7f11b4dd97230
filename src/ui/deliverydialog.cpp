/*
 * Edits the listing's current row as a delivery through m_editor. The constructor puts that row
 * into editing, registers companion statements that record changed columns in the ticket's
 * history, and builds one field per column. Each field, once left or chosen, goes through changed,
 * which sets the editor value and shows it as pending in the listing model. save checks the dates,
 * copies fields that are still modified, stamps DATCASVST and posts. On RowChangedError it
 * refreshes the untouched fields and rethrows. done cancels the editor and drops pending values on
 * any result except Accepted, and open is the entry point that refuses an empty listing.
 */
#include "deliverydialog.h"

#include "app/dialogue.h"
#include "app/session.h"
#include "columnedit.h"
#include "datefield.h"
#include "db/error.h"
#include "db/sqlliteral.h"
#include "enterastab.h"
#include "errorguard.h"
#include "tickets/changehistory.h"
#include "tickets/ticketlisting.h"
#include "unsavedvalues.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace ui {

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
    // Editing starts before addText and addDate read their initial values from m_editor.
    m_editor.edit(session.listing().rows(), m_row);
    // what the delivery changes goes into the ticket's history, in the same transaction
    m_editor.setCompanions([this](qint64 id, const QStringList &columns) {
        // For the posted row's id and its changed columns, ChangeHistory labelled "dodávka"
        // provides the before and after statements that m_editor runs around the change.
        const tickets::HistoryStatements history =
            tickets::ChangeHistory(m_session.connection(), m_session.listing().table(),
                                   QStringLiteral("dodávka"), columns)
                .around({id});
        return std::pair{history.before, history.after};
    });

    auto *form = new QFormLayout;
    // The document number is read-only and is not added to m_texts, so save and reject never look
    // at it. showUntypedAsNow adds it back explicitly.
    QLineEdit *number = addText("CISLODOKLA", QStringLiteral("Číslo dokladu"), true);
    QFont bold = number->font();
    bold.setBold(true);
    number->setFont(bold);
    form->addRow(QStringLiteral("Číslo dokladu"), number);
    DateField *deliveryDate = addDate("DAT_DODAVKY", QStringLiteral("Datum dodávky"));
    QLineEdit *warehouse = addText("SKLAD", QStringLiteral("Sklad"));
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
    // Tab order starts at the delivery date. Warehouse and the document number are chained last,
    // after "Zpět", even though the warehouse sits beside the date.
    QList<QWidget *> order{deliveryDate};
    for (const auto &[label, column] : texts) {
        QLineEdit *edit = addText(column, label);
        form->addRow(label, edit);
        order << edit;
    }
    QLineEdit *price = addText("PC", QStringLiteral("PC"));
    auto *currency = new QComboBox(this);
    currency->setObjectName(QStringLiteral("MENA_PC"));
    currency->setEditable(true); // a currency outside the two can be typed
    currency->addItems({QStringLiteral("CZK"), QStringLiteral("EUR")});
    // The combo's own line edit gets the same column rule as the text fields.
    fitToColumn(currency->lineEdit(), m_editor.column(QStringLiteral("MENA_PC")));
    // The stored currency is set before the signal is connected, so the initial fill is not
    // reported as a change. Unlike the text fields, each later text change reaches changed
    // immediately.
    currency->setCurrentText(m_editor.value(QStringLiteral("MENA_PC")));
    m_enterAsTab->watch(currency);
    connect(currency, &QComboBox::currentTextChanged, this,
            [this](const QString &text) { changed(QStringLiteral("MENA_PC"), text); });
    auto *priceAndCurrency = new QHBoxLayout;
    priceAndCurrency->addWidget(price);
    priceAndCurrency->addWidget(currency);
    form->addRow(QStringLiteral("PC"), priceAndCurrency);
    QLineEdit *invoice = addText("CISLOFAKT", QStringLiteral("Faktura"));
    form->addRow(QStringLiteral("Faktura"), invoice);
    DateField *invoiceDate = addDate("DATUMFAKT", QStringLiteral("Datum faktury"));
    form->addRow(QStringLiteral("Datum faktury"), invoiceDate);

    auto *zapsat = new QPushButton(QStringLiteral("Zapsat"), this);
    zapsat->setObjectName(QStringLiteral("Zapsat"));
    auto *zpet = new QPushButton(QStringLiteral("Zpět"), this);
    zpet->setObjectName(QStringLiteral("Zpet"));
    for (QPushButton *button : {zapsat, zpet})
        button->setAutoDefault(false);
    // Only "Zapsat" is guarded. "Zpět" calls done(Rejected) directly, which skips the
    // unsaved-changes question in reject and discards the edit.
    connect(zapsat, &QPushButton::clicked, this, guarded([this] { save(); }));
    connect(zpet, &QPushButton::clicked, this, [this] { done(Rejected); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(zapsat);
    buttons->addWidget(zpet);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);

    order << price << currency << invoice << invoiceDate << zapsat << zpet << warehouse << number;
    // Each widget is chained to the next one, in the order built up in `order`.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    deliveryDate->setFocus();
}

QLineEdit *DeliveryDialog::addText(const char *column, const QString &label, bool readOnly)
{
    const QString name = QString::fromLatin1(column);
    const db::Column &definition = m_editor.column(name);
    // The initial text is set through the constructor, so the edit starts as unmodified.
    auto *edit = new QLineEdit(shownValue(definition, m_editor.value(name)), this);
    edit->setObjectName(name);
    edit->setAccessibleName(label);
    edit->setReadOnly(readOnly);
    fitToColumn(edit, definition);
    m_enterAsTab->watch(edit);
    // the list shows the new value once the field is left
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, name] {
        // editingFinished fires only for Acceptable input. isModified stays set afterwards, so
        // save copies the value again.
        if (edit->isModified())
            changed(name, valueToStore(edit));
    });
    // Read-only edits stay out of m_texts, so save, reject and showUntypedAsNow's loop skip them.
    if (!readOnly)
        m_texts << edit;
    return edit;
}

DateField *DeliveryDialog::addDate(const char *column, const QString &label)
{
    const QString name = QString::fromLatin1(column);
    auto *edit = new DateField(this);
    edit->setObjectName(name);
    edit->setAccessibleName(label);
    // Only the first ten characters are read as yyyy-MM-dd, for example "2026-05-17 00:00:00"
    // gives that date. An empty or unreadable value leaves the field empty.
    edit->setDate(QDate::fromString(m_editor.value(name).left(10), u"yyyy-MM-dd"));
    m_enterAsTab->watch(edit);
    connect(edit, &DateField::dateEdited, this, [this, name](const QDate &date) {
        // An emptied field is stored as an empty string.
        changed(name, date.isValid() ? date.toString(u"yyyy-MM-dd") : QString());
    });
    m_dates << edit;
    return edit;
}

QWidget *DeliveryDialog::field(const QString &column) const
{
    // Fields are found by object name, which equals the column name; the first match is returned.
    return findChild<QWidget *>(column);
}

void DeliveryDialog::changed(const QString &column, const QString &value)
{
    m_editor.setValue(column, value);
    // The listing shows the new value in row m_row before anything is posted.
    m_session.listing().model().showPendingValue(m_row, column, value);
}

void DeliveryDialog::save()
{
    // every field left or not, the row is stored as the dialog shows it; a date or a number
    // that is not whole stops the save with the field named, nothing stored
    for (const DateField *edit : std::as_const(m_dates)) {
        // Every date is checked before any field is copied, so a bad date throws before the post
        // and nothing reaches the database.
        if (!edit->holdsDate())
            throw vk::Error(QStringLiteral("„%1“: „%2“ není platné datum. Nic nebylo uloženo.")
                                .arg(edit->accessibleName(), edit->text()));
    }
    for (const QLineEdit *edit : std::as_const(m_texts)) {
        // Fields still being typed when "Zapsat" was pressed are taken here; valueToStore throws
        // for a number that is not whole.
        if (edit->isModified())
            m_editor.setValue(edit->objectName(), valueToStore(edit));
    }
    for (const DateField *edit : std::as_const(m_dates)) {
        if (edit->isModified())
            m_editor.setValue(edit->objectName(), edit->date().isValid()
                                                      ? edit->date().toString(u"yyyy-MM-dd")
                                                      : QString());
    }
    // Every save sets this column to the workstation's current time, whether or not anything else
    // changed.
    m_editor.setValue(QStringLiteral("DATCASVST"),
                      sql::dateTimeText(QDateTime::currentDateTime())); // the workstation's time
    try {
        // A refused value throws out of save. The dialog stays open and the row stays in editing.
        m_editor.post(); // a refused value keeps the dialog open, the row in editing
    } catch (const db::RowChangedError &) {
        // The untouched fields are refreshed before rethrowing, so the error is reported with the
        // fields already showing the current row.
        showUntypedAsNow();
        throw;
    }
    // The listing is refreshed before accept, and done(Accepted) keeps the posted row instead of
    // cancelling it.
    m_session.listing().refresh();
    accept();
}

// After another workstation's change: the fields the clerk has not typed show the row as it is
// now; the typed ones keep what was typed.
void DeliveryDialog::showUntypedAsNow()
{
    QList<QLineEdit *> texts = m_texts;
    // The read-only document number is not in m_texts, so it is added here to be refreshed as
    // well.
    texts << qobject_cast<QLineEdit *>(field(QStringLiteral("CISLODOKLA")));
    for (QLineEdit *edit : std::as_const(texts)) {
        const QString column = edit->objectName();
        // A field is refreshed only if it was neither typed in and not yet left, nor already
        // handed to the editor.
        if (!edit->isModified() && !m_editor.isChanged(column))
            edit->setText(shownValue(m_editor.column(column), m_editor.value(column)));
    }
    for (DateField *edit : std::as_const(m_dates)) {
        if (!edit->isModified() && !m_editor.isChanged(edit->objectName()))
            edit->setDate(
                QDate::fromString(m_editor.value(edit->objectName()).left(10), u"yyyy-MM-dd"));
    }
    auto *currency = findChild<QComboBox *>(QStringLiteral("MENA_PC"));
    if (currency && !m_editor.isChanged(currency->objectName())) {
        // The blocker keeps this refresh from reaching changed through currentTextChanged.
        const QSignalBlocker quiet(currency); // shown, not typed
        currency->setCurrentText(m_editor.value(currency->objectName()));
    }
}

void DeliveryDialog::reject()
{
    // Values already handed to the editor count as unsaved changes, and so do fields that are
    // modified but not yet left.
    const bool typed = m_editor.hasChanges() ||
                       std::any_of(m_texts.cbegin(), m_texts.cend(),
                                   [](const QLineEdit *edit) { return edit->isModified(); }) ||
                       std::any_of(m_dates.cbegin(), m_dates.cend(),
                                   [](const DateField *edit) { return edit->isModified(); });
    // If the offered save succeeded, accept has already hidden the dialog, and isVisible prevents
    // a second done with Rejected.
    if (mayCloseWithUnsaved(this, typed, QStringLiteral("Dodávka má neuložené změny. Uložit je?"),
                            [this] { save(); }) &&
        isVisible())
        done(Rejected);
}

void DeliveryDialog::done(int result)
{
    // Closing without Accepted cancels the editor's changes and clears the pending values shown in
    // the listing.
    if (result != Accepted) {
        m_editor.cancel();
        m_session.listing().model().dropPendingValues();
    }
    QDialog::done(result);
}

void DeliveryDialog::open(app::Session &session, QWidget *parent)
{
    session.listing().awaitCurrentRow();
    // A negative current row means the listing is empty; the user is told, and no dialog is built.
    if (session.listing().currentRow() < 0) {
        session.dialogue().tell({std::nullopt,
                                 QStringLiteral("Seznam je prázdný: není vážní list, k němuž "
                                                "zapsat dodávku."),
                                 app::Message::Icon::Information});
        return;
    }
    // The dialog lives on the stack, runs modally and is destroyed when exec returns.
    DeliveryDialog(session, parent).exec();
}

} // namespace ui
