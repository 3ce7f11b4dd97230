/*
 * Runs a parsed report script against a ScriptHost that supplies fields, report variables,
 * objects, properties and methods. Script::compile parses the source into a shared Program and
 * empty Globals. runMain and call each build a Run, which executes statements and resolves each
 * expression to a Ref, then reads or writes it through variable cells or the host. Variables live
 * in shared_ptr cells held in per-call frames or in the globals, so a var parameter can alias the
 * caller's cell. Globals persist between calls: runMain always redeclares them, and call declares
 * them only if no run has done so yet.
 */
#include "interpreter.h"

#include "constants.h"
#include "functions.h"
#include "operators.h"
#include "parser.h"
#include "procedures.h"
#include "reports/expression.h"
#include "reports/numberformat.h"
#include "syntaxtree.h"
#include "types.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <span>

namespace reports::script {

// A variable of a running script with its declared type.
struct ScriptVariable {
    // Kept in the declared type, because newCell and write both pass every stored value through
    // convertTo with type.
    Value value;
    QString type;
};
using Cell = std::shared_ptr<ScriptVariable>;
using Cells = QHash<QString, Cell>; // by name in capitals

namespace {

// Converts the initial value to the type before storing it. A function's Result cell is made with
// an empty type.
Cell newCell(const QString &type, const Value &value)
{
    return std::make_shared<ScriptVariable>(ScriptVariable{convertTo(type, value), type});
}

// Where a designator leads: a value, a variable, a report object or one of its properties,
// or a report variable.
struct Ref {
    // Kind decides which fields matter. Value uses value, Cell uses cell, ReportVariable uses
    // object as the variable's name. Object uses object plus path, where an empty path stands for
    // the object itself.
    enum class Kind { Value, Cell, Object, ReportVariable };
    Kind kind = Kind::Value;
    Value value;
    Cell cell;
    QString object; // the object's name; the report variable's name
    QStringList path;

    static Ref of(Value value) { return {Kind::Value, std::move(value), {}, {}, {}}; }
    static Ref variable(Cell cell) { return {Kind::Cell, {}, std::move(cell), {}, {}}; }
    static Ref objectAt(QString name, QStringList path = {})
    {
        return {Kind::Object, {}, {}, std::move(name), std::move(path)};
    }
};

// One per routine call, plus the base frame used by the main block and global initialisers. cells
// holds parameters, locals and Result. sender is what Sender resolves to and is handed on to
// nested calls. withObjects is the stack of enclosing with objects, innermost last.
struct Frame {
    Cells cells;
    QString sender;
    std::vector<Ref> withObjects;
};

// A bound of ScriptLimits crossed: ends the run, past any try…except.
struct LimitExceeded {
    // The line and message that guarded rethrows as the ScriptError the caller sees.
    ScriptError error;
};

// Break and Continue travel up to the nearest loop. Exit travels up to invoke, which ends the
// routine; in the main block it just ends the run.
enum class Flow { Normal, Break, Continue, Exit };

} // namespace

// Shared through shared_ptr by copies of a Script. initialised tells call whether the globals
// still need declaring.
struct Script::Globals {
    Cells cells;
    bool initialised = false;
};

namespace {

// Lives for one runMain or call, so the step count and frame stack start fresh each time. As a
// ProcedureContext it lets language procedures evaluate or update their unevaluated arguments.
class Run : private ProcedureContext {
public:
    // Routines are indexed by upper-case name for case-insensitive lookup; a later routine with
    // the same name replaces an earlier one. The base frame is pushed so frame() always has an
    // element.
    Run(const Program &program, Script::Globals &globals, ScriptHost &host,
        const ScriptLimits &limits)
        : m_program(program)
        , m_globals(globals)
        , m_host(host)
        , m_limits(limits)
    {
        for (const Routine &routine : program.routines)
            m_routines.insert(routine.name.toUpper(), &routine);
        m_frames.emplace_back();
    }

    // Clearing first means a rerun of the main block starts from fresh globals. Declarations are
    // inserted one at a time, so an initialiser can read any global declared above it.
    void initialiseGlobals()
    {
        m_globals.cells.clear();
        declare(m_program.globals, m_globals.cells);
        m_globals.initialised = true;
    }

    void runMain() { execute(m_program.main); }

