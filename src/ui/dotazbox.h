#pragma once

#include "app/dialogue.h"

#include <QString>
#include <array>

class QWidget;

namespace ui {

// The main window's one message box. Its settings persist between uses: a use that leaves a
// setting alone shows what the previous use left there.
class DotazBox {
public:
    using Icon = app::Message::Icon;
    static constexpr int Confirm = 1;
    static constexpr int Cancel = 2;

    static QString programCaption() { return QStringLiteral("Vážní listy KOR"); }

    QString caption = programCaption();
    QString text;
    Icon icon = Icon::None;
    int buttonCount = 1;
    std::array<QString, 3> buttonCaptions = {QStringLiteral("OK"), QStringLiteral("Cancel"),
                                             QStringLiteral("Cancel")};
    std::array<int, 3> buttonResults = {Confirm, Cancel, Cancel};

    // Shows the box modally, centred on the screen, and returns the pressed button's result.
    int show(QWidget *parent = nullptr) const;
};

} // namespace ui
