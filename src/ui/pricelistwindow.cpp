/*
 * A modal, fixed-size dialog that browses one price-list table in a read-only grid and edits one
 * row at a time in a panel of line edits. Opravit and Přidat load the row or a new one into
 * m_editor and show the panel. While the panel is up, the grid and the browsing buttons are
 * disabled. Zapsat posts through the editor and Zpět cancels. After a post, a delete or a
 * cancelled insert, the rows are queried again and the current row is restored, by id when one is
 * known. Closing through reject first asks about values typed but not saved.
 */
#include "pricelistwindow.h"

#include "app/session.h"
#include "columnedit.h"
#include "dotazbox.h"
#include "enterastab.h"
#include "errorguard.h"
#include "unsavedvalues.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

namespace {

// The hidden panel gets height 0, so the fixed-size dialog gives that room to the grid.
constexpr int panelHeight = 155;
const QStringList services{QStringLiteral("Sušení"), QStringLiteral("Čištění")};

QPushButton *addButton(QWidget *parent, QLayout *layout, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    // The caption doubles as object name, which is how button() finds it.
    button->setObjectName(caption);
    // Keeps Enter in the edits from clicking a button.
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

} // namespace

PriceListWindow::PriceListWindow(app::Session &session, PriceListForm form, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_session(session)
    , m_enterAsTab(new EnterAsTab(this))
    , m_form(std::move(form))
    , m_editor(session.connection(), m_form.table)
{
    setObjectName(m_form.objectName);
    setWindowTitle(m_form.caption);
    setFixedSize(m_form.clientSize);

    m_model.setGridColumns(m_form.columns);
    m_grid = new QTableView(this);
    m_grid->setModel(&m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 4);
    // Only positive widths are set here.
    for (int i = 0; i < m_form.columns.size(); ++i) {
        if (m_form.columns[i].width > 0)
            m_grid->setColumnWidth(i, m_form.columns[i].width);
    }

    auto *bar = new QHBoxLayout;
    m_browsingButtons << addButton(this, bar, QStringLiteral("Opravit"))
                      << addButton(this, bar, QStringLiteral("Přidat"))
                      << addButton(this, bar, QStringLiteral("Smazat"));
    bar->addStretch();
    m_browsingButtons << addButton(this, bar, QStringLiteral("Konec"));
    // Indexes follow the << chain: 0 Opravit, 1 Přidat, 2 Smazat, 3 Konec.
    connect(m_browsingButtons[0], &QPushButton::clicked, this,
            guarded([this] { startEditing(false); }));
    connect(m_browsingButtons[1], &QPushButton::clicked, this,
            guarded([this] { startEditing(true); }));
    connect(m_browsingButtons[2], &QPushButton::clicked, this,
            guarded([this] { deleteCurrent(); }));
    connect(m_browsingButtons[3], &QPushButton::clicked, this, &QDialog::accept);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("editPanel"));
    buildEditPanel();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bar);
    layout->addWidget(m_panel);
    showPanel(false);
    runGuarded([this] { reload(); });
    fitColumnsToTitles();
}

// Every title readable and every column in view: a column is at least as wide as its title,
// and the commodity name gives up width when the columns would not fit.
void PriceListWindow::fitColumnsToTitles()
{
    QHeaderView *header = m_grid->horizontalHeader();
    int total = 0;
    for (int i = 0; i < m_form.columns.size(); ++i) {
        // Example: width 50 with a title hint of 70 gives 70.
        const int wanted = std::max(m_form.columns[i].width, header->sectionSizeHint(i));
        m_grid->setColumnWidth(i, wanted);
        total += wanted;
    }
    // Equals the column count when there is no NAZEV column, which the test below catches.
    const int name = int(std::find_if(m_form.columns.cbegin(), m_form.columns.cend(),
                                      [](const tickets::GridColumn &column) {
                                          return column.fieldName == QStringLiteral("NAZEV");
                                      }) -
                         m_form.columns.cbegin());
    // Available width: client width less the left margin counted for both sides, the row header, a
    // scroll bar and both frames.
    const int room = m_form.clientSize.width() - 2 * layout()->contentsMargins().left() -
                     m_grid->verticalHeader()->width() -
                     m_grid->verticalScrollBar()->sizeHint().width() - 2 * m_grid->frameWidth();
    if (name < m_form.columns.size() && total > room)
        m_grid->setColumnWidth(name, std::max(120, m_grid->columnWidth(name) - (total - room)));
}