    // Entry point for event handlers. The first parameter receives the sender's name and any
    // others start empty, each converted to its declared type. The argument count is not checked,
    // and a function's result is dropped.
    void callHandler(const QString &name, const QString &sender)
    {
        const Routine *routine = m_routines.value(name.toUpper());
        if (!routine)
            throw ScriptError{0, QStringLiteral("Neznámá procedura %1").arg(name)};
        Frame frame;
        frame.sender = sender;
        for (size_t i = 0; i < routine->parameters.size(); ++i) {
            const Parameter &parameter = routine->parameters[i];
            frame.cells.insert(parameter.name.toUpper(),
                               newCell(parameter.type, i == 0 ? Value(sender) : Value()));
        }
        invoke(*routine, std::move(frame), routine->line);
    }

private:
    [[noreturn]] static void fail(int line, const QString &message)
    {
        throw ScriptError{line, message};
    }

    Frame &frame() { return m_frames.back(); }

    // A declaration without an initialiser gets initialValue of its type. Expression errors are
    // reported at the declaration's line.
    void declare(const std::vector<VariableDeclaration> &declarations, Cells &into)
    {
        for (const VariableDeclaration &declaration : declarations) {
            try {
                into.insert(declaration.name.toUpper(),
                            newCell(declaration.type, declaration.initial
                                                          ? evaluate(*declaration.initial)
                                                          : initialValue(declaration.type)));
            } catch (const ExpressionError &error) {
                fail(declaration.line, error.message);
            }
        }
    }

    // Counts every statement and every loop iteration. With steps = 1000, the 1001st call throws.
    void step(int line)
    {
        if (++m_steps > m_limits.steps)
            throw LimitExceeded{
                {line, QStringLiteral("Skript překročil %1 kroků").arg(m_limits.steps)}};
    }

    // Only text values are measured; numbers and booleans pass unchanged.
    const Value &checked(const Value &value, int line) const
    {
        if (value.isText())
            checkLength(double(value.toText().size()), line);
        return value;
    }

    // Takes a double so lengths computed before a text is built, as in checkReplacement, cannot
    // overflow.
    void checkLength(double length, int line) const
    {
        if (length > double(m_limits.textLength))
            throw LimitExceeded{
                {line,
                 QStringLiteral("Text ve skriptu je delší než %1 znaků").arg(m_limits.textLength)}};
    }

    // statements

    Flow execute(const StatementList &statements)
    {
        for (const StatementPtr &statement : statements) {
            if (const Flow flow = execute(*statement); flow != Flow::Normal)
                return flow;
        }
        return Flow::Normal;
    }

    // Expression errors get this statement's line. A ScriptError already thrown by a nested
    // statement keeps its own, inner line.
    Flow execute(const Statement &s)
    {
        step(s.line);
        try {
            return perform(s);
        } catch (const ExpressionError &error) {
            fail(s.line, error.message);
        }
    }

    // Inside a loop, Continue is handled like Normal, so the loop simply goes on. Outside any loop
    // it propagates like Break.
    Flow perform(const Statement &s)
    {
        using Kind = Statement::Kind;
        switch (s.kind) {
        case Kind::Empty: return Flow::Normal;
        case Kind::Block: return execute(s.body);
        case Kind::Assign: {
            // The value is evaluated before the target is resolved, so its side effects happen
            // first.
            const Value value = evaluate(*s.value);
            write(reference(*s.target), value, s.line);
            return Flow::Normal;
        }
        case Kind::Call: callStatement(*s.target); return Flow::Normal;
        case Kind::If:
            if (evaluate(*s.value).toBoolean())
                return execute(s.body);
            return execute(s.otherwise);
        case Kind::Case: return caseOf(s);
        case Kind::For: return forLoop(s);
        case Kind::While:
            while (evaluate(*s.value).toBoolean()) {
                // This extra step per iteration bounds loops whose body is empty and so executes
                // no statements of its own.
                step(s.line);
                const Flow flow = execute(s.body);
                if (flow == Flow::Break)
                    break;
                if (flow == Flow::Exit)
                    return flow;
            }
            return Flow::Normal;
        // The body always runs once; the condition is checked after it, and Continue jumps
        // straight to that check.
        case Kind::Repeat:
            while (true) {
                step(s.line);
                const Flow flow = execute(s.body);
                if (flow == Flow::Break)
                    break;
                if (flow == Flow::Exit)
                    return flow;
                if (evaluate(*s.value).toBoolean())
                    break;
            }
            return Flow::Normal;
        case Kind::With: return with(s);
        case Kind::Exit: return Flow::Exit;
        case Kind::Break: return Flow::Break;
        case Kind::Continue: return Flow::Continue;
        case Kind::TryExcept: return tryExcept(s);
        case Kind::TryFinally: return tryFinally(s);
        }
        // Reached only if a kind is added without a case above.
        return Flow::Normal;
    }

