#pragma once

#include "commandline.h"

namespace cli {

// "database create" and "database upgrade": a site's database made from the definitions the
// program carries, and the program's own tables brought up to date.
QList<Command> databaseCommands();

} // namespace cli
