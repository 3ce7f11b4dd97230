/*
 * Checks the main window built on a TestSite, with a TestDatabase where a server is needed, while
 * the error reporter collects messages into a list instead of showing them. The cases cover menu
 * captions and their order, the bottom panel's places and states, start-up on the server, the
 * status-line password warning, stored values read at start and saved on close, a start that fails
 * early, the doListy and unattended modes, layout deletion on destruction and the busy window's
 * moving block. Windows are built first and started by start(), so a test can prepare files in
 * between.
 */
#include "app/storedvalues.h"
#include "support/testdatabase.h"
#include "ui/busywindow.h"
#include "ui/datefield.h"
#include "ui/errorguard.h"
#include "ui/mainwindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Separators become "-" so a whole menu, separators included, compares as one list.
QStringList captionsOf(const QMenu *menu)
{
    QStringList captions;
    for (const QAction *action : menu->actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
}

// Returns the menu of the first menu-bar action whose text matches exactly, or null, which callers
// assert against.
QMenu *topMenu(QMainWindow &window, const QString &title)
{
    for (QAction *action : window.menuBar()->actions()) {
        if (action->text() == title)
            return action->menu();
    }
    return nullptr;
}

} // namespace

class MainWindowTest : public ::testing::Test {
protected:
    TestSite site;
    QStringList errors;
    std::unique_ptr<ui::MainWindow> window;

    void SetUp() override
    {
        // The reporter captures this fixture, so TearDown resets it to keep later code from
        // writing into a destroyed fixture.
        ui::setErrorReporter([this](const QString &message) { errors << message; });
        // The window is constructed but not started; the menu test needs no start, and the other
        // tests call start() themselves.
        window =
            std::make_unique<ui::MainWindow>(app::AppPaths{site.programDir(), site.workingDir()},
                                             QStringList{QStringLiteral("vovuvaKOR")});
    }
    void TearDown() override { ui::setErrorReporter({}); }
};

TEST_F(MainWindowTest, menusCarryTheirCaptionsInOrder)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vážní a laboratorní listy KOR"));
    const struct {
        QString menu;
        QStringList items;
    } menus[] = {
        {QStringLiteral("Archiv"),
         {QStringLiteral("Archiv"), QStringLiteral("-"), QStringLiteral("CMR")}},
        {QStringLiteral("Kontrola"),
         {QStringLiteral("Kontrola vážních listů"), QStringLiteral("Stav skladů"),
          QStringLiteral("-"), QStringLiteral("Smazat VL"), QStringLiteral("Změna skladu")}},
        {QStringLiteral("Servis"),
         {QStringLiteral("Ceník"), QStringLiteral("Ceník sušení, čištění"),
          QStringLiteral("Nastavení"), QStringLiteral("Upravit šablonu…"),
          QStringLiteral("Obnovit původní šablonu…"), QStringLiteral("-"),
          QStringLiteral("Smazat nastavení sloupců"), QStringLiteral("Uložení nastavení sloupců"),
          QStringLiteral("Kontrola nové verze")}},
        {QStringLiteral("Konec"), {QStringLiteral("Opravdu")}},
    };
    QStringList titles;
    for (const QAction *action : window->menuBar()->actions())
        titles << action->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Archiv"), QStringLiteral("Kontrola"),
                                   QStringLiteral("Servis"), QStringLiteral("Konec")}));
    for (const auto &m : menus) {
        QMenu *menu = topMenu(*window, m.menu);
        // ASSERT stops before a null menu would reach captionsOf.
        ASSERT_NE(menu, nullptr) << m.menu.toStdString();
        EXPECT_EQ(captionsOf(menu), m.items) << m.menu.toStdString();
    }
    // archiv is the only item checked for a toggle state, and it starts unchecked.
    EXPECT_TRUE(window->menus().archiv->isCheckable());
    EXPECT_FALSE(window->menus().archiv->isChecked());

    EXPECT_EQ(captionsOf(window->menus().gridMenu),
              (QStringList{QStringLiteral("Setřídit podle sloupce"),
                           QStringLiteral("Setřídit podle sloupce - sestupně"), QStringLiteral("-"),
                           QStringLiteral("Hledat doklad v seznamu"), QStringLiteral("-"),
                           QStringLiteral("FILTR"), QStringLiteral("FILTR - zobrazit filtr"),
                           QStringLiteral("FILTR - smazat celý filtr"),
                           QStringLiteral("FILTR - smazat poslední"), QStringLiteral("-"),
                           QStringLiteral("Export do Excelu"), QStringLiteral("-"),
                           QStringLiteral("Tisk CMR"), QStringLiteral("-"),
                           QStringLiteral("Rozpis ceny"), QStringLiteral("Historie změn"),
                           QStringLiteral("Tisk tabulky s rozpisem ceny")}));
    EXPECT_EQ(captionsOf(window->menus().filtr),
              (QStringList{QStringLiteral("="), QStringLiteral("<>"), QStringLiteral(">"),
                           QStringLiteral(">="), QStringLiteral("<"), QStringLiteral("<=")}));
}

