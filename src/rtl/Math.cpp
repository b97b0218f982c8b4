#include "quorvelkit/rtl/Math.h"

#include <cmath>

#include "quorvelkit/rtl/Exceptions.h"

namespace qk {

namespace {

// 2^63 is exact in long double; every finite value in [-2^63, 2^63) fits int64.
constexpr long double kTwo63 = 9223372036854775808.0L;

std::int64_t ToInt64(long double r) {
  if (!(r >= -kTwo63 && r < kTwo63)) throw EInvalidOp("Invalid floating point operation");
  return static_cast<std::int64_t>(r);
}

}  // namespace

std::int64_t Round(long double x) {
  if (std::isnan(x)) throw EInvalidOp("Invalid floating point operation");
  // x - floor(x) is exact, so the comparison with one half is too; this keeps
  // the rule independent of the floating-point rounding mode.
  const long double f = std::floor(x);
  const long double d = x - f;
  long double r = f;
  if (d > 0.5L || (d == 0.5L && std::fmod(f, 2.0L) != 0)) r = f + 1;
  return ToInt64(r);
}

std::int64_t Trunc(long double x) {
  if (std::isnan(x)) throw EInvalidOp("Invalid floating point operation");
  return ToInt64(std::trunc(x));
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t p = static_cast<std::int64_t>(a) * b;
  std::int64_t q = p / c;
  const std::int64_t r = p % c;
  // |r| >= |c| / 2 without overflow: compare 2|r| with |c| in 64 bits.
  const std::int64_t ar = r < 0 ? -r : r;
  const std::int64_t ac = c < 0 ? -static_cast<std::int64_t>(c) : c;
  if (2 * ar >= ac) q += ((p < 0) != (c < 0)) ? -1 : 1;
  if (q > INT32_MAX || q < INT32_MIN) return -1;
  return static_cast<int>(q);
}

}  // namespace qk
