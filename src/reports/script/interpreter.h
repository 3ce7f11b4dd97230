#pragma once

#include "scripterror.h"
#include "scripthost.h"

#include <QStringList>
#include <memory>
#include <optional>

namespace reports::script {

struct Program;

// Bounds that end a runaway script: statements and loop turns run, routine calls nested, the
// length of any text it builds.
struct ScriptLimits {
    qint64 steps = 1'000'000;
    int depth = 64;
    qsizetype textLength = 1 << 20;
};

// A compiled report script with its global variables. The main block runs once, then the
// event handlers are called by name; globals keep their values between the calls. Copies of a
// Script share the globals.
class Script {
public:
    static Script compile(const QString &source); // throws ScriptError

    bool isTrivial() const; // nothing to run: an empty main block and no routines
    QStringList procedures() const;
    bool hasProcedure(const QString &name) const;
    // A global variable's current value; none when there is no such global.
    std::optional<Value> global(const QString &name) const;

    // Initialises the globals, then runs the main block. Errors throw ScriptError naming the line.
    void runMain(ScriptHost &host, const ScriptLimits &limits = {});
    // Runs a procedure with `senderObject` as its Sender (its first parameter).
    void call(const QString &procedure, const QString &senderObject, ScriptHost &host,
              const ScriptLimits &limits = {});

    struct Globals;

private:
    std::shared_ptr<const Program> m_program;
    std::shared_ptr<Globals> m_globals;
};

} // namespace reports::script
