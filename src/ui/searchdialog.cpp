/*
 * A modal search over one column of a result set: the user picks a searchable column and types a
 * template, and the dialog reports the matching row through rowChosen. In plain mode the OK button
 * looks the text up, then emits the row and accepts, or beeps and shows a message. In list mode a
 * pick list shows the column's texts, typing moves the selection to the following entry or, in
 * substring mode, filters the list, and each selection emits its row at once. m_texts holds the
 * column's text for each row, and m_entryRows maps pick list positions back to rows, so
 * fillPickList refills both together. Cancelling emits the start row.
 */
#include "searchdialog.h"

#include "tickets/recordsearch.h"
#include "waitcursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace ui {

namespace {

// Both the pick list's height in lines and the PageUp/PageDown step.
constexpr int pickListLines = 10;

bool isListKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
           key == Qt::Key_PageDown;
}

} // namespace

SearchDialog::SearchDialog(const db::ResultSet &rows, int startRow, int startField, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
    , m_rows(rows)
    , m_startRow(startRow)
    , m_fieldIndexes(tickets::searchableFields(rows))
{
    setObjectName(QStringLiteral("TSearchForm2"));
    setWindowTitle(QStringLiteral("Hledat"));
    setModal(true);

    m_topStrip = new QWidget(this);
    auto *top = new QHBoxLayout(m_topStrip);
    m_fields = new QComboBox(m_topStrip);
    m_fields->setObjectName(QStringLiteral("cbFields"));
    m_template = new QLineEdit(m_topStrip);
    m_template->setObjectName(QStringLiteral("edtemplate"));
    top->addWidget(new QLabel(QStringLiteral("Prohledávat"), m_topStrip));
    top->addWidget(m_fields, 1);
    top->addWidget(new QLabel(QStringLiteral("Co hledat"), m_topStrip));
    top->addWidget(m_template, 1);

    m_pickModel = new QStringListModel(this);
    m_pickList = new QListView(this);
    m_pickList->setObjectName(QStringLiteral("lbfindvalues"));
    m_pickList->setModel(m_pickModel);
    m_pickList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_pickList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pickList->setUniformItemSizes(true);
    m_pickList->hide();

    m_bottomStrip = new QWidget(this);
    auto *bottom = new QHBoxLayout(m_bottomStrip);
    m_ok = new QPushButton(QStringLiteral("převzít"), m_bottomStrip);
    m_ok->setObjectName(QStringLiteral("btok"));
    m_cancel = new QPushButton(QStringLiteral("storno"), m_bottomStrip);
    m_cancel->setObjectName(QStringLiteral("btcancel"));
    m_listMode = new QCheckBox(QStringLiteral("zobrazit výběr"), m_bottomStrip);
    m_listMode->setObjectName(QStringLiteral("ckExtendedSearch"));
    m_substringMode = new QCheckBox(QStringLiteral("hledat i části"), m_bottomStrip);
    m_substringMode->setObjectName(QStringLiteral("ckContext"));
    m_substringMode->hide();
    bottom->addWidget(m_ok);
    bottom->addWidget(m_cancel);
    bottom->addWidget(m_listMode);
    bottom->addWidget(m_substringMode);
    bottom->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_topStrip);
    layout->addWidget(m_pickList, 1);
    layout->addWidget(m_bottomStrip);

    for (int field : m_fieldIndexes)
        m_fields->addItem(rows.columns()[field].name);
    m_fields->setMaxVisibleItems(std::max(1, m_fields->count()));
    const int preselected = int(m_fieldIndexes.indexOf(startField));
    // A start field that is not searchable gives -1 from indexOf, so the first column is
    // preselected.
    m_fields->setCurrentIndex(std::max(preselected, 0));

    connect(m_fields, &QComboBox::currentIndexChanged, this, [this] { applyField(); });
    connect(m_listMode, &QCheckBox::toggled, this, &SearchDialog::switchListMode);
    connect(m_substringMode, &QCheckBox::toggled, this, &SearchDialog::switchSubstringMode);
    connect(m_template, &QLineEdit::textEdited, this, &SearchDialog::templateEdited);
    connect(m_template, &QLineEdit::textChanged, this, &SearchDialog::updateDefaultButton);
    connect(m_pickList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &SearchDialog::entrySelected);
    connect(m_pickList, &QListView::doubleClicked, this, &QDialog::accept);
    connect(m_ok, &QPushButton::clicked, this, &SearchDialog::takeOver);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Any rejection (the cancel button, Escape, closing the window) sends back the row the search
    // started on.
    connect(this, &QDialog::rejected, this, [this] { Q_EMIT rowChosen(m_startRow); });

    // The filters let eventFilter see keys typed in the template and in the list before those
    // widgets handle them.
    m_template->installEventFilter(this);
    m_pickList->installEventFilter(this);
    applyField();
    resizeForMode();
    m_template->setFocus();
}

