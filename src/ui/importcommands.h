#pragma once

#include "app/dialogue.h"
#include "weighbridge/importwatch.h"
#include "weighbridge/ticketimport.h"

#include <QObject>

class QWidget;

namespace app {
class Session;
}

namespace ui {

// The main window's ticket import: the button "Načíst vážní list", "Servis" → "Nastavení" and
// the periodic check of the unattended mode.
class ImportCommands : public QObject {
    Q_OBJECT
public:
    // window: the parent of the file dialog, and while it is minimised nobody is at it.
    ImportCommands(app::Session &session, QWidget *window);

    // Milliseconds between connection attempts (shortened by the tests).
    void setRetryWait(int milliseconds) { m_retryWait = milliseconds; }
    // The last failure of the unattended import, shown when the window comes back.
    const QString &lastFailure() const { return m_lastFailure; }

    void importByHand();
    void chooseFile();
    // The unattended mode's check, from "do lišty" on.
    void startWatching() { m_watch.start(); }
    weighbridge::ImportWatch &watch() { return m_watch; }
    void showLastFailure();

private:
    weighbridge::ImportSettings settings() const;
    weighbridge::ImportOutcome importUnattended();
    weighbridge::ImportWatch::Hooks watchHooks();

    app::Session &m_session;
    QWidget *m_window;
    weighbridge::ImportWatch m_watch;
    int m_retryWait = 3000;
    QString m_lastFailure;
};

} // namespace ui
