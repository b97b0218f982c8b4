// Rounding helpers with the class library's rules: Round halves to even,
// Trunc goes toward zero, MulDiv is the Win32 scaled multiply.
#pragma once

#include <cstdint>

namespace qk {

// Nearest integer, an exact half to the even neighbour (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2). Raises EInvalidOp for not-a-number or a result outside int64.
std::int64_t Round(long double x);

// Toward zero; raises EInvalidOp as Round does.
std::int64_t Trunc(long double x);

// a * b / c with a 64-bit intermediate, rounded to the nearest integer with
// an exact half away from zero; -1 when c is 0 or the result does not fit
// in 32 bits.
int MulDiv(int a, int b, int c);

}  // namespace qk
