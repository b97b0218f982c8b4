/*
 * Allocates and fills a surface's pixels, checking the size first and reducing fill colours to
 * black or white on a mono surface.
 */
#include "quorvelkit/gdi/Surface.h"

#include <algorithm>
#include <string>

#include "quorvelkit/rtl/Exceptions.h"

namespace qk::gdi {

namespace {

void CheckSize(int width, int height) {
  // The product is taken in 64 bits so that it cannot overflow int.
  if (width < 0 || height < 0 || width > Surface::kMaxSide || height > Surface::kMaxSide ||
      std::int64_t{width} * height > Surface::kMaxPixels) {
    throw EOutOfResources("Cannot create a bitmap of " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels: out of resources");
  }
}

}  // namespace

Surface::Surface(int width, int height, SurfaceKind kind, Pixel fill) : m_kind(kind) {
  Resize(width, height, fill);
}

void Surface::Resize(int width, int height, Pixel fill) {
  CheckSize(width, height);
  if (Mono()) fill = ToMono(fill);
  // Built before any member changes, so a failed allocation leaves the old size and pixels intact;
  // old contents are not carried over.
  std::vector<Pixel> pixels(static_cast<std::size_t>(width) * height, fill);
  m_pixels.swap(pixels);
  m_width = width;
  m_height = height;
}

void Surface::Fill(Pixel p) {
  if (Mono()) p = ToMono(p);
  std::fill(m_pixels.begin(), m_pixels.end(), p);
}

// The weights sum to 1000, so grey 127 gives 127000 and turns black, while 128 gives 128000 and
// turns white.
Pixel Surface::ToMono(Pixel p) {
  const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  // Integer luminance (ITU-R BT.601 weights scaled by 1000).
  return (299 * r + 587 * g + 114 * b) >= 127500 ? 0xFFFFFFu : 0u;
}

}  // namespace qk::gdi
