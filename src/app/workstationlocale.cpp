/*
 * Picks the regional format from the settings file or the workstation and makes it the QLocale
 * default. It also pins the C library's number format to "C", so files the program writes keep a
 * decimal point.
 */
#include "workstationlocale.h"

#include "apppaths.h"
#include "inifile.h"

#include <clocale>

namespace app {

QLocale workstationLocale(const QString &configured, const QLocale &system)
{
    if (!configured.trimmed().isEmpty()) {
        const QLocale named(configured.trimmed());
        // A name that resolves only to the C locale is skipped, as if none were configured.
        if (named.language() != QLocale::C)
            return named;
    }
    if (system.language() == QLocale::C)
        return QLocale(QLocale::Czech, QLocale::Czechia);
    return system;
}

void keepFilesLocaleFree()
{
    std::setlocale(LC_NUMERIC, "C");
}

void useWorkstationLocale(const AppPaths &paths)
{
    keepFilesLocaleFree();
    IniFile ini = paths.programSettings();
    ini.load();
    QLocale::setDefault(
        workstationLocale(ini.value(QStringLiteral("Regional"), QStringLiteral("Locale"))));
}

} // namespace app
