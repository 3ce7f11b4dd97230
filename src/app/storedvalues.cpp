/*
 * Reads the main form's remembered values through the layered program settings, and writes them
 * into a single INI file.
 */
#include "storedvalues.h"

#include "apppaths.h"
#include "inifile.h"

namespace app {

namespace {

const QString section = QStringLiteral("TForm1");
const QString fileNameKey = QStringLiteral("OpenDialog1_FileName");
const QString yearKey = QStringLiteral("suiComboBoxRok_ItemIndex");
const QString yearTextKey = QStringLiteral("suiComboBoxRok_Text");

} // namespace

StoredValues StoredValues::load(const AppPaths &paths)
{
    app::IniFile file = paths.programSettings();
    file.load();
    StoredValues values;
    values.openDialogFileName = file.value(section, fileNameKey);
    // A missing year index reads as 0, and text that is not a number also gives 0 through toInt.
    values.yearIndex = file.value(section, yearKey, QStringLiteral("0")).toInt();
    values.yearText = file.value(section, yearTextKey);
    return values;
}

void StoredValues::save(const QString &iniPath) const
{
    app::IniFile file(iniPath);
    // Loading first keeps the file's other sections and keys when it is written back.
    file.load();
    file.setValue(section, fileNameKey, openDialogFileName);
    file.setValue(section, yearKey, QString::number(yearIndex));
    file.setValue(section, yearTextKey, yearText);
    file.save();
}

} // namespace app
