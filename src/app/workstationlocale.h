#pragma once

#include <QLocale>
#include <QString>

namespace app {

struct AppPaths;

// The regional format the program works in: the one named by [Regional] Locale= of the
// program's settings file ("cs_CZ", "de_DE"), else the workstation's. A workstation whose
// environment names no locale (a service started with LANG=C, a shell without LANG) counts as
// Czech, the office's own format.
QLocale workstationLocale(const QString &configured, const QLocale &system = QLocale::system());

// Makes that format the default of every number, date and time the program reads or shows, and
// keeps the files the program writes free of it.
void useWorkstationLocale(const AppPaths &paths);

// The application object sets the C library's locale from the environment, so under a Czech
// desktop every C library that prints a number (libxlsxwriter's cell values and column widths)
// would write a decimal comma into files that must carry a point. Numbers the user sees go
// through QLocale, which this leaves alone.
void keepFilesLocaleFree();

} // namespace app
