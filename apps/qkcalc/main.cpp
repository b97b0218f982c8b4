// qkcalc: a desk calculator and scripting aid. One TqCalc lives for the whole
// run, so registers carry over: each line of standard input is assigned to
// CalcLine and answered by one line "value code position".
//
//   qkcalc [--format F]
//
// The value is NumberNum with 17 significant digits, or with --format the
// Number property formatted by F.
#include <cstdio>
#include <cstring>
#include <string>

#include "Cli.h"
#include "quorvelkit/Mystd.h"

namespace {

// The calculator keeps 254 characters, at most 4 bytes each in UTF-8, so a
// line longer than this is cut without changing what is evaluated, and a
// line of any length costs bounded memory.
constexpr std::size_t kMaxLineBytes = 1024;

constexpr const char* kProgram = "qkcalc";

void Usage(std::FILE* to) {
  std::fputs(
      "usage: qkcalc [--format F]\n"
      "Reads one expression per line from standard input and prints\n"
      "\"value code position\" for each. --format F prints the value formatted\n"
      "by F (as the FormatLine property) instead of with 17 digits.\n"
      "  --help, --version\n",
      to);
}

// Reads one line into line (without its line break, cut to kMaxLineBytes);
// false at the end of input with nothing read.
bool ReadLine(std::FILE* in, std::string& line) {
  line.clear();
  int c = 0;
  bool any = false;
  while ((c = std::getc(in)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (line.size() < kMaxLineBytes) line += static_cast<char>(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

}  // namespace

int main(int argc, char** argv) {
  bool useFormat = false;
  std::string format;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--format" && i + 1 < argc) {
      useFormat = true;
      format = argv[++i];
    } else if (arg.rfind("--format=", 0) == 0) {
      useFormat = true;
      format = arg.substr(9);
    } else if (arg == "-h" || arg == "--help") {
      Usage(stdout);
      return 0;
    } else if (arg == "--version") {
      return qkapp::PrintVersion(kProgram);
    } else if (arg == "--format") {
      return qkapp::UsageError(kProgram, "option --format needs a value");
    } else {
      return qkapp::UsageError(
          kProgram,
          (arg.size() > 1 && arg[0] == '-' ? "unknown option " : "unexpected argument ") + arg);
    }
  }

  qk::TqCalc calc(nullptr);
  if (useFormat) calc.SetFormatLine(format);
  std::string line;
  while (ReadLine(stdin, line)) {
    calc.SetCalcLine(line);
    const char* code = qk::CalcResultName(calc.CalcResult());
    const unsigned where = calc.WhereIsLastError();
    if (useFormat)
      std::printf("%s %s %u\n", calc.Number().c_str(), code, where);
    else
      std::printf("%.17Lg %s %u\n", calc.NumberNum(), code, where);
  }
  return std::ferror(stdin) ? 1 : 0;
}
