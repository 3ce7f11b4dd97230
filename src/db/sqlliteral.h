#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Literal values for statement text. No statement parameters are used anywhere: every value
// reaches the server through one of these.
namespace sql {

// Single quotes doubled and backslashes escaped: the connection runs with an empty sql_mode,
// where a backslash escapes the next character, so a value ending in one would otherwise
// leave the literal open. CR, LF and NUL are written as \r, \n and \0, so a statement never
// holds a raw line break from a value.
QString text(const QString &value);
// Shortest general form with at most 15 significant digits and a decimal point, never grouped.
QString number(double value);
QString date(const QDate &value);
// A number as a person types it in any regional form ("1 234,50", "1.234,5", "1234.5"), in the
// server's form ("1234.50"): grouping blanks dropped, a decimal comma read as the point (points
// then group thousands). Empty when nothing is typed.
QString typedNumber(QString typed);
QString dateTime(const QDateTime &value);
QString dateTimeText(const QDateTime &value); // unquoted 'yyyy-mm-dd hh:nn:ss' text

} // namespace sql
