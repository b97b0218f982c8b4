// Fonts: a logical font description, its realisation through fontconfig
// and FreeType with a glyph cache, and the metrics of the classic device.
// Faces map as the components expect ("MS Sans Serif" and "Arial" to
// Liberation Sans, "Times New Roman" to Liberation Serif, "Courier New" to
// Liberation Mono); a face that is not installed falls back to Liberation
// Sans, or DejaVu Sans when that is missing too.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "quorvelkit/rtl/Types.h"

namespace qk::gdi {

enum : int { FW_NORMAL = 400, FW_BOLD = 700 };
constexpr int kMaxFontPixels = 2048;

// What CreateFontIndirect takes. Height in pixels: negative is the
// character (em) height, positive the cell height (ascent + descent), 0 a
// default of 13-pixel cells; em sizes are clamped to 1 .. kMaxFontPixels
// so that no description can ask for unbounded glyph bitmaps.
// Escapement and Orientation are tenths of a degree anticlockwise; the
// text is laid out along the escapement and the glyphs turn with it (as
// the classic device does in its compatible mode).
struct LogFont {
  std::string FaceName = "MS Sans Serif";
  int Height = -11;
  int Weight = FW_NORMAL;  // 600 and above draws bold
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  int Escapement = 0;
  int Orientation = 0;
  bool Antialias = false;  // glyphs are one-bit unless this is set
  friend bool operator==(const LogFont&, const LogFont&) = default;
};

// Height for a point size on a screen of `dpi` dots per inch (MulDiv
// rounding, negative: a character height).
int PointsToHeight(int points, int dpi = 96);
int HeightToPoints(int height, int dpi = 96);

// The subset of TEXTMETRIC the components use, in pixels.
struct TextMetric {
  int Height = 0;  // Ascent + Descent
  int Ascent = 0;
  int Descent = 0;
  int InternalLeading = 0;  // Height minus the em size
  int ExternalLeading = 0;
  int AveCharWidth = 0;
  int MaxCharWidth = 0;
  int Weight = FW_NORMAL;
  bool Italic = false;
};

// One rendered glyph: `bits` holds width x rows coverage bytes (0 or 255
// for one-bit glyphs), placed with its top-left at pen + (left, -top).
struct GlyphBitmap {
  int left = 0;
  int top = 0;
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> bits;
  // The covered pixels as runs, relative to the bitmap's top-left corner
  // (for one-bit glyphs; painters add them without scanning the bits).
  struct Run {
    int y, x0, x1;
  };
  std::vector<Run> runs;
  std::int32_t advance = 0;   // 26.6 fixed point, along the baseline
  std::int32_t advanceX = 0;  // the same, rotated: device axes, y down
  std::int32_t advanceY = 0;
};

// A realised font. Create() returns a shared instance per description, so
// fonts are cheap to ask for repeatedly; glyphs are rendered once each.
// Every method is safe to call from any thread (one lock guards FreeType).
class Font {
 public:
  static std::shared_ptr<const Font> Create(const LogFont& lf);
  ~Font();

  const LogFont& Description() const { return m_lf; }
  const TextMetric& Metrics() const { return m_tm; }
  // The face file actually used and its family name, after mapping.
  const std::string& FileName() const { return m_file; }
  const std::string& FamilyName() const { return m_family; }

  // Width and height of one line of UTF-8 text, unrotated; no tab expansion.
  TSize TextExtent(std::string_view text) const;
  int CharWidth(char32_t c) const;

  // The glyph for a code point, rendered at this font's rotation. The
  // reference stays valid for the font's lifetime.
  const GlyphBitmap& Glyph(char32_t c) const;

  // Underline and strike-out bars: offset below the baseline (negative is
  // above) and thickness, in pixels.
  int UnderlinePosition() const { return m_underPos; }
  int UnderlineThickness() const { return m_underThick; }
  int StrikeOutPosition() const { return m_strikePos; }
  int StrikeOutThickness() const { return m_strikeThick; }

  struct Impl;

 private:
  explicit Font(const LogFont& lf);
  LogFont m_lf;
  TextMetric m_tm;
  std::string m_file;
  std::string m_family;
  int m_underPos = 1, m_underThick = 1, m_strikePos = -3, m_strikeThick = 1;
  std::unique_ptr<Impl> m_impl;
};

// The family a face name maps to before fontconfig matching.
std::string MapFaceName(std::string_view face);

}  // namespace qk::gdi