int SearchDialog::chosenField() const
{
    // Gives -1 when the combo has no items, so callers skip per-column checks.
    return m_fieldIndexes.value(m_fields->currentIndex(), -1);
}

void SearchDialog::applyField()
{
    const int field = chosenField();
    m_texts = field >= 0 ? tickets::columnTexts(m_rows, field) : QStringList();
    // In plain mode a new column only clears the template; the texts are still reloaded for
    // takeOver.
    if (!m_listMode->isChecked()) {
        m_template->clear();
        return;
    }
    WaitCursor wait;
    // another column starts afresh, in substring mode too: every entry, an empty template
    QList<int> all(m_texts.size());
    std::iota(all.begin(), all.end(), 0);
    m_template->clear();
    fillPickList(all);
    // Without rows there is no row 0 to emit or entry to select.
    if (!m_rows.rowCount())
        return;
    Q_EMIT rowChosen(0);
    // setText does not emit textEdited, so filling the template here does not start a new search
    // in templateEdited.
    if (!m_entryRows.isEmpty() && !m_substringMode->isChecked())
        m_template->setText(m_texts[m_entryRows.first()]);
    selectEntry(0);
}

void SearchDialog::fillPickList(const QList<int> &entries)
{
    // m_entryRows[i] is the row shown at list position i, so an entry's row stays known after
    // filtering.
    m_entryRows = entries;
    QStringList shown;
    shown.reserve(entries.size());
    for (int row : entries)
        shown << m_texts[row];
    m_pickModel->setStringList(shown);
}

void SearchDialog::selectEntry(int entry)
{
    // Out-of-range positions, -1 included, leave the selection as it is.
    if (entry < 0 || entry >= m_entryRows.size())
        return;
    m_pickList->setCurrentIndex(m_pickModel->index(entry));
}

int SearchDialog::selectedEntry() const
{
    return m_pickList->currentIndex().isValid() ? m_pickList->currentIndex().row() : -1;
}

void SearchDialog::entrySelected()
{
    const int entry = selectedEntry();
    if (entry < 0)
        return;
    Q_EMIT rowChosen(m_entryRows[entry]);
    // The template follows the selection only when the list has focus, so a selection moved by
    // typing does not overwrite what is being typed.
    if (m_pickList->hasFocus() && !m_substringMode->isChecked()) {
        m_template->setText(m_texts[m_entryRows[entry]]);
        m_template->selectAll();
    }
    updateDefaultButton();
}

void SearchDialog::switchListMode(bool on)
{
    m_pickList->setVisible(on);
    m_substringMode->setVisible(on);
    resizeForMode();
    if (on) {
        applyField();
    } else {
        m_template->clear();
        // Leaving list mode empties the list and its row map together, so no stale entry can be
        // selected later.
        m_pickModel->setStringList({});
        m_entryRows.clear();
    }
    updateDefaultButton();
}

void SearchDialog::switchSubstringMode(bool on)
{
    if (on) {
        // Filters by what the template holds now; turning it off brings back every entry and the
        // first one's text.
        fillPickList(tickets::entriesContaining(m_texts, m_template->text()));
        selectEntry(0);
    } else {
        QList<int> all(m_texts.size());
        std::iota(all.begin(), all.end(), 0);
        fillPickList(all);
        selectEntry(0);
        if (!m_entryRows.isEmpty())
            m_template->setText(m_texts[m_entryRows.first()]);
    }
    updateDefaultButton();
}

