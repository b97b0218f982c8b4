// The classic one-pixel line: which pixels a cosmetic pen visits between two
// points, in drawing order, start included and end excluded.
#pragma once

#include "Spans.h"
#include "quorvelkit/rtl/Types.h"

namespace qk::gdi {

// Pixels of the line from `from` towards `to`, end point excluded; empty when
// the points coincide. The major axis advances one pixel per step; where the
// ideal line passes exactly between two pixels of the minor axis the tie goes
// the way the classic device resolves it, so a line and its reverse may
// differ by those tie pixels.
PixelPath LinePath(TPoint from, TPoint to);

// Appends the same pixels to `out`, for callers that build one long path.
void AppendLinePath(PixelPath& out, TPoint from, TPoint to);

}  // namespace qk::gdi
