// Calendar arithmetic (proleptic Gregorian, day 0 = 1899-12-30) and the
// FormatDateTime pattern interpreter.
#include "quorvelkit/rtl/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "quorvelkit/rtl/Exceptions.h"
#include "quorvelkit/rtl/FormatSettings.h"

namespace qk {

namespace {

constexpr double kMSecsPerDay = 86400000.0;
// Day number of 1899-12-30 when 0001-01-01 is day 1.
constexpr long kDateDelta = 693594;

const int kMonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                               {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// Splits dt into whole days since 1899-12-30 and milliseconds of the day.
void Split(TDateTime dt, long& days, long& msecs) {
  // The bound also keeps the cast to long and the later year arithmetic in range; NaN fails the
  // first test.
  if (!std::isfinite(dt) || std::fabs(dt) > 3e6) throw EConvertError("Invalid date/time value");
  const double whole = std::trunc(dt);
  days = static_cast<long>(whole);
  // The fraction counts forward from midnight even for negative values: -1.25 is day -1 at 06:00,
  // not 18:00 of the day before.
  msecs = static_cast<long>(std::lround(std::fabs(dt - whole) * kMSecsPerDay));
  // Rounding can reach a full day: 1.9999999999 gives 86400000 ms and is carried to day 2 at
  // 00:00. Without the carry DecodeTime would return hour 24.
  if (msecs >= static_cast<long>(kMSecsPerDay)) {
    msecs = 0;
    ++days;
  }
}

// Day 0 gives t = 693593, which splits into 4 cycles of 400 years, 2 centuries, 24 four-year
// groups and 2 years: 1899, with 363 days left, which is 30 December.
void DaysToDate(long days, int& year, int& month, int& day) {
  // Days since 0001-01-01 (0-based), then 400/100/4/1-year cycles.
  long t = days + kDateDelta - 1;
  if (t < 0) throw EConvertError("Invalid date/time value");
  long y = 1;
  y += 400 * (t / 146097);
  t %= 146097;
  long c = t / 36524;
  // The last day of a 400-year cycle, such as 2000-12-31, leaves 146096, and 146096 / 36524 is 4.
  // It still belongs to the fourth century of the cycle, so c stays at 3; i is capped below in the
  // same way for the last day of a leap year.
  if (c == 4) c = 3;
  y += 100 * c;
  t -= c * 36524;
  y += 4 * (t / 1461);
  t %= 1461;
  long i = t / 365;
  if (i == 4) i = 3;
  y += i;
  t -= i * 365;
  const int leap = IsLeapYear(static_cast<int>(y)) ? 1 : 0;
  int m = 0;
  while (t >= kMonthDays[leap][m]) t -= kMonthDays[leap][m++];
  year = static_cast<int>(y);
  month = m + 1;
  day = static_cast<int>(t) + 1;
}

std::string Two(int v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

std::string Pad(int v, std::size_t n) {
  std::string s = std::to_string(v);
  return s.size() < n ? std::string(n - s.size(), '0') + s : s;
}

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// word must be in lower case, since only s is folded, and i must not exceed s.size(), or the
// unsigned subtraction wraps.
bool StartsWithNoCase(std::string_view s, std::size_t i, std::string_view word) {
  if (s.size() - i < word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k)
    if (Lower(s[i + k]) != word[k]) return false;
  return true;
}

bool HasAmPm(std::string_view p) {
  for (std::size_t i = 0; i < p.size(); ++i)
    if (StartsWithNoCase(p, i, "am/pm") || StartsWithNoCase(p, i, "a/p") ||
        StartsWithNoCase(p, i, "ampm"))
      return true;
  return false;
}

struct Parts {
  // dow runs from 1 for Sunday to 7 for Saturday, so the day name tables are indexed with dow - 1.
  int year, month, day, hour, min, sec, msec, dow;
};

// Nested patterns (c, ddddd, t, ...) recurse; the depth bound stops a
// settings value that names itself.
void Append(std::string& out, std::string_view p, const Parts& t, TDateTime dt, int depth) {
  if (depth > 4) return;
  const TFormatSettings& fs = FormatSettings();
  // Decided for this pattern alone and before any output, because the hour can come ahead of its
  // marker. A nested pattern decides again for itself.
  const bool twelve = HasAmPm(p);
  // Set by h and kept through separators and literals, so that mm in hh:mm means minutes; in a
  // pattern such as mm/yyyy it is the month.
  bool afterHour = false;
  std::size_t i = 0;
  while (i < p.size()) {
    const char c = Lower(p[i]);
    // The run ignores case. Each branch moves i by what it used, so letters left over start a new
    // specifier: hhh reads as hh and then h.
    std::size_t run = 1;
    while (i + run < p.size() && Lower(p[i + run]) == c) ++run;
    switch (c) {
      case '\'':
      case '"': {
        const std::size_t close = p.find(p[i], i + 1);
        // An unclosed quote takes the rest of the pattern as literal text.
        const std::size_t end = close == std::string_view::npos ? p.size() : close;
        out.append(p.substr(i + 1, end - i - 1));
        i = close == std::string_view::npos ? p.size() : close + 1;
        continue;
      }
      case 'c':
        Append(out, fs.ShortDateFormat, t, dt, depth + 1);
        // A time of exactly midnight is left out, so a pure date shows no clock part.
        if (t.hour || t.min || t.sec || t.msec) {
          out += ' ';
          Append(out, fs.LongTimeFormat, t, dt, depth + 1);
        }
        i += 1;
        continue;
      case 'd':
        if (run >= 6) {
          Append(out, fs.LongDateFormat, t, dt, depth + 1);
          run = 6;
        } else if (run == 5) {
          Append(out, fs.ShortDateFormat, t, dt, depth + 1);
        } else if (run == 4) {
          out += fs.LongDayNames[t.dow - 1];
        } else if (run == 3) {
          out += fs.ShortDayNames[t.dow - 1];
        } else {
          out += run == 2 ? Two(t.day) : std::to_string(t.day);
        }
        i += run;
        afterHour = false;
        continue;
      case 'm':
        if (afterHour && run <= 2) {
          out += run == 2 ? Two(t.min) : std::to_string(t.min);
        } else if (run >= 4) {
          out += fs.LongMonthNames[t.month - 1];
          run = 4;
        } else if (run == 3) {
          out += fs.ShortMonthNames[t.month - 1];
        } else {
          out += run == 2 ? Two(t.month) : std::to_string(t.month);
        }
        i += run;
        afterHour = false;
        continue;
      case 'y':
        out += run <= 2 ? Two(t.year % 100) : Pad(t.year, 4);
        i += run;
        afterHour = false;
        continue;
      case 'h': {
        int h = t.hour;
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        if (twelve) {
          h %= 12;
          if (h == 0) h = 12;
        }
        const std::size_t n = run >= 2 ? 2 : 1;
        out += n == 2 ? Two(h) : std::to_string(h);
        i += n;
        afterHour = true;
        continue;
      }
      case 'n': {
        const std::size_t n = run >= 2 ? 2 : 1;
        out += n == 2 ? Two(t.min) : std::to_string(t.min);
        i += n;
        afterHour = false;
        continue;
      }
      case 's': {
        const std::size_t n = run >= 2 ? 2 : 1;
        out += n == 2 ? Two(t.sec) : std::to_string(t.sec);
        i += n;
        afterHour = false;
        continue;
      }
      case 'z': {
        const std::size_t n = run >= 3 ? 3 : 1;
        out += n == 3 ? Pad(t.msec, 3) : std::to_string(t.msec);
        i += n;
        continue;
      }
      case 't': {
        const std::size_t n = run >= 2 ? 2 : 1;
        Append(out, n == 2 ? fs.LongTimeFormat : fs.ShortTimeFormat, t, dt, depth + 1);
        i += n;
        continue;
      }
      case 'a':
        if (StartsWithNoCase(p, i, "am/pm")) {
          out += t.hour < 12 ? fs.TimeAMString : fs.TimePMString;
          i += 5;
          continue;
        }
        if (StartsWithNoCase(p, i, "a/p")) {
          const bool upper = p[i] == 'A';
          out += t.hour < 12 ? (upper ? 'A' : 'a') : (upper ? 'P' : 'p');
          i += 3;
          continue;
        }
        if (StartsWithNoCase(p, i, "ampm")) {
          out += t.hour < 12 ? fs.TimeAMString : fs.TimePMString;
          i += 4;
          continue;
        }
        out += p[i++];
        continue;
      case '/':
        out += fs.DateSeparator;
        i += 1;
        continue;
      case ':':
        out += fs.TimeSeparator;
        i += 1;
        continue;
      default:
        out += p[i++];
        continue;
    }
  }
}

}  // namespace

bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Counts days with 0001-01-01 as day 1, adding a leap day for every fourth year before this one,
// less the centuries, plus every 400th. For 1899-12-30, 364 days in the year plus 693230 for the
// 1898 years before it make 693594, hence 0.
TDateTime EncodeDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > kMonthDays[IsLeapYear(year) ? 1 : 0][month - 1])
    throw EConvertError("Invalid argument to date encode");
  long days = day;
  const int leap = IsLeapYear(year) ? 1 : 0;
  for (int m = 0; m < month - 1; ++m) days += kMonthDays[leap][m];
  const long y = year - 1;
  days += y * 365 + y / 4 - y / 100 + y / 400;
  return static_cast<double>(days - kDateDelta);
}

// Returns a fraction of a day below 1; 18:00 is 64800000 / 86400000 = 0.75. For a date before day
// 0 the fraction has to be subtracted from the date, to match how Split reads it.
TDateTime EncodeTime(int hour, int min, int sec, int msec) {
  if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
    throw EConvertError("Invalid argument to time encode");
  return ((hour * 3600000.0) + (min * 60000.0) + (sec * 1000.0) + msec) / kMSecsPerDay;
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day) {
  long days = 0, msecs = 0;
  Split(dt, days, msecs);
  DaysToDate(days, year, month, day);
}

void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec) {
  long days = 0, msecs = 0;
  Split(dt, days, msecs);
  hour = static_cast<int>(msecs / 3600000);
  min = static_cast<int>(msecs / 60000 % 60);
  sec = static_cast<int>(msecs / 1000 % 60);
  msec = static_cast<int>(msecs % 1000);
}

