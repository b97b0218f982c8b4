// PNG decoding with the alpha channel kept, for icon images.
#pragma once

#include <algorithm>
#include <vector>

#include "quorvelkit/gdi/Image.h"
#include "quorvelkit/rtl/Types.h"

namespace qk::gdi::image {

// Decodes to straight (not premultiplied) colour plus one alpha byte per
// pixel, rows top to bottom.
void ReadPngWithAlpha(ByteView data, const ImageLimits& limits, Surface& colour,
                      std::vector<std::uint8_t>& alpha);

// The width and height from the header, checked against `limits` (as a
// read would check them) without decoding any pixels.
TSize PngSize(ByteView data, const ImageLimits& limits);

inline bool IsPng(ByteView d) {
  static constexpr std::uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return d.size() >= 8 && std::equal(kSig, kSig + 8, d.begin());
}

}  // namespace qk::gdi::image
