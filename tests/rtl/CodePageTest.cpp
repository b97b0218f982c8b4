/*
 * Checks conversion between Windows-1252 bytes, Unicode code points and UTF-8: round trips, fixed
 * pairs, bad input and the length limits of UTF-8. Input that cannot be converted is expected to
 * yield question marks, not an exception.
 */
#include "quorvelkit/rtl/CodePage.h"

#include <gtest/gtest.h>

namespace qk {
namespace {

// The range includes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which Windows-1252 leaves unassigned; they
// too must map to something that converts back to the same byte.
TEST(CodePage, EveryByteFrom32To255RoundTrips) {
  for (int code = 32; code <= 255; ++code) {
    const std::string byte(1, static_cast<char>(code));
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(byte)), byte) << "code " << code;
  }
}

TEST(CodePage, KnownMappings) {
  struct Case {
    std::uint8_t code;
    char32_t cp;
  };
  for (const Case c :
       {Case{'A', U'A'}, Case{0x80, 0x20AC}, Case{0x8A, 0x0160}, Case{0x99, 0x2122},
        Case{0x9F, 0x0178}, Case{0xA0, 0x00A0}, Case{0xE9, 0x00E9}, Case{0xFF, 0x00FF}}) {
    EXPECT_EQ(Cp1252ToUnicode(c.code), c.cp);
    EXPECT_EQ(UnicodeToCp1252(c.cp), c.code);
  }
  EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");
  EXPECT_EQ(Utf8ToCp1252("caf\xC3\xA9 \xE2\x82\xAC"), "caf\xE9 \x80");
}

TEST(CodePage, UnmappableAndMalformedBecomeQuestionMarks) {
  EXPECT_EQ(UnicodeToCp1252(0x0100), '?');       // Latin Extended-A without a code
  EXPECT_EQ(UnicodeToCp1252(0x1F600), '?');      // emoji
  EXPECT_EQ(Utf8ToCp1252("\xE2\x98\x83"), "?");  // snowman
  // A lone continuation byte, a truncated sequence, an overlong slash, a surrogate.
  EXPECT_EQ(Utf8ToCp1252("a\x80"
                         "b"),
            "a?b");
  // Each byte of a malformed sequence gives its own question mark, so E2 82 gives two, while the
  // well-formed three-byte snowman gives one.
  EXPECT_EQ(Utf8ToCp1252("a\xE2\x82"), "a??");
  EXPECT_EQ(Utf8ToCp1252("\xC0\xAF"), "??");
  EXPECT_EQ(Utf8ToCp1252("\xED\xA0\x80"), "???");
}

TEST(CodePage, Utf8EncodeDecodeAcrossLengths) {
  // Values on both sides of the steps from two to three bytes (0x7FF, 0x800) and three to four
  // (0xFFFF, 0x10000).
  for (char32_t cp : {char32_t{0x41}, char32_t{0x7FF}, char32_t{0x800}, char32_t{0xFFFF},
                      char32_t{0x10000}, char32_t{0x10FFFF}}) {
    std::string s;
    AppendUtf8(s, cp);
    std::size_t pos = 0;
    EXPECT_EQ(DecodeUtf8(s, pos), cp);
    EXPECT_EQ(pos, s.size());
  }
}

}  // namespace
}  // namespace qk
