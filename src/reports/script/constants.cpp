/*
 * Looks up the script's named constants, by upper-case name, in a table built once. An unknown
 * name yields nullopt rather than an error, while NIL is present as an empty Value.
 */
#include "constants.h"

#include <QHash>

namespace reports::script {

std::optional<Value> namedConstant(const QString &upperName)
{
    // Colours are Delphi numbers with red in the low byte: CLRED is 0x0000FF and CLBLUE 0xFF0000.
    // CLGRAY and CLGREY are both spellings of one value.
    static const QHash<QString, Value> constants{
        {"TRUE", true},          {"FALSE", false},
        {"NIL", Value()},        {"CRLF", QStringLiteral("\r\n")},
        {"CLBLACK", 0x000000},   {"CLMAROON", 0x000080},
        {"CLGREEN", 0x008000},   {"CLOLIVE", 0x008080},
        {"CLNAVY", 0x800000},    {"CLPURPLE", 0x800080},
        {"CLTEAL", 0x808000},    {"CLGRAY", 0x808080},
        {"CLGREY", 0x808080},    {"CLSILVER", 0xC0C0C0},
        {"CLRED", 0x0000FF},     {"CLLIME", 0x00FF00},
        {"CLYELLOW", 0x00FFFF},  {"CLBLUE", 0xFF0000},
        {"CLFUCHSIA", 0xFF00FF}, {"CLAQUA", 0xFFFF00},
        {"CLWHITE", 0xFFFFFF},   {"CLNONE", 0x1FFFFFFF},
    };
    const auto found = constants.constFind(upperName);
    if (found == constants.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace reports::script
