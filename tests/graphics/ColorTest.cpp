// TColor: the system-colour table, conversion for the device and the
// form-file names.
#include <gtest/gtest.h>

#include "quorvelkit/classes/TypeInfo.h"
#include "quorvelkit/graphics/Color.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk {
namespace {

TEST(Color, ResolvesSystemColoursOfTheClassicScheme) {
  const struct {
    TColor c;
    // Byte order is 0x00BBGGRR with red lowest, so clRed is 0x0000FF and 0x800000 is a dark blue.
    std::uint32_t rgb;
  } cases[] = {
      {clBtnFace, 0xC0C0C0},  {clBtnShadow, 0x808080},  {clBtnHighlight, 0xFFFFFF},
      {clWindow, 0xFFFFFF},   {clWindowText, 0x000000}, {clActiveCaption, 0x800000},
      {clGrayText, 0x808080}, {clInfoBk, 0xE1FFFF},     {clHighlight, 0x800000},
      {cl3DDkShadow, 0},      {clRed, 0x0000FF},        {0x02123456, 0x123456},  // palette-relative
      {SysColor(200), 0},  // outside the table
  };
  for (const auto& c : cases) EXPECT_EQ(ColorToRGB(c.c), c.rgb) << std::hex << c.c;
  // clNone has no RGB equivalent and passes through unchanged; the cast only matches the unsigned
  // result.
  EXPECT_EQ(ColorToRGB(clNone), static_cast<std::uint32_t>(clNone));
  EXPECT_EQ(GetRValue(ColorToRGB(clRed)), 255);
  EXPECT_EQ(RGB(1, 2, 3), 0x030201);
}

TEST(Color, PaletteRelativeFlagIsStrippedOnWrite) {
  EXPECT_EQ(StripPaletteFlag(0x02123456), 0x123456);
  // Only the palette flag may go. Resolving clBtnFace to its RGB here would cut its tie to the
  // system table.
  EXPECT_EQ(StripPaletteFlag(clBtnFace), clBtnFace);
  EXPECT_EQ(StripPaletteFlag(clNone), clNone);
}

TEST(Color, NamesRoundTripAndUnknownTextIsAnError) {
  const struct {
    const char* text;
    TColor c;
  } cases[] = {
      {"clBtnFace", clBtnFace},
      {"CLRED", clRed},
      {"clSilver", clSilver},
      {"clLtGray", clSilver},
      {"clNone", clNone},
      {"$00FF8040", 0x00FF8040},
      {"255", 255},
      {"-1", -1},
  };
  // Names match in any letter case, and both names of one value read alike. Plain numbers may be
  // hex after "$" or signed decimal.
  for (const auto& c : cases) EXPECT_EQ(StringToColor(c.text), c.c) << c.text;
  EXPECT_EQ(ColorToString(clBtnFace), "clBtnFace");
  EXPECT_EQ(ColorToString(clSilver), "clSilver");  // the first name of a value
  // A value without a name is padded to eight hex digits, keeping the leading zeros.
  EXPECT_EQ(ColorToString(0x00FF8040), "$00FF8040");
  // In turn: empty text, an unknown name, a prefix without digits, nine hex digits where 32 bits
  // hold eight, and trailing letters after a number.
  for (const char* bad : {"", "clNoSuch", "$", "$FFFFFFFFF", "12x"}) {
    EXPECT_THROW(StringToColor(bad), EConvertError) << bad;
  }
}

TEST(Color, RegistersItsNamesWithThePropertyType) {
  const TTypeInfo* t = ColorType();
  EXPECT_EQ(t->Name, "TColor");
  std::int64_t v = 0;
  // ASSERT stops the test here on failure, so v is not compared while still 0.
  ASSERT_TRUE(IdentToInt("TColor", "clBtnShadow", v));
  EXPECT_EQ(static_cast<TColor>(v), clBtnShadow);
  std::string ident;
  ASSERT_TRUE(IntToIdent("TColor", clWindow, ident));
  EXPECT_EQ(ident, "clWindow");
  EXPECT_TRUE(WritesIntegerAsHex("TColor"));
}

}  // namespace
}  // namespace qk
