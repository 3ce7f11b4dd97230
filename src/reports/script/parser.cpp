/*
 * Builds the syntax tree of a script by recursive descent over the token list from tokenize.
 * program reads the optional header, then declarations and routines in any order, then the main
 * block, and each statement or expression level calls the next lower one. The cursor m_at never
 * passes the final End token, so token() always has a token to look at. A Nesting guard counts how
 * deep statement, expression and factor calls go, and every error throws ScriptError with the line
 * of the token in view.
 */
#include "parser.h"

#include "lexer.h"

#include <optional>

namespace reports::script {

namespace {

class Parser {
public:
    explicit Parser(const QString &source)
        : m_tokens(tokenize(source))
    {
    }

    Program program()
    {
        Program program;
        // A script with no tokens at all parses to an empty Program.
        if (atEnd())
            return program;
        // The program header is optional, and its name is discarded.
        if (isKeyword("PROGRAM")) {
            advance();
            name();
            expect(";");
        }
        // Reaching the end before begin fails through the last branch, naming the end of the text.
        while (!isKeyword("BEGIN")) {
            if (isKeyword("VAR") || isKeyword("CONST"))
                declarations(program.globals);
            else if (isKeyword("PROCEDURE") || isKeyword("FUNCTION"))
                program.routines.push_back(routine());
            else
                fail(QStringLiteral("Očekáváno begin, var, procedure nebo function, nalezeno %1")
                         .arg(describe()));
        }
        program.main = block();
        // The closing . after the main block is optional, but nothing may follow it.
        if (!atEnd())
            expect(".");
        if (!atEnd())
            fail(QStringLiteral("Text za koncem skriptu: %1").arg(describe()));
        return program;
    }

private:
    // Statements and expressions nest this deep at most, so a hostile script cannot exhaust
    // the stack while it is read or run.
    static constexpr int MaxNesting = 200;
    class Nesting {
    public:
        explicit Nesting(Parser &parser)
            : m_parser(parser)
        {
            // Counts up on entry, and the destructor counts down when the guarded call leaves.
            // Only calls active at once add up, so a long flat list of statements is not limited.
            if (++m_parser.m_depth > MaxNesting)
                m_parser.fail(
                    QStringLiteral("Skript je vnořený hlouběji než %1 úrovní").arg(MaxNesting));
        }
        ~Nesting() { --m_parser.m_depth; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;

    private:
        Parser &m_parser;
    };

    const Token &token() const { return m_tokens[m_at]; }
    int line() const { return token().line; }
    bool atEnd() const { return token().kind == Token::Kind::End; }
    void advance()
    {
        // Stopping at End keeps m_at on the last token, which tokenize always makes an End token.
        if (!atEnd())
            ++m_at;
    }
    bool isSymbol(const char *symbol) const
    {
        return token().kind == Token::Kind::Symbol && token().text == QLatin1String(symbol);
    }
    bool isKeyword(const char *word) const
    {
        return token().kind == Token::Kind::Keyword && token().upper == QLatin1String(word);
    }
    // exit, break and continue are ordinary names that act as statements.
    bool isPlainWord(const char *word) const
    {
        return token().kind == Token::Kind::Name && token().upper == QLatin1String(word);
    }
    bool accept(const char *symbol)
    {
        if (!isSymbol(symbol))
            return false;
        advance();
        return true;
    }
    bool acceptKeyword(const char *word)
    {
        if (!isKeyword(word))
            return false;
        advance();
        return true;
    }
    QString describe() const
    {
        // For End the message names the end of the text instead of quoting an empty string.
        return atEnd() ? QStringLiteral("konec textu") : QStringLiteral("\"%1\"").arg(token().text);
    }
    [[noreturn]] void fail(const QString &message) const { throw ScriptError{line(), message}; }
    void expect(const char *symbol)
    {
        if (!accept(symbol))
            fail(QStringLiteral("Očekáváno \"%1\", nalezeno %2")
                     .arg(QLatin1String(symbol), describe()));
    }
    void expectKeyword(const char *word)
    {
        if (!acceptKeyword(word))
            fail(QStringLiteral("Očekáváno %1, nalezeno %2")
                     .arg(QString::fromLatin1(word).toLower(), describe()));
    }
    QString name()
    {
        // Keywords are refused here, so a reserved word cannot name a variable, routine or
        // parameter.
        if (token().kind != Token::Kind::Name)
            fail(QStringLiteral("Očekáván název, nalezeno %1").arg(describe()));
        QString text = token().text;
        advance();
        return text;
    }
    QStringList names()
    {
        QStringList list{name()};
        while (accept(","))
            list << name();
        return list;
    }
    QString typeName()
    {
        // Apart from array, any name is accepted as a type without being checked.
        if (isKeyword("ARRAY"))
            fail(QStringLiteral("Pole skript nepodporuje"));
        return name();
    }