void PriceListWindow::buildEditPanel()
{
    auto *fields = new QGridLayout(m_panel);
    const int perColumn = 5;
    // Fields fill columns of five from top to bottom. Field i gets a label at grid column 2·(i/5)
    // with its edit beside it.
    for (int i = 0; i < m_form.fields.size(); ++i) {
        const auto &[label, column] = m_form.fields[i];
        auto *edit = new QLineEdit(m_panel);
        edit->setObjectName(column);
        edit->setAccessibleName(label);
        m_enterAsTab->watch(edit);
        fields->addWidget(new QLabel(label, m_panel), i % perColumn, (i / perColumn) * 2);
        fields->addWidget(edit, i % perColumn, (i / perColumn) * 2 + 1);
        m_edits << edit;
    }
    // Example: 14 fields give ((13)/5 + 1)·2 = 6, the first grid column after the field pairs.
    const int buttonsColumn = (int(m_form.fields.size() - 1) / perColumn + 1) * 2;
    auto *buttons = new QVBoxLayout;
    connect(addButton(m_panel, buttons, QStringLiteral("Zapsat")), &QPushButton::clicked, this,
            guarded([this] { save(); }));
    connect(addButton(m_panel, buttons, QStringLiteral("Zpět")), &QPushButton::clicked, this,
            [this] { discard(); });
    if (m_form.serviceChoice) {
        m_service = new QComboBox(m_panel);
        m_service->setObjectName(QStringLiteral("SLUZBA"));
        m_service->addItems(services);
        m_enterAsTab->watch(m_service);
        buttons->addWidget(m_service);
    }
    buttons->addStretch();
    fields->addLayout(buttons, 0, buttonsColumn, perColumn, 1);
}

QLineEdit *PriceListWindow::field(const QString &column) const
{
    // Edits are named by their column, so this finds the edit for a field.
    return m_panel->findChild<QLineEdit *>(column);
}

QPushButton *PriceListWindow::button(const QString &caption) const
{
    return findChild<QPushButton *>(caption);
}

int PriceListWindow::currentRow() const
{
    return m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
}

void PriceListWindow::showPanel(bool shown)
{
    m_panel->setFixedHeight(shown ? panelHeight : 0);
    m_panel->setVisible(shown);
    m_grid->setEnabled(!shown); // one row at a time: the grid waits while it is edited
    for (QPushButton *button : std::as_const(m_browsingButtons))
        button->setEnabled(!shown); // nothing else happens to the rows meanwhile
}

void PriceListWindow::reload(qint64 standOn)
{
    // With standOn 0 the previous row number is kept. Either way it is clamped, so -1 becomes 0
    // and a row past the end becomes the last row.
    int row = currentRow();
    m_model.setRows(m_session.connection().query(m_form.query));
    const int idColumn = m_model.rows().columnIndex(QStringLiteral("id"));
    // The last row whose id matches wins; if there is no id column, no search is made.
    for (int i = 0; standOn != 0 && idColumn >= 0 && i < m_model.rowCount(); ++i) {
        if (m_model.rows().toInteger(i, idColumn) == standOn)
            row = i;
    }
    if (m_model.rowCount() > 0)
        m_grid->setCurrentIndex(m_model.index(std::clamp(row, 0, m_model.rowCount() - 1), 0));
}

