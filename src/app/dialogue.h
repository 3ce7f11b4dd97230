#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace app {

// One message of the program to its user, as the main window's message box shows it.
struct Message {
    enum class Icon { None, Warning, Stop, Information, Help };

    std::optional<QString> title; // none: the program's own caption
    QString text;
    Icon icon = Icon::None;
    QStringList buttons{QStringLiteral("OK")}; // the first confirms, the others cancel
};

// The program's side of the conversation with whoever runs it. The window answers through its
// message box; a run nobody watches answers through SilentDialogue.
class Dialogue {
public:
    virtual ~Dialogue() = default;
    // Shows the message until it is acknowledged.
    virtual void tell(const Message &message) = 0;
    // True when the first, confirming button was chosen.
    virtual bool ask(const Message &question) = 0;
    // Lets time pass; a window goes on handling its events meanwhile.
    virtual void wait(int milliseconds) = 0;
};

// Nobody is there: every question is confirmed, and the last message is kept for whoever looks
// later (the window when it is restored, the command line's error output).
class SilentDialogue : public Dialogue {
public:
    void tell(const Message &message) override { m_lastMessage = message.text; }
    bool ask(const Message &) override { return true; }
    void wait(int milliseconds) override;

    const QString &lastMessage() const { return m_lastMessage; }

private:
    QString m_lastMessage;
};

// Waits while the event loop goes on, so timers and windows stay alive.
void waitWithEvents(int milliseconds);

} // namespace app
