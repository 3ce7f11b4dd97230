#pragma once

#include "reporttemplate.h"
#include "value.h"

namespace reports {

struct Separators;

// How a memo shows one value: its display format (or the inline tag of the expression), zeros
// hidden when asked. A format that does not fit the value shows the value plainly.
QString displayText(const Value &value, const DisplayFormat &format, bool hideZeros,
                    const Separators &separators);
// The display format an inline tag stands for: "n%2.2n", "d dd.mm.yyyy", "bNe,Ano".
DisplayFormat inlineFormat(QChar kind, const QString &tag);

} // namespace reports
