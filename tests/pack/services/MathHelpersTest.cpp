/*
 * Checks the numeric helpers mainly at the edges of their domains, where some results depart from
 * usual mathematics. Values are compared as double within a small tolerance, or exactly where a
 * rule fixes the result. Failures come as two exceptions: EZeroDivide at a limit such as Log10(0),
 * EInvalidOp for arguments beyond it.
 */
#include "quorvelkit/pack/services/MathHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "quorvelkit/rtl/Exceptions.h"

namespace qk {
namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

TEST(MathHelpers, InverseTrigonometryInsideAndAtTheBounds) {
  EXPECT_NEAR(static_cast<double>(ArcSin(0.5L)), static_cast<double>(kPi / 6), 1e-15);
  EXPECT_EQ(ArcSin(0), 0);
  EXPECT_NEAR(static_cast<double>(ArcCos(0)), static_cast<double>(kPi / 2), 1e-15);
  EXPECT_NEAR(static_cast<double>(ArcCos(-0.5L)), static_cast<double>(2 * kPi / 3), 1e-15);
  for (long double bound : {1.0L, -1.0L}) {
    EXPECT_THROW(ArcSin(bound), EZeroDivide);
    EXPECT_THROW(ArcCos(bound), EZeroDivide);
  }
  EXPECT_THROW(ArcSin(1.5L), EInvalidOp);
  // NaN fails both x < -1 and x > 1, so a range check written that way would let it through.
  EXPECT_THROW(ArcCos(std::nanl("")), EInvalidOp);
}

TEST(MathHelpers, LogarithmPowerAndRoot) {
  EXPECT_NEAR(static_cast<double>(Log10(1000)), 3.0, 1e-15);
  EXPECT_THROW(Log10(0), EZeroDivide);
  EXPECT_THROW(Log10(-1), EInvalidOp);

  struct Case {
    long double x, y, result;
  };
  // The tolerance scales with the result, so cases expecting 0 must match exactly. The base loses
  // its sign: -2 to the power 3 gives 8.
  for (const Case c : {Case{0, 0, 0}, Case{5, 0, 1}, Case{-5, 0, 1}, Case{0, -1, 0}, Case{0, 3, 0},
                       Case{2, 10, 1024}, Case{-2, 3, 8}, Case{4, 0.5L, 2}})
    EXPECT_NEAR(static_cast<double>(Power(c.x, c.y)), static_cast<double>(c.result),
                1e-12 * std::fabs(static_cast<double>(c.result)))
        << c.x << "^" << c.y;
  EXPECT_EQ(Power(0, 0), 0);  // exactly, by the first rule
  EXPECT_EQ(Power(7, 0), 1);
  EXPECT_TRUE(std::isinf(Power(10, 10000)));

  EXPECT_NEAR(static_cast<double>(Root(3, 27)), 3.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(Root(2, -16)), 4.0, 1e-15);  // root of |X|
  EXPECT_THROW(Root(0, 8), EZeroDivide);
}

TEST(MathHelpers, IsPrimeByTrialDivision) {
  // 0 and 1 count as prime here. 2147483647 needs divisors up to 46340; squaring 46341 gives
  // 2147488281, which overflows a 32-bit int.
  for (int n : {0, 1, 2, 3, 5, 7, 13, 97, 7919, 2147483647}) EXPECT_TRUE(IsPrime(n)) << n;
  for (int n : {4, 6, 9, 25, 91, 7917, 7919 * 7919, 46340 * 46340, 2147483646})
    EXPECT_FALSE(IsPrime(n)) << n;
  try {
    IsPrime(-7);
    FAIL();
  } catch (const EInvalidOp& e) {
    EXPECT_NE(e.Message().find("-7"), std::string::npos);
  }
}

TEST(MathHelpers, FactorialStopsAtInfinity) {
  EXPECT_EQ(Factorial(-5), 1);
  EXPECT_EQ(Factorial(0), 1);
  EXPECT_EQ(Factorial(1), 1);
  EXPECT_EQ(Factorial(10), 3628800);
  // These bounds need a long double with a 15-bit exponent, whose largest value is about
  // 1.19e4932.
  EXPECT_TRUE(std::isfinite(Factorial(1754)));
  EXPECT_TRUE(std::isinf(Factorial(1755)));
  EXPECT_TRUE(std::isinf(Factorial(2147483647)));  // returns at once, not after 2^31 steps
}

}  // namespace
}  // namespace qk
