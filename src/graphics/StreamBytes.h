// Moving whole byte buffers between streams and the image codecs.
#pragma once

#include "quorvelkit/gdi/Image.h"
#include "quorvelkit/rtl/Streams.h"

namespace qk {

// Everything from the stream's position to its end.
inline gdi::Bytes ReadRest(TStream& s) {
  const std::int64_t n = s.Size() - s.Position();
  gdi::Bytes b(static_cast<std::size_t>(n > 0 ? n : 0));
  if (!b.empty()) s.ReadBuffer(b.data(), static_cast<std::int64_t>(b.size()));
  return b;
}

inline void WriteAll(TStream& s, gdi::ByteView b) {
  if (!b.empty()) s.WriteBuffer(b.data(), static_cast<std::int64_t>(b.size()));
}

}  // namespace qk
