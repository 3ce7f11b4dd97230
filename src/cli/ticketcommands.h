#pragma once

#include "commandline.h"

namespace cli {

// check-connection, import, watch, settle, explain, history, check-sequence, update-check.
QList<Command> ticketCommands();

} // namespace cli
