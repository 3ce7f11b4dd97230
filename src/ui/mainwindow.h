#pragma once

#include "app/session.h"
#include "app/storedvalues.h"
#include "bottompanel.h"
#include "dotazbox.h"
#include "dotazdialogue.h"
#include "mainmenus.h"
#include "tickets/ticketlisting.h"

#include <QMainWindow>
#include <QTimer>

class QLabel;

namespace ui {

class FilterCommands;
class MaintenanceCommands;
class CmrDialog;
class ImportCommands;
class ListCommands;
class SettlementCommands;
class TicketGrid;

// "TForm1": the program's main window. It owns the session (connection, shared state, paths,
// its message box as the user's side of the conversation) and the ticket listing, and wires its
// menus and buttons to the commands of each area.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(app::AppPaths paths, QStringList arguments, QWidget *parent = nullptr);
    ~MainWindow() override;

    static QString title() { return QStringLiteral("Vážní a laboratorní listy KOR"); }

    // Restores the stored values and runs the start-up steps; the caller shows the window.
    void start();

    app::Session &session() { return m_session; }
    tickets::TicketListing &listing() { return m_listing; }
    DotazBox &dotaz() { return m_dotaz; }
    const MainMenus &menus() const { return m_menus; }
    BottomPanel *bottomPanel() const { return m_bottom; }
    TicketGrid *grid() const { return m_grid; }
    CmrDialog *cmrDialog() const { return m_cmr; }
    ImportCommands &imports() { return *m_imports; }
    QLabel *listCaption() const { return m_listCaption; }
    QLabel *statusLine() const { return m_statusLine; }
    QTimer &importTimer();

    // "do lišty": the connection closed, the periodic import check on, the window minimised.
    void doListy();
    // Called when another start of the program asks this one to come forward.
    void bringToFront();
    // A start that found the program running leaves the stored values to the running one.
    void leaveStoredValuesAlone() { m_savesStoredValues = false; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildListPanel();
    void connectActions();
    void connectListInputs();
    void rebuildList();
    void updateStatusLine();
    void openSearch();
    void restoreYear(const app::StoredValues &stored);
    void runStartupSteps();
    void saveStoredValues();

    QStringList m_arguments;
    DotazBox m_dotaz;
    DotazDialogue m_dialogue;
    app::Session m_session;
    tickets::TicketListing m_listing;
    MainMenus m_menus;
    BottomPanel *m_bottom = nullptr;
    QLabel *m_listCaption = nullptr;
    QLabel *m_statusLine = nullptr;
    QStringList m_settingsNotices; // what the office should know of kavrid05.ini
    QString m_servingNode;         // the cluster node that took over after one was lost
    TicketGrid *m_grid = nullptr;
    ListCommands *m_listCommands = nullptr;
    FilterCommands *m_filter = nullptr;
    MaintenanceCommands *m_maintenance = nullptr;
    CmrDialog *m_cmr = nullptr;
    ImportCommands *m_imports = nullptr;
    SettlementCommands *m_settlement = nullptr;
    QTimer m_resizeSettle;
    bool m_savesStoredValues = true;
};

} // namespace ui
