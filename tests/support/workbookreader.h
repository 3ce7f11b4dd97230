#pragma once

#include <QString>
#include <QStringList>

// The rows of a workbook's first sheet as a real reader sees them (Python's openpyxl): one line
// per row, cells joined by "|", each cell as its Python type and value ("int:815",
// "str:ABC", "datetime:2015-02-01 00:00:00", "None").
QStringList workbookRows(const QString &path);
// Each column's width in characters, as Excel reads it.
QList<double> workbookColumnWidths(const QString &path);
// The rows of a workbook's first sheet as LibreOffice reads it (headless, converted to CSV with
// the values in plain form): one line per row, cells joined by ",".
QStringList workbookRowsByLibreOffice(const QString &path);
