#include "pricelistwindow.h"

#include "app/session.h"
#include "dotazbox.h"
#include "enterastab.h"
#include "errorguard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

namespace {

constexpr int panelHeight = 155;
const QStringList services{QStringLiteral("Sušení"), QStringLiteral("Čištění")};

QPushButton *addButton(QWidget *parent, QLayout *layout, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(caption);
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
    for (int i = 0; i < m_form.columns.size(); ++i) {
        if (m_form.columns[i].width > 0)
            m_grid->setColumnWidth(i, m_form.columns[i].width);
    }

    auto *bar = new QHBoxLayout;
    connect(addButton(this, bar, QStringLiteral("Opravit")), &QPushButton::clicked, this,
            guarded([this] { startEditing(false); }));
    connect(addButton(this, bar, QStringLiteral("Přidat")), &QPushButton::clicked, this,
            guarded([this] { startEditing(true); }));
    connect(addButton(this, bar, QStringLiteral("Smazat")), &QPushButton::clicked, this,
            guarded([this] { deleteCurrent(); }));
    bar->addStretch();
    connect(addButton(this, bar, QStringLiteral("Konec")), &QPushButton::clicked, this,
            &QDialog::accept);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("editPanel"));
    buildEditPanel();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bar);
    layout->addWidget(m_panel);
    showPanel(false);
    runGuarded([this] { reload(); });
}

void PriceListWindow::buildEditPanel()
{
    auto *fields = new QGridLayout(m_panel);
    const int perColumn = 5;
    for (int i = 0; i < m_form.fields.size(); ++i) {
        const auto &[label, column] = m_form.fields[i];
        auto *edit = new QLineEdit(m_panel);
        edit->setObjectName(column);
        m_enterAsTab->watch(edit);
        fields->addWidget(new QLabel(label, m_panel), i % perColumn, (i / perColumn) * 2);
        fields->addWidget(edit, i % perColumn, (i / perColumn) * 2 + 1);
        m_edits << edit;
    }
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
}

void PriceListWindow::reload()
{
    const int row = currentRow();
    m_model.setRows(m_session.connection().query(m_form.query));
    if (m_model.rowCount() > 0)
        m_grid->setCurrentIndex(m_model.index(std::clamp(row, 0, m_model.rowCount() - 1), 0));
}

void PriceListWindow::startEditing(bool newRow)
{
    if (newRow)
        m_editor.insert(m_model.rows());
    else
        m_editor.edit(m_model.rows(), currentRow());
    for (int i = 0; i < m_edits.size(); ++i)
        m_edits[i]->setText(m_editor.value(m_form.fields[i].second));
    if (m_service) {
        const QString stored = m_editor.value(QStringLiteral("SLUZBA"));
        m_service->setCurrentIndex(stored == services[1].left(1) ? 1 : 0);
    }
    showPanel(true);
    m_edits.first()->setFocus();
}

void PriceListWindow::save()
{
    for (int i = 0; i < m_edits.size(); ++i)
        m_editor.setValue(m_form.fields[i].second, m_edits[i]->text());
    // the column holds the first letter of the service: "S" or "Č"
    if (m_service)
        m_editor.setValue(QStringLiteral("SLUZBA"), m_service->currentText().left(1));
    m_editor.post(); // a refused value keeps the row in editing
    showPanel(false);
    reload();
}

void PriceListWindow::discard()
{
    m_editor.cancel();
    showPanel(false);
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
    if (question.show(this) != DotazBox::Confirm)
        return;
    m_editor.deleteRow(m_model.rows(), row);
    reload();
}

} // namespace ui