    // The selector is evaluated once. Labels are evaluated in order only until the first match,
    // and the first matching branch wins. With no match and no else part, otherwise is empty and
    // the result is Normal.
    Flow caseOf(const Statement &s)
    {
        const Value selector = evaluate(*s.value);
        for (const CaseBranch &branch : s.branches) {
            for (const ExpressionPtr &label : branch.labels) {
                if (matches(selector, *label))
                    return execute(*branch.body);
            }
        }
        return execute(s.otherwise);
    }

    // The counter reference and both bounds are fixed once, before the first iteration. Bounds are
    // rounded, so from 1.4 to 3.6 runs with counter values 1, 2, 3 and 4. The counter is rewritten
    // from i each time, so assigning to it in the body does not change the iteration. If from is
    // past to, the body never runs.
    Flow forLoop(const Statement &s)
    {
        const Ref counter = reference(*s.target);
        const double from = std::round(evaluate(*s.value).toNumber());
        const double to = std::round(evaluate(*s.limit).toNumber());
        const double by = s.downTo ? -1 : 1;
        for (double i = from; s.downTo ? i >= to : i <= to; i += by) {
            step(s.line);
            write(counter, i, s.line);
            const Flow flow = execute(s.body);
            if (flow == Flow::Break)
                break;
            if (flow == Flow::Exit)
                return flow;
        }
        return Flow::Normal;
    }

    // Objects are pushed in the order written, so with A, B searches B first. The Restore guard
    // trims the stack back even if the body throws.
    Flow with(const Statement &s)
    {
        const size_t before = frame().withObjects.size();
        for (const ExpressionPtr &object : s.objects)
            frame().withObjects.push_back(requireObject(reference(*object), object->line));
        struct Restore {
            Run &run;
            size_t size;
            ~Restore() { run.frame().withObjects.resize(size); }
        } restore{*this, before};
        return execute(s.body);
    }

    // Catches only ScriptError, which includes expression errors that execute has already
    // converted. LimitExceeded is not a ScriptError and passes through. The except part's Flow
    // becomes the result.
    Flow tryExcept(const Statement &s)
    {
        try {
            return execute(s.body);
        } catch (const ScriptError &) {
            return execute(s.otherwise);
        }
    }

    // On any failure except a crossed limit, the finally part runs and the failure is rethrown.
    // Otherwise a non-Normal Flow from the finally part overrides the body's: if the body returns
    // Exit and the finally part returns Normal, the result is Exit.
    Flow tryFinally(const Statement &s)
    {
        Flow flow = Flow::Normal;
        try {
            flow = execute(s.body);
        } catch (const LimitExceeded &) {
            throw;
        } catch (...) {
            execute(s.otherwise);
            throw;
        }
        const Flow after = execute(s.otherwise);
        return after != Flow::Normal ? after : flow;
    }

    // A statement that is only a name, a member or a call: a procedure or a method runs.
    void callStatement(const Expression &target)
    {
        // A call discards its result. A member runs as a method with no arguments. Anything else
        // is only resolved, which is how a bare routine or library function name runs through
        // resolve.
        if (target.kind == Expression::Kind::Call) {
            call(target);
        } else if (target.kind == Expression::Kind::Member) {
            const Ref object = requireObject(reference(*target.operands[0]), target.line);
            const QStringList path = object.path + QStringList{target.name};
            if (!m_host.callMethod(object.object, path, {}))
                fail(target.line,
                     QStringLiteral("Neznámá metoda %1").arg(dotted(object.object, path)));
        } else {
            reference(target);
        }
    }

    // expressions

    Value evaluate(const Expression &e) override { return read(reference(e), e.line); }

