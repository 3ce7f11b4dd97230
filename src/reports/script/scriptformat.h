#pragma once

#include "reports/value.h"

#include <QList>

namespace reports {
struct Separators;
}

namespace reports::script {

// Delphi's Format: %s, %d, %u, %x, %f, %n, %g, %e, %m with index, width and precision
// (%0:s, %-8s, %.2f), "%%" a per-cent sign. Throws ExpressionError on a specifier it cannot use
// or an argument too few.
QString formatArguments(const QString &pattern, const QList<Value> &arguments,
                        const Separators &separators);

} // namespace reports::script
