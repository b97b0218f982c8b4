// Dates and times as the class library keeps them: a TDateTime is a double
// counting days since 1899-12-30, its fraction the time of day. Texts follow
// the pattern letters of FormatDateTime and the settings of FormatSettings().
#pragma once

#include <string>
#include <string_view>

namespace qk {

using TDateTime = double;

// Raises EConvertError for a date outside 1/1/1 to 31/12/9999 or a time
// outside 0:00:00.000 to 23:59:59.999.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
// Negative values count back from 1899-12-30; their fraction is still the
// time of that day (-1.25 is 1899-12-29 06:00). A time that rounds up to
// a whole day carries into the next date.
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec);
int DayOfWeek(TDateTime dt);  // 1 = Sunday ... 7 = Saturday
bool IsLeapYear(int year);

// The local wall-clock time, date and time of day.
TDateTime Now();
TDateTime Date();
TDateTime Time();

// Pattern letters (case-insensitive): c, d, dd, ddd, dddd, ddddd, dddddd,
// m, mm, mmm, mmmm (minutes directly after h or hh), yy, yyyy, h, hh, n, nn,
// s, ss, z, zzz, t, tt, am/pm, a/p, ampm, "/" for DateSeparator, ":" for
// TimeSeparator, and text in single or double quotes. Other characters are
// copied. With am/pm, a/p or ampm anywhere, hours run 1 to 12.
std::string FormatDateTime(std::string_view pattern, TDateTime dt);
std::string DateToStr(TDateTime dt);      // by ShortDateFormat
std::string TimeToStr(TDateTime dt);      // by LongTimeFormat
std::string DateTimeToStr(TDateTime dt);  // by the "c" pattern

}  // namespace qk
