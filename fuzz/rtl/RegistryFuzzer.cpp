// Feeds arbitrary text to the settings-file parser. Every input must either
// parse or raise ERegistryException; a store that parses must write out
// text that parses back to a store that writes out the same text again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "RegistryText.h"
#include "quorvelkit/rtl/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string file = "fuzz.txt";
  qk::registry::Store store;
  try {
    store = qk::registry::ParseText(text, file);
  } catch (const qk::ERegistryException&) {
    return 0;
  }
  const std::string first = qk::registry::SerialiseText(store);
  try {
    store = qk::registry::ParseText(first, file);
  } catch (const qk::ERegistryException& e) {
    std::fprintf(stderr, "written store does not read back: %s\n%s\n", e.Message().c_str(),
                 first.c_str());
    std::abort();
  }
  const std::string second = qk::registry::SerialiseText(store);
  if (second != first) {
    std::fprintf(stderr, "round trip changed the store:\n%s\n---\n%s\n", first.c_str(),
                 second.c_str());
    std::abort();
  }
  return 0;
}
