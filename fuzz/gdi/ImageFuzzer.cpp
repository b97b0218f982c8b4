// Feeds arbitrary bytes to the BMP, ICO and PNG readers. Any outcome other
// than a decoded image or a qk::Exception (a crash, a sanitizer report, a
// leak or a hang) is a fault. Limits are smaller than the defaults so that
// headers claiming huge RLE images stay cheap to run.
#include <cstddef>
#include <cstdint>

#include "quorvelkit/gdi/Image.h"
#include "quorvelkit/rtl/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qk::gdi;
  const ByteView bytes(data, size);
  ImageLimits limits;
  limits.maxSide = 4096;
  limits.maxPixels = 1 << 20;
  try {
    ReadBmp(bytes, limits);
  } catch (const qk::Exception&) {
  }
  try {
    ReadIco(bytes, limits);
  } catch (const qk::Exception&) {
  }
  try {
    ReadImage(bytes, limits);
  } catch (const qk::Exception&) {
  }
  return 0;
}
