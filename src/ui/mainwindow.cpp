/*
 * Builds the main window around one session and one ticket listing: a captioned ticket grid with a
 * status line above the bottom panel, plus the menus. Command objects for lists, filters,
 * maintenance, CMR, imports and settlement are all created from the session. The window wires menu
 * actions, buttons and list inputs to those objects and to the listing. Status-line text is
 * rebuilt from listing, import-watch and connection signals. The caller must call start() after
 * construction: it restores the stored year and runs the start-up steps. Closing saves the stored
 * values unless leaveStoredValuesAlone was called.
 */
#include "mainwindow.h"

#include "app/logonsettings.h"
#include "app/platforminfo.h"
#include "app/startup.h"
#include "app/storedvalues.h"
#include "cmrdialog.h"
#include "deliverydialog.h"
#include "errorguard.h"
#include "exportdialog.h"
#include "filtercommands.h"
#include "importcommands.h"
#include "listcommands.h"
#include "maintenancecommands.h"
#include "pricelistwindow.h"
#include "reportrunner.h"
#include "searchdialog.h"
#include "settlementcommands.h"
#include "stockdialog.h"
#include "templatedata.h"
#include "ticketgrid.h"
#include "tickets/changehistory.h"
#include "ticketwindows.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

namespace {

constexpr int clientWidth = 1362;
constexpr int clientHeight = 325;
// Dragging the window edge sends a stream of size changes; the list is read once they settle.
constexpr int resizeSettleMilliseconds = 150;

} // namespace

// Members initialise in their header order: m_dotaz, then m_dialogue built on it, then m_session
// using m_dialogue, then m_listing on the session's connection. Reordering the header breaks this
// chain.
MainWindow::MainWindow(app::AppPaths paths, QStringList arguments, QWidget *parent)
    : QMainWindow(parent)
    , m_arguments(std::move(arguments))
    , m_dialogue(m_dotaz, this)
    , m_session(std::move(paths), m_dialogue)
    , m_listing(m_session.connection(), m_session.paths().inWorkingDir(QStringLiteral("a.txt")))
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(title());
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // Reads the member, because the parameter has already been moved from.
    m_session.state().unattended = app::isUnattendedStart(m_arguments);
    m_session.setListing(&m_listing);

    m_menus = buildMainMenus(this);
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildListPanel();
    // The panel is added through the caption's parent, so buildListPanel must run before this
    // line.
    layout->addWidget(m_listCaption->parentWidget(), 1);
    m_bottom = new BottomPanel(central);
    layout->addWidget(m_bottom);
    setCentralWidget(central);

    setMinimumSize(150, 29);
    move(0, 0);
    // The menu bar's height is added so the area below it is clientHeight tall.
    resize(clientWidth, clientHeight + menuBar()->sizeHint().height());

    // Each resizeEvent restarts this single-shot timer, so rebuildList runs once, 150 ms after the
    // last size change.
    m_resizeSettle.setSingleShot(true);
    m_resizeSettle.setInterval(resizeSettleMilliseconds);
    connect(&m_resizeSettle, &QTimer::timeout, this, &MainWindow::rebuildList);

    // The command objects take m_grid, m_listCaption and m_bottom, so they are made only after the
    // panels exist. connectActions must follow, because it uses them.
    m_listCommands = new ListCommands(m_session, m_grid, m_listCaption, this);
    m_filter = new FilterCommands(m_session, m_grid, this);
    m_maintenance = new MaintenanceCommands(m_session, this);
    m_cmr = new CmrDialog(m_session, this);
    m_imports = new ImportCommands(m_session, this);
    m_settlement = new SettlementCommands(m_session, m_bottom, m_menus, m_grid, this);
    connectActions();
    connectListInputs();
    updateStatusLine();
}

MainWindow::~MainWindow()
{
    // The flag is set by the smazatNastaveniSloupcu action, which then closes the window; the file
    // is removed here at destruction.
    if (m_session.state().deleteLayoutOnExit)
        QFile::remove(m_session.paths().inWorkingDir(QStringLiteral("vazlab.slo")));
}

