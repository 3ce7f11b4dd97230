#include "importcommands.h"

#include "app/session.h"
#include "errorguard.h"
#include "tickets/ticketlisting.h"

#include <QFileDialog>
#include <QTimer>

namespace ui {

ImportCommands::ImportCommands(app::Session &session, QWidget *window, QTimer &importTimer)
    : QObject(window)
    , m_session(session)
    , m_window(window)
    , m_importTimer(importTimer)
    , m_watch(session.paths().programIni(), watchHooks())
{
}

weighbridge::ImportWatch::Hooks ImportCommands::watchHooks()
{
    weighbridge::ImportWatch::Hooks hooks;
    hooks.mayImport = [this] { return m_window->isMinimized(); };
    hooks.filePath = [this] { return m_session.state().importFilePath; };
    hooks.runImport = [this] { return importUnattended(); };
    hooks.reportFailure = [this](const QString &failure) { m_lastFailure = failure; };
    return hooks;
}

weighbridge::ImportSettings ImportCommands::settings() const
{
    weighbridge::ImportSettings settings = weighbridge::importSettingsOf(m_session);
    settings.retryWaitMilliseconds = m_retryWait;
    return settings;
}

// Nobody is at the window: nothing is asked, and what went wrong is kept for later instead of
// stacking message boxes over a minimised window.
weighbridge::ImportOutcome ImportCommands::importUnattended()
{
    app::SilentDialogue dialogue;
    const auto outcome = weighbridge::importTicket(m_session.connection(), settings(),
                                                   weighbridge::ImportMode::Automatic, dialogue);
    if (!dialogue.lastMessage().isEmpty())
        m_lastFailure = dialogue.lastMessage();
    return outcome;
}

void ImportCommands::importByHand()
{
    weighbridge::importTicket(m_session.connection(), settings(), weighbridge::ImportMode::Manual,
                              m_session.dialogue());
    m_session.listing().reopenOrRefresh();
}

void ImportCommands::chooseFile()
{
    app::MainState &state = m_session.state();
    QFileDialog dialog(m_window, QString(), QString(), QStringLiteral("xml (*.xml)"));
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!state.openDialogFileName.isEmpty())
        dialog.selectFile(state.openDialogFileName);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        state.openDialogFileName = dialog.selectedFiles().first();
    state.importFilePath = state.openDialogFileName;
}

void ImportCommands::checkForNewFile()
{
    m_watch.tick(m_importTimer);
}

void ImportCommands::showLastFailure()
{
    if (m_lastFailure.isEmpty())
        return;
    const QString failure = std::exchange(m_lastFailure, QString());
    reportError(failure);
}

} // namespace ui