    // The reference is resolved once, so a target expression's side effects happen once for both
    // the read and the write.
    void update(const Expression &e, const std::function<Value(const Value &)> &change) override
    {
        const Ref ref = reference(e);
        write(ref, change(read(ref, e.line)), e.line);
    }

    ScriptHost &host() override { return m_host; }

    // Set and Range are meaningful only to contains and matches, which read them without calling
    // reference; reaching them here fails.
    Ref reference(const Expression &e)
    {
        using Kind = Expression::Kind;
        switch (e.kind) {
        case Kind::Constant: return Ref::of(e.value);
        case Kind::Field: return Ref::of(m_host.field(e.name, e.column));
        case Kind::ReportVariable: return Ref::of(m_host.variable(e.name));
        case Kind::Name: return resolve(e.name, e.line);
        case Kind::Member: {
            const Ref object = requireObject(reference(*e.operands[0]), e.line);
            return Ref::objectAt(object.object, object.path + QStringList{e.name});
        }
        case Kind::Index: return index(e);
        case Kind::Call: return call(e);
        case Kind::Unary: return Ref::of(applyUnary(e.op, evaluate(*e.operands[0])));
        case Kind::Binary: return Ref::of(binary(e));
        case Kind::Set:
        case Kind::Range: break;
        }
        fail(e.line, QStringLiteral("Množina [ ] stojí jen za in nebo ve Format"));
    }

    // An Object with an empty path reads as its own name. With a path, a property is tried first,
    // then a method taking no arguments.
    Value read(const Ref &ref, int line)
    {
        switch (ref.kind) {
        case Ref::Kind::Value: return ref.value;
        case Ref::Kind::Cell: return ref.cell->value;
        case Ref::Kind::ReportVariable: return m_host.variable(ref.object);
        case Ref::Kind::Object: break;
        }
        if (ref.path.isEmpty())
            return ref.object;
        if (const auto value = m_host.property(ref.object, ref.path))
            return *value;
        if (const auto value = m_host.callMethod(ref.object, ref.path, {}))
            return *value;
        fail(line, QStringLiteral("Neznámá vlastnost %1").arg(dotted(ref.object, ref.path)));
    }

    // The length check comes first, for every kind of target. A plain value, or an object without
    // a property path, cannot be assigned.
    void write(const Ref &ref, const Value &value, int line)
    {
        checked(value, line);
        switch (ref.kind) {
        case Ref::Kind::Cell: ref.cell->value = convertTo(ref.cell->type, value); return;
        case Ref::Kind::ReportVariable: m_host.setVariable(ref.object, value); return;
        case Ref::Kind::Object:
            if (ref.path.isEmpty())
                break;
            if (!m_host.setProperty(ref.object, ref.path, value))
                fail(line, QStringLiteral("Vlastnost %1 nelze nastavit")
                               .arg(dotted(ref.object, ref.path)));
            return;
        case Ref::Kind::Value: break;
        }
        fail(line, QStringLiteral("Do výrazu nelze přiřadit"));
    }

    static QString dotted(const QString &object, const QStringList &path)
    {
        return (QStringList{object} + path).join(u'.');
    }

    // The report object a reference stands for: the object itself, or a variable holding an
    // object's name (Sender, a TfrxMemoView variable).
    Ref requireObject(const Ref &ref, int line)
    {
        // Anything else must read as text naming Report or an object the host knows.
        if (ref.kind == Ref::Kind::Object)
            return ref;
        const Value value = read(ref, line);
        const QString name = value.toText();
        if (value.isText() && (isReport(name) || m_host.hasObject(name)))
            return Ref::objectAt(name);
        fail(line, QStringLiteral("\"%1\" není objekt sestavy").arg(name));
    }

    static bool isReport(const QString &name)
    {
        return name.compare(QStringLiteral("Report"), Qt::CaseInsensitive) == 0;
    }

