// Drawing text on a device context: TextOut and ExtTextOut, DrawText with
// its layout flags, and tab-expanded output. Text is UTF-8; the glyphs take
// the context's text colour, and in opaque background mode each line's
// cell first takes the background colour. Everything paints through the
// context's clip region and viewport origin.
#pragma once

#include <span>
#include <string_view>

#include "quorvelkit/gdi/Dc.h"
#include "quorvelkit/gdi/Text.h"

namespace qk::gdi {

enum : unsigned {
  DT_TOP = 0x0,
  DT_LEFT = 0x0,
  DT_CENTER = 0x1,
  DT_RIGHT = 0x2,
  DT_VCENTER = 0x4,
  DT_BOTTOM = 0x8,
  DT_WORDBREAK = 0x10,
  DT_SINGLELINE = 0x20,
  DT_EXPANDTABS = 0x40,
  DT_TABSTOP = 0x80,
  DT_NOCLIP = 0x100,
  DT_EXTERNALLEADING = 0x200,
  DT_CALCRECT = 0x400,
  DT_NOPREFIX = 0x800,
};
enum : unsigned { ETO_OPAQUE = 0x2, ETO_CLIPPED = 0x4 };

// One line at (x, y), the top-left corner of its cell; a rotated font
// turns the line about that corner. No tab expansion.
void TextOut(Dc& dc, const Font& font, int x, int y, std::string_view text);

// TextOut that can fill `rect` with the background colour (ETO_OPAQUE)
// and clip to it (ETO_CLIPPED); `rect` may be null without either option.
void ExtTextOut(Dc& dc, const Font& font, int x, int y, unsigned options, const TRect* rect,
                std::string_view text);

// Lays out and draws `text` in `rect`. Lines break at CR, LF and CR LF
// (unless DT_SINGLELINE) and, with DT_WORDBREAK, between words where the
// next word would pass the right edge (a word wider than the rectangle
// stays whole). An '&' underlines the next character and "&&" shows one
// '&' unless DT_NOPREFIX. DT_VCENTER and DT_BOTTOM apply to single lines.
// DT_EXPANDTABS expands tabs every eight average character widths (or
// every (format >> 8) & 0xFF with DT_TABSTOP, whose byte then replaces the
// flags of bits 8 to 15). DT_CALCRECT only measures: rect's right and
// bottom edges move to bound the text. Returns the height of the text, or
// with DT_VCENTER/DT_BOTTOM the offset from rect.Top to its bottom.
int DrawText(Dc& dc, const Font& font, std::string_view text, TRect& rect, unsigned format);

// Tab stops as the classic calls take them: none means a stop every eight
// average character widths, one value a stop every that many pixels, more
// values the given positions (measured from `tabOrigin`), after the last
// of which stops repeat at eight average widths.
TSize GetTabbedTextExtent(const Font& font, std::string_view text, std::span<const int> tabStops);
TSize TabbedTextOut(Dc& dc, const Font& font, int x, int y, std::string_view text,
                    std::span<const int> tabStops, int tabOrigin);

}  // namespace qk::gdi
