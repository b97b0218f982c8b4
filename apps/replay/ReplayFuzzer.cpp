// libFuzzer target for the drawing-script replayer: any byte string must
// either replay or raise the library's own error, within bounded time and
// memory.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "quorvelkit/gdi/Replay.h"
#include "quorvelkit/rtl/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    qk::gdi::ReplayScript(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const qk::Exception&) {
    // Malformed scripts are expected; anything else escapes and is a finding.
  }
  return 0;
}