    // A name, looked up in the objects of enclosing with statements, the routine's own
    // variables, the globals, the constants, the report's objects, then the routines and
    // functions callable without arguments.
    Ref resolve(const QString &name, int line)
    {
        // Properties of with objects are tried first, so they shadow local variables of the same
        // name. Methods of with objects are tried only last, after library functions. Sender
        // resolves only when the frame has a sender. A routine is called with no arguments, and
        // callRoutine fails if it declares parameters.
        const QString upper = name.toUpper();
        const std::vector<Ref> &withObjects = frame().withObjects;
        for (auto object = withObjects.rbegin(); object != withObjects.rend(); ++object) {
            const QStringList path = object->path + QStringList{name};
            if (m_host.property(object->object, path))
                return Ref::objectAt(object->object, path);
        }
        if (const Cell cell = frame().cells.value(upper))
            return Ref::variable(cell);
        if (const Cell cell = m_globals.cells.value(upper))
            return Ref::variable(cell);
        if (const auto constant = namedConstant(upper))
            return Ref::of(*constant);
        if (upper == u"SENDER" && !frame().sender.isEmpty())
            return Ref::objectAt(frame().sender);
        if (isReport(name) || m_host.hasObject(name))
            return Ref::objectAt(name);
        if (const Routine *routine = m_routines.value(upper))
            return Ref::of(callRoutine(*routine, {}, line));
        if (const auto value = callBuiltin(upper, {}, m_host.separators()))
            return Ref::of(*value);
        for (auto object = withObjects.rbegin(); object != withObjects.rend(); ++object) {
            const QStringList path = object->path + QStringList{name};
            if (const auto value = m_host.callMethod(object->object, path, {}))
                return Ref::of(*value);
        }
        fail(line, QStringLiteral("Neznámý identifikátor %1").arg(name));
    }

    // Report.Variables['Name'], an indexed property of an object, or a character of a text.
    Ref index(const Expression &e)
    {
        // All index expressions are evaluated before the base is inspected.
        const Ref base = reference(*e.operands[0]);
        QList<Value> keys;
        for (size_t i = 1; i < e.operands.size(); ++i)
            keys << evaluate(*e.operands[i]);
        if (keys.isEmpty())
            fail(e.line, QStringLiteral("Chybí index"));
        // Report.Variables['X'] uses only the first key. Other indexed objects get a path element
        // such as [1,Name].
        if (base.kind == Ref::Kind::Object) {
            if (isReport(base.object) && base.path.size() == 1 &&
                base.path[0].compare(QStringLiteral("Variables"), Qt::CaseInsensitive) == 0)
                return {Ref::Kind::ReportVariable, {}, {}, keys[0].toText(), {}};
            QStringList texts;
            for (const Value &key : keys)
                texts << key.toText();
            return Ref::objectAt(base.object,
                                 base.path + QStringList{u'[' + texts.join(u',') + u']'});
        }
        // Texts are indexed from 1, so 'abc'[2] gives 'b'. A fractional index is truncated: 2.7
        // picks the second character.
        const QString text = read(base, e.line).toText();
        const double at = keys[0].toNumber();
        if (!(at >= 1 && at <= double(text.size())))
            fail(e.line, QStringLiteral("Index %1 je mimo text délky %2")
                             .arg(keys[0].toText())
                             .arg(text.size()));
        return Ref::of(QString(text[qsizetype(at) - 1]));
    }

    Value binary(const Expression &e)
    {
        // The right side of in must be a set expression and is never evaluated as a value.
        if (e.op == Operator::In)
            return contains(*e.operands[1], evaluate(*e.operands[0]));
        // Evaluation stops early only when the left side is a boolean; otherwise both sides are
        // evaluated. The result's length is checked, which bounds repeated concatenation.
        const Value left = evaluate(*e.operands[0]);
        // and/or stop at a decided left side, as Delphi does.
        if (left.isBoolean() && ((e.op == Operator::And && !left.toBoolean()) ||
                                 (e.op == Operator::Or && left.toBoolean())))
            return left;
        return checked(applyBinary(e.op, left, evaluate(*e.operands[1])), e.line);
    }

    bool contains(const Expression &set, const Value &value)
    {
        // Items are compared in order, stopping at the first match.
        if (set.kind != Expression::Kind::Set)
            fail(set.line, QStringLiteral("Za in patří množina [ ]"));
        for (const ExpressionPtr &item : set.operands) {
            if (matches(value, *item))
                return true;
        }
        return false;
    }

    // A case label or a set item: a value equal to it, or one in its range.
    bool matches(const Value &value, const Expression &label)
    {
        // Ranges include both ends, and their bounds are evaluated on every comparison.
        if (label.kind == Expression::Kind::Range)
            return compareValues(value, evaluate(*label.operands[0])) >= 0 &&
                   compareValues(value, evaluate(*label.operands[1])) <= 0;
        return compareValues(value, evaluate(label)) == 0;
    }