void MainWindow::buildListPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("suiPanel1"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_listCaption = new QLabel(panel);
    m_listCaption->setObjectName(QStringLiteral("suiPanel1Caption"));
    m_listCaption->setMinimumHeight(16);
    layout->addWidget(m_listCaption);
    m_grid = new TicketGrid(panel);
    m_grid->setListing(m_listing);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_grid, 1);
    m_statusLine = new QLabel(panel);
    m_statusLine->setObjectName(QStringLiteral("statusLine"));
    m_statusLine->setContentsMargins(4, 1, 4, 1);
    layout->addWidget(m_statusLine);
    // The count in the status line follows rows arriving, disappearing and the model being reset.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&m_listing.model(), signal, this, &MainWindow::updateStatusLine);
    connect(&m_listing.model(), &QAbstractItemModel::modelReset, this,
            &MainWindow::updateStatusLine);
    connect(&m_listing, &tickets::TicketListing::loaded, this, &MainWindow::updateStatusLine);
    connect(&m_listing, &tickets::TicketListing::busyChanged, this, &MainWindow::updateStatusLine);
    connect(&m_listing, &tickets::TicketListing::readFailed, this, &reportError);
    // a cluster node lost midway: the clerk sees which node now serves
    connect(&m_session.connection(), &db::Connection::servedBy, this, [this](const QString &node) {
        m_servingNode = node;
        updateStatusLine();
    });
    // The request gives viewport coordinates, so they are mapped to global ones for the popup.
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        m_menus.gridMenu->popup(m_grid->viewport()->mapToGlobal(at));
    });
}

void MainWindow::connectActions()
{
    connect(m_menus.opravdu, &QAction::triggered, this, &QWidget::close);
    connect(m_bottom->doListy, &QPushButton::clicked, this, guarded([this] { doListy(); }));
    connect(m_bottom->nacistVazniList, &QPushButton::clicked, this,
            guarded([this] { m_imports->importByHand(); }));
    connect(m_menus.nastaveni, &QAction::triggered, this,
            guarded([this] { m_imports->chooseFile(); }));
    connect(m_menus.setriditVzestupne, &QAction::triggered, this,
            guarded([this] { m_listCommands->sortByCurrentColumn(false); }));
    connect(m_menus.setriditSestupne, &QAction::triggered, this,
            guarded([this] { m_listCommands->sortByCurrentColumn(true); }));
    connect(m_menus.hledatDoklad, &QAction::triggered, this, guarded([this] { openSearch(); }));
    connect(m_menus.ulozeniNastaveniSloupcu, &QAction::triggered, this,
            guarded([this] { m_listCommands->saveLayout(); }));
    // Not guarded: it only sets the flag and closes, and the destructor does the file removal.
    connect(m_menus.smazatNastaveniSloupcu, &QAction::triggered, this, [this] {
        m_session.state().deleteLayoutOnExit = true;
        close();
    });
    connect(m_grid, &TicketGrid::deleteRequested, this,
            guarded([this] { m_listCommands->deleteChosenTickets(); }));
    m_filter->connectMenus(m_menus);
    m_maintenance->connectMenus(m_menus);
    connect(m_menus.tiskCmr, &QAction::triggered, this,
            guarded([this] { m_cmr->prepareAndOpen(); }));
    connect(m_menus.stavSkladu, &QAction::triggered, this,
            guarded([this] { StockDialog::open(m_session, this); }));
    connect(m_menus.exportDoExcelu, &QAction::triggered, this,
            guarded([this] { ExportDialog::openForList(m_session, m_grid, this); }));
    connect(m_bottom->tiskTabulky, &QPushButton::clicked, this,
            guarded([this] { printTicketTable(m_session, this); }));
    connect(m_menus.upravitSablonu, &QAction::triggered, this,
            guarded([this] { editTemplate(m_session, this); }));
    connect(m_menus.obnovitSablonu, &QAction::triggered, this,
            guarded([this] { restoreInstalledTemplate(m_session, this); }));
    connect(m_menus.rozpisCeny, &QAction::triggered, this,
            guarded([this] { showPriceExplanation(m_session, this); }));
    connect(m_menus.historieZmen, &QAction::triggered, this,
            guarded([this] { showTicketHistory(m_session, this); }));
    connect(m_menus.tiskTabulkyRozpis, &QAction::triggered, this,
            guarded([this] { printTicketTable(m_session, this, true); }));
    connect(m_bottom->zapisDodavky, &QPushButton::clicked, this,
            guarded([this] { DeliveryDialog::open(m_session, this); }));
    // Each price list is a modal dialog built fresh on the stack for one exec.
    connect(m_menus.cenik, &QAction::triggered, this,
            [this] { PriceListWindow(m_session, purchasePriceList(), this).exec(); });
    connect(m_menus.cenikSuseniCisteni, &QAction::triggered, this,
            [this] { PriceListWindow(m_session, servicePriceList(), this).exec(); });
}