void PriceListWindow::startEditing(bool newRow)
{
    // With no current row, Opravit also starts a new row.
    if (newRow || currentRow() < 0) {
        m_editor.insert(m_model.rows());
        m_model.appendEmptyRow(); // the new row shows in the grid while it is written
        m_grid->setCurrentIndex(m_model.index(m_model.rowCount() - 1, 0));
    } else {
        m_editor.edit(m_model.rows(), currentRow());
    }
    for (int i = 0; i < m_edits.size(); ++i) {
        const db::Column &column = m_editor.column(m_form.fields[i].second);
        // Edit widths are fitted once, on the first editing.
        if (!m_editsFitted)
            fitToColumn(m_edits[i], column);
        m_edits[i]->setText(shownValue(column, m_editor.value(m_form.fields[i].second)));
    }
    m_editsFitted = true;
    if (m_service) {
        const QString stored = m_editor.value(QStringLiteral("SLUZBA"));
        // The column holds a first letter. A match with the second service selects it; anything
        // else, empty included, selects the first.
        m_service->setCurrentIndex(stored == services[1].left(1) ? 1 : 0);
    }
    showPanel(true);
    m_edits.first()->setFocus();
}

void PriceListWindow::save()
{
    // m_edits and m_form.fields share indexes, both built in buildEditPanel.
    for (int i = 0; i < m_edits.size(); ++i)
        m_editor.setValue(m_form.fields[i].second, valueToStore(m_edits[i]));
    // the column holds the first letter of the service: "S" or "Č"
    if (m_service)
        m_editor.setValue(QStringLiteral("SLUZBA"), m_service->currentText().left(1));
    qint64 stored = 0;
    try {
        stored = m_editor.post(); // a refused value keeps the row in editing
    } catch (const db::RowChangedError &) {
        reload(); // the grid shows the row as another workstation left it; the form what was typed
        // The panel stays shown, so the typed values can be posted again.
        throw;
    }
    // Hidden only after a successful post; reload(stored) moves onto the posted row's id.
    showPanel(false);
    reload(stored);
}

bool PriceListWindow::hasTypedValues() const
{
    if (!m_editor.isEditing())
        return false;
    // isModified counts only edits made by the user, since setText clears it. A changed service
    // counts only for an existing row, not a new one.
    return std::any_of(m_edits.cbegin(), m_edits.cend(),
                       [](const QLineEdit *edit) { return edit->isModified(); }) ||
           (m_service &&
            m_service->currentText().left(1) != m_editor.value(QStringLiteral("SLUZBA")).left(1) &&
            m_editor.state() == db::TableEditor::State::Editing);
}

void PriceListWindow::reject()
{
    // When the call returns false, the dialog stays open.
    if (!mayCloseWithUnsaved(this, hasTypedValues(),
                             QStringLiteral("Řádek ceníku má neuložené změny. Uložit je?"),
                             [this] { save(); }))
        return;
    m_editor.cancel();
    QDialog::reject();
}

void PriceListWindow::discard()
{
    // Read before cancel; a cancelled insert leaves the appended empty row in the model until the
    // query runs again.
    const bool added = m_editor.state() == db::TableEditor::State::Inserting;
    m_editor.cancel();
    showPanel(false);
    if (added)
        runGuarded([this] { reload(); }); // the new row vanishes
}

void PriceListWindow::deleteCurrent()
{
    const int row = currentRow();
    if (row < 0)
        return;
    DotazBox question;
    question.caption = QStringLiteral("KavRid05");
    question.text = QStringLiteral("Opravdu smazat řádku?");
    question.icon = DotazBox::Icon::Help;
    question.buttonCount = 2;
    question.buttonCaptions = {QStringLiteral("Smazat"), QStringLiteral("Zpět"), QString()};
    // Only Confirm goes on to delete.
    if (question.show(this) != DotazBox::Confirm)
        return;
    m_editor.deleteRow(m_model.rows(), row);
    // The reload keeps the same row number, clamped, so the next row becomes current.
    reload();
}

} // namespace ui
