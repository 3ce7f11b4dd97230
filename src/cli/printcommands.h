#pragma once

#include "commandline.h"

namespace cli {

// The options' names the print commands share.
inline const QString Archive = QStringLiteral("archive");
inline const QString Type = QStringLiteral("type");
inline const QString Filter = QStringLiteral("filter");
inline const QString Pdf = QStringLiteral("pdf");
inline const QString Xlsx = QStringLiteral("xlsx");

// print table, print template, stock, export list: their names, usage and options, without
// what they run. They lay text out with fonts or write workbooks, which takes libraries the
// other commands start without, so they run in a program of their own beside vovuvakor-cli.
QList<Command> printCommandTable();
// The same with what they run, in that program.
QList<Command> printCommands();

} // namespace cli