void MainWindow::connectListInputs()
{
    // toggled carries a bool, so runGuarded is called inside the lambda instead of wrapping it
    // with guarded.
    connect(m_menus.archiv, &QAction::toggled, this,
            [this](bool on) { runGuarded([this, on] { m_listing.setArchive(on); }); });
    // idToggled fires for the button switched off as well. Only the checked one sets the type
    // index, so one switch sets it once.
    connect(m_bottom->typButtons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            runGuarded([this, id] { m_listing.setTypeIndex(id); });
    });
    const auto yearChosen =
        guarded([this] { m_listing.setYearText(m_bottom->rok->currentText()); });
    // chosen from the list (also the entry already chosen, after a typed year), set, or typed
    connect(m_bottom->rok, &QComboBox::activated, this, yearChosen);
    // yearChosen is connected three times, so one change of the year can call setYearText more
    // than once.
    connect(m_bottom->rok, &QComboBox::currentIndexChanged, this, yearChosen);
    connect(m_bottom->rok->lineEdit(), &QLineEdit::editingFinished, this, yearChosen);
}

void MainWindow::rebuildList()
{
    // Stops a pending settle so a direct call from changeEvent is not followed by a second
    // rebuild.
    m_resizeSettle.stop();
    runGuarded([this] { m_listing.rebuild(); });
}

// What the list shows and what runs, under the grid: the count, the archive, the filter, the
// automatic import.
void MainWindow::updateStatusLine()
{
    // Example: 120 rows still reading with the archive on gives "Vážních listů: 120 (načítají se
    // další…)   |   Archiv".
    QStringList parts{QStringLiteral("Vážních listů: %1").arg(m_listing.rowCount())};
    if (m_listing.isReading())
        parts.first() += QStringLiteral(" (načítají se další…)");
    if (m_listing.inputs().archive)
        parts << QStringLiteral("Archiv");
    // The filter is shown only when a clause is in force, labelled with its display text.
    if (!m_listing.inputs().filterClause.isEmpty())
        parts << QStringLiteral("Filtr: ") + m_listing.inputs().filterText;
    // m_imports is null until the constructor creates it, and listing signals connected in
    // buildListPanel can reach here before then.
    if (m_imports && m_imports->watch().isWatching())
        parts << QStringLiteral("Automatický příjem zapnut");
    if (!m_servingNode.isEmpty())
        parts << QStringLiteral("Databázi nyní obsluhuje uzel %1").arg(m_servingNode);
    parts << m_settingsNotices;
    m_statusLine->setText(parts.join(QStringLiteral("   |   ")));
    // The tooltip lists only the settings notices, one per line.
    m_statusLine->setToolTip(m_settingsNotices.join(u'\n'));
}

