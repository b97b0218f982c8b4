// TColor: 0x00BBGGRR colours, the system colours of the classic scheme,
// the colour constants and their form-file names.
// A high byte of 0x80 makes the low byte an index into the system-colour
// table; 0x02 marks a palette-relative colour, which this library accepts
// and treats as the plain RGB colour: the colour setters of the tools and
// bitmaps store it without the flag (StripPaletteFlag), and ColorToRGB
// strips it too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#define QK_GRAPHICS_TCOLOR 1

namespace qk {

struct TTypeInfo;

using TColor = std::int32_t;

constexpr TColor SysColor(int index) {
  return static_cast<TColor>(0x80000000u | unsigned(index));
}

inline constexpr TColor clScrollBar = SysColor(0), clBackground = SysColor(1),
                        clActiveCaption = SysColor(2), clInactiveCaption = SysColor(3),
                        clMenu = SysColor(4), clWindow = SysColor(5), clWindowFrame = SysColor(6),
                        clMenuText = SysColor(7), clWindowText = SysColor(8),
                        clCaptionText = SysColor(9), clActiveBorder = SysColor(10),
                        clInactiveBorder = SysColor(11), clAppWorkSpace = SysColor(12),
                        clHighlight = SysColor(13), clHighlightText = SysColor(14),
                        clBtnFace = SysColor(15), clBtnShadow = SysColor(16),
                        clGrayText = SysColor(17), clBtnText = SysColor(18),
                        clInactiveCaptionText = SysColor(19), clBtnHighlight = SysColor(20),
                        cl3DDkShadow = SysColor(21), cl3DLight = SysColor(22),
                        clInfoText = SysColor(23), clInfoBk = SysColor(24);

inline constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000,
                        clOlive = 0x008080, clNavy = 0x800000, clPurple = 0x800080,
                        clTeal = 0x808000, clGray = 0x808080, clSilver = 0xC0C0C0, clRed = 0x0000FF,
                        clLime = 0x00FF00, clYellow = 0x00FFFF, clBlue = 0xFF0000,
                        clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clLtGray = 0xC0C0C0,
                        clDkGray = 0x808080, clWhite = 0xFFFFFF;
inline constexpr TColor clNone = 0x1FFFFFFF, clDefault = 0x20000000;

// Number of entries in the system-colour table (indices 0 .. 24).
inline constexpr int kSysColorCount = 25;

// The RGB value (0x00BBGGRR) of a system colour index; 0 outside the table.
std::uint32_t GetSysColor(int index);

// A colour as the device takes it: system colours resolved, the
// palette-relative flag stripped. clNone and clDefault pass unchanged.
std::uint32_t ColorToRGB(TColor color);

// The colour without a palette-relative flag; others pass unchanged.
constexpr TColor StripPaletteFlag(TColor c) {
  return (static_cast<std::uint32_t>(c) >> 24) == 0x02 ? (c & 0xFFFFFF) : c;
}

constexpr std::uint8_t GetRValue(std::uint32_t rgb) {
  return rgb & 0xFF;
}
constexpr std::uint8_t GetGValue(std::uint32_t rgb) {
  return (rgb >> 8) & 0xFF;
}
constexpr std::uint8_t GetBValue(std::uint32_t rgb) {
  return (rgb >> 16) & 0xFF;
}
constexpr TColor RGB(int r, int g, int b) {
  return TColor((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// Names of the form files ("clBtnFace"); identifiers compare ignoring case.
bool ColorToIdent(TColor color, std::string& ident);
bool IdentToColor(std::string_view ident, TColor& color);
// An identifier, else "$00BBGGRR"; StringToColor also takes decimal and
// $hex and raises EConvertError on anything else.
std::string ColorToString(TColor color);
TColor StringToColor(std::string_view text);

// The "TColor" property type; its first use registers the colour names
// with the form reader and writer.
const TTypeInfo* ColorType();

}  // namespace qk
