#pragma once

#include <QString>

namespace app {

struct AppPaths;

// The main window's values kept between runs in section "TForm1" of the program's settings file.
struct StoredValues {
    QString openDialogFileName;
    int yearIndex = 0;
    // The year shown, kept beside its index: the list of years begins at the current one, so
    // after New Year the same index names another year. The text wins when present.
    QString yearText;

    static StoredValues load(const AppPaths &paths);
    void save(const QString &iniPath) const;
};

} // namespace app
