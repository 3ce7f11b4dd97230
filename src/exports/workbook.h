#pragma once

#include <QString>
#include <QStringList>

namespace app {
struct AppPaths;
}

namespace exports {

class ExportTable;

// The workbook extension the installed Excel writes: "xls" for versions 10.0 and 11.0, "xlsx"
// for 12.0 to 16.0, the newest found deciding; empty without Office.
QString excelExtension(const QStringList &versions);
// The Office versions of the workstation: `vovuvaKOR.ini`, section "Office", key "Versions"
// (comma-separated), else "16.0".
QStringList officeVersions(const app::AppPaths &paths);
// "<folder>/<baseName>.<extension>"; with no extension the name ends in ".".
QString workbookPath(const QString &folder, const QString &baseName, const QString &extension);

// Writes one worksheet: titles in row 1, the rows below. "xls" is written as an Excel 2003 XML
// Spreadsheet; anything else as xlsx, row by row in constant memory. An older file of the name
// is deleted first. Throws vk::Error when the workbook cannot be written.
void writeWorkbook(const QString &path, const QString &extension, const ExportTable &table);

} // namespace exports
