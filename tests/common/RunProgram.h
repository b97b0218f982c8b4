// Runs one of the project's programs for end-to-end tests of its command
// line: standard input from a string, standard output (and optionally
// standard error) captured, and the exit status.
#pragma once

#include <string>

namespace qk::test {

struct TProgramResult {
  int status = -1;     // the exit status, or -1 when it did not exit normally
  std::string output;  // standard output, then standard error when merged
};

// The path of a program built under apps/ (apps/<dir>/<name>).
std::string AppPath(const std::string& dir, const std::string& name);

// Runs `program args` through the shell; args are passed as written (quote
// them). With mergeErrors, standard error joins the output; otherwise it is
// dropped.
TProgramResult RunProgram(const std::string& program, const std::string& args,
                          const std::string& input = {}, bool mergeErrors = true);

}  // namespace qk::test
