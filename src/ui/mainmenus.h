/*
 * Declares MainMenus, a plain struct of pointers to the menus and actions that buildMainMenus
 * creates. Each pointer is null until that call fills it in, and the Qt menus own the objects.
 */
#pragma once

#include <array>

class QAction;
class QMainWindow;
class QMenu;
class QWidget;

namespace ui {

// The main window's menu bar and the grid's context menu.
struct MainMenus {
    QAction *archiv = nullptr; // tick item
    QAction *cmr = nullptr;
    QAction *kontrolaVazenichListu = nullptr;
    QAction *stavSkladu = nullptr;
    QAction *smazatVL = nullptr;
    QAction *zmenaSkladu = nullptr; // tick item
    QAction *cenik = nullptr;
    QAction *cenikSuseniCisteni = nullptr;
    QAction *nastaveni = nullptr;
    QAction *upravitSablonu = nullptr;
    QAction *obnovitSablonu = nullptr;
    QAction *smazatNastaveniSloupcu = nullptr;
    QAction *ulozeniNastaveniSloupcu = nullptr;
    QAction *kontrolaNoveVerze = nullptr;
    QAction *opravdu = nullptr;

    // The grid's context menu is owned by the window and is not on the menu bar.
    QMenu *gridMenu = nullptr;
    QAction *setriditVzestupne = nullptr;
    QAction *setriditSestupne = nullptr;
    QAction *hledatDoklad = nullptr;
    QMenu *filtr = nullptr;
    // The index order matches the operators passed to FilterCommands::addStep.
    std::array<QAction *, 6> filtrOperators{}; // "=", "<>", ">", ">=", "<", "<="
    QAction *filtrZobrazit = nullptr;
    QAction *filtrSmazatCely = nullptr;
    QAction *filtrSmazatPosledni = nullptr;
    QAction *exportDoExcelu = nullptr;
    QAction *tiskCmr = nullptr;
    QAction *rozpisCeny = nullptr;
    QAction *historieZmen = nullptr;
    QAction *tiskTabulkyRozpis = nullptr;
};

// The pointers are valid only while the window that owns the menus exists.
MainMenus buildMainMenus(QMainWindow *window);

} // namespace ui
