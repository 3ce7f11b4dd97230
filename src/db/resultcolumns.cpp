/*
 * Turns the field descriptions of a client-library result into the program's Column list. For each
 * field it decodes the cp1250 name, chooses a ColumnKind from the server type, caps the display
 * length and copies the decimals and the unsigned flag.
 */
#include "resultcolumns.h"

#include "cp1250.h"

#include <mysql.h>

namespace db {

namespace {

// Only a signed INT becomes Int32. An unsigned INT can reach 4294967295, which is past 32-bit
// signed range, so it joins the wider types as Integer.
ColumnKind kindOf(const MYSQL_FIELD &field)
{
    constexpr unsigned int binaryCharset = 63;
    switch (field.type) {
    case MYSQL_TYPE_LONG:
        return (field.flags & UNSIGNED_FLAG) ? ColumnKind::Integer : ColumnKind::Int32;
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_YEAR:
    case MYSQL_TYPE_LONGLONG: return ColumnKind::Integer;
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_VARCHAR:
        // A fixed or variable string with the binary character set is BINARY or VARBINARY. Any
        // other character set makes it text.
        return field.charsetnr == binaryCharset ? ColumnKind::Binary : ColumnKind::Text;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE: return ColumnKind::Decimal;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE: return ColumnKind::Date;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP: return ColumnKind::DateTime;
    case MYSQL_TYPE_TIME: return ColumnKind::Time;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_GEOMETRY: return ColumnKind::LargeObject;
    // Any type not listed here is read as Text.
    default: return ColumnKind::Text;
    }
}

} // namespace

QList<Column> columnsOf(st_mysql_res *result)
{
    const unsigned int count = mysql_num_fields(result);
    // The field array belongs to the result, so the result must stay alive while the loop reads
    // it.
    const MYSQL_FIELD *fields = mysql_fetch_fields(result);
    QList<Column> columns;
    columns.reserve(count);
    // The display size is capped at 1000. A column reporting 4294967295 bytes gets 1000, and a
    // VARCHAR(40) keeps 40.
    for (unsigned int i = 0; i < count; ++i) {
        // the server reports lengths in bytes of its character set; cp1250 has one per character
        columns.append({cp1250::decode(fields[i].name, fields[i].name_length), kindOf(fields[i]),
                        int(std::min<unsigned long>(fields[i].length, 1000)),
                        int(fields[i].decimals), (fields[i].flags & UNSIGNED_FLAG) != 0});
    }
    return columns;
}

} // namespace db
