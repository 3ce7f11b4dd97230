/*
 * Builds the main window's menu bar and the grid's context menu and fills a MainMenus with each
 * action, so that other code can connect them. Every item gets an object name, by which code and
 * tests can find it. buildMainMenus builds the bar and then the grid menu. The actions belong to
 * their Qt menus, and the struct only points at them.
 */
#include "mainmenus.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace ui {

namespace {

// Each call appends to the end of the menu, so the order of the calls is the order of the items.
QAction *item(QMenu *menu, const char *objectName, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(objectName));
    return action;
}

void buildMenuBar(QMainWindow *window, MainMenus &m)
{
    QMenuBar *bar = window->menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    // The bar holds four menus, Archiv, Kontrola, Servis and Konec, in that order.
    QMenu *archiv = bar->addMenu(QStringLiteral("Archiv"));
    m.archiv = item(archiv, "Archiv1", QStringLiteral("Archiv"));
    // A checkable action carries a tick that toggles each time it is triggered.
    m.archiv->setCheckable(true);
    archiv->addSeparator();
    m.cmr = item(archiv, "CMR1", QStringLiteral("CMR"));

    QMenu *kontrola = bar->addMenu(QStringLiteral("Kontrola"));
    m.kontrolaVazenichListu =
        item(kontrola, "Kontrolavanchlist1", QStringLiteral("Kontrola vážních listů"));
    m.stavSkladu = item(kontrola, "Stavsklad1", QStringLiteral("Stav skladů"));
    kontrola->addSeparator();
    m.smazatVL = item(kontrola, "SmazatVL1", QStringLiteral("Smazat VL"));
    m.zmenaSkladu = item(kontrola, "Zmnaskladu1", QStringLiteral("Změna skladu"));
    m.zmenaSkladu->setCheckable(true);

    QMenu *servis = bar->addMenu(QStringLiteral("Servis"));
    m.cenik = item(servis, "Cenk1", QStringLiteral("Ceník"));
    m.cenikSuseniCisteni = item(servis, "Cenksueni1", QStringLiteral("Ceník sušení, čištění"));
    m.nastaveni = item(servis, "Nastaven1", QStringLiteral("Nastavení"));
    m.upravitSablonu = item(servis, "UpravitSablonu1", QStringLiteral("Upravit šablonu…"));
    m.obnovitSablonu = item(servis, "ObnovitSablonu1", QStringLiteral("Obnovit původní šablonu…"));
    servis->addSeparator();
    m.smazatNastaveniSloupcu =
        item(servis, "Smazatnastavensloupc1", QStringLiteral("Smazat nastavení sloupců"));
    m.ulozeniNastaveniSloupcu =
        item(servis, "Uloennastavensloupc1", QStringLiteral("Uložení nastavení sloupců"));
    m.kontrolaNoveVerze = item(servis, "Kontrolanovverze1", QStringLiteral("Kontrola nové verze"));

    QMenu *konec = bar->addMenu(QStringLiteral("Konec"));
    m.opravdu = item(konec, "Opravdu1", QStringLiteral("Opravdu"));
}

void buildGridMenu(QMainWindow *window, MainMenus &m)
{
    // The grid menu is parented to the window so it is deleted with it; it is not put on the menu
    // bar and shows only when opened.
    m.gridMenu = new QMenu(window);
    m.gridMenu->setObjectName(QStringLiteral("PopupMenu1"));
    QMenu *grid = m.gridMenu;
    m.setriditVzestupne =
        item(grid, "Setiditpodlesloupce1", QStringLiteral("Setřídit podle sloupce"));
    m.setriditSestupne = item(grid, "Setiditpodlesloupcesestupn1",
                              QStringLiteral("Setřídit podle sloupce - sestupně"));
    grid->addSeparator();
    m.hledatDoklad = item(grid, "Hledatdokladvseznamu1", QStringLiteral("Hledat doklad v seznamu"));
    grid->addSeparator();
    m.filtr = grid->addMenu(QStringLiteral("FILTR"));
    m.filtr->setObjectName(QStringLiteral("FILTR1"));
    // This order gives each operator its index in filtrOperators, which FilterCommands passes to
    // addStep and uses to place the captions.
    const char *operators[] = {"=", "<>", ">", ">=", "<", "<="};
    for (int i = 0; i < 6; ++i) {
        // char('1' + i) turns index 0 to 5 into the digits '1' to '6', so the names run from
        // "FiltrOperator1" to "FiltrOperator6".
        m.filtrOperators[size_t(i)] =
            item(m.filtr, QByteArray("FiltrOperator").append(char('1' + i)).constData(),
                 QString::fromLatin1(operators[i]));
    }
    m.filtrZobrazit = item(grid, "FILTRzobrazitfiltr1", QStringLiteral("FILTR - zobrazit filtr"));
    m.filtrSmazatCely =
        item(grid, "FILTRsmazatcelfiltr1", QStringLiteral("FILTR - smazat celý filtr"));
    m.filtrSmazatPosledni =
        item(grid, "FILTRsmazatposledn1", QStringLiteral("FILTR - smazat poslední"));
    grid->addSeparator();
    m.exportDoExcelu = item(grid, "ExportdoExcelu1", QStringLiteral("Export do Excelu"));
    grid->addSeparator();
    m.tiskCmr = item(grid, "TiskCMR1", QStringLiteral("Tisk CMR"));
    grid->addSeparator();
    m.rozpisCeny = item(grid, "RozpisCeny1", QStringLiteral("Rozpis ceny"));
    // The shortcut is Ctrl+R.
    m.rozpisCeny->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m.rozpisCeny->setShortcutContext(Qt::WindowShortcut);
    // A shortcut fires only for an action added to a visible widget, so adding it to the window
    // lets Ctrl+R work anywhere in the window.
    window->addAction(m.rozpisCeny); // the key works without the menu open
    m.historieZmen = item(grid, "HistorieZmen1", QStringLiteral("Historie změn"));
    m.tiskTabulkyRozpis =
        item(grid, "TiskTabulkySRozpisem1", QStringLiteral("Tisk tabulky s rozpisem ceny"));
}

} // namespace

MainMenus buildMainMenus(QMainWindow *window)
{
    MainMenus menus;
    buildMenuBar(window, menus);
    buildGridMenu(window, menus);
    return menus;
}

} // namespace ui
