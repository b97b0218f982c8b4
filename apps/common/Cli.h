// What every program of the project does with its command line: --help to
// standard output with exit 0, --version, and a usage error that names the
// offending argument, goes to standard error and exits 2. Other errors go to
// standard error too and exit 1.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef QK_VERSION
#error "QK_VERSION is defined by apps/CMakeLists.txt"
#endif

namespace qkapp {

inline constexpr int kExitError = 1;
inline constexpr int kExitUsage = 2;

// "NAME (Quorvelkit) 0.2" on standard output.
inline int PrintVersion(const char* program) {
  std::printf("%s (Quorvelkit) %s\n", program, QK_VERSION);
  return 0;
}

// A usage error: "NAME: message" and a pointer to --help, exit status 2.
inline int UsageError(const char* program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", program, message.c_str(),
               program);
  return kExitUsage;
}

// The value of an option that takes one (argv[i + 1]); false when missing.
inline bool OptionValue(int argc, char** argv, int& i, std::string& value) {
  if (i + 1 >= argc) return false;
  value = argv[++i];
  return true;
}

// A whole decimal number in [low, high]; false for anything else.
inline bool ParseLong(const std::string& text, long low, long high, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || v < low || v > high) return false;
  out = v;
  return true;
}

}  // namespace qkapp
