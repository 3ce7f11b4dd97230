#pragma once

#include "value.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace reports {

struct Separators;

struct ExpressionError {
    QString message;
};

enum class AggregateKind { Sum, Avg, Min, Max, Count };

class Expression;

struct AggregateCall {
    AggregateKind kind = AggregateKind::Sum;
    std::shared_ptr<const void> argument; // the summed expression; none for COUNT
    QString bandName;                     // empty: the data band of the footer it stands in
    int flags = 0;                        // 1 rows of hidden bands too, 2 running total
};

// What an expression reads while it is evaluated: the current row, the report's own values
// (Date, Page#, Line …) and the running aggregates, told apart by the call's address.
class ExpressionContext {
public:
    virtual ~ExpressionContext() = default;
    virtual Value field(const QString &dataSet, const QString &column) const = 0;
    virtual Value variable(const QString &name) const = 0;
    virtual Value aggregate(const AggregateCall &call) const = 0;
    virtual const Separators &separators() const = 0;
    // A function the library does not have: it gave an empty value.
    virtual void unknownFunction(const QString &) const {}
};

// An expression of the report language: fields (ds."COL" or <ds."COL">), numbers, 'text',
// + - * / div mod, comparisons, and/or/not, parentheses, the aggregates SUM AVG MIN MAX COUNT,
// IIF and the functions of the library (script/functions.h).
class Expression {
public:
    struct Node;

    Expression() = default;
    static Expression parse(const QString &text); // throws ExpressionError

    bool isEmpty() const { return !m_root; }
    Value evaluate(const ExpressionContext &context) const;

    const std::vector<AggregateCall> &aggregates() const;
    // The value one row adds to `call`, one of this expression's aggregates.
    static Value aggregateArgument(const AggregateCall &call, const ExpressionContext &context);

private:
    std::shared_ptr<const Node> m_root;
    std::shared_ptr<const std::vector<AggregateCall>> m_aggregates;
};

} // namespace reports
