#include "importcommands.h"

#include "app/session.h"
#include "db/error.h"
#include "errorguard.h"
#include "tickets/ticketlisting.h"

#include <QFileDialog>

namespace ui {

ImportCommands::ImportCommands(app::Session &session, QWidget *window)
    : QObject(window)
    , m_session(session)
    , m_window(window)
    , m_watch(session.paths().programIni(), session.paths().workingDir, watchHooks())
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
    try {
        const weighbridge::ImportSettings import = settings();
        weighbridge::takeOver(import.workingDir, import.filePath, [&] {
            return weighbridge::importTicket(m_session.connection(), import,
                                             weighbridge::ImportMode::Manual, m_session.dialogue());
        });
    } catch (const vk::Error &) {
        // the reconnect closed the list: bring it back, so the clerk does not think the tickets
        // are gone; the import's failure is the one to show
        try {
            m_session.listing().reopenOrRefresh();
        } catch (const vk::Error &) {
        }
        throw;
    }
    m_session.listing().reopenOrRefresh();
}

void ImportCommands::chooseFile()
{
    app::MainState &state = m_session.state();
    QFileDialog dialog(m_window, QString(), QString(), QStringLiteral("xml (*.xml)"));
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::AnyFile); // also one the weighbridge has yet to write
    if (!state.openDialogFileName.isEmpty())
        dialog.selectFile(state.openDialogFileName);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        state.openDialogFileName = dialog.selectedFiles().first();
    state.importFilePath = state.openDialogFileName;
}

void ImportCommands::showLastFailure()
{
    if (m_lastFailure.isEmpty())
        return;
    const QString failure = std::exchange(m_lastFailure, QString());
    reportError(failure);
}

} // namespace ui
