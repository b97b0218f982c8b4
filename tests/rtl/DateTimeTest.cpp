/*
 * Checks dates held as a floating-point day count, with the date in the whole part and the time of
 * day in the fraction. Encoding and decoding are tested first, then the pattern formatter, then
 * the text functions that take their patterns and separators from the global FormatSettings. Dates
 * before day 0 get special attention, because their fraction still counts forward through the day.
 */
#include "quorvelkit/rtl/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>

#include "quorvelkit/rtl/Exceptions.h"
#include "quorvelkit/rtl/FormatSettings.h"

namespace qk {
namespace {

class DateTimeTest : public ::testing::Test {
 protected:
  // The settings are global, so a test that changes them would otherwise alter the results of the
  // tests run after it.
  void TearDown() override { FormatSettings() = {}; }
};

TEST_F(DateTimeTest, EncodeAndDecodeAgreeWithTheDayCount) {
  struct Case {
    int y, m, d;
    double serial;
  };
  const Case cases[] = {{1899, 12, 30, 0},       {1899, 12, 31, 1},    {1900, 1, 1, 2},
                        {1899, 12, 29, -1},      {2000, 2, 29, 36585}, {1, 1, 1, -693593},
                        {9999, 12, 31, 2958465}, {2024, 3, 1, 45352}};
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
    int y = 0, m = 0, d = 0;
    // The fraction must point away from zero to stay on the same date: -1 becomes -1.75, which is
    // 18:00 on 1899-12-29, whereas -0.25 would fall on day 0.
    DecodeDate(c.serial + (c.serial < 0 ? -0.75 : 0.75), y, m, d);  // a time of day on that date
    EXPECT_EQ(std::tie(y, m, d), std::tie(c.y, c.m, c.d));
  }
  EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
  EXPECT_THROW(EncodeDate(0, 1, 1), EConvertError);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  EXPECT_EQ(DayOfWeek(0), 7);  // 1899-12-30 was a Saturday
  // Days run from 1 for Sunday to 7 for Saturday.
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 3)), 1);
}

TEST_F(DateTimeTest, TimeOfDayIncludingNegativeDatesAndRoundingCarry) {
  int h, n, s, ms;
  DecodeTime(EncodeTime(13, 5, 9, 250), h, n, s, ms);
  EXPECT_EQ((std::array{h, n, s, ms}), (std::array{13, 5, 9, 250}));
  // -1.25 is 1899-12-29 at six in the morning.
  DecodeTime(-1.25, h, n, s, ms);
  EXPECT_EQ(h, 6);
  EXPECT_EQ(DateToStr(-1.25), "29/12/1899");
  // Half a millisecond before midnight rounds into the next day, not to 24:00.
  const double late = EncodeDate(2024, 1, 31) + (86400000.0 - 0.4) / 86400000.0;
  // The missing 0.4 ms rounds up to a full 86400000 ms, so the carry has to reach the day and here
  // also the month.
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", late), "2024-02-01 00:00:00.000");
  EXPECT_THROW(DateToStr(std::nan("")), EConvertError);
  EXPECT_THROW(DateToStr(1e12), EConvertError);
}

TEST_F(DateTimeTest, PatternLetters) {
  const TDateTime t = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);
  struct Case {
    const char* pattern;
    const char* text;
  };
  // A 12-hour marker also affects an hour that stands before it: 14 becomes 02 in "hh a/p", so the
  // formatter has to know of the marker before it writes the hour.
  const Case cases[] = {
      {"d/m/yy", "5/3/24"},
      {"dd/mm/yyyy", "05/03/2024"},
      {"ddd dddd", "Tue Tuesday"},
      {"mmm mmmm", "Mar March"},
      {"h:n:s", "14:7:9"},
      {"hh:mm:ss", "14:07:09"},  // mm after hh means minutes
      {"hh:nn z zzz", "14:07 45 045"},
      {"h am/pm", "2 PM"},
      {"hh a/p", "02 p"},
      {"h ampm", "2 PM"},
      {"'dd' \"mm\" dd", "dd mm 05"},
      {"c", "05/03/2024 14:07:09"},
      {"ddddd t", "05/03/2024 14:07"},
      {"tt", "14:07:09"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.pattern, t), c.text) << c.pattern;
  // With a time of exactly midnight, "c" leaves the time out.
  EXPECT_EQ(FormatDateTime("c", EncodeDate(2024, 3, 5)), "05/03/2024");
}

TEST_F(DateTimeTest, DateAndTimeTextsFollowTheSettings) {
  const TDateTime t = EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 58, 0);
  EXPECT_EQ(TimeToStr(t), "23:59:58");
  EXPECT_EQ(DateToStr(t), "31/12/1999");
  // The slash and colon in a pattern are placeholders for the separators, so "yyyy/mm/dd" with "-"
  // gives 1999-12-31.
  FormatSettings().ShortDateFormat = "yyyy/mm/dd";
  FormatSettings().DateSeparator = "-";
  FormatSettings().LongTimeFormat = "hh:nn";
  FormatSettings().TimeSeparator = ".";
  EXPECT_EQ(DateToStr(t), "1999-12-31");
  EXPECT_EQ(TimeToStr(t), "23.59");
  // A settings pattern that refers to itself does not recurse without end.
  FormatSettings().ShortDateFormat = "ddddd";
  EXPECT_NO_THROW(DateToStr(t));
}

TEST_F(DateTimeTest, NowIsConsistentWithDateAndTime) {
  const TDateTime before = Now();
  const TDateTime d = Date();
  const TDateTime tm = Time();
  EXPECT_GT(before, EncodeDate(2020, 1, 1));
  // The three clock readings are separate and midnight may fall between them, so each value is
  // checked on its own.
  EXPECT_EQ(d, std::trunc(d));
  EXPECT_GE(tm, 0.0);
  EXPECT_LT(tm, 1.0);
}

}  // namespace
}  // namespace qk