TEST_F(MainWindowTest, bottomPanelControlsStandAtTheirPlacesWithTheirCaptionsAndStates)
{
    const struct {
        const char *name;
        QString caption;
        // A -1 here leaves that dimension unchecked, so only the position is compared.
        QRect place; // width or height -1: not fixed
        bool enabled;
        bool visible;
    } controls[] = {
        {"suiButton1", QStringLiteral("do lišty"), {20, 18, 80, 48}, true, true},
        {"Button1", QStringLiteral("Načíst vážní list"), {125, 18, 130, 48}, true, true},
        {"suiComboBoxRok", QStringLiteral("Vše"), {275, 28, 70, -1}, true, true},
        {"suiRadioGroupTyp", QString(), {360, 2, 126, 72}, true, true},
        {"suiCheckBox3", QStringLiteral("dosadit Kč"), {515, 12, -1, -1}, true, true},
        {"suiButton2", QStringLiteral("Dosadit Kč"), {505, 40, 110, 27}, false, true},
        {"suiButton3", QStringLiteral("Tisk tabulky"), {635, 18, 110, 48}, true, true},
        {"Label1", QStringLiteral("Sklad"), {761, 18, -1, -1}, true, false},
        {"suiEdit2", QString(), {802, 15, 39, -1}, true, false},
        {"suiButton6", QStringLiteral("Změnit sklad"), {761, 41, 80, 27}, true, false},
        {"Panel1", QString(), {874, 6, 239, 67}, true, true},
        {"suiCheckBox1", QStringLiteral("úhrada faktur"), {18, 7, -1, -1}, true, true},
        // at least as wide as the form has it, and as its caption needs
        {"suiButton4", QStringLiteral("Zapsat fakturu"), {19, 35, -1, 27}, false, true},
        {"suiEdit1", QString(), {130, 10, 95, -1}, false, true},
        {"DateEdit1", QString(), {130, 35, 95, -1}, false, true},
        {"suiButton5", QStringLiteral("Zápis dodávky"), {1134, 18, 110, 48}, true, true},
        {"suiCheckBox2", QStringLiteral("doplnit burzu"), {1265, 15, -1, -1}, true, true},
        {"suiButton7", QStringLiteral("Burza"), {1265, 40, 93, 26}, false, true},
    };
    // The window is shown because isVisible stays false for every control until it is.
    window->show();
    ui::BottomPanel *panel = window->bottomPanel();
    EXPECT_EQ(panel->height(), 78);
    for (const auto &c : controls) {
        auto *control = panel->findChild<QWidget *>(QString::fromLatin1(c.name));
        ASSERT_NE(control, nullptr) << c.name;
        QString caption;
        // Captions come from a button's text, a label's text or a combo's current text; any other
        // widget has an empty caption.
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            caption = button->text();
        else if (auto *label = qobject_cast<QLabel *>(control))
            caption = label->text();
        else if (auto *combo = qobject_cast<QComboBox *>(control))
            caption = combo->currentText();
        EXPECT_EQ(caption, c.caption) << c.name;
        // pos() is relative to each control's own parent, which need not be the panel itself.
        EXPECT_EQ(control->pos(), c.place.topLeft()) << c.name;
        if (c.place.width() > 0) {
            EXPECT_EQ(control->width(), c.place.width()) << c.name;
        }
        if (c.place.height() > 0) {
            EXPECT_EQ(control->height(), c.place.height()) << c.name;
        }
        EXPECT_EQ(control->isEnabled(), c.enabled) << c.name;
        EXPECT_EQ(control->isVisible(), c.visible) << c.name;
    }
    QStringList types;
    // The radio captions are collected in child order, and that order is compared.
    for (QRadioButton *radio : panel->typ->findChildren<QRadioButton *>())
        types << radio->text();
    EXPECT_EQ(types, (QStringList{QStringLiteral("pouze příjem"), QStringLiteral("pouze výdej"),
                                  QStringLiteral("všechny doklady")}));
    EXPECT_EQ(panel->typButtons->checkedId(), 0);
    // three characters: a fourth is refused as typed
    QTest::keyClicks(panel->sklad, QStringLiteral("1234"));
    EXPECT_EQ(panel->sklad->text(), QStringLiteral("123"));
}

