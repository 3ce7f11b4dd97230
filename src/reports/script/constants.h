#pragma once

#include "reports/value.h"

#include <optional>

namespace reports::script {

// The named constants every script knows: True, False, nil, CrLf and the colours clBlack …
// clWhite, clNone as Delphi's BGR numbers. By name in capitals.
std::optional<Value> namedConstant(const QString &upperName);

} // namespace reports::script
