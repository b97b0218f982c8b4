/*
 * Pins down how TqCalc evaluates an expression and what it keeps afterwards. Assigning a line with
 * SetCalcLine evaluates it at once; the tests then read the value, the result code and the scan
 * position, which counts from 1 and after a complete "6*7" is 4. Table rows cover the grammar and
 * its faults, each on a fresh calculator. The later tests cover what lasts from one evaluation to
 * the next: the registers that results are pushed into, the events, the output format, and the
 * properties as a form file loads and stores them.
 */
#include "quorvelkit/pack/services/Calc.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cmath>
#include <numbers>

#include "quorvelkit/classes/FormFile.h"
#include "quorvelkit/rtl/FormatSettings.h"

namespace qk {
namespace {

// One row of the tables: the expression and the three results it must leave. After text that is
// ignored, where marks the first character not used, so "5abc" gives 2. The empty line also gives
// 2, because it is replaced by "0". The value is a long double since a row such as 10^400 lies
// beyond the range of double.
struct Case {
  const char* expr;
  long double value;
  TqCalcResult code;
  int where;
};

// GoogleTest finds this overload through the namespace of Case and uses it to show the expression
// in test output instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
  *os << '"' << c.expr << '"';
}

// Each INSTANTIATE_TEST_SUITE_P below feeds its rows to the one test body of this suite, so a new
// rule of the grammar needs a row, not a new test.
class CalcTable : public ::testing::TestWithParam<Case> {};

TEST_P(CalcTable, ValueCodeAndPosition) {
  const Case& c = GetParam();
  // A new calculator per row keeps results pushed by one expression out of the registers of the
  // next.
  TqCalc calc(nullptr);
  // Gives the rows "A" and "a*2" something to read: they expect 42 and 84.
  calc.SetRegisterNum(1, 42);  // register A
  calc.SetCalcLine(c.expr);
  // Comparing names instead of numbers makes a failure say which code came out.
  EXPECT_EQ(CalcResultName(calc.CalcResult()), std::string(CalcResultName(c.code)));
  EXPECT_EQ(calc.WhereIsLastError(), c.where);
  // Exact for zero (and everything else short of the last few bits, as
  // powers go through e^(y ln x)).
  EXPECT_LE(std::fabs(calc.NumberNum() - c.value), 1e-15L * std::fabs(c.value))
      << static_cast<double>(calc.NumberNum());
}

// Full-precision reference for the arc functions. The PI row uses a shorter literal, which is off
// by about 2.4e-16 and so within the 3.1e-15 that the tolerance allows there.
constexpr long double kPi = std::numbers::pi_v<long double>;

// Numbers, spacing and text after a complete expression.
INSTANTIATE_TEST_SUITE_P(Numbers, CalcTable,
                         ::testing::Values(Case{"", 0, TqkOK, 2}, Case{"1,5+2", 3.5L, TqkOK, 6},
                                           Case{"1.5+2", 3.5L, TqkOK, 6},
                                           Case{" 2 * ( 3 + 4 ) ", 14, TqkOK, 16},
                                           Case{"2 3", 2, TqkOK, 3}, Case{"5abc", 5, TqkOK, 2},
                                           Case{".5", 0.5L, TqkOK, 3}, Case{"5.", 5, TqkOK, 3},
                                           Case{".", 0, TqkNumberMissing, 2},
                                           Case{"1.2.3", 1.2L, TqkOK, 4},
                                           Case{"2\t+1", 2, TqkOK, 2},  // tabs are not skipped
                                           Case{"x", 0, TqkFunctionMissing, 2},
                                           Case{"+1", 0, TqkNumberMissing, 1}));  // no unary plus

// A leading minus negates the first term; any other minus is no sign.
INSTANTIATE_TEST_SUITE_P(
    Signs, CalcTable,
    ::testing::Values(Case{"-2^2", -4, TqkOK, 5}, Case{"-3*2", -6, TqkOK, 5},
                      Case{"- 1 - 2", -3, TqkOK, 8}, Case{"2*-3", 0, TqkNumberMissing, 3},
                      Case{"--5", 0, TqkNumberMissing, 2}, Case{"-", 0, TqkNumberMissing, 2},
                      Case{"0^-1", 0, TqkNumberMissing, 3}, Case{"0^(-1)", 0, TqkOK, 7}));

// Operators of one precedence group from the left; division by zero.
INSTANTIATE_TEST_SUITE_P(
    Operators, CalcTable,
    ::testing::Values(Case{"2*3^2", 36, TqkOK, 6}, Case{"2^3^2", 64, TqkOK, 6},
                      Case{"1+2*3", 7, TqkOK, 6}, Case{"0^0", 0, TqkOK, 4},
                      Case{"5^0", 1, TqkOK, 4}, Case{"1/0*5", 1, TqkDivZero, 4},
                      Case{"1/0 *5", 1, TqkDivZero,
                           5},  // on the first non-space character after the divisor
                      Case{"7/(2-2)", 7, TqkDivZero, 8},
                      Case{"2/-3", 2, TqkNumberMissing, 3},  // the factor's code is kept
                      Case{"(1+2", 3, TqkRightPar, 6}, Case{"((2)", 2, TqkRightPar, 6},
                      Case{"()", 0, TqkNumberMissing, 2}));

// Names: registers, constants and functions.
INSTANTIATE_TEST_SUITE_P(
    Names, CalcTable,
    ::testing::Values(Case{"sin(0)+cos(0)", 1, TqkOK, 14}, Case{"SIN 1", 0, TqkLeftPar, 6},
                      Case{"FOO(1)", 0, TqkFunctionMissing, 4},
                      Case{"AB", 0, TqkFunctionMissing, 3}, Case{"A", 42, TqkOK, 2},
                      Case{"a*2", 84, TqkOK, 4}, Case{"PI", 3.141592653589793L, TqkOK, 3},
                      Case{"E", std::exp(1.0L), TqkOK, 2}, Case{"EXP(1)", std::exp(1.0L), TqkOK, 7},
                      Case{"ARCTAN(1)*4", kPi, TqkOK, 12}, Case{"ABS(-3)", 3, TqkOK, 8},
                      Case{"FRAC(-2.25)", -0.25L, TqkOK, 12}, Case{"SQR(1.5)", 2.25L, TqkOK, 9},
                      Case{"SQRT(2.25)", 1.5L, TqkOK, 11}, Case{"LOG(1000)", 3, TqkOK, 10},
                      Case{"CEILINGS(1.5)", 2, TqkOK, 14},  // letters past the seventh are dropped
                      Case{"ARCSIN(0.5)", kPi / 6, TqkOK, 12}, Case{"ARCSIN(1)", 0, TqkDivZero, 10},
                      Case{"ARCCOS(-1)", 0, TqkDivZero, 11}, Case{"ARCCOS(0)", kPi / 2, TqkOK, 10},
                      Case{"LN(0)", 0, TqkDivZero, 6}, Case{"LOG(-1)", 0, TqkDivZero, 8},
                      Case{"SQRT(-4)", 0, TqkDivZero, 9},
                      Case{"SQRT(-4", 0, TqkDivZero,
                           9},  // the domain error replaces the parenthesis error
                      Case{"SIN(", 0, TqkNumberMissing, 5}));

// Integer conversions and arithmetic faults.
INSTANTIATE_TEST_SUITE_P(
    Conversions, CalcTable,
    ::testing::Values(Case{"ROUND(2.5)", 2, TqkOK, 11}, Case{"ROUND(3.5)", 4, TqkOK, 11},
                      Case{"ROUND(-2.5)", -2, TqkOK, 12}, Case{"CEILING(-1.5)", -1, TqkOK, 14},
                      Case{"CEILING(1.25)", 2, TqkOK, 14}, Case{"FLOOR(-1.5)", -2, TqkOK, 12},
                      Case{"FLOOR(1.5)", 1, TqkOK, 11},
                      Case{"TRUNC(2147483648)", 0, TqkOverFlow, 18},
                      Case{"TRUNC(-2147483648)", -2147483648.0L, TqkOK, 19},
                      Case{"CEILING(2147483647.5)", 0, TqkOverFlow, 22},
                      Case{"1+TRUNC(3000000000)", 1, TqkOverFlow, 20},  // caught at the factor
                      Case{"LN(TRUNC(3000000000))", 0, TqkDivZero,
                           21},                                 // no ")" check after a fault
                      Case{"EXP(100000)", 0, TqkOverFlow, 12},  // aborts the evaluation
                      Case{"10^400", 1e400L, TqkOK, 7},         // terms are extended
                      Case{"SQR(10^200)", 0, TqkOverFlow, 12},  // but factors are double
                      Case{"10^5000", 0, TqkOverFlow, 8}));

TEST(Calc, WhereAfterAnOverflowAbort) {
  // The position after an abort is wherever the fault struck; only the
  // code and the stored 0 are promised.
  TqCalc calc(nullptr);
  // 10^4000 is far above the largest double, about 1.8e308, and the product 10^8000 is above even
  // the 80-bit extended range, about 1.2e4932. The code is therefore an overflow whichever step
  // faults first.
  calc.SetCalcLine("(10^4000)*(10^4000)");
  EXPECT_EQ(calc.CalcResult(), TqkOverFlow);
  EXPECT_EQ(calc.NumberNum(), 0);
  EXPECT_EQ(calc.RegisterANum(), 0);
}

TEST(Calc, RegistersOutsideDoubleRangeFaultWhenRead) {
  TqCalc calc(nullptr);
  // A register accepts a long double beyond the range of double; the fault comes when an
  // expression reads it.
  calc.SetRegisterNum(2, 1e4000L);
  calc.SetCalcLine("B");
  EXPECT_EQ(calc.CalcResult(), TqkOverFlow);
  // Set after the first evaluation, whose push moves the registers along, so that C still holds
  // the NaN when the next line reads it. A NaN is reported with the overflow code too.
  calc.SetRegisterNum(3, std::nanl(""));
  calc.SetCalcLine("1+C");
  EXPECT_EQ(calc.CalcResult(), TqkOverFlow);
}

TEST(Calc, ExpressionIsCutTo254CharactersAndScanStaysInBounds) {
  TqCalc calc(nullptr);
  std::string sum;
  while (sum.size() < 300) sum += "1+";
  // The text passed in is 301 characters long. The first 254 are 127 pairs of "1+", which explains
  // the value 127, and the number missing after the last "+" is noticed at position 255.
  calc.SetCalcLine(sum + "1");
  EXPECT_EQ(calc.CalcLine(), sum.substr(0, 254));
  EXPECT_EQ(calc.CalcResult(), TqkNumberMissing);  // the cut leaves a trailing "+"
  EXPECT_EQ(calc.WhereIsLastError(), 255);
  EXPECT_EQ(calc.NumberNum(), 127);

  // A full-length expression whose last ")" is missing scans one past the
  // end marker, position 256, which reads as 255.
  const std::string nested = std::string(127, '(') + "1" + std::string(126, ')');
  // 127 + 1 + 126 characters. Were the string any longer, the cut would change the expression and
  // the test would no longer reach the case described above.
  ASSERT_EQ(nested.size(), 254u);
  calc.SetCalcLine(nested);
  EXPECT_EQ(calc.CalcResult(), TqkRightPar);
  EXPECT_EQ(calc.WhereIsLastError(), 255);
  EXPECT_EQ(calc.NumberNum(), 1);

  // The deepest nesting the length allows recurses without trouble.
  calc.SetCalcLine(std::string(254, '('));
  EXPECT_EQ(calc.CalcResult(), TqkNumberMissing);
  // 63 + 12 + 179 is again 254 characters, this time with function calls between the parentheses,
  // so the recursion also passes through the function path.
  calc.SetCalcLine(std::string(63, '(') + std::string("SIN(COS(ABS(") + std::string(179, '('));
  EXPECT_EQ(calc.CalcResult(), TqkNumberMissing);
}

// The deepest nestings evaluated on a thread with a small stack (1 MiB,
// an eighth of the usual size), so that the recursion's frames stay small in
// every build, sanitizers included.
TEST(Calc, DeepestNestingFitsASmallStack) {
  // pthread_create wants a plain function pointer, which a static member function provides. The
  // codes travel back through the vector that arg points to.
  struct Run {
    static void* Body(void* arg) {
      auto* codes = static_cast<std::vector<int>*>(arg);
      // Created on the thread itself, so the evaluation recurses on the small stack and not on
      // that of the test.
      TqCalc calc(nullptr);
      calc.SetCalcLine(std::string(254, '('));
      codes->push_back(calc.CalcResult());
      std::string sins;
      while (sins.size() < 252) sins += "SIN(";
      // 63 times "SIN(" and the "1" make 253 characters, one under the limit, so nothing is cut.
      // The number is found and the first fault is a missing ")".
      calc.SetCalcLine(sins + "1");
      codes->push_back(calc.CalcResult());
      return nullptr;
    }
  };
  std::vector<int> codes;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // std::thread has no way to set a stack size, hence the pthread calls.
  pthread_attr_setstacksize(&attr, 1 << 20);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attr, &Run::Body, &codes), 0);
  // The thread writes codes without a lock, so it must have ended before the vector is read.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  EXPECT_EQ(codes, (std::vector<int>{TqkNumberMissing, TqkRightPar}));
}

