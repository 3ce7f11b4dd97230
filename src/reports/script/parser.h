#pragma once

#include "scripterror.h"
#include "syntaxtree.h"

namespace reports::script {

// Reads a whole script: declarations, then the main block ending with "end.". An empty text is
// an empty program. Throws ScriptError with the line of the first fault.
Program parseProgram(const QString &source);

} // namespace reports::script
