#pragma once

#include "reports/value.h"

#include <QString>
#include <memory>
#include <vector>

// The parsed form of a report script. Names keep the spelling of the source; the interpreter
// compares them without regard to case.
namespace reports::script {

enum class Operator {
    Add,
    Subtract,
    Multiply,
    Divide,
    IntegerDivide,
    Modulo,
    ShiftLeft,
    ShiftRight,
    And,
    Or,
    Xor,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessOrEqual,
    GreaterOrEqual,
    In,
    Not,
    Negate,
};

struct Expression;
using ExpressionPtr = std::unique_ptr<const Expression>;
using ExpressionList = std::vector<ExpressionPtr>;

struct Expression {
    enum class Kind {
        Constant,       // value
        Name,           // name
        Member,         // operands[0].name
        Index,          // operands[0][operands[1..]]
        Call,           // operands[0](operands[1..])
        Set,            // [operands…], for `in` and Format's arguments
        Range,          // operands[0]..operands[1], in a set or a case label
        Field,          // <name."column">
        ReportVariable, // <name>
        Unary,          // op operands[0]
        Binary,         // operands[0] op operands[1]
    };
    Kind kind = Kind::Constant;
    int line = 0;
    Value value;
    QString name;
    QString column;
    Operator op = Operator::Add;
    ExpressionList operands;
};

struct Statement;
using StatementPtr = std::unique_ptr<const Statement>;
using StatementList = std::vector<StatementPtr>;

struct CaseBranch {
    ExpressionList labels; // values or ranges
    StatementPtr body;
};

struct Statement {
    enum class Kind {
        Empty,
        Block,  // body
        Assign, // target := value
        Call,   // target: a name, a member or a call
        If,     // if value then body[0] else otherwise
        Case,   // case value of branches else otherwise end
        For,    // for target := value to/downto limit do body[0]
        While,  // while value do body[0]
        Repeat, // repeat body until value
        With,   // with objects do body[0]
        Exit,
        Break,
        Continue,
        TryExcept,  // try body except otherwise end
        TryFinally, // try body finally otherwise end
    };
    Kind kind = Kind::Empty;
    int line = 0;
    ExpressionPtr target;
    ExpressionPtr value;
    ExpressionPtr limit;
    bool downTo = false;
    ExpressionList objects;
    StatementList body;
    StatementList otherwise;
    std::vector<CaseBranch> branches;
};

struct VariableDeclaration {
    QString name;
    QString type;          // as written; empty for a constant
    ExpressionPtr initial; // `= value`, or none
    int line = 0;
};

struct Parameter {
    QString name;
    QString type;
    bool byReference = false; // var parameter
};

struct Routine {
    QString name;
    bool isFunction = false;
    std::vector<Parameter> parameters;
    std::vector<VariableDeclaration> locals;
    StatementList body;
    int line = 0;
};

struct Program {
    std::vector<VariableDeclaration> globals;
    std::vector<Routine> routines;
    StatementList main;
};

} // namespace reports::script
