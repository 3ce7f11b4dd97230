#pragma once

#include "syntaxtree.h"

#include <functional>
#include <optional>
#include <span>

namespace reports::script {

class ScriptHost;
using Arguments = std::span<const ExpressionPtr>;

// What the language's own procedures need from the running script.
class ProcedureContext {
public:
    virtual Value evaluate(const Expression &argument) = 0;
    // Changes the variable or property an argument names: `change` gets its value and gives
    // the new one.
    virtual void update(const Expression &argument,
                        const std::function<Value(const Value &)> &change) = 0;
    virtual ScriptHost &host() = 0;

protected:
    ~ProcedureContext() = default;
};

// The procedures and functions of the language itself, those with var parameters among them:
// Inc, Dec, DecodeDate, DecodeTime, Delete, Insert, ShowMessage, Set, Get and Format. None for
// another name; too few arguments throw ExpressionError.
std::optional<Value> callLanguageProcedure(const QString &upperName, Arguments arguments,
                                           ProcedureContext &context);

} // namespace reports::script
