#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace ui {

// Before a window closes over values typed and not saved: "Uložit" saves them and closes
// (unless saving fails, which keeps the window open), "Zahodit" closes without them, "Zrušit"
// stays. True when the window may close; nothing is asked when nothing is unsaved.
bool mayCloseWithUnsaved(QWidget *window, bool unsaved, const QString &question,
                         const std::function<void()> &save);

} // namespace ui
