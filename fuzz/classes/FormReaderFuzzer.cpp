// Feeds arbitrary text to the form reader. Every input must either load or
// raise EReadError; a form that loads must write out text that reads back
// and writes out the same again.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>

#include "quorvelkit/classes/FormFile.h"
#include "quorvelkit/rtl/Exceptions.h"
#include "support/TestClasses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = (qk::test::RegisterTestClasses(), true);
  (void)registered;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  qk::TReadOptions options;
  options.IgnoreMissingHandlers = true;
  qk::TOwnedPtr<qk::TComponent> root;
  // The test classes log what they see; keep the log from growing across runs.
  struct ClearTrace {
    ~ClearTrace() { qk::test::g_trace.clear(); }
  } clearTrace;
  try {
    root.reset(qk::ReadComponentText(text, nullptr, options));
  } catch (const qk::EReadError&) {
    return 0;
  }
  const std::string first = qk::WriteComponentText(root.get());
  root.reset();
  try {
    root.reset(qk::ReadComponentText(first, nullptr, options));
  } catch (const qk::EReadError& e) {
    std::fprintf(stderr, "written form does not read back: %s\n%s\n", e.Message().c_str(),
                 first.c_str());
    std::abort();
  }
  const std::string second = qk::WriteComponentText(root.get());
  if (second != first) {
    std::fprintf(stderr, "round trip changed the form:\n%s\n---\n%s\n", first.c_str(),
                 second.c_str());
    std::abort();
  }
  return 0;
}
