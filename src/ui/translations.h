#pragma once

namespace ui {

// Qt's own texts (the file dialog, standard buttons, the context menus of edits) in Czech, like
// the rest of the program. Returns false when the translation is not installed.
bool installCzechQtTexts();

} // namespace ui
