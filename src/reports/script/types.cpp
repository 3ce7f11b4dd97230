/*
 * Maps declared type names to five basic kinds through one case-insensitive table. On that table
 * it builds the start value of a variable, the conversion of values assigned to it and the tests
 * for casts. Any name outside the table counts as Other and leaves values as given.
 */
#include "types.h"

#include <QHash>
#include <cmath>

namespace reports::script {

namespace {

enum class Basic { Other, Integer, Real, Text, Boolean, Moment };

Basic basicOf(const QString &type)
{
    static const QHash<QString, Basic> types{
        {"INTEGER", Basic::Integer},  {"LONGINT", Basic::Integer},  {"INT64", Basic::Integer},
        {"CARDINAL", Basic::Integer}, {"WORD", Basic::Integer},     {"BYTE", Basic::Integer},
        {"EXTENDED", Basic::Real},    {"DOUBLE", Basic::Real},      {"SINGLE", Basic::Real},
        {"REAL", Basic::Real},        {"CURRENCY", Basic::Real},    {"STRING", Basic::Text},
        {"CHAR", Basic::Text},        {"WIDESTRING", Basic::Text},  {"ANSISTRING", Basic::Text},
        {"BOOLEAN", Basic::Boolean},  {"TDATETIME", Basic::Moment}, {"TDATE", Basic::Moment},
        {"TTIME", Basic::Moment}};
    return types.value(type.toUpper(), Basic::Other);
}

} // namespace

Value initialValue(const QString &type)
{
    switch (basicOf(type)) {
    case Basic::Integer:
    // Integer and Real kinds both start at the number 0.
    case Basic::Real: return 0.0;
    case Basic::Text: return QString();
    case Basic::Boolean: return false;
    // A date or time variable starts at day number 0.
    case Basic::Moment: return fromDayNumber(0);
    case Basic::Other: break;
    }
    // Other types start with an empty Value.
    return {};
}

Value convertTo(const QString &type, const Value &value)
{
    switch (basicOf(type)) {
    // Integers are rounded, not cut off; std::round sends halves away from zero, so 2.5 gives 3
    // and -2.5 gives -3.
    case Basic::Integer: return std::round(value.toNumber());
    case Basic::Real: return value.toNumber();
    case Basic::Text: return value.toText();
    case Basic::Boolean: return value.toBoolean();
    case Basic::Moment: return value.toDateTime();
    case Basic::Other: break;
    }
    return value;
}

bool isBasicType(const QString &name)
{
    return basicOf(name) != Basic::Other;
}

bool isTypeName(const QString &name)
{
    static const QStringList classes{"VARIANT",     "TOBJECT",  "TCOMPONENT", "TSTRINGS",
                                     "TSTRINGLIST", "TDATASET", "TFONT"};
    const QString upper = name.toUpper();
    // Besides the basic types and the listed classes, any name starting with TFRX counts, such as
    // TfrxMemoView.
    return isBasicType(upper) || classes.contains(upper) || upper.startsWith(u"TFRX");
}

} // namespace reports::script
