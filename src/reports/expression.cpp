/*
 * Parses a report expression into a tree of Nodes and evaluates it against an ExpressionContext.
 * The Parser descends through three levels: comparisons, then "+", "-" and "or", then "*", "/",
 * "div", "mod" and "and". Each level forms a Chain that is evaluated left to right. Factors cover
 * signs, "not", brackets, "<…>" references, literals, names and calls. Aggregate calls are
 * gathered into a vector held by the Expression, and after parsing their nodes point into it, so
 * the context can compute them. Every error is thrown as ExpressionError.
 */
#include "expression.h"

#include "numberformat.h"
#include "script/functions.h"

#include <cmath>

namespace reports {

struct Expression::Node {
    // Chain: operands of one level with the operators between them ("1+2-3"), evaluated in a
    // loop, however long.
    enum class Kind { Constant, Field, Variable, Unary, Chain, Call, Aggregate };
    Kind kind = Kind::Constant;
    Value constant;
    QString name;  // data set, variable, operator or function
    QString other; // column
    // The index into the expression's aggregate list, for an Aggregate node.
    int aggregate = -1;
    const void *call = nullptr; // the AggregateCall, kept by the expression
    std::vector<std::shared_ptr<const Node>> children;
    // There is always one fewer operator than children.
    QStringList operators; // of a chain, between its children
};

namespace {

using Node = Expression::Node;
using NodePtr = std::shared_ptr<const Node>;

[[noreturn]] void fail(const QString &message)
{
    throw ExpressionError{message};
}

struct Token {
    // Text is a single-quoted literal, and QuotedName is double-quoted.
    enum class Kind { End, Number, Text, QuotedName, Name, Symbol };
    Kind kind = Kind::End;
    QString text;
    double number = 0;
};

class Parser {
public:
    Parser(const QString &text, std::vector<AggregateCall> &aggregates)
        : m_text(text)
        , m_aggregates(aggregates)
    {
        // Reading the first token here lets every parse step start with m_token already set.
        advance();
    }

    NodePtr parseAll()
    {
        NodePtr root = comparison();
        // Anything left after a full comparison is an error, as in "1 2".
        if (m_token.kind != Token::Kind::End)
            fail(QStringLiteral("Neočekávaný znak \"%1\" ve výrazu %2").arg(m_token.text, m_text));
        return root;
    }

private:
    static bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
    // "#" may appear inside a name but not at its start.
    static bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'#'; }

    void advance()
    {
        while (m_at < m_text.size() && m_text[m_at].isSpace())
            ++m_at;
        m_token = Token();
        if (m_at >= m_text.size())
            return;
        const QChar c = m_text[m_at];
        // A leading dot counts as a number only before a digit, so ".5" is a number.
        if (c.isDigit() || (c == u'.' && m_at + 1 < m_text.size() && m_text[m_at + 1].isDigit())) {
            const qsizetype start = m_at;
            while (m_at < m_text.size() && (m_text[m_at].isDigit() || m_text[m_at] == u'.'))
                ++m_at;
            if (m_at < m_text.size() && m_text[m_at].toLower() == u'e') {
                qsizetype e = m_at + 1;
                if (e < m_text.size() && (m_text[e] == u'+' || m_text[e] == u'-'))
                    ++e;
                // An "e" is taken as an exponent only when a digit follows it, after an optional
                // sign. So "2ex" reads as the number 2 followed by the name "ex".
                if (e < m_text.size() && m_text[e].isDigit()) {
                    m_at = e;
                    while (m_at < m_text.size() && m_text[m_at].isDigit())
                        ++m_at;
                }
            }
            m_token.kind = Token::Kind::Number;
            m_token.text = m_text.mid(start, m_at - start);
            m_token.number = m_token.text.toDouble();
        } else if (c == u'\'' || c == u'"') {
            m_token.kind = c == u'\'' ? Token::Kind::Text : Token::Kind::QuotedName;
            ++m_at;
            while (true) {
                if (m_at >= m_text.size())
                    fail(QStringLiteral("Neukončený text ve výrazu ") + m_text);
                if (m_text[m_at] == c) {
                    // A doubled quote stands for one quote, so 'it''s' gives it's.
                    if (m_at + 1 < m_text.size() && m_text[m_at + 1] == c) {
                        m_token.text += c;
                        m_at += 2;
                        continue;
                    }
                    ++m_at;
                    break;
                }
                m_token.text += m_text[m_at++];
            }
        } else if (isNameStart(c)) {
            const qsizetype start = m_at;
            while (m_at < m_text.size() && isNamePart(m_text[m_at]))
                ++m_at;
            m_token.kind = Token::Kind::Name;
            m_token.text = m_text.mid(start, m_at - start);
        } else {
            m_token.kind = Token::Kind::Symbol;
            const QString two = m_text.mid(m_at, 2);
            // Only these pairs are two-character symbols. Every other symbol is a single
            // character, so "!=" reads as "!" and then "=".
            if (two == QStringLiteral("<>") || two == QStringLiteral("<=") ||
                two == QStringLiteral(">=")) {
                m_token.text = two;
                m_at += 2;
            } else {
                m_token.text = c;
                ++m_at;
            }
        }
    }