    // var a, b: Integer; c: String = 'x';   const N = 5;
    void declarations(std::vector<VariableDeclaration> &into)
    {
        // A const needs = and may skip the type. A var needs : and a type, with = optional.
        const bool constants = isKeyword("CONST");
        advance();
        // One section goes on while names follow, so it ends at the next keyword such as begin,
        // procedure or var.
        while (token().kind == Token::Kind::Name) {
            const int at = line();
            const QStringList declared = names();
            QString type;
            if (!constants || isSymbol(":")) {
                expect(":");
                type = typeName();
            }
            ExpressionPtr initial;
            if (constants)
                expect("=");
            if (constants || accept("="))
                initial = expression();
            expect(";");
            // var a, b: Integer = 1; gives two declarations on the same line, each with its own
            // copy of 1. The parsed tree itself is dropped at the end of the loop.
            for (const QString &variable : declared) {
                VariableDeclaration declaration{variable, type, nullptr, at};
                if (initial)
                    declaration.initial = copyOf(*initial);
                into.push_back(std::move(declaration));
            }
        }
    }

    // Declarations share one initial value; each gets its own copy of the constant tree.
    static ExpressionPtr copyOf(const Expression &e)
    {
        auto copy = std::make_unique<Expression>();
        copy->kind = e.kind;
        copy->line = e.line;
        copy->value = e.value;
        copy->name = e.name;
        copy->column = e.column;
        copy->op = e.op;
        // Operands are copied depth first, so a copy shares no node with the original.
        for (const ExpressionPtr &operand : e.operands)
            copy->operands.push_back(copyOf(*operand));
        return copy;
    }

    Routine routine()
    {
        Routine routine;
        routine.isFunction = isKeyword("FUNCTION");
        routine.line = line();
        advance();
        routine.name = name();
        if (accept("(")) {
            if (!isSymbol(")")) {
                do {
                    // var marks a by-reference parameter; const is accepted and treated like a
                    // plain value parameter.
                    const bool byReference = acceptKeyword("VAR");
                    if (!byReference)
                        acceptKeyword("CONST");
                    const QStringList group = names();
                    QString type;
                    // A parameter's type may be left out: (a, b: Integer; var c) gives three
                    // parameters, only c by reference.
                    if (accept(":"))
                        type = typeName();
                    for (const QString &parameter : group)
                        routine.parameters.push_back({parameter, type, byReference});
                } while (accept(";"));
            }
            expect(")");
        }
        if (routine.isFunction) {
            // A function must declare a result type, which is read and not kept.
            expect(":");
            typeName();
        }
        expect(";");
        // Local var and const sections come between the heading and the body, which must end with
        // a semicolon.
        while (isKeyword("VAR") || isKeyword("CONST"))
            declarations(routine.locals);
        routine.body = block();
        expect(";");
        return routine;
    }

    StatementList block()
    {
        expectKeyword("BEGIN");
        // sequence always yields at least one statement, so begin end holds one statement that
        // parsed to nothing.
        StatementList statements = sequence();
        expectKeyword("END");
        return statements;
    }

    // Statements separated by semicolons, up to end, until, except or finally.
    StatementList sequence()
    {
        StatementList statements;
        // A trailing semicolon adds one more such empty statement, so a; b; gives three.
        statements.push_back(statement());
        while (accept(";"))
            statements.push_back(statement());
        return statements;
    }

