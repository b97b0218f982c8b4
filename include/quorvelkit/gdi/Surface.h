// A pixel buffer that the drawing device renders into.
// Pixels are 32-bit words 0x00RRGGBB (the byte order of a 32-bit DIB and of
// pixman/cairo RGB24), rows top to bottom, no padding. A monochrome surface
// uses the same storage but holds only 0x000000 (bit 0) and 0xFFFFFF (bit 1),
// so every raster operation works on both kinds alike; Mono() tells them apart.
#pragma once

#include <cstdint>
#include <vector>

namespace qk::gdi {

using Pixel = std::uint32_t;  // 0x00RRGGBB

// COLORREF (0x00BBGGRR, the TColor layout) to a surface pixel and back.
constexpr Pixel PixelFromColorRef(std::uint32_t c) {
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr std::uint32_t ColorRefFromPixel(Pixel p) {
  return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

enum class SurfaceKind { Color, Mono };

class Surface {
 public:
  // Largest side and largest pixel count a surface may have. Creation beyond
  // these (or with a negative side) raises EOutOfResources before allocating.
  static constexpr int kMaxSide = 1 << 16;
  static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;

  Surface() = default;
  Surface(int width, int height, SurfaceKind kind = SurfaceKind::Color, Pixel fill = 0xFFFFFF);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  bool Mono() const { return m_kind == SurfaceKind::Mono; }
  SurfaceKind Kind() const { return m_kind; }
  bool Empty() const { return m_width == 0 || m_height == 0; }

  // Reallocates to the new size; the contents become `fill`.
  void Resize(int width, int height, Pixel fill = 0xFFFFFF);

  Pixel* Row(int y) { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }
  const Pixel* Row(int y) const { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }
  Pixel* Data() { return m_pixels.data(); }
  const Pixel* Data() const { return m_pixels.data(); }

  bool InBounds(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
  Pixel At(int x, int y) const { return Row(y)[x]; }
  void Set(int x, int y, Pixel p) { Row(y)[x] = p; }

  void Fill(Pixel p);

  // Maps any colour to what a monochrome surface stores: white for the
  // colours nearer to white (luminance at least half), black otherwise.
  static Pixel ToMono(Pixel p);

  friend bool operator==(const Surface& a, const Surface& b) {
    return a.m_width == b.m_width && a.m_height == b.m_height && a.m_kind == b.m_kind &&
           a.m_pixels == b.m_pixels;
  }

 private:
  int m_width = 0;
  int m_height = 0;
  SurfaceKind m_kind = SurfaceKind::Color;
  std::vector<Pixel> m_pixels;
};

}  // namespace qk::gdi
