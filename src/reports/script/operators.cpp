/*
 * Implements the script's binary and unary operators on Value. Each operand is converted with
 * toText, toNumber or toBoolean as the operator and the operands' types decide. Helpers turn
 * numbers into whole 64-bit integers and reject zero divisors with ExpressionError.
 */
#include "operators.h"

#include "reports/expression.h"

#include <cmath>

namespace reports::script {

namespace {

qint64 whole(const Value &value)
{
    // Truncates toward zero: 7.9 gives 7 and -7.9 gives -7. Magnitudes at or beyond about 9.2e18,
    // infinities and NaN fail the test and throw rather than overflowing the cast.
    const double number = std::trunc(value.toNumber());
    if (!(std::fabs(number) < 9.2e18))
        throw ExpressionError{QStringLiteral("Číslo %1 není celé číslo").arg(value.toText())};
    return qint64(number);
}

bool isTextLike(const Value &value)
{
    return value.isText() || value.isNull();
}

double divisor(const Value &value)
{
    const double number = value.toNumber();
    if (number == 0)
        throw ExpressionError{QStringLiteral("Dělení nulou")};
    return number;
}

} // namespace

int compareValues(const Value &left, const Value &right)
{
    // A null paired with text compares as text. Any other pair, such as the text 10 and the number
    // 9, compares by number.
    if (isTextLike(left) && isTextLike(right))
        return left.toText().compare(right.toText());
    const double a = left.toNumber();
    const double b = right.toNumber();
    return a < b ? -1 : (a > b ? 1 : 0);
}

Value applyBinary(Operator op, const Value &left, const Value &right)
{
    switch (op) {
    case Operator::Add:
        if (left.isText() || right.isText())
            return left.toText() + right.toText();
        // With exactly one date, the other operand counts as days and the sum is a date; two dates
        // add as plain numbers.
        if (left.isDateTime() != right.isDateTime())
            return fromDayNumber(left.toNumber() + right.toNumber());
        return left.toNumber() + right.toNumber();
    case Operator::Subtract:
        // Date minus days is a date; date minus date gives the difference as a number.
        if (left.isDateTime() && !right.isDateTime())
            return fromDayNumber(left.toNumber() - right.toNumber());
        return left.toNumber() - right.toNumber();
    case Operator::Multiply: return left.toNumber() * right.toNumber();
    // / is always floating: 7 / 2 gives 3.5, whereas 7 div 2 gives 3. The C++ operators truncate
    // toward zero, so -7 div 2 gives -3 and -7 mod 2 gives -1.
    case Operator::Divide: return left.toNumber() / divisor(right);
    case Operator::IntegerDivide: return double(whole(left) / whole(Value(divisor(right))));
    case Operator::Modulo: return double(whole(left) % whole(Value(divisor(right))));
    // The shift count is masked to 0..63, so shl 64 shifts by 0 and the C++ shift stays defined.
    case Operator::ShiftLeft: return double(whole(left) << (whole(right) & 63));
    case Operator::ShiftRight: return double(whole(left) >> (whole(right) & 63));
    case Operator::And:
        // Logical only when both sides are boolean; a boolean paired with a number goes bitwise.
        if (left.isBoolean() && right.isBoolean())
            return left.toBoolean() && right.toBoolean();
        return double(whole(left) & whole(right));
    case Operator::Or:
        if (left.isBoolean() && right.isBoolean())
            return left.toBoolean() || right.toBoolean();
        return double(whole(left) | whole(right));
    case Operator::Xor:
        if (left.isBoolean() && right.isBoolean())
            return left.toBoolean() != right.toBoolean();
        return double(whole(left) ^ whole(right));
    case Operator::Equal: return compareValues(left, right) == 0;
    case Operator::NotEqual: return compareValues(left, right) != 0;
    case Operator::Less: return compareValues(left, right) < 0;
    case Operator::Greater: return compareValues(left, right) > 0;
    case Operator::LessOrEqual: return compareValues(left, right) <= 0;
    case Operator::GreaterOrEqual: return compareValues(left, right) >= 0;
    // Operators with no case above, including In, end at the throw below.
    default: break;
    }
    throw ExpressionError{QStringLiteral("Neznámý operátor")};
}

Value applyUnary(Operator op, const Value &operand)
{
    if (op == Operator::Negate)
        return -operand.toNumber();
    // not on a number is the bitwise complement, so not 0 gives -1; anything else is negated as a
    // boolean.
    if (operand.isNumber())
        return double(~whole(operand));
    return !operand.toBoolean();
}

} // namespace reports::script
