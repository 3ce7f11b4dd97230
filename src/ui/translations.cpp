/*
 * Loads Qt's Czech base translation from Qt's own translations folder and installs it in the
 * application.
 */
#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ui {

bool installCzechQtTexts()
{
    // The translator is parented to the application so it lives as long as the application; it is
    // deleted when loading fails.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_cs"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace ui
