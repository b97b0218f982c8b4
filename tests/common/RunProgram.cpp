// Program runner for end-to-end tests.
#include "RunProgram.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace qk::test {

std::string AppPath(const std::string& dir, const std::string& name) {
  return std::string(QK_BINARY_DIR) + "/apps/" + dir + "/" + name;
}

TProgramResult RunProgram(const std::string& program, const std::string& args,
                          const std::string& input, bool mergeErrors) {
  static std::atomic<int> counter{0};
  // The process id separates test processes running at once, and the counter separates calls
  // within one, so no two runs share an input file.
  const std::string in = std::string(QK_BINARY_DIR) + "/program_input_" +
                         std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".txt";
  // The temporary stream closes at the end of this statement, so the input is flushed before the
  // shell opens it.
  std::ofstream(in, std::ios::binary) << input;
  const std::string command =
      program + " " + args + " < " + in + (mergeErrors ? " 2>&1" : " 2>/dev/null");
  TProgramResult result;
  if (std::FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) result.output.append(buf, n);
    const int raw = ::pclose(p);
    // This is the shell's status, so a program that cannot be found gives 127, not -1.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  std::filesystem::remove(in);
  return result;
}

}  // namespace qk::test