    // Arguments are evaluated left to right.
    QList<Value> values(Arguments arguments)
    {
        QList<Value> list;
        for (const ExpressionPtr &argument : arguments)
            list << evaluate(*argument);
        return list;
    }

    // F(a, b): a routine of the script, a procedure of the language, a type cast, a function of
    // the library, or a method of a report object.
    Ref call(const Expression &e)
    {
        // Lookup order is script routines, language procedures, type casts, library functions. A
        // script routine therefore shadows a library function of the same name.
        const Expression &callee = *e.operands[0];
        const Arguments arguments = Arguments(e.operands).subspan(1);
        if (callee.kind == Expression::Kind::Member) {
            const Ref object = requireObject(reference(*callee.operands[0]), e.line);
            const QStringList path = object.path + QStringList{callee.name};
            if (const auto result = m_host.callMethod(object.object, path, values(arguments)))
                return Ref::of(*result);
            fail(e.line, QStringLiteral("Neznámá metoda %1").arg(dotted(object.object, path)));
        }
        if (callee.kind != Expression::Kind::Name)
            fail(e.line, QStringLiteral("Výraz nelze volat"));
        const QString upper = callee.name.toUpper();
        if (const Routine *routine = m_routines.value(upper))
            return Ref::of(callRoutine(*routine, arguments, e.line));
        // Language procedures get the unevaluated arguments and this context, so they can read or
        // assign through them.
        if (const auto result = callLanguageProcedure(upper, arguments, *this))
            return Ref::of(checked(*result, e.line));
        // A basic type name converts the value. Any other type name returns the argument's
        // reference unchanged, so a cast of an object still leads to that object.
        if (isTypeName(callee.name) && arguments.size() == 1) {
            const Ref ref = reference(*arguments[0]);
            if (isBasicType(callee.name))
                return Ref::of(convertTo(callee.name, read(ref, e.line)));
            return ref;
        }
        const QList<Value> list = values(arguments);
        // With two arguments or fewer, nothing is checked in advance.
        if (upper == u"STRINGREPLACE" && list.size() > 2)
            checkReplacement(list, e.line);
        if (const auto result = callBuiltin(upper, list, m_host.separators()))
            return Ref::of(checked(*result, e.line));
        fail(e.line, QStringLiteral("Neznámá funkce %1").arg(callee.name));
    }

    // StringReplace can multiply a text; its result's length is known before it is built.
    void checkReplacement(const QList<Value> &arguments, int line) const
    {
        // Example: text 'aaa', old 'a', new 'xx' gives 3 matches and a length of 3 + 3 × (2 − 1) =
        // 6. An empty old text is counted as text length + 1 insertions.
        const QString text = arguments[0].toText();
        const QString old = arguments[1].toText();
        const qsizetype by = arguments[2].toText().size();
        const double times = old.isEmpty() ? double(text.size()) + 1 : double(text.count(old));
        checkLength(double(text.size()) + times * double(by - old.size()), line);
    }

    // routines

    Value callRoutine(const Routine &routine, Arguments arguments, int line)
    {
        // Arguments must match the parameters exactly in number.
        if (arguments.size() != routine.parameters.size())
            fail(line, QStringLiteral("%1 čeká %2 argumentů, dostává %3")
                           .arg(routine.name)
                           .arg(routine.parameters.size())
                           .arg(arguments.size()));
        Frame callee;
        // The callee inherits the caller's sender.
        callee.sender = frame().sender;
        // A var parameter shares the caller's variable; a property or a report variable is
        // copied in and written back when the routine returns.
        std::vector<std::pair<Ref, Cell>> writeBack;
        for (size_t i = 0; i < arguments.size(); ++i) {
            const Parameter &parameter = routine.parameters[i];
            Cell cell;
            // A var argument that is a script variable shares its cell. Any other var argument is
            // copied into a new cell and written back only after the routine returns normally.
            // Plain parameters get a converted copy of the argument's value.
            if (parameter.byReference) {
                const Ref ref = reference(*arguments[i]);
                if (ref.kind == Ref::Kind::Cell) {
                    cell = ref.cell;
                } else {
                    cell = newCell(parameter.type, read(ref, line));
                    writeBack.emplace_back(ref, cell);
                }
            } else {
                cell = newCell(parameter.type, evaluate(*arguments[i]));
            }
            callee.cells.insert(parameter.name.toUpper(), cell);
        }
        const Value result = invoke(routine, std::move(callee), line);
        for (const auto &[ref, cell] : writeBack)
            write(ref, cell->value, line);
        return result;
    }

