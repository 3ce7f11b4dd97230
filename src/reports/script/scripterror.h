#pragma once

#include <QString>

namespace reports::script {

// A script that cannot be read or that failed while running: the line and what went wrong.
struct ScriptError {
    int line = 0;
    QString message;
};

} // namespace reports::script
