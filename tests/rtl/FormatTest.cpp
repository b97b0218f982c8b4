/*
 * Checks Format, which fills %-specifiers from a list of typed arguments. The tests go from
 * floating-point styles through integers, strings and pointers to argument selection and errors.
 * Separators come from the global FormatSettings, which the fixture resets after each test. A
 * specifier that does not fit its argument raises EConvertError, with no conversion between
 * integer, float and string.
 */
#include "quorvelkit/rtl/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "quorvelkit/rtl/Exceptions.h"
#include "quorvelkit/rtl/FormatSettings.h"

namespace qk {
namespace {

class FormatTest : public ::testing::Test {
 protected:
  void TearDown() override { FormatSettings() = {}; }
};

TEST_F(FormatTest, ScientificHasFifteenDigitsAndThreeExponentDigits) {
  struct Case {
    long double value;
    const char* fmt;
    const char* text;
  };
  // Precision for %e counts all significant digits, not decimals: "%.3e" of one third gives 3.33.
  // The exponent has at least three digits and grows when needed, as in E+4000.
  const Case cases[] = {
      {2.5L, "%e", "2.50000000000000E+000"},
      {-2.5L, "%e", "-2.50000000000000E+000"},
      {0.0L, "%e", "0.00000000000000E+000"},
      {1e-5L, "%e", "1.00000000000000E-005"},
      {123456.789L, "%e", "1.23456789000000E+005"},
      {1e300L, "%e", "1.00000000000000E+300"},
      {1e4000L, "%e", "1.00000000000000E+4000"},
      {1.0L / 3, "%.3e", "3.33E-001"},
      {9.9996L, "%.4e", "1.000E+001"},                  // rounding carries into the exponent
      {2.5L, "%.1e", "3E+000"},                         // halves away from zero
      {2.0L / 3, "%.30e", "6.66666666666666667E-001"},  // at most 18 digits
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.fmt, {c.value}), c.text) << c.fmt;
}

TEST_F(FormatTest, FixedGeneralNumberAndMoney) {
  struct Case {
    long double value;
    const char* fmt;
    const char* text;
  };
  // Halves round away from zero, and rounding comes before sign and grouping: -0.001 loses its
  // minus sign once it rounds to 0.00, and -999.5 becomes -1,000 with a separator it did not need
  // before. For 0.06 with one decimal, the digit that decides the rounding is also the first
  // nonzero one.
  const Case cases[] = {
      {3.5L, "%.2f", "3.50"},
      {3.14159L, "%f", "3.14"},
      {2.5L, "%.0f", "3"},
      {-2.5L, "%.0f", "-3"},
      {0.125L, "%.2f", "0.13"},
      {static_cast<long double>(1.005), "%.2f", "1.00"},  // the double lies below the half
      {-0.001L, "%.2f", "0.00"},
      {0.06L, "%.1f", "0.1"},
      {3.5L, "%g", "3.5"},
      {100.0L, "%g", "100"},
      {1e20L, "%g", "1E+020"},
      {0.0001L, "%g", "0.0001"},
      {0.00001L, "%g", "1E-005"},
      {1.0L / 3, "%g", "0.333333333333333"},
      {1234567.891L, "%n", "1,234,567.89"},
      {-999.5L, "%.0n", "-1,000"},
      {1234.5L, "%m", "$1,234.50"},
      {-1234.5L, "%m", "($1,234.50)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.fmt, {c.value}), c.text) << c.fmt;
}

TEST_F(FormatTest, SpecialFloatValues) {
  const long double inf = std::numeric_limits<long double>::infinity();
  EXPECT_EQ(Format("%e", {inf}), "INF");
  EXPECT_EQ(Format("%f", {-inf}), "-INF");
  EXPECT_EQ(Format("%g", {std::nanl("")}), "NAN");
}

TEST_F(FormatTest, DecimalAndThousandSeparatorsComeFromTheSettings) {
  // The separators affect the output only; the dot in "%.2f" still introduces the precision.
  FormatSettings().DecimalSeparator = ",";
  FormatSettings().ThousandSeparator = ".";
  EXPECT_EQ(Format("%e", {2.5}), "2,50000000000000E+000");
  EXPECT_EQ(Format("%.2f", {3.5}), "3,50");
  EXPECT_EQ(Format("%n", {1234.5}), "1.234,50");
}

TEST_F(FormatTest, IntegersStringsAndPointers) {
  EXPECT_EQ(Format("%d", {42}), "42");
  // This value has no positive counterpart in long long, so printing it by negating first would
  // overflow.
  EXPECT_EQ(Format("%d", {std::numeric_limits<long long>::min()}), "-9223372036854775808");
  // Precision is a minimum number of digits, filled with zeros and not counting the sign.
  EXPECT_EQ(Format("%.4d", {-5}), "-0005");
  EXPECT_EQ(Format("%u", {-1}), "4294967295");
  EXPECT_EQ(Format("%x", {255}), "FF");
  EXPECT_EQ(Format("%.4x", {-1}), "FFFFFFFF");
  // Negative values that fit 32 bits print as eight hex digits, as -1 does above; this one does
  // not fit, so it takes sixteen.
  EXPECT_EQ(Format("%x", {-5000000000LL}), "FFFFFFFED5FA0E00");
  EXPECT_EQ(Format("[%5s|%-5s]", {"ab", "cd"}), "[   ab|cd   ]");
  EXPECT_EQ(Format("%.2s", {"caf\xC3\xA9"}), "ca");
  // Precision counts characters too: four keeps the two-byte last letter, five bytes in all, and
  // drops the exclamation mark.
  EXPECT_EQ(Format("%.4s", {"caf\xC3\xA9!"}), "caf\xC3\xA9");  // never splits a character
  EXPECT_EQ(Format("%3s|", {"\xC3\xA9"}), "  \xC3\xA9|");      // width counts characters
  EXPECT_EQ(Format("%s%s", {'x', std::string("yz")}), "xyz");
  EXPECT_EQ(Format("%p", {static_cast<const void*>(nullptr)}), std::string(sizeof(void*) * 2, '0'));
  EXPECT_EQ(Format("100%%", {}), "100%");
}

TEST_F(FormatTest, IndexAndStarArguments) {
  // An explicit index also moves the position for what follows: after %0:s the plain %s takes
  // argument 1, which is "b".
  EXPECT_EQ(Format("%1:s %0:s %s", {"a", "b", "c"}), "b a b");
  // A star takes its width from the list just before the value, so 4 is the width for 7 and 3 the
  // width for 8.
  EXPECT_EQ(Format("%*d|%-*d|", {4, 7, 3, 8}), "   7|8  |");
  // A negative star width means left-justified: -3 pads "1" on the right to three characters.
  EXPECT_EQ(Format("%*d|", {-3, 1}), "1  |");
  EXPECT_EQ(Format("%.*f", {3, 1.0}), "1.000");
  EXPECT_EQ(Format("%0:s%0:s", {"ab"}), "abab");
}

TEST_F(FormatTest, MismatchesRaiseConvertError) {
  const struct {
    const char* fmt;
    std::initializer_list<TVarRec> args;
  } cases[] = {
      {"%d", {3.5}},        // float for an integer
      {"%f", {3}},          // integer for a float
      {"%s", {1}},          // integer for a string
      {"%d", {}},           // missing argument
      {"%d %d", {1}},       // too few
      {"%2:d", {1}},        // index past the end
      {"%", {1}},           // unterminated
      {"%5", {1}},          // no type
      {"%q", {1}},          // unknown type
      {"%.99999f", {1.0}},  // precision over the limit
      {"%99999d", {1}},     // width over the limit
      {"%*d", {"x", 1}},    // star needs an integer
      {"%p", {1}},          // not a pointer
  };
  for (const auto& c : cases) EXPECT_THROW(Format(c.fmt, c.args), EConvertError) << c.fmt;
  try {
    Format("%d", {});
    // Without this, a call that returned normally would skip the catch block and the test would
    // pass.
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "No argument for format '%d'");
  }
  try {
    Format("%d", {"x"});
    FAIL();
  } catch (const EConvertError& e) {
    // A wrong type gets a different message from a missing argument, and both quote the specifier.
    EXPECT_EQ(e.Message(), "Format '%d' invalid or incompatible with argument");
  }
}

}  // namespace
}  // namespace qk