    StatementPtr statement()
    {
        // Held until the statement returns, so nested statements add to the depth.
        const Nesting nesting(*this);
        auto s = std::make_unique<Statement>();
        s->line = line();
        using Kind = Statement::Kind;
        if (isKeyword("BEGIN")) {
            s->kind = Kind::Block;
            s->body = block();
        } else if (acceptKeyword("IF")) {
            s->kind = Kind::If;
            s->value = expression();
            expectKeyword("THEN");
            // The inner statement() takes an else first, so in if a then if b then x else y the
            // else belongs to if b.
            s->body.push_back(statement());
            if (acceptKeyword("ELSE"))
                s->otherwise.push_back(statement());
        } else if (acceptKeyword("CASE")) {
            caseStatement(*s);
        } else if (acceptKeyword("FOR")) {
            s->kind = Kind::For;
            // The loop variable must be a plain name, not a member or index.
            s->target = nameExpression();
            expect(":=");
            s->value = expression();
            // Read before the keyword is consumed; either downto or to must follow.
            s->downTo = isKeyword("DOWNTO");
            if (!acceptKeyword("DOWNTO"))
                expectKeyword("TO");
            s->limit = expression();
            expectKeyword("DO");
            s->body.push_back(statement());
        } else if (acceptKeyword("WHILE")) {
            s->kind = Kind::While;
            s->value = expression();
            expectKeyword("DO");
            s->body.push_back(statement());
        } else if (acceptKeyword("REPEAT")) {
            s->kind = Kind::Repeat;
            // repeat takes a whole sequence without begin and end.
            s->body = sequence();
            expectKeyword("UNTIL");
            s->value = expression();
        } else if (acceptKeyword("WITH")) {
            s->kind = Kind::With;
            do
                s->objects.push_back(designator());
            while (accept(","));
            expectKeyword("DO");
            s->body.push_back(statement());
        } else if (acceptKeyword("TRY")) {
            s->body = sequence();
            // The kind is decided by the keyword that ends the protected sequence; otherwise then
            // holds the handler or the finally part.
            s->kind = isKeyword("FINALLY") ? Kind::TryFinally : Kind::TryExcept;
            if (!acceptKeyword("FINALLY"))
                expectKeyword("EXCEPT");
            s->otherwise = sequence();
            expectKeyword("END");
        } else if (isPlainWord("EXIT") || isPlainWord("BREAK") || isPlainWord("CONTINUE")) {
            // These are Name tokens, so a bare exit, break or continue is taken as its own
            // statement before the general name branch sees it.
            s->kind = isPlainWord("EXIT")    ? Kind::Exit
                      : isPlainWord("BREAK") ? Kind::Break
                                             : Kind::Continue;
            advance();
        } else if (token().kind == Token::Kind::Name) {
            // A statement starting with a name is a call unless := follows the designator.
            // Memo1.Visible := False assigns, while ShowMessage('x') and a bare Foo are calls.
            s->target = designator();
            s->kind = Kind::Call;
            if (accept(":=")) {
                s->kind = Kind::Assign;
                s->value = expression();
            }
        } else if (!(isSymbol(";") || isKeyword("END") || isKeyword("UNTIL") ||
                     isKeyword("EXCEPT") || isKeyword("FINALLY") || isKeyword("ELSE"))) {
            // Only a token that can follow a statement may stand after an empty one; any other
            // token here is an error.
            fail(QStringLiteral("Očekáván příkaz, nalezeno %1").arg(describe()));
        }
        return s;
    }

    void caseStatement(Statement &s)
    {
        s.kind = Statement::Kind::Case;
        s.value = expression();
        expectKeyword("OF");
        // In case n of 1, 3..5: a; 7: b else c; d end, each branch has one statement, the
        // semicolon after the last branch is optional, and the else part is a full sequence.
        while (!isKeyword("ELSE") && !isKeyword("END")) {
            CaseBranch branch;
            do
                branch.labels.push_back(rangeOrValue());
            while (accept(","));
            expect(":");
            branch.body = statement();
            s.branches.push_back(std::move(branch));
            // Without a semicolon the branch list ends, so the next token must be else or end.
            if (!accept(";"))
                break;
        }
        if (acceptKeyword("ELSE")) {
            s.otherwise = sequence();
        }
        expectKeyword("END");
    }

    ExpressionPtr rangeOrValue()
    {
        ExpressionPtr low = expression();
        // 3..5 becomes a Range node holding both bounds; a single label stays as it is.
        if (!isSymbol(".."))
            return low;
        auto range = node(Expression::Kind::Range);
        advance();
        range->operands.push_back(std::move(low));
        range->operands.push_back(expression());
        return range;
    }

    std::unique_ptr<Expression> node(Expression::Kind kind) const
    {
        auto e = std::make_unique<Expression>();
        e->kind = kind;
        // The line is that of the token in view when the node is made.
        e->line = line();
        return e;
    }

    ExpressionPtr nameExpression()
    {
        auto e = node(Expression::Kind::Name);
        e->name = name();
        return e;
    }

    ExpressionPtr binary(Operator op, ExpressionPtr left, ExpressionPtr right) const
    {
        auto e = node(Expression::Kind::Binary);
        // The left operand's line is used, so a long expression reports the line where it starts.
        e->line = left->line;
        e->op = op;
        e->operands.push_back(std::move(left));
        e->operands.push_back(std::move(right));
        return e;
    }

    // The operator at the current token among `table`'s, if any.
    template <size_t N>
    std::optional<Operator> operatorOf(const std::pair<const char *, Operator> (&table)[N]) const
    {
        for (const auto &[spelling, op] : table) {
            // The lexer already joined <= and <> into single symbols, so matching < never takes
            // their first character.
            if (isSymbol(spelling) || isKeyword(spelling))
                return op;
        }
        return std::nullopt;
    }

