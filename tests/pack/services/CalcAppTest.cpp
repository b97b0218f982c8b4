// End-to-end check of the qkcalc program: one output line per input line,
// registers carried over, --format and bad arguments.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/RunProgram.h"

namespace {

const std::string kProgram = qk::test::AppPath("qkcalc", "qkcalc");

// Runs qkcalc with args on input; returns its standard output and exit code.
std::string RunQkCalc(const std::string& args, const std::string& input, int& status) {
  qk::test::TProgramResult r = qk::test::RunProgram(kProgram, args, input, false);
  status = r.status;
  return r.output;
}

class QkCalc : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << "qkcalc is not built";
  }
};

TEST_F(QkCalc, OneLinePerExpressionWithRegistersCarriedOver) {
  int status = -1;
  const std::string out = RunQkCalc("", "1\n2\nA+B\r\n1/0*5\nFOO(1)\n\n0.1", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out,
            "1 TqkOK 2\n"
            "2 TqkOK 2\n"
            "3 TqkOK 4\n"
            "1 TqkDivZero 4\n"
            "0 TqkFunctionMissing 4\n"
            "0 TqkOK 2\n"
            "0.10000000000000001 TqkOK 4\n");
}

TEST_F(QkCalc, FormatOptionAndErrors) {
  int status = -1;
  EXPECT_EQ(RunQkCalc("--format %.2f", "3.5\n", status), "3.50 TqkOK 4\n");
  EXPECT_EQ(RunQkCalc("--format=%d", "3.5\n", status), " TqkOK 4\n");
  // A very long line costs bounded memory and evaluates its first 254 characters.
  std::string sum;
  while (sum.size() < 200000) sum += "1+";
  EXPECT_EQ(RunQkCalc("", sum + "\n", status), "127 TqkNumberMissing 255\n");
  RunQkCalc("--bogus", "", status);
  EXPECT_EQ(status, 2);
  RunQkCalc("--format", "", status);
  EXPECT_EQ(status, 2);
}

}  // namespace
