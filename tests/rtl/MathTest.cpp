/*
 * Table-driven checks of the rounding conversions and of MulDiv: rows pair arguments with the
 * exact integer expected, and a loop runs them through the functions. Round and Trunc reject bad
 * input by throwing, while MulDiv signals failure through its return value.
 */
#include "quorvelkit/rtl/Math.h"

#include <gtest/gtest.h>

#include <cmath>

#include "quorvelkit/rtl/Exceptions.h"

namespace qk {
namespace {

TEST(Math, RoundHalvesToEvenAndTruncTowardZero) {
  struct Case {
    long double x;
    std::int64_t round, trunc;
  };
  const Case cases[] = {
      {2.5L, 2, 2},
      {3.5L, 4, 3},
      {-2.5L, -2, -2},
      {-3.5L, -4, -3},
      {0.5L, 0, 0},
      {-0.5L, 0, 0},
      {1.5L, 2, 1},
      {2.4999L, 2, 2},
      {2.5001L, 3, 2},
      {-1.7L, -2, -1},
      {1e18L, 1000000000000000000LL, 1000000000000000000LL},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Round(c.x), c.round) << static_cast<double>(c.x);
    EXPECT_EQ(Trunc(c.x), c.trunc) << static_cast<double>(c.x);
  }
  // NaN has no integer value, and 1e19 exceeds the largest 64-bit integer, about 9.22e18.
  EXPECT_THROW(Round(std::nanl("")), EInvalidOp);
  EXPECT_THROW(Trunc(1e19L), EInvalidOp);
  EXPECT_THROW(Round(-1e30L), EInvalidOp);
}

TEST(Math, MulDivRoundsHalvesAwayFromZeroAndSignalsZeroDivisor) {
  struct Case {
    int a, b, c, result;
  };
  const Case cases[] = {
      {1, 1, 2, 1},
      {-1, 1, 2, -1},
      {1, -1, 2, -1},
      {-1, -1, 2, 1},
      {3, 1, 2, 2},
      {1, 1, 3, 0},
      {2, 1, 3, 1},
      {-2, 1, 3, -1},
      {5, 7, -2, -18},
      {-5, 7, -2, 18},
      {1, 5, 0, -1},
      {0, 0, 0, -1},
      {0, 9, 4, 0},
      {100000, 100000, 100000, 100000},  // 64-bit intermediate
      {2000000000, 2000000000, 2000000000, 2000000000},
      {2000000000, 2, 1, -1},  // does not fit: -1 as the platform does
  };
  // A result of -1 is ambiguous: -1*1/2 is -0.5, rounded away from zero to -1, and 1*5/0 gives -1
  // as its error signal.
  for (const auto& c : cases)
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}

}  // namespace
}  // namespace qk
