/*
 * Computes inverse sine and cosine, logarithm, power, root, primality and factorial without shared
 * state; the two inverse functions use one range check, and Root is calculated through Power.
 */
#include "quorvelkit/pack/services/MathHelpers.h"

#include <cmath>
#include <string>

#include "quorvelkit/rtl/Exceptions.h"

namespace qk {

namespace {

void CheckUnitInterval(const char* name, long double X) {
  // NaN needs its own test because both comparisons are false for it.
  if (std::isnan(X) || X < -1 || X > 1)
    throw EInvalidOp(std::string(name) + ": argument outside -1 to 1");
  // Refusing ±1 keeps the square root that ArcSin divides by from being zero.
  if (X == 1 || X == -1) throw EZeroDivide(std::string(name) + ": division by zero at ±1");
}

}  // namespace

long double ArcSin(long double X) {
  CheckUnitInterval("ArcSin", X);
  return std::atan(X / std::sqrt(1 - X * X));
}

long double ArcCos(long double X) {
  CheckUnitInterval("ArcCos", X);
  // atan2 places a negative X between pi/2 and pi, which a plain arctangent would not.
  return std::atan2(std::sqrt(1 - X * X), X);
}

long double Log10(long double X) {
  if (X == 0) throw EZeroDivide("Log10: logarithm of zero");
  if (!(X > 0)) throw EInvalidOp("Log10: logarithm of a negative number");
  return std::log(X) / std::log(10.0L);
}

long double Power(long double X, long double Y) {
  if (X == 0 && Y == 0) return 0;
  if (Y == 0) return 1;
  if (X == 0) return 0;
  return std::exp(Y * std::log(std::fabs(X)));
}

long double Root(long double N, long double X) {
  if (N == 0) throw EZeroDivide("Root: the root's degree is zero");
  return Power(X, 1 / N);
}

bool IsPrime(std::int32_t N) {
  if (N < 0)
    throw EInvalidOp("IsPrime: " + std::to_string(N) + " is negative and has no square root");
  const auto limit = static_cast<std::int32_t>(std::sqrt(static_cast<double>(N)));
  // The limit is included so that squares are caught: 49 is divided by 7.
  for (std::int32_t d = 2; d <= limit; ++d)
    if (N % d == 0) return false;
  return true;
}

long double Factorial(std::int32_t N) {
  long double product = 1;
  for (std::int32_t k = 2; k <= N; ++k) {
    product *= k;
    if (std::isinf(product)) break;  // every further factor leaves it infinite
  }
  return product;
}

}  // namespace qk