TEST_F(MainWindowTest, startUpOnTheServerSetsTheStateAndStoredValuesComeBackAndGoBack)
{
    TestDatabase database;
    // The logon file carries station number 03.
    site.writeLogonFor(database, QStringLiteral("CisloPC=03\r\n"));
    app::StoredValues stored;
    stored.openDialogFileName = QStringLiteral("/váha/wgschein_data.xml");
    stored.yearIndex = 2;
    // The values are saved before start() because start reads them from the program's ini file.
    stored.save(window->session().paths().programIni());

    window->start();
    EXPECT_EQ(errors, QStringList());
    EXPECT_TRUE(window->session().connection().isOpen());
    EXPECT_EQ(window->session().state().stationNo, QStringLiteral("03"));
    EXPECT_EQ(window->session().state().importFilePath, stored.openDialogFileName);
    // With nothing else set, the list is sorted by cislodokla in descending order.
    EXPECT_EQ(window->listing().inputs().orderClause, QStringLiteral("order by cislodokla DESC"));
    EXPECT_EQ(window->bottomPanel()->rok->currentIndex(), 2);
    // Starting writes exactly one row into historiem.
    EXPECT_EQ(database.count(QStringLiteral("historiem")), 1);

    // Going by the panel test, item 0 reads "Vše", so saving index 1 with the current year as its
    // text means item 1 is the current year.
    window->bottomPanel()->rok->setCurrentIndex(1);
    window->menus().opravdu->trigger();
    EXPECT_FALSE(window->isVisible());
    const app::StoredValues saved = app::StoredValues::load(window->session().paths());
    EXPECT_EQ(saved.openDialogFileName, stored.openDialogFileName);
    EXPECT_EQ(saved.yearIndex, 1);
    EXPECT_EQ(saved.yearText, QString::number(QDate::currentDate().year()));
}

// A settings file with a password every user of the machine may read is said in the status line.
TEST_F(MainWindowTest, aPasswordEveryoneMayReadIsSaidInTheStatusLine)
{
    TestDatabase database;
    // With an empty password there is nothing to warn about.
    site.writeLogonFor(database, QStringLiteral("Password=\r\n"));
    window->start();
    EXPECT_FALSE(window->statusLine()->text().contains(QStringLiteral("heslo")));
    const QString ini = site.root() + QStringLiteral("/kavrid05.ini");
    // The rewritten logon file has a password and may be read by other users.
    site.writeLogonFor(database, QStringLiteral("Password=tajne\r\n"));
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ReadOther);
    // A new window is started because the check is made during start.
    auto again =
        std::make_unique<ui::MainWindow>(app::AppPaths{site.programDir(), site.workingDir()},
                                         QStringList{QStringLiteral("vovuvaKOR")});
    again->start();
    EXPECT_TRUE(again->statusLine()->text().contains(
        QStringLiteral("obsahuje heslo k databázi a smí jej číst každý uživatel počítače")))
        << again->statusLine()->text().toStdString();
}

// Saved last year with the year then first in the list: after New Year its index names another
// year, its text still names the right one.
TEST_F(MainWindowTest, storedYearTextWinsOverItsIndex)
{
    const struct {
        int index;
        QString text;
        QString shown;
    } cases[] = {
        {1, QStringLiteral("2015"), QStringLiteral("2015")},
        {2, QString(), window->bottomPanel()->rok->itemText(2)}, // an older file: the index
        {0, QStringLiteral("2011"), QStringLiteral("2011")},     // typed, outside the list
    };
    for (const auto &c : cases) {
        app::StoredValues stored;
        stored.yearIndex = c.index;
        stored.yearText = c.text;
        stored.save(window->session().paths().programIni());
        // A new window is built for each case because the stored year is read at start.
        ui::MainWindow started({site.programDir(), site.workingDir()},
                               {QStringLiteral("vovuvaKOR")});
        started.start();
        EXPECT_EQ(started.bottomPanel()->rok->currentText(), c.shown);
        // The listing takes the same year text that the combo shows.
        EXPECT_EQ(started.listing().inputs().yearText, c.shown);
    }
}

