/*
 * Gives the script's built-in functions as one table keyed by upper-case name. Each entry holds
 * the least number of arguments it needs and a call that gets the evaluated arguments and the
 * workstation's separators. callBuiltin turns a few alternate names into table names, looks the
 * name up, checks the count and runs the call; an unknown name gives nullopt, not an error. Dates
 * come back as UTC date-times at midnight, times on a fixed day, and numbers as doubles. Bad input
 * throws ExpressionError with a Czech message.
 */
#include "functions.h"

#include "app/regionalformat.h"
#include "reports/expression.h"
#include "reports/numberformat.h"

#include <QHash>
#include <cmath>
#include <functional>

namespace reports {

namespace {

using Arguments = QList<Value>;
using Function = std::function<Value(const Arguments &, const Separators &)>;

// More arguments than `least` may be passed; optional ones are read only after checking
// `a.size()`.
struct Builtin {
    int least = 0; // arguments it needs
    Function call;
};

// UTC, so no zone lookup or daylight-saving shift changes the clock time a script built.
QDateTime dayAt(const QDate &date, const QTime &time = QTime(0, 0))
{
    return QDateTime(date, time, Qt::UTC);
}

// A number as the workstation writes it: "12,5" on a Czech one; an error for text that is none.
double numberOf(const Value &value, const Separators &separators, const QString &function)
{
    if (!value.isText())
        return value.toNumber();
    const QString text = value.toText().trimmed();
    bool ok = false;
    double number = separators.locale.toDouble(text, &ok);
    if (!ok)
        number = text.toDouble(&ok);
    if (!ok)
        throw ExpressionError{
            QStringLiteral("%1: \"%2\" není číslo").arg(function, value.toText())};
    return number;
}

QString shortest(double value, const Separators &separators)
{
    return formatShortest(value, separators);
}

QDate dateOf(const Value &value)
{
    return value.toDateTime().date();
}

// Pascal's Round: halves away from zero, as the format's reports compute.
double roundHalfAway(double x)
{
    // std::round rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::round(x);
}

const QHash<QString, Builtin> &library()
{
    // Built once, on the first call.
    static const QHash<QString, Builtin> functions{
        // text
        {"COPY",
         {2,
          [](const Arguments &a, const Separators &) -> Value {
              const QString text = a[0].toText();
              // Positions count from 1, and a start below 1 is clamped to the text's start:
              // Copy('abcdef', 2, 3) gives from 1 and "bcd". Without a count the text runs to its
              // end.
              const qsizetype from = std::max<qsizetype>(qsizetype(a[1].toNumber()) - 1, 0);
              const qsizetype count = a.size() > 2 ? qsizetype(a[2].toNumber()) : text.size();
              return count <= 0 ? QString() : text.mid(from, count);
          }}},
        {"POS",
         {2,
          [](const Arguments &a, const Separators &) -> Value {
              // indexOf gives -1 when the text is absent, so the result is 0; Pos('c', 'abc')
              // gives 3.
              return int(a[1].toText().indexOf(a[0].toText()) + 1);
          }}},
        {"LENGTH",
         {1,
          [](const Arguments &a, const Separators &) -> Value {
              return int(a[0].toText().size());
          }}},
        {"TRIM",
         {1,
          [](const Arguments &a, const Separators &) -> Value { return a[0].toText().trimmed(); }}},
        {"TRIMLEFT",
         {1,
          [](const Arguments &a, const Separators &) -> Value {
              const QString text = a[0].toText();
              // Only leading whitespace is skipped, and the rest is kept as it is.
              qsizetype i = 0;
              while (i < text.size() && text[i].isSpace())
                  ++i;
              return text.mid(i);
          }}},
        {"TRIMRIGHT",
         {1,
          [](const Arguments &a, const Separators &) -> Value {
              QString text = a[0].toText();
              while (!text.isEmpty() && text.back().isSpace())
                  text.chop(1);
              return text;
          }}},
        {"UPPERCASE",
         {1,
          [](const Arguments &a, const Separators &) -> Value { return a[0].toText().toUpper(); }}},
        {"LOWERCASE",
         {1,
          [](const Arguments &a, const Separators &) -> Value { return a[0].toText().toLower(); }}},
        {"NAMECASE",
         {1,
          [](const Arguments &a, const Separators &) -> Value {
              // The text is lowered first, then each letter that follows a non-letter is raised:
              // "o'neil SMITH" becomes "O'Neil Smith".
              QString text = a[0].toText().toLower();
              bool start = true;
              for (QChar &c : text) {
                  if (start && c.isLetter())
                      c = c.toUpper();
                  start = !c.isLetter();
              }
              return text;
          }}},
        {"STRINGREPLACE",
         {3,
          [](const Arguments &a, const Separators &) -> Value {
              // Replaces every occurrence, case-sensitively.
              return a[0].toText().replace(a[1].toText(), a[2].toText());
          }}},
        {"CHR",
         {1,
          [](const Arguments &a, const Separators &) -> Value {
              // Only the low 16 bits are kept: Chr(65) and Chr(65601) both give "A".
              return QString(QChar(char16_t(int(a[0].toNumber()) & 0xFFFF)));
          }}},
        {"ORD",
         {1,
          [](const Arguments &a, const Separators &) -> Value {
              const QString text = a[0].toText();
              // An empty text gives 0; otherwise the result is the first UTF-16 unit.
              return text.isEmpty() ? 0 : int(text[0].unicode());
          }}},
        {"QUOTEDSTR",
         {1,
          [](const Arguments &a, const Separators &) -> Value {
              // Each quote inside is doubled: it's becomes 'it''s'.
              return u'\'' + a[0].toText().replace(u'\'', QStringLiteral("''")) + u'\'';
          }}},
        {"STRINGOFCHAR",
         {2,
          [](const Arguments &a, const Separators &) -> Value {
              const QString c = a[0].toText().left(1);
              // Only the first character is used, and the count is clamped to 0 … 4096, so a
              // negative count gives an empty text.
              return c.repeated(std::clamp(int(a[1].toNumber()), 0, 4096));
          }}},
        {"COMPARETEXT",
         {2,
          [](const Arguments &a, const Separators &) -> Value {
              // Returns the sign of QString::compare: any negative, zero or positive number, not
              // just -1 or 1.
              return QString::compare(a[0].toText(), a[1].toText(), Qt::CaseInsensitive);
          }}},
        {"COMPARESTR",
         {2,
          [](const Arguments &a, const Separators &) -> Value {
              return QString::compare(a[0].toText(), a[1].toText());
          }}},
        // conversion
        {"INTTOSTR",
         {1,
          [](const Arguments &a, const Separators &) -> Value {
              // Truncates toward zero with no separators: 3.7 gives "3", and -3.7 gives "-3".
              return QString::number(qint64(std::trunc(a[0].toNumber())));
          }}},
        {"FLOATTOSTR",
         {1,
          [](const Arguments &a, const Separators &s) -> Value {
              return shortest(a[0].toNumber(), s);
          }}},
        {"CURRTOSTR",
         {1,
          [](const Arguments &a, const Separators &s) -> Value {
              return shortest(a[0].toNumber(), s);
          }}},
        {"VARTOSTR",
         {1,
          [](const Arguments &a, const Separators &s) -> Value {
              // Numbers are tried first, then date-times, then anything else as text.
              if (a[0].isNumber())
                  return shortest(a[0].toNumber(), s);
              if (a[0].isDateTime())
                  return regional::formatDateTime(a[0].toDateTime(), s.locale);
              return a[0].toText();
          }}},
        {"BOOLTOSTR",
         {1,
          [](const Arguments &a, const Separators &) -> Value {
              return a[0].toBoolean() ? QStringLiteral("True") : QStringLiteral("False");
          }}},
        {"STRTOINT",
         {1,
          [](const Arguments &a, const Separators &s) -> Value {
              // Reads like StrToFloat, then drops the fraction toward zero; the result stays a
              // double.
              return std::trunc(numberOf(a[0], s, QStringLiteral("StrToInt")));
          }}},
        {"STRTOFLOAT",
         {1,
          [](const Arguments &a, const Separators &s) -> Value {
              return numberOf(a[0], s, QStringLiteral("StrToFloat"));
          }}},
        {"STRTOINTDEF",
         {2,
          [](const Arguments &a, const Separators &s) -> Value {
              try {
                  // On failure the second argument is returned as it was given, without
                  // conversion.
                  return std::trunc(numberOf(a[0], s, QString()));
              } catch (const ExpressionError &) {
                  return a[1];
              }
          }}},
        {"STRTOFLOATDEF",
         {2,
          [](const Arguments &a, const Separators &s) -> Value {
              try {
                  return numberOf(a[0], s, QString());
              } catch (const ExpressionError &) {
                  return a[1];
              }
          }}},
        {"VALIDINT",
         {1,
          [](const Arguments &a, const Separators &) -> Value {
              bool ok = false;
              // Only a whole number in C form passes: "12" is valid, "12.0" is not.
              a[0].toText().trimmed().toLongLong(&ok);
              return ok;
          }}},
        {"VALIDFLOAT",
         {1,
          [](const Arguments &a, const Separators &s) -> Value {
              bool ok = false;
              // Reads with the workstation locale only, without the C-form second try that
              // numberOf makes.
              s.locale.toDouble(a[0].toText().trimmed(), &ok);
              return ok;
          }}},
        {"DATETOSTR",
         {1,
          [](const Arguments &a, const Separators &s) -> Value {
              return regional::formatDate(dateOf(a[0]), s.locale);
          }}},
        {"TIMETOSTR",
         {1,
          [](const Arguments &a, const Separators &) -> Value {
              return regional::formatTime(a[0].toDateTime().time());
          }}},
        {"DATETIMETOSTR",
         {1,
          [](const Arguments &a, const Separators &s) -> Value {
              return regional::formatDateTime(a[0].toDateTime(), s.locale);
          }}},
        {"STRTODATE",
         {1,
          [](const Arguments &a, const Separators &s) -> Value {
              // The result is the typed date at midnight UTC; text that is not a date throws.
              const auto date = regional::typedDate(a[0].toText(), s.locale);
              if (!date)
                  throw ExpressionError{
                      QStringLiteral("StrToDate: \"%1\" není datum").arg(a[0].toText())};
              return dayAt(*date);
          }}},
        {"FORMATFLOAT",
         {2,
          [](const Arguments &a, const Separators &s) -> Value {
              // The picture comes first and the number second.
              return formatPicture(a[0].toText(), a[1].toNumber(), s);
          }}},
        {"FORMATDATETIME",
         {2,
          [](const Arguments &a, const Separators &s) -> Value {
              return formatDateTimePattern(a[0].toText(), a[1].toDateTime(), s.locale);
          }}},
        // numbers
        {"ROUND",
         {1,
          [](const Arguments &a, const Separators &) -> Value {
              // The half-away rounding above.
              return roundHalfAway(a[0].toNumber());
          }}},
        {"TRUNC",
         {1,
          [](const Arguments &a, const Separators &) -> Value {
              return std::trunc(a[0].toNumber());
          }}},
        {"INT",
         {1,
          [](const Arguments &a, const Separators &) -> Value {
              return std::trunc(a[0].toNumber());
          }}},
        {"FRAC",
         {1,
          [](const Arguments &a, const Separators &) -> Value {
              const double x = a[0].toNumber();
              // The sign is kept: Frac(-2.75) gives -0.75.
              return x - std::trunc(x);
          }}},
        {"ABS",
         {1,
          [](const Arguments &a, const Separators &) -> Value {
              return std::fabs(a[0].toNumber());
          }}},
        {"SQRT",
         {1,
          [](const Arguments &a, const Separators &) -> Value {
              return std::sqrt(a[0].toNumber());
          }}},
        {"POWER",
         {2,
          [](const Arguments &a, const Separators &) -> Value {
              return std::pow(a[0].toNumber(), a[1].toNumber());
          }}},
        // dates
        {"ENCODEDATE",
         {3,
          [](const Arguments &a, const Separators &) -> Value {
              // Arguments are year, month and day. An impossible day, such as month 13, throws,
              // and the message names the parts day first.
              const QDate date(int(a[0].toNumber()), int(a[1].toNumber()), int(a[2].toNumber()));
              if (!date.isValid())
                  throw ExpressionError{QStringLiteral("EncodeDate: %1. %2. %3 není datum")
                                            .arg(a[2].toText(), a[1].toText(), a[0].toText())};
              return dayAt(date);
          }}},
        {"ENCODETIME",
         {3,
          [](const Arguments &a, const Separators &) -> Value {
              // Arguments are hour, minute, second and an optional millisecond; the time is put on
              // the same day as time columns from the data.
              const QTime time(int(a[0].toNumber()), int(a[1].toNumber()), int(a[2].toNumber()),
                               a.size() > 3 ? int(a[3].toNumber()) : 0);
              if (!time.isValid())
                  throw ExpressionError{QStringLiteral("EncodeTime: neplatný čas")};
              return dayAt(QDate(1899, 12, 30), time);
          }}},
        {"DAYOF",
         {1, [](const Arguments &a, const Separators &) -> Value { return dateOf(a[0]).day(); }}},
        {"MONTHOF",
         {1, [](const Arguments &a, const Separators &) -> Value { return dateOf(a[0]).month(); }}},
        {"YEAROF",
         {1, [](const Arguments &a, const Separators &) -> Value { return dateOf(a[0]).year(); }}},
        {"DAYOFWEEK",
         {1,
          [](const Arguments &a, const Separators &) -> Value {
              // Qt counts Monday as 1 through Sunday as 7, so Sunday 7 becomes 7 % 7 + 1 = 1,
              // Monday 2, and Saturday 7.
              return dateOf(a[0]).dayOfWeek() % 7 + 1; // Sunday is 1
          }}},
        {"INCMONTH",
         {1,
          [](const Arguments &a, const Separators &) -> Value {
              const QDateTime moment = a[0].toDateTime();
              // Moves by one month unless given a count, which may be negative. Qt's addMonths
              // moves a day past the new month's end back to its last day, and the clock time is
              // kept.
              return dayAt(moment.date().addMonths(a.size() > 1 ? int(a[1].toNumber()) : 1),
                           moment.time());
          }}},
        {"INCDAY",
         {1,
          [](const Arguments &a, const Separators &) -> Value {
              const QDateTime moment = a[0].toDateTime();
              // Moves by one day unless given a count, which may be negative; the clock time is
              // kept.
              return dayAt(moment.date().addDays(a.size() > 1 ? qint64(a[1].toNumber()) : 1),
                           moment.time());
          }}},
        {"ISLEAPYEAR",
         {1,
          [](const Arguments &a, const Separators &) -> Value {
              return QDate::isLeapYear(int(a[0].toNumber()));
          }}},
        {"DAYSINAMONTH",
         {2,
          [](const Arguments &a, const Separators &) -> Value {
              return QDate(int(a[0].toNumber()), int(a[1].toNumber()), 1).daysInMonth();
          }}},
    };
    return functions;
}

} // namespace

std::optional<Value> callBuiltin(const QString &name, const QList<Value> &arguments,
                                 const Separators &separators)
{
    // Alternate names run the same entries, while an error message still shows the name as it was
    // called.
    static const QHash<QString, QString> aliases{{"ANSIUPPERCASE", "UPPERCASE"},
                                                 {"ANSILOWERCASE", "LOWERCASE"},
                                                 {"STRTOCURR", "STRTOFLOAT"},
                                                 {"ANSIPOS", "POS"}};
    // The name must already be upper case. A name that is not an alias looks itself up.
    const auto found = library().constFind(aliases.value(name, name));
    if (found == library().constEnd())
        return std::nullopt;
    // The count is checked before the call, so each function can index its first `least` arguments
    // without checking.
    if (arguments.size() < found->least)
        throw ExpressionError{QStringLiteral("Funkce %1 má málo argumentů").arg(name)};
    return found->call(arguments, separators);
}

} // namespace reports
