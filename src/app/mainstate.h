#pragma once

#include <QString>

namespace app {

// What the main window, its commands and the command line share about the current run. The
// list's own inputs (archive, type, year, order, filter) belong to the ticket listing.
struct MainState {
    QString stationNo = QStringLiteral("00");
    QString moduleCode;
    QString importFilePath;
    QString openDialogFileName; // the file "Nastavení" last chose; kept between runs
    bool deleteLayoutOnExit = false;
    bool unattended = false;
};

} // namespace app
