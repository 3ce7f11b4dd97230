#pragma once

#include "commandline.h"

namespace cli {

// print table, print template, stock, export list.
QList<Command> printCommands();

} // namespace cli