void SearchDialog::templateEdited(const QString &text)
{
    if (!m_listMode->isChecked())
        return;
    if (m_substringMode->isChecked()) {
        fillPickList(tickets::entriesContaining(m_texts, text));
        selectEntry(0);
        return;
    }
    // In prefix mode the list is not filtered; the selection just moves to the entry that
    // entryFollowing finds for the text.
    QStringList shown = m_pickModel->stringList();
    selectEntry(tickets::entryFollowing(shown, text));
}

void SearchDialog::takeOver()
{
    // In list mode the selection has already emitted its row, so taking over only accepts.
    if (m_listMode->isChecked()) {
        accept();
        return;
    }
    const int row = tickets::findRow(m_texts, m_template->text());
    if (row < 0) {
        QApplication::beep();
        QMessageBox box(QMessageBox::Critical, QApplication::applicationName(),
                        QStringLiteral("Record not found"), QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("notFound"));
        box.exec();
        return;
    }
    Q_EMIT rowChosen(row);
    accept();
}

// Enter does what the default button does, and nothing while there is none.
void SearchDialog::pressDefault()
{
    if (m_ok->isDefault())
        takeOver();
}

// In prefix list mode OK is the default only while the template equals the selected entry's text.
// With "Nov" typed and "Novak" selected there is no default, and Enter does nothing through
// pressDefault.
void SearchDialog::updateDefaultButton()
{
    bool isDefault = true;
    if (m_listMode->isChecked() && !m_substringMode->isChecked()) {
        const int entry = selectedEntry();
        isDefault = entry >= 0 && m_template->text() == m_texts[m_entryRows[entry]];
    }
    m_ok->setDefault(isDefault);
    m_ok->setAutoDefault(isDefault);
}

void SearchDialog::resizeForMode()
{
    const int strips = m_topStrip->sizeHint().height() + m_bottomStrip->sizeHint().height();
    const int lines =
        m_listMode->isChecked() ? pickListLines * m_pickList->fontMetrics().height() + 45 : 35;
    // The width is fixed at 435; the height is both strips plus 35 in plain mode, or ten list
    // lines plus 45 in list mode.
    setFixedSize(435, strips + lines);
}

// Returns true to swallow the key, false to let the template take it.
bool SearchDialog::filterTypedKey(QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    // An empty prefix list swallows nothing, so the key goes on to the template unchecked.
    if (m_listMode->isChecked() && m_entryRows.isEmpty() && !m_substringMode->isChecked())
        return false;
    // This character is always swallowed, without a beep.
    if (text.at(0) == u'°')
        return true;
    const int field = chosenField();
    // A character the column's kind does not accept beeps and is swallowed.
    if (field >= 0 && !tickets::acceptsCharacter(m_rows.columns()[field].kind, text.at(0))) {
        QApplication::beep();
        return true;
    }
    return false;
}

bool SearchDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (watched == m_template) {
        // Arrow and page keys typed in the template move the pick list while the focus stays in
        // the template.
        if (isListKey(key->key()) && m_listMode->isChecked()) {
            keyPressEvent(key);
            return true;
        }
        return filterTypedKey(key);
    }
    // Enter in the list goes through pressDefault, so it only takes over while OK is the default.
    if (watched == m_pickList && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        pressDefault();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SearchDialog::keyPressEvent(QKeyEvent *event)
{
    // While the column combo has focus, arrows still change the column instead of the entry.
    if (isListKey(event->key()) && m_listMode->isChecked() && !m_fields->hasFocus()) {
        const int page = pickListLines;
        // With nothing selected, moves count from the first entry; PageDown from entry 3 asks for
        // entry 13 before clamping to the list.
        int entry = std::max(selectedEntry(), 0);
        switch (event->key()) {
        case Qt::Key_Up: entry -= 1; break;
        case Qt::Key_Down: entry += 1; break;
        case Qt::Key_PageUp: entry -= page; break;
        default: entry += page; break;
        }
        selectEntry(std::clamp(entry, 0, int(m_entryRows.size()) - 1));
        if (!m_substringMode->isChecked() && selectedEntry() >= 0) {
            m_template->setText(m_texts[m_entryRows[selectedEntry()]]);
            m_template->selectAll();
        }
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        pressDefault();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ui
