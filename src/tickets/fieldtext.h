#pragma once

#include "db/resultset.h"

#include <QLocale>

namespace tickets {

// A field as the grid shows it: numbers in the regional form without grouping, dates in the
// regional short form, NULL as an empty text.
QString fieldText(const db::ResultSet &rows, int row, int column,
                  const QLocale &locale = QLocale());

// A value in the server's form ("1234.50", "2026-07-15") as the grid shows a field of its kind.
QString valueText(db::ColumnKind kind, const QString &value, const QLocale &locale = QLocale());

bool isNumberKind(db::ColumnKind kind);

} // namespace tickets
