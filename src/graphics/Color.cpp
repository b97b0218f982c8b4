/*
 * Converts colour values between their stored form, plain RGB, names and text, and describes the
 * colour type to the property system. A TColor is either 0x00BBGGRR or, with the top bit set, a
 * system colour whose index is in the low byte. The name table serves both directions:
 * ColorToString and StringToColor try it first and fall back to numbers. ColorType registers the
 * same lookups once, on its first call.
 */
#include "quorvelkit/graphics/Color.h"

#include <cctype>
#include <climits>
#include <cstdio>

#include "quorvelkit/classes/TypeInfo.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk {

namespace {

// The classic Windows 95 scheme, by system-colour index.
constexpr std::uint32_t kSysColors[kSysColorCount] = {
    0xC0C0C0,  // scroll bar
    0x808000,  // background (desktop)
    0x800000,  // active caption
    0x808080,  // inactive caption
    0xC0C0C0,  // menu
    0xFFFFFF,  // window
    0x000000,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0xFFFFFF,  // caption text
    0xC0C0C0,  // active border
    0xC0C0C0,  // inactive border
    0x808080,  // application workspace
    0x800000,  // highlight
    0xFFFFFF,  // highlight text
    0xC0C0C0,  // button face
    0x808080,  // button shadow
    0x808080,  // grey text
    0x000000,  // button text
    0xC0C0C0,  // inactive caption text
    0xFFFFFF,  // button highlight
    0x000000,  // 3D dark shadow
    0xC0C0C0,  // 3D light
    0x000000,  // tooltip text
    0xE1FFFF,  // tooltip background
};

// Pairs a value with its name; both lookups walk the table from the top, so the order of entries
// matters where values repeat.
struct Named {
  TColor color;
  const char* name;
};

// The form-file names; the first name of a value is the one written.
constexpr Named kNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clLtGray, "clLtGray"},
    {clDkGray, "clDkGray"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
};

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter: tolower is undefined for negative char values other than EOF.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

std::uint32_t GetSysColor(int index) {
  // An index outside the table gives black instead of reading past the end.
  return index >= 0 && index < kSysColorCount ? kSysColors[index] : 0;
}

std::uint32_t ColorToRGB(TColor color) {
  const auto c = static_cast<std::uint32_t>(color);
  // A system colour: 0x8000000F has index 15, the button face, and gives 0xC0C0C0.
  if (c & 0x80000000u) return GetSysColor(static_cast<int>(c & 0xFF));
  // Drops the palette-relative mark, so 0x020000FF becomes 0x0000FF. Other top bytes pass through,
  // which is why drawing code masks the result with 0xFFFFFF.
  if ((c >> 24) == 0x02) return c & 0xFFFFFF;
  return c;
}

// On false, ident is left untouched.
bool ColorToIdent(TColor color, std::string& ident) {
  for (const Named& n : kNames) {
    if (n.color == color) {
      ident = n.name;
      return true;
    }
  }
  return false;
}

// Ignores case. On false, color is left untouched, so callers must check the result before using
// it.
bool IdentToColor(std::string_view ident, TColor& color) {
  for (const Named& n : kNames) {
    if (SameText(ident, n.name)) {
      color = n.color;
      return true;
    }
  }
  return false;
}

std::string ColorToString(TColor color) {
  std::string s;
  if (ColorToIdent(color, s)) return s;
  char buf[16];
  // Eight digits keep the top byte visible: an unnamed 0x00123456 becomes "$00123456", which
  // StringToColor reads back.
  std::snprintf(buf, sizeof buf, "$%.8X", static_cast<unsigned>(color));
  return buf;
}

// Accepts a name, or an optional sign, an optional $ for hex, and digits. "$0000FF" gives 255 and
// "-1" gives -1. Blanks are not skipped, so they make the text invalid.
TColor StringToColor(std::string_view text) {
  TColor c = 0;
  if (IdentToColor(text, c)) return c;
  std::string_view t = text;
  bool negative = false;
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) negative = t[0] == '-', t.remove_prefix(1);
  const bool hex = !t.empty() && t[0] == '$';
  if (hex) t.remove_prefix(1);
  // Catches empty text as well as a lone sign or $.
  if (t.empty()) throw EConvertError("'" + std::string(text) + "' is not a valid color value");
  std::uint64_t v = 0;
  for (char ch : t) {
    int d = -1;
    if (ch >= '0' && ch <= '9')
      d = ch - '0';
    else if (hex && ch >= 'a' && ch <= 'f')
      d = ch - 'a' + 10;
    else if (hex && ch >= 'A' && ch <= 'F')
      d = ch - 'A' + 10;
    // Testing v before it grows keeps it below 16 * 2^32, so the 64-bit value can't wrap around
    // however long the text is.
    if (d < 0 || v > 0xFFFFFFFFull)
      throw EConvertError("'" + std::string(text) + "' is not a valid color value");
    v = v * (hex ? 16 : 10) + unsigned(d);
  }
  // The test in the loop sees the value before the current digit, so an excess caused by the last
  // digit, as in "$1FFFFFFFF", is caught here.
  if (v > 0xFFFFFFFFull)
    throw EConvertError("'" + std::string(text) + "' is not a valid color value");
  const auto u = static_cast<std::uint32_t>(v);
  // Negation is done unsigned, where it wraps by definition: "-1" becomes 0xFFFFFFFF, which is
  // TColor -1.
  return static_cast<TColor>(negative ? 0u - u : u);
}

const TTypeInfo* ColorType() {
  // The initialiser of a local static runs once, so the registrations aren't repeated on later
  // calls.
  static const TTypeInfo* type = [] {
    RegisterIntegerConsts(
        "TColor",
        [](std::string_view ident, std::int64_t& value) {
          TColor c;
          if (!IdentToColor(ident, c)) return false;
          value = c;
          return true;
        },
        [](std::int64_t value, std::string& ident) {
          return ColorToIdent(static_cast<TColor>(value), ident);
        },
        true);
    std::vector<std::string> names;
    for (const Named& n : kNames) names.emplace_back(n.name);
    RegisterIntegerConstNames("TColor", std::move(names),
                              "a colour is a name such as clRed or clBtnFace, or $00BBGGRR "
                              "(blue, green and red in hex; $80 in the top byte names a "
                              "system colour)");
    // The range includes negative numbers because system colours have the top bit set.
    return SubrangeType("TColor", INT32_MIN, INT32_MAX);
  }();
  return type;
}

}  // namespace qk
