#pragma once

#include <QLocale>
#include <QString>

namespace app {

// The regional format the program works in: the one named by [Regional] Locale= of the
// program's settings file ("cs_CZ", "de_DE"), else the workstation's. A workstation whose
// environment names no locale (a service started with LANG=C, a shell without LANG) counts as
// Czech, the office's own format.
QLocale workstationLocale(const QString &configured, const QLocale &system = QLocale::system());

// Makes that format the default of every number, date and time the program reads or shows.
void useWorkstationLocale(const QString &programIni);

} // namespace app