    Value invoke(const Routine &routine, Frame frame, int line)
    {
        // The base frame is counted, so depth 2 allows two nested routine calls and fails on the
        // third.
        if (int(m_frames.size()) > m_limits.depth)
            throw LimitExceeded{
                {line, QStringLiteral("Skript překročil hloubku volání %1").arg(m_limits.depth)}};
        declare(routine.locals, frame.cells);
        Cell result;
        // The result cell is registered under both RESULT and the routine's name, so assigning to
        // either sets the return value.
        if (routine.isFunction) {
            result = newCell({}, {});
            frame.cells.insert(QStringLiteral("RESULT"), result);
            frame.cells.insert(routine.name.toUpper(), result);
        }
        m_frames.push_back(std::move(frame));
        // Pops the frame even when the body throws.
        struct Pop {
            std::vector<Frame> &frames;
            ~Pop() { frames.pop_back(); }
        } pop{m_frames};
        execute(routine.body);
        return result ? result->value : Value();
    }

    const Program &m_program;
    Script::Globals &m_globals;
    ScriptHost &m_host;
    const ScriptLimits &m_limits;
    QHash<QString, const Routine *> m_routines;
    std::vector<Frame> m_frames;
    qint64 m_steps = 0;
};

// Runs `work`, turning what a run can throw into the ScriptError callers get.
template <typename Work> void guarded(Work work)
{
    try {
        work();
    } catch (const LimitExceeded &exceeded) {
        throw exceeded.error;
    } catch (const ExpressionError &error) {
        throw ScriptError{0, error.message};
    }
}

// Recurses into blocks; an empty list counts as empty.
bool isEmpty(const StatementList &statements)
{
    return std::all_of(statements.begin(), statements.end(), [](const StatementPtr &s) {
        return s->kind == Statement::Kind::Empty ||
               (s->kind == Statement::Kind::Block && isEmpty(s->body));
    });
}

} // namespace

// Copies of the returned Script share the program and the globals.
Script Script::compile(const QString &source)
{
    Script script;
    script.m_program = std::make_shared<const Program>(parseProgram(source));
    script.m_globals = std::make_shared<Globals>();
    return script;
}

bool Script::isTrivial() const
{
    // Global declarations are not considered, only routines and the main block.
    return !m_program || (m_program->routines.empty() && isEmpty(m_program->main));
}

// Names come back in declaration order, spelt as in the source.
QStringList Script::procedures() const
{
    QStringList names;
    if (m_program) {
        for (const Routine &routine : m_program->routines)
            names << routine.name;
    }
    return names;
}

bool Script::hasProcedure(const QString &name) const
{
    return procedures().contains(name, Qt::CaseInsensitive);
}

// Looked up case-insensitively. Returns none before any run has declared the globals, or for an
// unknown name.
std::optional<Value> Script::global(const QString &name) const
{
    if (!m_globals)
        return std::nullopt;
    const Cell cell = m_globals->cells.value(name.toUpper());
    if (!cell)
        return std::nullopt;
    return cell->value;
}

// Always redeclares the globals, discarding values left by earlier runs or handlers.
void Script::runMain(ScriptHost &host, const ScriptLimits &limits)
{
    if (!m_program)
        return;
    guarded([&] {
        Run run(*m_program, *m_globals, host, limits);
        run.initialiseGlobals();
        run.runMain();
    });
}

// Keeps the globals from earlier runs and declares them only if no run has done so yet.
void Script::call(const QString &procedure, const QString &senderObject, ScriptHost &host,
                  const ScriptLimits &limits)
{
    if (!m_program)
        throw ScriptError{0, QStringLiteral("Neznámá procedura %1").arg(procedure)};
    guarded([&] {
        Run run(*m_program, *m_globals, host, limits);
        if (!m_globals->initialised)
            run.initialiseGlobals();
        run.callHandler(procedure, senderObject);
    });
}

} // namespace reports::script
