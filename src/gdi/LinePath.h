// The classic one-pixel line: which pixels a cosmetic pen visits between two
// points, in drawing order, start included and end excluded.
#pragma once

#include <cstdint>

#include "Spans.h"
#include "quorvelkit/rtl/Types.h"

namespace qk::gdi {

// Calls f(x, y) for each pixel of the line from `from` towards `to`, end
// point excluded; nothing when the points coincide. The major axis advances
// one pixel per step and the minor coordinate is the nearest integer to the
// ideal line; where the ideal line passes exactly between two pixels the tie
// goes to the smaller minor coordinate, whichever way the line runs.
// Coordinates a line may use: within this range every intermediate
// product of the stepping arithmetic fits in 64 bits.
constexpr int kMaxLineCoord = 1 << 27;

// Calls f(x, y, i) for each pixel of the line from `from` towards `to`, end
// point excluded, i being the pixel's index along the line; nothing when
// the points coincide. The major axis advances one pixel per step and the
// minor coordinate is the nearest integer to the ideal line; where the
// ideal line passes exactly between two pixels the tie goes to the smaller
// minor coordinate, whichever way the line runs. Only the steps whose major
// coordinate lies in [lo, hi) are visited, so a long line clipped to a
// small box costs only what is inside; indices stay those of the whole line.
template <class F>
void ForEachLinePixel(TPoint from, TPoint to, F&& f, int lo = -kMaxLineCoord - 1,
                      int hi = kMaxLineCoord + 1) {
  const std::int64_t dx = std::int64_t{to.X} - from.X;
  const std::int64_t dy = std::int64_t{to.Y} - from.Y;
  const std::int64_t adx = dx < 0 ? -dx : dx;
  const std::int64_t ady = dy < 0 ? -dy : dy;
  const int sx = dx < 0 ? -1 : 1;
  const int sy = dy < 0 ? -1 : 1;
  const bool xMajor = adx >= ady;
  const std::int64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
  if (major == 0) return;
  // Step range inside [lo, hi) on the major axis.
  const std::int64_t m0 = xMajor ? from.X : from.Y;
  const int sm = xMajor ? sx : sy;
  std::int64_t i0 = sm > 0 ? lo - m0 : m0 - hi + 1;
  std::int64_t i1 = sm > 0 ? hi - m0 : m0 - lo + 1;
  i0 = i0 < 0 ? 0 : i0;
  i1 = i1 > major ? major : i1;
  if (i0 >= i1) return;
  // The minor offset after i steps is floor((2 i minor + major - c) / (2 major)),
  // c = 1 when a tie must round towards the start (the line runs towards
  // larger minor coordinates); `rem` is that numerator modulo 2 major.
  const bool towardsLarger = xMajor ? sy > 0 : sx > 0;
  const std::int64_t twoMajor = 2 * major, twoMinor = 2 * minor;
  const std::int64_t num = i0 * twoMinor + major - (towardsLarger ? 1 : 0);
  std::int64_t rem = num % twoMajor;
  const std::int64_t q = num / twoMajor;
  int x = static_cast<int>(xMajor ? from.X + sx * i0 : from.X + sx * q);
  int y = static_cast<int>(xMajor ? from.Y + sy * q : from.Y + sy * i0);
  for (std::int64_t i = i0; i < i1; ++i) {
    f(x, y, i);
    rem += twoMinor;
    if (xMajor) {
      x += sx;
      if (rem >= twoMajor) {
        rem -= twoMajor;
        y += sy;
      }
    } else {
      y += sy;
      if (rem >= twoMajor) {
        rem -= twoMajor;
        x += sx;
      }
    }
  }
}

// The same pixels as a path. Callers keep coordinates within kMaxLineCoord.
PixelPath LinePath(TPoint from, TPoint to);

// Appends the same pixels to `out`, for callers that build one long path.
void AppendLinePath(PixelPath& out, TPoint from, TPoint to);

}  // namespace qk::gdi
