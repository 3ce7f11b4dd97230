#pragma once

#include "syntaxtree.h"

namespace reports::script {

// The operators of the script language on values. Text joins with +, numbers compute in double
// precision with div and mod on whole numbers, a date plus or minus days is a date; and, or, xor
// and not are logical on booleans and bitwise on numbers. Throws ExpressionError on a division
// by zero.
Value applyBinary(Operator op, const Value &left, const Value &right);
Value applyUnary(Operator op, const Value &operand);

// Equal (0), less (<0) or greater (>0): two texts by their characters, anything else by number.
int compareValues(const Value &left, const Value &right);

} // namespace reports::script
