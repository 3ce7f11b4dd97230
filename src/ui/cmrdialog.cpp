/*
 * Builds the CMR print dialog: five line edits for the sender and the place above a grid whose
 * model is a CarrierList, a row of navigator buttons that drive that model's insert, edit, store,
 * cancel and reload, and three buttons that print or close. prepareAndOpen copies the listing's
 * current ticket with reports::prepareCmr, places the dialog and runs it modally. showEvent fills
 * the edits from the program settings on the first showing only and reloads the carriers on every
 * showing, and done writes the edit texts back. print writes the edits and the current carrier
 * with an update statement, then queries the rows and hands them to runReport. keepingCurrent and
 * standOn keep the grid on the same carrier id while the model's rows change.
 */
#include "cmrdialog.h"

#include "app/dialogue.h"
#include "app/inifile.h"
#include "app/session.h"
#include "carrierlist.h"
#include "columnedit.h"
#include "db/error.h"
#include "errorguard.h"
#include "reportrunner.h"
#include "reports/cmrprint.h"
#include "reports/resultsetrows.h"
#include "tickets/ticketlisting.h"
#include "unsavedvalues.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

namespace ui {

namespace {

// Settings section for the edit texts: read in showEvent and written in done, under the same name
// as the dialog's object name.
const QString Section = QStringLiteral("TFcmr");

QString editKey(int index)
{
    // Keys are one-based while indexes are zero-based: index 0 gives "suiEdit1_Text", which is the
    // edit's object name with "_Text" added.
    return QStringLiteral("suiEdit%1_Text").arg(index + 1);
}

} // namespace

CmrDialog::CmrDialog(app::Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_grid(new QTableView)
    , m_carriers(new CarrierList(session.connection(), this))
{
    setObjectName(QStringLiteral("TFcmr"));
    setWindowTitle(QStringLiteral("Tisk CMR"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Dodavatel")), 0, 0);
    // The order of m_edits matters: indexes 0 to 3 are the sender lines in grid rows 0 to 3, and
    // index 4 is the place in row 4. editKey and print both rely on these indexes.
    for (int i = 0; i < 5; ++i) {
        auto *edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("suiEdit%1").arg(i + 1));
        // fitToText refuses any keystroke or paste that would pass 50 characters or use a
        // character outside cp1250.
        fitToText(edit, 50); // the columns odes1 … odes4, mistonakla
        m_edits << edit;
    }
    for (int i = 0; i < 4; ++i)
        layout->addWidget(m_edits[i], i, 1);
    layout->addWidget(new QLabel(QStringLiteral("Místo")), 4, 0);
    layout->addWidget(m_edits[4], 4, 1);

    m_grid->setModel(m_carriers);
    // Cell editing goes through CarrierCellDelegate, which is given the same CarrierList that the
    // grid shows.
    m_grid->setItemDelegate(new CarrierCellDelegate(*m_carriers, m_grid));
    m_grid->verticalHeader()->hide();
    for (int column = 0; column < 4; ++column)
        m_grid->setColumnWidth(column, 250);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    layout->addWidget(m_grid, 5, 0, 1, 2);

    auto *navigator = new QHBoxLayout;
    // Each navigator button is a caption, a tooltip and an action. The tooltip is also the key
    // navigatorButton searches by, so changing a hint changes which button it finds.
    const struct {
        const char *caption;
        const char *hint;
        std::function<void()> action;
    } buttons[] = {
        {"+", "Vložit záznam",
         [this] {
             m_carriers->startInsert();
             // After startInsert the grid moves to the model's editing row, so typing goes into
             // the new record.
             m_grid->setCurrentIndex(m_carriers->index(m_carriers->editingRow(), 0));
         }},
        {"-", "Smazat záznam", [this] { deleteCarrier(); }},
        {"▲", "Upravit záznam", [this] { m_carriers->startEdit(m_grid->currentIndex().row()); }},
        {"✓", "Uložit změny", [this] { storeCarrier(); }},
        {"✗", "Zrušit změny", [this] { keepingCurrent([this] { m_carriers->cancel(); }); }},
        {"↻", "Obnovit data", [this] { keepingCurrent([this] { m_carriers->reload(); }); }},
    };
    for (const auto &b : buttons) {
        auto *button = new QPushButton(QString::fromUtf8(b.caption));
        button->setToolTip(QString::fromUtf8(b.hint));
        // With autoDefault off, Enter in an edit or a cell does not press a focused button.
        button->setAutoDefault(false);
        button->setFixedWidth(36);
        navigator->addWidget(button);
        connect(button, &QPushButton::clicked, this, guarded(b.action));
        m_navigator << button;
    }
    navigator->addStretch();
    layout->addLayout(navigator, 6, 0, 1, 2);

    auto *actions = new QHBoxLayout;
    const struct {
        const char *caption;
        std::function<void()> action;
    } actionButtons[] = {
        {"Tisk CMR", [this] { print(false); }},
        {"Tisk prohlášení", [this] { print(true); }},
        {"Zpět", [this] { done(Rejected); }},
    };
    for (const auto &a : actionButtons) {
        auto *button = new QPushButton(QString::fromUtf8(a.caption));
        button->setAutoDefault(false);
        actions->addWidget(button);
        connect(button, &QPushButton::clicked, this, guarded(a.action));
    }
    layout->addLayout(actions, 7, 0, 1, 2);
    // editingChanged switches the grid between browsing and editing. The direct
    // followEditing(false) call sets the browsing state before any signal arrives.
    connect(m_carriers, &CarrierList::editingChanged, this, &CmrDialog::followEditing);
    followEditing(false);
    // prepareAndOpen places the dialog from rect(), so it relies on this fixed size.
    setFixedSize(1060, 460);
}

QPushButton *CmrDialog::navigatorButton(const QString &hint) const
{
    // Exact match on the tooltip, first match wins; returns null when no button has that hint.
    for (QPushButton *button : m_navigator)
        if (button->toolTip() == hint)
            return button;
    return nullptr;
}

void CmrDialog::prepareAndOpen()
{
    tickets::TicketListing &listing = m_session.listing();
    // The current row is awaited before its ticket is read. With no ticket an error is thrown, and
    // neither the copy nor the dialog happens.
    listing.awaitCurrentRow();
    const std::optional<tickets::TicketId> id = listing.currentTicket();
    if (!id)
        throw vk::Error(QStringLiteral("V seznamu není žádný vážní list, CMR nelze připravit."));
    // The copy runs before exec, so the dialog opens on the prepared data.
    reports::prepareCmr(m_session.connection(),
                        m_session.paths().inWorkingDir(QStringLiteral("a.txt")), listing.table(),
                        *id);
    if (parentWidget()) { // centred on the main window, but whole on the screen
        QRect placed = rect();
        placed.moveCenter(parentWidget()->geometry().center());
        if (const QScreen *shown = parentWidget()->screen()) {
            const QRect room = shown->availableGeometry();
            // std::max keeps the upper bound at least the lower one, because std::clamp needs lo
            // <= hi when the dialog is wider than the screen. Example: room 0 to 1919 and width
            // 1060; a centred left of 1500 clamps to 1919 - 1060 = 859.
            placed.moveLeft(std::clamp(placed.left(), room.left(),
                                       std::max(room.left(), room.right() - placed.width())));
            placed.moveTop(std::clamp(placed.top(), room.top(),
                                      std::max(room.top(), room.bottom() - placed.height())));
        }
        move(placed.topLeft());
    }
    // exec blocks until done ends the dialog.
    exec();
}

void CmrDialog::showEvent(QShowEvent *event)
{
    // m_restored stays true for the dialog's lifetime, so a reused dialog keeps what was typed in
    // its edits.
    if (!m_restored) { // the lines of the last run, once; later showings keep what was typed
        m_restored = true;
        app::IniFile ini = m_session.paths().programSettings();
        ini.load();
        for (int i = 0; i < m_edits.size(); ++i)
            m_edits[i]->setText(ini.value(Section, editKey(i)));
    }
    // The carriers are reloaded on every showing, and the grid stays on the carrier that was
    // current.
    runGuarded([this] { keepingCurrent([this] { m_carriers->reload(); }); });
    QDialog::showEvent(event);
}

// A cell being typed ends and its text goes to the carrier, also when the button that stores it
// was pressed without taking the focus from the cell.
void CmrDialog::commitTypedCell()
{
    // indexWidget returns the open cell editor, if there is one. commitData comes before
    // closeEditor so the text reaches the model before the editor is closed.
    if (QWidget *editor = m_grid->indexWidget(m_grid->currentIndex())) {
        Q_EMIT m_grid->itemDelegate()->commitData(editor);
        Q_EMIT m_grid->itemDelegate()->closeEditor(editor);
    }
    m_grid->clearFocus();
}

void CmrDialog::storeCarrier()
{
    commitTypedCell();
    // post returns the stored carrier's id, and the grid moves to that carrier's row.
    standOn(m_carriers->post());
}

void CmrDialog::reject()
{
    // The open cell is committed first, so hasChanges also counts text that is still in the cell
    // editor.
    commitTypedCell();
    // The dialog closes only when mayCloseWithUnsaved returns true; storeCarrier is what it gets
    // as the save action.
    if (mayCloseWithUnsaved(this, m_carriers->hasChanges(),
                            QStringLiteral("Dopravce má neuložené změny. Uložit je?"),
                            [this] { storeCarrier(); }))
        done(Rejected);
}

void CmrDialog::done(int result)
{
    // Any close, whatever its result, cancels an unfinished carrier edit.
    if (m_carriers->isEditing())
        runGuarded([this] { m_carriers->cancel(); });
    // Every edit's text is stored under its key on each close, for the next run of the program.
    QList<QPair<QString, QString>> lines;
    for (int i = 0; i < m_edits.size(); ++i)
        lines.append({editKey(i), m_edits[i]->text()});
    runGuarded([&] { app::IniFile::storeValues(m_session.paths().programIni(), Section, lines); });
    QDialog::done(result);
}

// The carrier that prints stays current: the one stored, else the one that was, else the first.
void CmrDialog::standOn(qint64 id)
{
    const int row = m_carriers->rowOf(id);
    // rowOf gives a negative row for an id it does not find, and the grid then falls back to row
    // 0. With an empty model, index(0, 0) is invalid and no row is current.
    m_grid->setCurrentIndex(m_carriers->index(row >= 0 ? row : 0, 0));
}

void CmrDialog::keepingCurrent(const std::function<void()> &change)
{
    // The id is taken before the change because a reload, cancel or delete can shift row numbers,
    // while the id still finds the same carrier afterwards.
    const qint64 id = m_carriers->idAt(m_grid->currentIndex().row());
    change();
    standOn(id);
}

void CmrDialog::followEditing(bool editing)
{
    // While browsing, whole rows are selected and cells cannot be edited; while editing, single
    // cells are selected and any trigger opens an editor.
    m_grid->setSelectionBehavior(editing ? QAbstractItemView::SelectItems
                                         : QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(editing ? QAbstractItemView::AllEditTriggers
                                    : QAbstractItemView::NoEditTriggers);
}

void CmrDialog::deleteCarrier()
{
    const int row = m_grid->currentIndex().row();
    // Nothing happens when no row is current or when a record is already being edited.
    if (row < 0 || m_carriers->isEditing())
        return;
    app::Message question;
    question.text = QStringLiteral("Smazat záznam?");
    question.icon = app::Message::Icon::Help;
    question.buttons = {QStringLiteral("OK"), QStringLiteral("Zrušit")};
    // The row is removed only after "OK", and the row index captured before the question is the
    // one deleted.
    if (m_session.dialogue().ask(question))
        keepingCurrent([this, row] { m_carriers->deleteRow(row); });
}

void CmrDialog::print(bool declaration)
{
    reports::CmrValues values;
    // Edit indexes 0 to 3 become sender[0] to sender[3], and index 4 becomes the place.
    for (int i = 0; i < 4; ++i)
        values.sender[i] = m_edits[i]->text();
    values.place = m_edits[4]->text();
    values.carrier = m_carriers->carrier(m_grid->currentIndex().row());
    // The update runs before the query, so the printed rows include the values just written.
    m_session.connection().exec(reports::cmrUpdateStatement(values));
    const db::ResultSet rows =
        m_session.connection().query(reports::cmrPrintStatement(declaration));
    // declaration chooses the report name, "prohla" or "cmr", and the matching print statement.
    runReport(m_session, declaration ? QStringLiteral("prohla") : QStringLiteral("cmr"),
              reports::ResultSetRows(rows), this);
}

} // namespace ui
