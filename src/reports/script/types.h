#pragma once

#include "reports/value.h"

#include <optional>

// The declared types of script variables, honoured loosely: a variable of a basic type holds
// values converted to it; any other type (TfrxMemoView, Variant…) holds whatever it is given.
namespace reports::script {

// What a fresh variable of `type` holds: 0, '', False or nothing.
Value initialValue(const QString &type);
// `value` converted to `type`; unchanged for a type that is not a basic one.
Value convertTo(const QString &type, const Value &value);
// Whether `TypeName(x)` is a type cast rather than a function call.
bool isTypeName(const QString &name);
// Integer, Double, String, Boolean, TDateTime and their kin: a cast to one converts the value.
bool isBasicType(const QString &name);

} // namespace reports::script
