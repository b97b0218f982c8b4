// The mathematical helpers of unit Mystd, on extended (long double) values.
// Results that overflow are infinite; arguments outside a function's domain
// raise an EMathError descendant (EZeroDivide, EInvalidOp) with a clear message.
#pragma once

#include <cstdint>

namespace qk {

// arctan(X / sqrt(1 - X^2)) for -1 < X < 1; ±1 raise EZeroDivide, beyond EInvalidOp.
long double ArcSin(long double X);
// Inverse cosine in [0, π] for -1 < X < 1 (π/2 at 0); the bounds raise as ArcSin's do.
long double ArcCos(long double X);
// ln X / ln 10; X = 0 raises EZeroDivide, X < 0 EInvalidOp.
long double Log10(long double X);
// X^Y by these rules, in order: X = 0 and Y = 0 gives 0; Y = 0 gives 1; X = 0
// gives 0; else e^(Y ln|X|), so the sign of a negative base is dropped.
long double Power(long double X, long double Y);
// Power(X, 1 / N), the N-th root of |X|; N = 0 raises EZeroDivide.
long double Root(long double N, long double X);
// Trial division by 2, 3, 4, ... up to the integer square root of N; 0 to 3
// count as prime. A negative N has no square root and raises EInvalidOp.
bool IsPrime(std::int32_t N);
// 1 * 2 * ... * N in extended precision (1 for N < 2); infinite from 1755 on,
// returned as soon as the product overflows.
long double Factorial(std::int32_t N);

}  // namespace qk
