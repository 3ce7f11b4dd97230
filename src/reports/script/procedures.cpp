/*
 * Implements the language's own procedures and functions and dispatches to them by upper-cased
 * name. Each entry gets the unevaluated argument expressions and the ProcedureContext. It
 * evaluates the arguments it only reads, and writes back through context.update the ones that act
 * as var parameters, so the named variable or property changes in place. Entries that index into
 * the arguments first check their count with need. Set, Get and Format reach the host for report
 * variables and separators; the others work on script values only.
 */
#include "procedures.h"

#include "reports/expression.h"
#include "scriptformat.h"
#include "scripthost.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>

namespace reports::script {

namespace {

using Procedure = Value (*)(Arguments, ProcedureContext &);

// Rejects only too few arguments; extra ones pass and are ignored by the callers that index.
void need(Arguments arguments, size_t count, const char *name)
{
    if (arguments.size() < count)
        throw ExpressionError{QStringLiteral("%1 má málo argumentů").arg(QLatin1String(name))};
}

Value add(Arguments arguments, ProcedureContext &context, double sign)
{
    // The optional second argument is the step, so Inc(x) adds 1 and Inc(x, 5) adds 5. Dec passes
    // sign -1, so Dec(x, 5) subtracts 5.
    const double by = arguments.size() > 1 ? context.evaluate(*arguments[1]).toNumber() : 1;
    // The current value is read through toNumber, so a text target is turned into a number before
    // the step is added, and a number is stored back.
    context.update(*arguments[0], [&](const Value &value) { return value.toNumber() + sign * by; });
    return {};
}

Value increment(Arguments arguments, ProcedureContext &context)
{
    need(arguments, 1, "Inc");
    return add(arguments, context, 1);
}

Value decrement(Arguments arguments, ProcedureContext &context)
{
    need(arguments, 1, "Dec");
    return add(arguments, context, -1);
}

// Writes `parts` into the variables after the first argument.
Value writeParts(Arguments arguments, ProcedureContext &context, const QList<int> &parts)
{
    // parts[i] goes into argument i + 1, so in DecodeDate(d, y, m, dd) the year lands in y. The
    // callers' need checks make sure those arguments exist.
    for (qsizetype i = 0; i < parts.size(); ++i)
        context.update(*arguments[size_t(i) + 1], [&](const Value &) { return parts[i]; });
    return {};
}

Value decodeDate(Arguments arguments, ProcedureContext &context)
{
    need(arguments, 4, "DecodeDate");
    // Only the date half of the evaluated value is used; any time of day is dropped.
    const QDate date = context.evaluate(*arguments[0]).toDateTime().date();
    return writeParts(arguments, context, {date.year(), date.month(), date.day()});
}

Value decodeTime(Arguments arguments, ProcedureContext &context)
{
    need(arguments, 5, "DecodeTime");
    const QTime time = context.evaluate(*arguments[0]).toDateTime().time();
    // Hour, minute, second and millisecond go into arguments two to five.
    return writeParts(arguments, context, {time.hour(), time.minute(), time.second(), time.msec()});
}

// Delete(s, from, count), from counted from 1.
Value deleteText(Arguments arguments, ProcedureContext &context)
{
    need(arguments, 3, "Delete");
    // Made zero-based, and fractions are cut off when cast. Delete(s, 2, 3) on "abcdef" gives from
    // 1 and removes "bcd", leaving "aef".
    const double from = context.evaluate(*arguments[1]).toNumber() - 1;
    const double count = context.evaluate(*arguments[2]).toNumber();
    context.update(*arguments[0], [&](const Value &value) {
        QString text = value.toText();
        // A start outside the text or a count of zero or less leaves the text as it is. A count
        // running past the end removes up to the end.
        if (from >= 0 && from < double(text.size()) && count > 0)
            text.remove(qsizetype(from), qsizetype(std::min(count, double(text.size()))));
        return Value(text);
    });
    return {};
}

// Insert(piece, s, at), at counted from 1.
Value insertText(Arguments arguments, ProcedureContext &context)
{
    need(arguments, 3, "Insert");
    const QString piece = context.evaluate(*arguments[0]).toText();
    // Made zero-based. Insert('xy', s, 3) on "abcd" gives at 2 and the result "abxycd".
    const double at = context.evaluate(*arguments[2]).toNumber() - 1;
    context.update(*arguments[1], [&](const Value &value) {
        QString text = value.toText();
        // The position is clamped, so a position of 0 or below inserts at the front and one past
        // the end appends.
        text.insert(qsizetype(std::clamp(at, 0.0, double(text.size()))), piece);
        return Value(text);
    });
    return {};
}

// No dialogs in a print: the message is evaluated and dropped.
Value showMessage(Arguments arguments, ProcedureContext &context)
{
    // Each argument is still evaluated, so calls inside the message expression take effect.
    for (const ExpressionPtr &argument : arguments)
        context.evaluate(*argument);
    return {};
}

Value setVariable(Arguments arguments, ProcedureContext &context)
{
    need(arguments, 2, "Set");
    // The name is itself an expression evaluated to text, so Set(n, x) uses whatever name n holds.
    context.host().setVariable(context.evaluate(*arguments[0]).toText(),
                               context.evaluate(*arguments[1]));
    return {};
}

Value getVariable(Arguments arguments, ProcedureContext &context)
{
    need(arguments, 1, "Get");
    return context.host().variable(context.evaluate(*arguments[0]).toText());
}

// Format('%d kg', [x]): the items of a set are the arguments.
Value format(Arguments arguments, ProcedureContext &context)
{
    need(arguments, 1, "Format");
    QList<Value> values;
    // Set arguments are flattened one level, so Format('%d-%d', [a, b]) and Format('%d-%d', a, b)
    // give the same value list.
    for (const ExpressionPtr &argument : arguments.subspan(1)) {
        if (argument->kind != Expression::Kind::Set)
            values << context.evaluate(*argument);
        else
            for (const ExpressionPtr &item : argument->operands)
                values << context.evaluate(*item);
    }
    // The pattern is evaluated after the values. The host's separators are passed on for the
    // numeric specifiers.
    return formatArguments(context.evaluate(*arguments[0]).toText(), values,
                           context.host().separators());
}

} // namespace

std::optional<Value> callLanguageProcedure(const QString &upperName, Arguments arguments,
                                           ProcedureContext &context)
{
    // Built once on the first call. Keys are upper-case and the lookup is exact, so the caller
    // must upper-case the name.
    static const QHash<QString, Procedure> procedures{
        {"INC", &increment},           {"DEC", &decrement},
        {"DECODEDATE", &decodeDate},   {"DECODETIME", &decodeTime},
        {"DELETE", &deleteText},       {"INSERT", &insertText},
        {"SHOWMESSAGE", &showMessage}, {"SET", &setVariable},
        {"GET", &getVariable},         {"FORMAT", &format}};
    // An unknown name yields a null pointer, turned into nullopt. This sets it apart from a known
    // procedure that returns an empty Value.
    const Procedure procedure = procedures.value(upperName);
    if (!procedure)
        return std::nullopt;
    return procedure(arguments, context);
}

} // namespace reports::script
