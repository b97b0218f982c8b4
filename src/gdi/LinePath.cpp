#include "LinePath.h"

#include <algorithm>
#include <cstdlib>

namespace qk::gdi {

void AppendLinePath(PixelPath& out, TPoint from, TPoint to) {
  const std::int64_t steps =
      std::max(std::llabs(std::int64_t{to.X} - from.X), std::llabs(std::int64_t{to.Y} - from.Y));
  // Room for this line, growing geometrically: a path built from many
  // short lines must not be copied again for every one of them.
  const std::size_t need = out.size() + static_cast<std::size_t>(steps);
  if (need > out.capacity()) out.reserve(std::max(need, 2 * out.capacity()));
  ForEachLinePixel(from, to, [&](int x, int y, std::int64_t) { out.push_back({x, y}); });
}

PixelPath LinePath(TPoint from, TPoint to) {
  PixelPath path;
  AppendLinePath(path, from, to);
  return path;
}

}  // namespace qk::gdi