TEST(Calc, TextIsWindows1252Inside) {
  TqCalc calc(nullptr);
  // Three UTF-8 bytes become one character inside and three bytes again when read back. As text
  // after a complete number it does not affect the value 2.
  calc.SetCalcLine("2\xE2\x82\xAC");  // the euro sign has a code
  EXPECT_EQ(calc.CalcLine(), "2\xE2\x82\xAC");
  EXPECT_EQ(calc.NumberNum(), 2);
  calc.SetCalcLine("\xE2\x98\x83");  // a snowman has none and reads as "?"
  EXPECT_EQ(calc.CalcLine(), "?");
  EXPECT_EQ(calc.CalcResult(), TqkNumberMissing);
  // 254 characters are counted as characters, not UTF-8 bytes.
  calc.SetCalcLine(std::string(300, 'x').replace(0, 2, "\xC3\xA9"));
  // Replacing two x by one two-byte letter leaves 299 characters. The 254 that are kept include
  // that letter, hence 255 bytes.
  EXPECT_EQ(calc.CalcLine().size(), 254u + 1);
}

TEST(Calc, ConstructorState) {
  TqCalc calc(nullptr);
  EXPECT_EQ(calc.CalcLine(), "0");
  EXPECT_EQ(calc.CalcResult(), TqkOK);
  // An evaluated "0" would leave position 2, so the 1 here belongs to a calculator that has not
  // scanned a line yet.
  EXPECT_EQ(calc.WhereIsLastError(), 1);
  EXPECT_EQ(calc.NumberNum(), 0);
  EXPECT_TRUE(calc.PushResult());
  // There are nine registers, A to J without E, since E in an expression is the constant.
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(calc.RegisterNum(i), 0);
  EXPECT_EQ(calc.FormatLine(), "");
}