// Adding 7 before the last remainder keeps negative days in range: day -1 gives (-1 + 13) % 7 = 5,
// hence 6, a Friday.
int DayOfWeek(TDateTime dt) {
  long days = 0, msecs = 0;
  Split(dt, days, msecs);
  // 1899-12-30 was a Saturday (7).
  const long r = ((days % 7) + 7 + 6) % 7;
  return static_cast<int>(r) + 1;
}

TDateTime Now() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t tt = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&tt, &local);
  const int ms =
      static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  // A leap second can show as 60, which EncodeTime would reject, so it is held at 59.
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), ms < 0 ? 0 : ms);
}

TDateTime Date() {
  return std::trunc(Now());
}

TDateTime Time() {
  const TDateTime n = Now();
  return n - std::trunc(n);
}

std::string FormatDateTime(std::string_view pattern, TDateTime dt) {
  Parts t{};
  long days = 0, msecs = 0;
  // One split feeds both the date and the clock fields, so a time that rounds up to midnight also
  // shows the next date.
  Split(dt, days, msecs);
  DaysToDate(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(msecs / 3600000);
  t.min = static_cast<int>(msecs / 60000 % 60);
  t.sec = static_cast<int>(msecs / 1000 % 60);
  t.msec = static_cast<int>(msecs % 1000);
  t.dow = static_cast<int>(((days % 7) + 7 + 6) % 7) + 1;
  std::string out;
  Append(out, pattern.empty() ? std::string_view("c") : pattern, t, dt, 0);
  return out;
}

std::string DateToStr(TDateTime dt) {
  return FormatDateTime(FormatSettings().ShortDateFormat, dt);
}
std::string TimeToStr(TDateTime dt) {
  return FormatDateTime(FormatSettings().LongTimeFormat, dt);
}
std::string DateTimeToStr(TDateTime dt) {
  return FormatDateTime("c", dt);
}

}  // namespace qk
