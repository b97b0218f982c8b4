// The palette bitmaps: for every component class the designer shows on its
// palette, one 24 x 24 picture with 4 bits per pixel and 16 colours, held as
// a device-independent bitmap without file header (40-byte header, 64 bytes
// of palette, 12-byte pixel rows bottom-up: 392 bytes).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qk {

inline constexpr std::size_t kPaletteBitmapSize = 392;
using TPaletteBitmap = std::array<std::uint8_t, kPaletteBitmapSize>;

// The bitmap kept under a class name. Resources are named after the class in
// capitals (TQLED for TqLed); the lookup ignores ASCII case, so both the
// resource name and the class name find it. Null when there is none.
const TPaletteBitmap* FindPaletteBitmap(std::string_view className);

// The resource names held, in the order they were added.
std::vector<std::string> PaletteBitmapNames();

}  // namespace qk
