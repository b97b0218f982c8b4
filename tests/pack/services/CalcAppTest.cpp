// End-to-end check of the qkcalc program: one output line per input line,
// registers carried over, --format and bad arguments.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::string kProgram = std::string(QK_BINARY_DIR) + "/apps/qkcalc/qkcalc";

// Runs qkcalc with args on input; returns its standard output and exit code.
std::string RunQkCalc(const std::string& args, const std::string& input, int& status) {
  const std::string in =
      std::string(QK_BINARY_DIR) + "/qkcalc_input_" + std::to_string(::getpid()) + ".txt";
  std::ofstream(in, std::ios::binary) << input;
  std::FILE* p = ::popen((kProgram + " " + args + " < " + in + " 2>/dev/null").c_str(), "r");
  std::string out;
  char buf[256];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  status = WEXITSTATUS(::pclose(p));
  std::filesystem::remove(in);
  return out;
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
