/*
 * Checks conversions between numbers and text, then case-insensitive comparison, trimming and
 * quoting. Number parsing comes in a form that returns success, one that throws and one that falls
 * back to a default. Float conversions follow the shared format settings in both directions.
 */
#include "quorvelkit/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include "quorvelkit/rtl/Exceptions.h"
#include "quorvelkit/rtl/FormatSettings.h"

namespace qk {
namespace {

TEST(SysUtils, IntegerTexts) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  const Case cases[] = {
      {"42", true, 42},
      {"  -17", true, -17},
      {"+5", true, 5},
      {"$FF", true, 255},
      {"0x10", true, 16},
      {"$FFFFFFFF", true, -1},
      {"2147483647", true, INT32_MAX},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"12 ", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"1e3", false, 0},
      {"99999999999999999999", false, 0},
  };
  // Hex may fill all 32 bits, so $FFFFFFFF wraps to -1, while decimal 2147483648 is out of range.
  // Leading blanks are accepted, trailing ones are not.
  for (const auto& c : cases) {
    int v = 0;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  EXPECT_THROW(StrToInt("x"), EConvertError);
  EXPECT_EQ(StrToIntDef("x", 9), 9);
  EXPECT_EQ(IntToHex(255, 4), "00FF");
  // The digit count is a minimum: -1 needs eight digits and is not cut to two.
  EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
}

TEST(SysUtils, FloatTexts) {
  struct Case {
    long double value;
    const char* text;
  };
  // Output keeps 15 significant digits and switches to exponent form at 1E15 and below 0.0001.
  const Case cases[] = {{0, "0"},
                        {3.5L, "3.5"},
                        {-2, "-2"},
                        {1e15L, "1E15"},
                        {1e14L, "100000000000000"},
                        {0.0001L, "0.0001"},
                        {0.00001L, "1E-5"},
                        {1.0L / 3, "0.333333333333333"}};
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text);
  EXPECT_EQ(StrToFloat(" -1.5e2 "), -150.0L);
  EXPECT_EQ(StrToFloat(".5"), 0.5L);
  for (const char* bad : {"", ".", "1.2.3", "1e", "abc", "1e99999"})
    EXPECT_THROW(StrToFloat(bad), EConvertError) << bad;
  FormatSettings().DecimalSeparator = ",";
  EXPECT_EQ(StrToFloat("2,25"), 2.25L);
  EXPECT_EQ(FloatToStr(2.25L), "2,25");
  // The settings outlive this test, so restore the defaults or later conversions would still use
  // the comma.
  FormatSettings() = {};
}

TEST(SysUtils, CaseAndTrimming) {
  EXPECT_EQ(UpperCase("abc\xC3\xA9"), "ABC\xC3\xA9");
  EXPECT_EQ(Trim("\t a b \r\n"), "a b");
  // Comparing raw bytes would put "B" (66) before "a" (97); ignoring case reverses that.
  EXPECT_LT(CompareText("apple", "Banana"), 0);
  EXPECT_TRUE(SameText("KNOB", "knob"));
  EXPECT_EQ(QuotedStr("it's"), "'it''s'");
}

}  // namespace
}  // namespace qk
