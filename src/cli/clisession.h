#pragma once

#include "app/dialogue.h"
#include "app/session.h"
#include "weighbridge/ticketimport.h"

#include <QStringList>

namespace cli {

// Where this program's files are: the program's folder and the working directory.
app::AppPaths programPaths();
// Names the application and sets the workstation's regional format, as the window does.
void prepareRun();

// A run of the command line: nobody answers questions, and the last message becomes the
// command's error.
class CliSession {
public:
    CliSession();

    app::Session &session() { return m_session; }
    const app::AppPaths &paths() const { return m_session.paths(); }
    app::SilentDialogue &dialogue() { return m_dialogue; }
    db::Connection &connection() { return m_session.connection(); }

    // Connects as the program does at start: the settings file one folder above the working
    // directory, the login-history row written.
    void connectAsProgram();
    // The file given, else the one chosen in the program.
    void chooseFile(const QString &given);
    weighbridge::ImportOutcome importAutomatically(QString *number = nullptr);

private:
    app::SilentDialogue m_dialogue;
    app::Session m_session;
};

} // namespace cli
