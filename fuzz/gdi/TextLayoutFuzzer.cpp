// Drives DrawText, TabbedTextOut and TextOut with arbitrary text, flags,
// rectangles and tab stops on a small surface. The first bytes choose the
// parameters; the rest is the text (any bytes, also malformed UTF-8).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "quorvelkit/gdi/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qk;
  using namespace qk::gdi;
  if (size < 12) return 0;
  std::int16_t p[6];
  std::memcpy(p, data, sizeof p);
  const std::string_view text(reinterpret_cast<const char*>(data) + 12, size - 12);
  static Surface surface(64, 48);
  Dc dc(&surface);
  dc.SetBkMode((p[0] & 1) ? OPAQUE : TRANSPARENT);
  LogFont lf;
  lf.FaceName = (p[0] & 2) ? "Times New Roman" : "Arial";
  // A few sizes and angles, so that runs exercise layout rather than
  // opening a new face for every input.
  lf.Height = (p[1] % 5) * 7 - 14;
  lf.Escapement = (p[2] % 9) * 450 + (p[2] & 0x100 ? 123 : 0);
  lf.Underline = p[0] & 4;
  lf.StrikeOut = p[0] & 8;
  lf.Italic = p[0] & 16;
  lf.Weight = (p[0] & 32) ? FW_BOLD : FW_NORMAL;
  const auto font = Font::Create(lf);
  TRect r{p[3] % 64, p[4] % 48, p[3] % 64 + (p[5] & 0xFF), p[4] % 48 + 40};
  const unsigned flags = static_cast<std::uint16_t>(p[5]);
  DrawText(dc, *font, text, r, flags);
  const int stops[] = {p[3], p[4], p[5]};
  TabbedTextOut(dc, *font, p[3] % 64, p[4] % 48, text.substr(0, 64),
                std::span(stops, (p[0] >> 6) & 3), 0);
  TextOut(dc, *font, p[4] % 64, p[3] % 48, text.substr(0, 64));
  return 0;
}