TEST_F(MainWindowTest, portThatIsNotANumberShowsTheErrorAndSkipsTheLaterStepsButTheWindowOpens)
{
    // The port value is not a number, so start fails before the later steps, including the one
    // that sets the import path.
    site.writeLogon(QStringLiteral("SQLport=abc\r\n"));
    app::StoredValues stored;
    stored.openDialogFileName = QStringLiteral("/váha/wgschein_data.xml");
    stored.save(window->session().paths().programIni());

    window->start();
    window->show();
    // The message is the one the integer conversion gives, passed on word for word.
    EXPECT_EQ(errors, QStringList{QStringLiteral("'abc' is not a valid integer value")});
    EXPECT_EQ(window->session().state().importFilePath, QString());
    EXPECT_TRUE(window->isVisible());

    // Closing saves the stored values, and the file name read before the failure is written back
    // unchanged.
    window->close(); // the stored file name survives a failed start
    EXPECT_EQ(app::StoredValues::load(window->session().paths()).openDialogFileName,
              stored.openDialogFileName);
}

TEST_F(MainWindowTest, doListyClosesTheConnectionStartsTheCheckAndMinimises)
{
    TestDatabase database;
    site.writeLogonFor(database);
    window->start();
    window->show();
    ASSERT_TRUE(window->session().connection().isOpen());
    // A real mouse click is used, not a programmatic click.
    QTest::mouseClick(window->bottomPanel()->doListy, Qt::LeftButton);
    EXPECT_FALSE(window->session().connection().isOpen());
    EXPECT_TRUE(window->importTimer().isActive());
    // The import check then runs every 5000 ms.
    EXPECT_EQ(window->importTimer().interval(), 5000);
    EXPECT_TRUE(window->isMinimized());

    // bringToFront undoes the minimising and leaves the window visible.
    window->bringToFront();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, unattendedStartSwitchesAutoCommitOffAndGoesToTheTaskbar)
{
    TestDatabase database;
    site.writeLogonFor(database);
    ui::MainWindow unattended({site.programDir(), site.workingDir()},
                              {QStringLiteral("vovuvaKOR"), QStringLiteral("/m")});
    unattended.start();
    unattended.show();
    // In unattended mode, auto-commit is switched off and the connection is closed once start has
    // finished.
    EXPECT_FALSE(unattended.session().connection().autoCommit());
    EXPECT_FALSE(unattended.session().connection().isOpen());
    EXPECT_TRUE(unattended.importTimer().isActive());
    EXPECT_TRUE(unattended.isMinimized());
    EXPECT_EQ(database.count(QStringLiteral("historiem")), 1);
}

TEST_F(MainWindowTest, layoutFileIsDeletedWhenTheWindowGoesAfterSmazatNastaveni)
{
    const QString layout = site.workingDir() + QStringLiteral("/vazlab.slo");
    // An empty file is enough, since only its existence is checked.
    QFile(layout).open(QIODevice::WriteOnly);
    window->session().state().deleteLayoutOnExit = true;
    // Destroying the window is what removes the file, because deleteLayoutOnExit is set.
    window.reset();
    EXPECT_FALSE(QFile::exists(layout));
}

TEST(BusyWindow, sweepsItsBlockAcrossTheBar)
{
    ui::BusyWindow busy;
    busy.setText(QStringLiteral("Pracuji…"));
    busy.show();
    EXPECT_EQ(busy.size(), QSize(245, 65));
    EXPECT_TRUE(busy.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(busy.windowFlags() & Qt::FramelessWindowHint);
    // The block must pass 140 within three seconds, never go beyond 151 at the bar's end, and then
    // drop below 100 again, so it keeps moving instead of stopping at the end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return busy.blockPosition() > 140; }, 3000));
    EXPECT_LE(busy.blockPosition(), 151); // the block stops at the bar's far end
    EXPECT_TRUE(QTest::qWaitFor([&] { return busy.blockPosition() < 100; }, 3000));
}
