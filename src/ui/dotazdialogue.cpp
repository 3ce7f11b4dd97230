#include "dotazdialogue.h"

#include "dotazbox.h"

namespace ui {

DotazDialogue::DotazDialogue(DotazBox &box, QWidget *parent)
    : m_box(box)
    , m_parent(parent)
{
}

int DotazDialogue::show(const app::Message &message)
{
    // every message carries its own title: one without shows the program's, never the title
    // the box had for the message before
    m_box.caption = message.title.value_or(DotazBox::programCaption());
    m_box.text = message.text;
    m_box.icon = message.icon;
    m_box.buttonCount = int(std::clamp<qsizetype>(message.buttons.size(), 1, 3));
    for (int i = 0; i < m_box.buttonCount; ++i) {
        m_box.buttonCaptions[size_t(i)] = message.buttons.value(i, QStringLiteral("OK"));
        m_box.buttonResults[size_t(i)] = i == 0 ? DotazBox::Confirm : DotazBox::Cancel;
    }
    return m_box.show(m_parent);
}

void DotazDialogue::tell(const app::Message &message)
{
    show(message);
}

bool DotazDialogue::ask(const app::Message &question)
{
    return show(question) == DotazBox::Confirm;
}

void DotazDialogue::wait(int milliseconds)
{
    app::waitWithEvents(milliseconds);
}

} // namespace ui