    bool isSymbol(const char *symbol) const
    {
        return m_token.kind == Token::Kind::Symbol && m_token.text == QLatin1String(symbol);
    }
    bool isWord(const char *word) const
    {
        return m_token.kind == Token::Kind::Name &&
               m_token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    void expect(const char *symbol)
    {
        if (!isSymbol(symbol))
            fail(QStringLiteral("Ve výrazu %1 chybí \"%2\"").arg(m_text, QLatin1String(symbol)));
        advance();
    }

    // The operands of one level and the operators between them, left to right; one operand
    // alone is itself.
    NodePtr chain(NodePtr (Parser::*operand)(), bool (Parser::*atOperator)() const)
    {
        NodePtr first = (this->*operand)();
        // A single operand is returned as is, with no Chain node around it.
        if (!(this->*atOperator)())
            return first;
        auto node = std::make_shared<Node>();
        node->kind = Node::Kind::Chain;
        node->children.push_back(std::move(first));
        while ((this->*atOperator)()) {
            // Operators are stored in lower case, so "OR" and "Div" match binaryOperation's words.
            node->operators << m_token.text.toLower();
            advance();
            node->children.push_back((this->*operand)());
        }
        return node;
    }

    bool atComparison() const
    {
        static const QStringList ops{"=", "<>", "<", ">", "<=", ">="};
        return m_token.kind == Token::Kind::Symbol && ops.contains(m_token.text);
    }
    // "or" binds like "+" and "and" like "*". So "a=1 or b=2" parses as a = (1 or b) = 2, and
    // comparisons need brackets: "(a=1) or (b=2)".
    bool atAdditive() const { return isSymbol("+") || isSymbol("-") || isWord("or"); }
    bool atMultiplicative() const
    {
        return isSymbol("*") || isSymbol("/") || isWord("div") || isWord("mod") || isWord("and");
    }

    NodePtr comparison() { return chain(&Parser::additive, &Parser::atComparison); }
    NodePtr additive() { return chain(&Parser::term, &Parser::atAdditive); }
    NodePtr term() { return chain(&Parser::factor, &Parser::atMultiplicative); }

    NodePtr unary(const QString &op, NodePtr child)
    {
        auto node = std::make_shared<Node>();
        node->kind = Node::Kind::Unary;
        node->name = op;
        node->children = {std::move(child)};
        return node;
    }

    static NodePtr constant(Value value)
    {
        auto node = std::make_shared<Node>();
        node->constant = std::move(value);
        return node;
    }

    NodePtr factor()
    {
        // every nesting (brackets, a sign, a function's arguments) passes here: a bound depth
        // keeps the parser, the evaluator and the freeing of the tree off the stack's end
        const Nesting nesting(*this);
        if (isSymbol("-")) {
            advance();
            // A sign takes only the next factor, so "-2*3" is (-2)*3. A unary "+" is simply
            // dropped.
            return unary(QStringLiteral("-"), factor());
        }
        if (isSymbol("+")) {
            advance();
            return factor();
        }
        if (isWord("not")) {
            advance();
            return unary(QStringLiteral("not"), factor());
        }
        if (isSymbol("(")) {
            advance();
            NodePtr inner = comparison();
            expect(")");
            return inner;
        }
        if (isSymbol("<")) { // <ds."COL"> or <Variable>
            advance();
            NodePtr reference = nameReference();
            // The lexer reads ">=" as one symbol. Rewriting it as "=" without advancing closes the
            // bracket and leaves "=" as the current token for the comparison level.
            if (isSymbol(">=")) // "<Line>=1": the bracket closes, "=" compares
                m_token.text = QStringLiteral("=");
            else
                expect(">");
            return reference;
        }
        if (m_token.kind == Token::Kind::Number) {
            const double number = m_token.number;
            advance();
            return constant(number);
        }
        if (m_token.kind == Token::Kind::Text) {
            QString text = m_token.text;
            advance();
            return constant(std::move(text));
        }
        if (m_token.kind == Token::Kind::Name || m_token.kind == Token::Kind::QuotedName)
            return nameReference();
        fail(
            m_token.kind == Token::Kind::End
                ? QStringLiteral("Neúplný výraz ") + m_text
                : QStringLiteral("Neočekávaný znak \"%1\" ve výrazu %2").arg(m_token.text, m_text));
    }

    static bool isOperatorWord(const QString &word)
    {
        static const QStringList words{"and", "or", "xor", "not", "div", "mod", "shl", "shr"};
        return words.contains(word, Qt::CaseInsensitive);
    }

    NodePtr nameReference()
    {
        if (m_token.kind != Token::Kind::Name && m_token.kind != Token::Kind::QuotedName)
            fail(QStringLiteral("Ve výrazu %1 chybí jméno").arg(m_text));
        QString name = m_token.text;
        advance();
        // a data set's name may hold blanks: <Mestre Det."Campo">
        while (m_token.kind == Token::Kind::Name && !isOperatorWord(m_token.text)) {
            name += u' ' + m_token.text;
            advance();
        }
        if (isSymbol(".")) {
            advance();
            if (m_token.kind != Token::Kind::Name && m_token.kind != Token::Kind::QuotedName)
                fail(QStringLiteral("Ve výrazu %1 chybí jméno pole").arg(m_text));
            auto node = std::make_shared<Node>();
            node->kind = Node::Kind::Field;
            node->name = name;
            node->other = m_token.text;
            advance();
            return node;
        }
        if (isSymbol("("))
            return call(name);
        // True and False are constants only when no "." or "(" follows them.
        if (name.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
            return constant(true);
        if (name.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
            return constant(false);
        auto node = std::make_shared<Node>();
        node->kind = Node::Kind::Variable;
        node->name = name;
        return node;
    }

    NodePtr call(const QString &name)
    {
        advance(); // (
        std::vector<NodePtr> arguments;
        if (!isSymbol(")")) {
            arguments.push_back(comparison());
            while (isSymbol(",")) {
                advance();
                arguments.push_back(comparison());
            }
        }
        expect(")");
        static const QStringList aggregates{"SUM", "AVG", "MIN", "MAX", "COUNT"};
        // Function names are upper-cased. The position in `aggregates` is cast to AggregateKind,
        // so this list's order must match that enum's order.
        const int kind = int(aggregates.indexOf(name.toUpper()));
        if (kind < 0) {
            auto node = std::make_shared<Node>();
            node->kind = Node::Kind::Call;
            node->name = name.toUpper();
            node->children = std::move(arguments);
            return node;
        }
        AggregateCall aggregate;
        aggregate.kind = AggregateKind(kind);
        size_t next = 0;
        // COUNT takes no value argument, so its first argument, if given, is the band. SUM(x,
        // Band, 1) gives argument x, band "Band" and flags 1, while COUNT(Band) gives only the
        // band.
        if (aggregate.kind != AggregateKind::Count) {
            if (arguments.empty())
                fail(QStringLiteral("%1 bez argumentu ve výrazu %2").arg(name, m_text));
            aggregate.argument = std::static_pointer_cast<const void>(arguments[next++]);
        }
        if (next < arguments.size()) {
            const NodePtr &band = arguments[next++];
            // The band must be a plain name, which parses as a Variable node.
            if (band->kind != Node::Kind::Variable)
                fail(QStringLiteral("%1: druhý argument má být jméno pásu (%2)").arg(name, m_text));
            aggregate.bandName = band->name;
        }
        if (next < arguments.size())
            aggregate.flags = int(arguments[next++]->constant.toNumber());
        m_aggregates.push_back(aggregate);
        auto node = std::make_shared<Node>();
        node->kind = Node::Kind::Aggregate;
        // Only the index is stored here, because later push_backs may move the vector.
        // Expression::parse fills in `call` once parsing ends.
        node->aggregate = int(m_aggregates.size()) - 1;
        m_aggregateNodes.push_back(node);
        return node;
    }

    // Brackets, signs and function calls nest this deep at most.
    static constexpr int MaxNesting = 200;
    class Nesting {
    public:
        explicit Nesting(Parser &parser)
            : m_parser(parser)
        {
            // The depth counts nested factors and stops at 200. The destructor undoes the count
            // even when a throw leaves factor().
            if (++m_parser.m_depth > MaxNesting)
                fail(QStringLiteral("Výraz %1 je vnořený hlouběji než %2 úrovní")
                         .arg(m_parser.m_text.left(40) + QStringLiteral("…"))
                         .arg(MaxNesting));
        }
        ~Nesting() { --m_parser.m_depth; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;

    private:
        Parser &m_parser;
    };

    int m_depth = 0;
    QString m_text;
    qsizetype m_at = 0;
    Token m_token;
    std::vector<AggregateCall> &m_aggregates;

public:
    // Aggregate nodes learn their call's address once the list no longer grows.
    std::vector<std::shared_ptr<Node>> m_aggregateNodes;
};

int compare(const Value &a, const Value &b)
{
    // When either side is text, the values are mostly compared as strings, case-sensitively.
    // Otherwise both are compared as numbers. Callers look only at the result's sign.
    if (a.isText() || b.isText()) {
        if (!(a.isNull() || b.isNull()) || a.isText() != b.isText())
            return QString::compare(a.toText(), b.toText());
    }
    const double x = a.toNumber(), y = b.toNumber();
    return x < y ? -1 : (x > y ? 1 : 0);
}

Value evaluateNode(const Node &node, const ExpressionContext &context);

Value argument(const Node &node, size_t i, const ExpressionContext &context)
{
    // A missing argument is found only when it is evaluated, not while parsing.
    if (i >= node.children.size())
        fail(QStringLiteral("Funkce %1 má málo argumentů").arg(node.name));
    return evaluateNode(*node.children[i], context);
}

// IIF takes only the branch it chooses; Date, Time and Now are the report's moments; the rest
// come from the function library, and one it lacks gives an empty value, told to the context.
Value callFunction(const Node &node, const ExpressionContext &context)
{
    const QString &f = node.name;
    if (f == QStringLiteral("IIF"))
        return argument(node, 0, context).toBoolean() ? argument(node, 1, context)
                                                      : argument(node, 2, context);
    // With arguments, DATE, TIME and NOW go to the function library instead of the context.
    if (node.children.empty() &&
        (f == QStringLiteral("DATE") || f == QStringLiteral("TIME") || f == QStringLiteral("NOW")))
        return context.variable(f);
    QList<Value> arguments;
    for (const NodePtr &child : node.children)
        arguments << evaluateNode(*child, context);
    if (std::optional<Value> result = callBuiltin(f, arguments, context.separators()))
        return *std::move(result);
    // Evaluation goes on after an unknown function, with an empty text as its value.
    context.unknownFunction(f);
    return QString();
}

Value binaryOperation(const QString &op, const Value &a, const Value &b)
{
    if (op == QStringLiteral("+")) {
        // If either side is text, "+" joins the two as text, so 'A'+1 gives "A" followed by 1's
        // text.
        if (a.isText() || b.isText())
            return a.toText() + b.toText();
        return a.toNumber() + b.toNumber();
    }
    if (op == QStringLiteral("-"))
        return a.toNumber() - b.toNumber();
    if (op == QStringLiteral("*"))
        return a.toNumber() * b.toNumber();
    if (op == QStringLiteral("/") || op == QStringLiteral("div") || op == QStringLiteral("mod")) {
        const double divisor = b.toNumber();
        // A zero divisor throws for "/", "div" and "mod" alike.
        if (divisor == 0)
            fail(QStringLiteral("Dělení nulou"));
        const double x = a.toNumber();
        if (op == QStringLiteral("/"))
            return x / divisor;
        // "div" truncates toward zero and "mod" keeps the dividend's sign. So -7 div 2 is -3 and
        // -7 mod 2 is -1.
        return op == QStringLiteral("div") ? std::trunc(x / divisor) : std::fmod(x, divisor);
    }
    if (op == QStringLiteral("and"))
        return a.toBoolean() && b.toBoolean();
    if (op == QStringLiteral("or"))
        return a.toBoolean() || b.toBoolean();
    const int order = compare(a, b);
    if (op == QStringLiteral("="))
        return order == 0;
    if (op == QStringLiteral("<>"))
        return order != 0;
    if (op == QStringLiteral("<"))
        return order < 0;
    if (op == QStringLiteral(">"))
        return order > 0;
    if (op == QStringLiteral("<="))
        return order <= 0;
    // Only comparison operators reach this point, so what remains is ">=".
    return order >= 0;
}

Value evaluateNode(const Node &node, const ExpressionContext &context)
{
    switch (node.kind) {
    case Node::Kind::Constant: return node.constant;
    case Node::Kind::Field: return context.field(node.name, node.other);
    case Node::Kind::Variable: return context.variable(node.name);
    case Node::Kind::Aggregate:
        return context.aggregate(*static_cast<const AggregateCall *>(node.call));
    case Node::Kind::Call: return callFunction(node, context);
    case Node::Kind::Unary: {
        const Value value = evaluateNode(*node.children[0], context);
        if (node.name == QStringLiteral("not"))
            return !value.toBoolean();
        return -value.toNumber();
    }
    case Node::Kind::Chain: {
        // Operators are applied left to right, so "10-2-3" is (10-2)-3 = 5.
        Value result = evaluateNode(*node.children[0], context);
        for (size_t i = 1; i < node.children.size(); ++i)
            result = binaryOperation(node.operators[qsizetype(i - 1)], result,
                                     evaluateNode(*node.children[i], context));
        return result;
    }
    }
    return {};
}

} // namespace

Expression Expression::parse(const QString &text)
{
    Expression expression;
    // Holding the vector on the heap keeps the nodes' call pointers valid when the Expression is
    // copied or moved.
    auto aggregates = std::make_shared<std::vector<AggregateCall>>();
    Parser parser(text, *aggregates);
    expression.m_root = parser.parseAll();
    // Parsing is over and the vector no longer grows, so element addresses are now stable.
    for (const std::shared_ptr<Node> &node : parser.m_aggregateNodes)
        node->call = &(*aggregates)[size_t(node->aggregate)];
    expression.m_aggregates = std::move(aggregates);
    return expression;
}

Value Expression::evaluate(const ExpressionContext &context) const
{
    // An Expression without a parsed root evaluates to a null Value.
    return m_root ? evaluateNode(*m_root, context) : Value();
}

const std::vector<AggregateCall> &Expression::aggregates() const
{
    static const std::vector<AggregateCall> none;
    return m_aggregates ? *m_aggregates : none;
}

Value Expression::aggregateArgument(const AggregateCall &call, const ExpressionContext &context)
{
    // COUNT has no argument, so its value for each row is 1.
    if (!call.argument)
        return 1;
    return evaluateNode(*static_cast<const Node *>(call.argument.get()), context);
}

} // namespace reports
