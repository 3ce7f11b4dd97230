#pragma once

#include "app/dialogue.h"

class QWidget;

namespace ui {

class DotazBox;

// The window's side of the conversation: every message goes through the main window's message
// box, whose settings persist between uses (a message without a title keeps the caption).
class DotazDialogue : public app::Dialogue {
public:
    DotazDialogue(DotazBox &box, QWidget *parent);

    void tell(const app::Message &message) override;
    bool ask(const app::Message &question) override;
    void wait(int milliseconds) override;

private:
    int show(const app::Message &message);

    DotazBox &m_box;
    QWidget *m_parent;
};

} // namespace ui
