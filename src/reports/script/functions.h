#pragma once

#include "reports/value.h"

#include <QList>
#include <QString>
#include <optional>

namespace reports {

struct Separators;

// The built-in functions of the report language, called by their upper-case name with their
// arguments evaluated: text (Copy, Pos, Length, Trim…, UpperCase, StringReplace, Chr, Ord,
// QuotedStr…), conversion (IntToStr, FloatToStr, StrToInt…, DateToStr, StrToDate, FormatFloat,
// FormatDateTime…), numbers (Round, Trunc, Int, Frac, Abs, Sqrt, Power) and dates (EncodeDate,
// EncodeTime, DayOf, MonthOf, YearOf, DayOfWeek, IncMonth, IsLeapYear…), as the format's own
// library has them. Text is read and written in the workstation's regional format. None for a
// name the library does not have; too few arguments or a value a function cannot take throws
// ExpressionError.
std::optional<Value> callBuiltin(const QString &name, const QList<Value> &arguments,
                                 const Separators &separators);

} // namespace reports
