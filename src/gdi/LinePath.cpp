#include "LinePath.h"

#include <cstdint>
#include <cstdlib>

namespace qk::gdi {

namespace {

// Offset along the minor axis after `i` major steps: the nearest integer to
// i * minor / major, a tie rounded up when `tieUp` is set. 64-bit products
// keep far-off coordinates from overflowing.
inline int MinorOffset(std::int64_t i, std::int64_t minor, std::int64_t major, bool tieUp) {
  const std::int64_t num = 2 * i * minor + major - (tieUp ? 0 : 1);
  return static_cast<int>(num / (2 * major));
}

}  // namespace

void AppendLinePath(PixelPath& out, TPoint from, TPoint to) {
  const std::int64_t dx = std::int64_t{to.X} - from.X;
  const std::int64_t dy = std::int64_t{to.Y} - from.Y;
  const std::int64_t adx = dx < 0 ? -dx : dx;
  const std::int64_t ady = dy < 0 ? -dy : dy;
  const int sx = dx < 0 ? -1 : 1;
  const int sy = dy < 0 ? -1 : 1;
  if (adx == 0 && ady == 0) return;
  if (adx >= ady) {
    // A tie on the minor axis always goes to the smaller coordinate, so
    // the offset from the start rounds up exactly when the line runs
    // towards smaller minor coordinates.
    const bool tieUp = sy < 0;
    out.reserve(out.size() + static_cast<std::size_t>(adx));
    for (std::int64_t i = 0; i < adx; ++i) {
      out.push_back({from.X + sx * static_cast<int>(i),
                     from.Y + sy * MinorOffset(i, ady, adx, tieUp)});
    }
  } else {
    const bool tieUp = sx < 0;
    out.reserve(out.size() + static_cast<std::size_t>(ady));
    for (std::int64_t i = 0; i < ady; ++i) {
      out.push_back({from.X + sx * MinorOffset(i, adx, ady, tieUp),
                     from.Y + sy * static_cast<int>(i)});
    }
  }
}

PixelPath LinePath(TPoint from, TPoint to) {
  PixelPath path;
  AppendLinePath(path, from, to);
  return path;
}

}  // namespace qk::gdi