void MainWindow::openSearch()
{
    m_listing.waitForAllRows(); // the search covers the whole list, not the rows arrived so far
    const int column = m_grid->currentGridColumn();
    // A field index of -1 is passed when the grid has no current column.
    SearchDialog dialog(m_listing.rows(), m_listing.currentRow(),
                        column >= 0 ? m_listing.model().fieldIndex(column) : -1, this);
    connect(&dialog, &SearchDialog::rowChosen, &m_listing, &tickets::TicketListing::setCurrentRow);
    dialog.exec();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Resizes while minimised are ignored; leaving the minimised state is handled in changeEvent.
    if (!isMinimized())
        m_resizeSettle.start();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto *change = static_cast<QWindowStateChangeEvent *>(event);
    // On restore the list is rebuilt at once. The last import failure is shown on the next
    // event-loop pass, after the window is up again.
    if ((change->oldState() & Qt::WindowMinimized) && !isMinimized()) {
        rebuildList();
        QTimer::singleShot(0, this, [this] { m_imports->showLastFailure(); });
    }
}

void MainWindow::start()
{
    // Stored values load in their own guarded block, so a failure there still lets runStartupSteps
    // run.
    runGuarded([this] {
        const app::StoredValues stored = app::StoredValues::load(m_session.paths());
        m_session.state().openDialogFileName = stored.openDialogFileName;
        restoreYear(stored);
        // The year signals are blocked in restoreYear, so the listing gets the year only from this
        // single call.
        m_listing.setYearText(m_bottom->rok->currentText());
    });
    runStartupSteps();
}

void MainWindow::restoreYear(const app::StoredValues &stored)
{
    QComboBox *rok = m_bottom->rok;
    const QSignalBlocker quiet(rok);
    // Precedence: an exact text match, then free text, then the stored index if it is in range;
    // otherwise the combo is left as it is. Example: stored "2019" missing from the list becomes
    // edit text.
    const int byText = stored.yearText.isEmpty() ? -1 : rok->findText(stored.yearText);
    if (byText >= 0)
        rok->setCurrentIndex(byText);
    else if (!stored.yearText.isEmpty())
        rok->setEditText(stored.yearText); // a year typed in, outside the list
    else if (stored.yearIndex >= 0 && stored.yearIndex < rok->count())
        rok->setCurrentIndex(stored.yearIndex);
}

void MainWindow::runStartupSteps()
{
    runGuarded([this] {
        // Notices are shown before the database starts, so they appear even if startDatabase
        // throws.
        m_settingsNotices = app::logonNotices(m_session.paths().logonIni());
        updateStatusLine();
        app::startDatabase(m_session);
        tickets::setChangeAuthor({m_session.state().stationNo, platform::userName()});
        // openDialogFileName was filled in start() from the stored values.
        m_session.state().importFilePath = m_session.state().openDialogFileName;
        // An unattended start goes straight to the minimised import watch before the saved column
        // layout is loaded.
        if (m_session.state().unattended)
            doListy();
        m_listCommands->loadLayoutIfSaved();
    });
}

void MainWindow::doListy()
{
    // Closing the connection first leaves the database free while only the import watch runs.
    m_session.connection().close();
    m_imports->startWatching();
    updateStatusLine();
    // WindowActive is cleared and WindowMinimized set; bringToFront reverses exactly these two
    // flags.
    setWindowState((windowState() & ~Qt::WindowActive) | Qt::WindowMinimized);
}

QTimer &MainWindow::importTimer()
{
    return m_imports->watch().timer();
}

void MainWindow::bringToFront()
{
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void MainWindow::saveStoredValues()
{
    app::StoredValues stored;
    stored.openDialogFileName = m_session.state().openDialogFileName;
    // Both index and text are saved; restoreYear tries the text first.
    stored.yearIndex = m_bottom->rok->currentIndex();
    stored.yearText = m_bottom->rok->currentText();
    stored.save(m_session.paths().programIni());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // m_savesStoredValues is false after leaveStoredValuesAlone; the close is accepted in both
    // cases.
    if (m_savesStoredValues)
        runGuarded([this] { saveStoredValues(); });
    event->accept();
}

} // namespace ui