    // Pascal's four levels: comparisons, adding, multiplying, then signs and `not`.
    ExpressionPtr expression()
    {
        const Nesting nesting(*this);
        static const std::pair<const char *, Operator> comparisons[]{
            {"=", Operator::Equal},        {"<>", Operator::NotEqual},
            {"<", Operator::Less},         {">", Operator::Greater},
            {"<=", Operator::LessOrEqual}, {">=", Operator::GreaterOrEqual},
            {"IN", Operator::In}};
        ExpressionPtr left = simpleExpression();
        // Only one comparison is taken, not a loop, so a < b < c stops before the second <.
        // Likewise a = 1 or b = 2 parses as a = (1 or b), leaving = 2 for the caller to reject, so
        // comparisons joined by or need parentheses.
        if (const auto op = operatorOf(comparisons)) {
            advance();
            left = binary(*op, std::move(left), simpleExpression());
        }
        return left;
    }

    ExpressionPtr simpleExpression()
    {
        static const std::pair<const char *, Operator> adding[]{{"+", Operator::Add},
                                                                {"-", Operator::Subtract},
                                                                {"OR", Operator::Or},
                                                                {"XOR", Operator::Xor}};
        ExpressionPtr left = term();
        // Left associative: 1 - 2 - 3 is (1 - 2) - 3.
        while (const auto op = operatorOf(adding)) {
            advance();
            left = binary(*op, std::move(left), term());
        }
        return left;
    }

    ExpressionPtr term()
    {
        static const std::pair<const char *, Operator> multiplying[]{
            {"*", Operator::Multiply},    {"/", Operator::Divide}, {"DIV", Operator::IntegerDivide},
            {"MOD", Operator::Modulo},    {"AND", Operator::And},  {"SHL", Operator::ShiftLeft},
            {"SHR", Operator::ShiftRight}};
        ExpressionPtr left = factor();
        while (const auto op = operatorOf(multiplying)) {
            advance();
            left = binary(*op, std::move(left), factor());
        }
        return left;
    }

    ExpressionPtr factor()
    {
        const Nesting nesting(*this);
        // Signs and not bind tighter than any operator: -a * b is (-a) * b, and not a and b is
        // (not a) and b.
        if (isKeyword("NOT") || isSymbol("-")) {
            auto e = node(Expression::Kind::Unary);
            e->op = isSymbol("-") ? Operator::Negate : Operator::Not;
            advance();
            e->operands.push_back(factor());
            return e;
        }
        // A leading + or @ is skipped, leaving just the operand in the tree.
        if (accept("+") || accept("@"))
            return factor();
        if (accept("(")) {
            ExpressionPtr inner = expression();
            expect(")");
            return inner;
        }
        switch (token().kind) {
        case Token::Kind::Number:
        case Token::Kind::Text: {
            auto e = node(Expression::Kind::Constant);
            e->value =
                token().kind == Token::Kind::Number ? Value(token().number) : Value(token().text);
            advance();
            return e;
        }
        case Token::Kind::Reference: {
            // A reference with a field becomes a Field node; one without becomes a ReportVariable.
            auto e = node(token().column.isEmpty() ? Expression::Kind::ReportVariable
                                                   : Expression::Kind::Field);
            e->name = token().text;
            e->column = token().column;
            advance();
            return e;
        }
        case Token::Kind::Name: return designator();
        default: break;
        }
        // [1, 3..5] is a set of values and ranges; [] is an empty set.
        if (isSymbol("[")) {
            auto e = node(Expression::Kind::Set);
            advance();
            if (!isSymbol("]")) {
                do
                    e->operands.push_back(rangeOrValue());
                while (accept(","));
            }
            expect("]");
            return e;
        }
        // fail never returns, so no value is needed after it.
        fail(QStringLiteral("Očekáván výraz, nalezeno %1").arg(describe()));
    }

    // A.B.C, X[i], F(a, b) and their chains; P^ is P itself.
    ExpressionPtr designator()
    {
        // Memo1.Font.Color builds Member(Member(Name Memo1, Font), Color).
        ExpressionPtr e = nameExpression();
        while (true) {
            if (isSymbol(".")) {
                auto member = node(Expression::Kind::Member);
                advance();
                member->name = name();
                member->operands.push_back(std::move(e));
                e = std::move(member);
            } else if (isSymbol("[") || isSymbol("(")) {
                const bool call = isSymbol("(");
                // The first operand is the callee or the indexed value, and the rest are
                // arguments; F() has none.
                auto applied = node(call ? Expression::Kind::Call : Expression::Kind::Index);
                advance();
                applied->operands.push_back(std::move(e));
                if (!isSymbol(call ? ")" : "]")) {
                    do
                        applied->operands.push_back(expression());
                    while (accept(","));
                }
                expect(call ? ")" : "]");
                e = std::move(applied);
            } else if (!accept("^")) {
                return e;
            }
        }
    }

    std::vector<Token> m_tokens;
    size_t m_at = 0;
    int m_depth = 0;
};

} // namespace

// Throws ScriptError from either the lexer or the parser.
Program parseProgram(const QString &source)
{
    return Parser(source).program();
}

} // namespace reports::script