TEST(Calc, RegistersPushInLetterOrder) {
  TqCalc calc(nullptr);
  for (const char* e : {"1", "2", "3"}) calc.SetCalcLine(e);
  EXPECT_EQ(calc.RegisterANum(), 3);
  EXPECT_EQ(calc.RegisterBNum(), 2);
  EXPECT_EQ(calc.RegisterCNum(), 1);
  // The registers are read before the result is pushed: A is 3 and B is 2, and the 5 enters A
  // afterwards.
  calc.SetCalcLine("A+B");
  EXPECT_EQ(calc.NumberNum(), 5);

  // Ten pushes: D hands on to F, and the oldest value leaves J.
  for (int i = 1; i <= 10; ++i) calc.SetCalcLine(std::to_string(i));
  const long double expected[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
  const long double got[] = {calc.RegisterANum(), calc.RegisterBNum(), calc.RegisterCNum(),
                             calc.RegisterDNum(), calc.RegisterFNum(), calc.RegisterGNum(),
                             calc.RegisterHNum(), calc.RegisterINum(), calc.RegisterJNum()};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(got[i], expected[i]) << i;

  // Errors push too; without PushResult only NumberNum changes.
  calc.SetCalcLine("1/0");
  // A division by zero keeps the dividend as its value, so 1 enters A and the earlier 10 moves on
  // to B.
  EXPECT_EQ(calc.RegisterANum(), 1);
  EXPECT_EQ(calc.RegisterBNum(), 10);
  calc.SetPushResult(false);
  calc.SetCalcLine("77");
  EXPECT_EQ(calc.NumberNum(), 77);
  EXPECT_EQ(calc.RegisterANum(), 1);
  calc.SetPushResult(true);
  // An empty line is stored and evaluated as "0", so it pushes a 0 like any other result.
  calc.SetCalcLine("");
  EXPECT_EQ(calc.RegisterANum(), 0);
  EXPECT_EQ(calc.CalcLine(), "0");
}

TEST(Calc, EventsReportOutcome) {
  TqCalc calc(nullptr);
  std::vector<std::string> log;
  // The handlers run inside SetCalcLine: the log is compared at the end without any message loop
  // having run.
  calc.OnError = [&](TObject* sender, std::string line, std::uint8_t where) {
    EXPECT_EQ(sender, &calc);
    log.push_back("error " + line + " " + std::to_string(where));
  };
  calc.OnOK = [&](TObject* sender) {
    EXPECT_EQ(sender, &calc);
    log.push_back("ok");
  };
  calc.SetCalcLine("1+1");
  calc.SetCalcLine("FOO(1)");
  calc.SetCalcLine("");
  // One event per evaluation. The unknown name is reported at position 4, just behind FOO, and the
  // empty line counts as a success.
  EXPECT_EQ(log, (std::vector<std::string>{"ok", "error FOO(1) 4", "ok"}));
}

TEST(Calc, FormattingOfNumberAndRegisters) {
  TqCalc calc(nullptr);
  calc.SetCalcLine("2.5");
  // With an empty FormatLine, numbers are written with 14 decimals and a three-digit exponent.
  EXPECT_EQ(calc.Number(), "2.50000000000000E+000");
  EXPECT_EQ(calc.RegisterA(), "2.50000000000000E+000");
  EXPECT_EQ(calc.RegisterJ(), "0.00000000000000E+000");
  calc.SetCalcLine("3.5");
  // The format is applied when a text property is read, so setting it after the evaluation still
  // changes Number and the registers.
  calc.SetFormatLine("%.2f");
  EXPECT_EQ(calc.Number(), "3.50");
  EXPECT_EQ(calc.RegisterB(), "2.50");
  calc.SetFormatLine("Result: %g!");
  EXPECT_EQ(calc.Number(), "Result: 3.5!");

  // The settings are shared by the whole program. They are reset at the end of this test, or later
  // tests would see the comma; the check in between is an EXPECT, which does not return early and
  // skip the reset.
  FormatSettings().DecimalSeparator = ",";
  calc.SetFormatLine("");
  EXPECT_EQ(calc.Number(), "3,50000000000000E+000");
  FormatSettings() = {};
}

TEST(Calc, FormatErrorReportsAndRestoresTheCode) {
  TqCalc calc(nullptr);
  calc.SetCalcLine("1/0");
  ASSERT_EQ(calc.CalcResult(), TqkDivZero);
  int calls = 0;
  // During the event the code is TqkFormatError, the line is the format itself and the position is
  // 0. Once the read has returned, the code of the last evaluation is back.
  calc.OnError = [&](TObject*, std::string line, std::uint8_t where) {
    ++calls;
    EXPECT_EQ(line, "%d");
    EXPECT_EQ(where, 0);
    EXPECT_EQ(calc.CalcResult(), TqkFormatError);
  };
  for (const char* fmt : {"%d", "%s", "%e %e", "%"}) {
    calc.SetFormatLine(fmt);
    // The first handler insists on "%d", so the other formats get one that just counts.
    if (std::string(fmt) != "%d")
      calc.OnError = [&](TObject*, std::string, std::uint8_t) { ++calls; };
    EXPECT_EQ(calc.Number(), "") << fmt;
    EXPECT_EQ(calc.RegisterC(), "") << fmt;
    EXPECT_EQ(calc.CalcResult(), TqkDivZero) << fmt;
  }
  // Four formats with two reads each. The exact count also shows that SetFormatLine reports
  // nothing by itself.
  EXPECT_EQ(calls, 8);  // every read reports
}

TEST(Calc, PublishedPropertiesInOrderWithDiscardedWrites) {
  const TClassInfo* info = TqCalc::ClassInfo();
  std::vector<std::string> names;
  for (const TPropInfo& p : info->Properties()) names.push_back(p.Name);
  const std::vector<std::string> expected = {
      "Name",         "Tag",          "PushResult",   "CalcResult",   "WhereIsLastError",
      "CalcLine",     "FormatLine",   "Number",       "RegisterA",    "RegisterB",
      "RegisterC",    "RegisterD",    "RegisterF",    "RegisterG",    "RegisterH",
      "RegisterI",    "RegisterJ",    "RegisterANum", "RegisterBNum", "RegisterCNum",
      "RegisterDNum", "RegisterFNum", "RegisterGNum", "RegisterHNum", "RegisterINum",
      "RegisterJNum", "NumberNum",    "OnError",      "OnOK"};
  // The comparison covers order as well as presence, so inserting or moving a published property
  // means updating this list.
  EXPECT_EQ(names, expected);
  EXPECT_EQ(info->FindProperty("CalcResult")->Type, TqCalcResultType());
  EXPECT_EQ(info->FindProperty("WhereIsLastError")->Type->MaxValue, 255);
  EXPECT_EQ(info->FindProperty("PushResult")->DefaultOrd, 1);
  EXPECT_FALSE(info->FindProperty("CalcResult")->HasDefault);

  TqCalc calc(nullptr);
  calc.SetCalcLine("6*7");
  // A form being loaded writes every stored property; the results stay.
  info->FindProperty("CalcResult")->SetOrd(calc, TqkDivZero);
  info->FindProperty("WhereIsLastError")->SetOrd(calc, 9);
  info->FindProperty("Number")->SetStr(calc, "junk");
  info->FindProperty("RegisterA")->SetStr(calc, "junk");
  info->FindProperty("NumberNum")->SetFloat(calc, 1);
  EXPECT_EQ(calc.CalcResult(), TqkOK);
  // Still the end of "6*7", not the 9 written above.
  EXPECT_EQ(calc.WhereIsLastError(), 4);
  EXPECT_EQ(calc.NumberNum(), 42);
  EXPECT_EQ(calc.RegisterANum(), 42);
  // The numeric registers and CalcLine are real writes.
  info->FindProperty("RegisterBNum")->SetFloat(calc, 8);
  // Reads B as 8 and gives 9. The push then moves the 42 from A to B and the 8 from B to C, which
  // the last check of this test relies on.
  info->FindProperty("CalcLine")->SetStr(calc, "B+1");
  EXPECT_EQ(calc.NumberNum(), 9);
  EXPECT_EQ(info->FindProperty("CalcLine")->GetStr(calc), "B+1");
  EXPECT_EQ(info->FindProperty("RegisterCNum")->GetFloat(calc), 8);
}

TEST(Calc, LoadingAFormEvaluatesCalcLineAndKeepsTheResults) {
  // The discarded properties stand both before and after CalcLine, so neither place lets them
  // replace a result. RegisterBNum comes after CalcLine: the evaluation has pushed 42 into A by
  // then, and the 8.5 stays in B instead of being moved on to C.
  const char* form =
      "object Calc1: TqCalc\n"
      "  PushResult = True\n"
      "  CalcResult = TqkDivZero\n"
      "  WhereIsLastError = 9\n"
      "  CalcLine = '6*7'\n"
      "  Number = 'junk'\n"
      "  RegisterA = 'junk'\n"
      "  RegisterBNum = 8.5\n"
      "  NumberNum = 1\n"
      "end\n";
  // The calculator is the root object itself, without a form around it. root owns it, and calc is
  // just a typed view of the same object.
  TOwnedPtr<TComponent> root(ReadComponentText(form));
  auto* calc = dynamic_cast<TqCalc*>(root.get());
  ASSERT_NE(calc, nullptr);
  EXPECT_EQ(calc->CalcResult(), TqkOK);
  EXPECT_EQ(calc->WhereIsLastError(), 4);
  EXPECT_EQ(calc->NumberNum(), 42);
  EXPECT_EQ(calc->RegisterANum(), 42);
  EXPECT_EQ(calc->RegisterBNum(), 8.5);
  // What the writer stores reads back to the same form.
  const std::string written = WriteComponentText(calc);
  // The comparison is between two written texts, not with the text above, whose junk values were
  // dropped on loading.
  TOwnedPtr<TComponent> again(ReadComponentText(written));
  EXPECT_EQ(WriteComponentText(again.get()), written);
}

}  // namespace
}  // namespace qk
