/*
 * Compares a rendered surface with a stored PNG and fails the running test when they differ. The
 * pixel count steers the outcome: zero passes, a positive count writes the actual image and a
 * diff, and -1 means the sizes differ, so only the actual image is written. In update mode the
 * stored file is rewritten and nothing is compared.
 */
#include "common/Golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "quorvelkit/gdi/Image.h"

namespace qk::test {

namespace fs = std::filesystem;

long CountDifferingPixels(const gdi::Surface& a, const gdi::Surface& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
  long differ = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) differ += a.At(x, y) != b.At(x, y);
  return differ;
}

void ExpectGolden(const gdi::Surface& actual, const std::string& name) {
  const fs::path golden = fs::path(QK_SOURCE_DIR) / "tests/golden" / (name + ".png");
  const char* update = std::getenv("QK_UPDATE_GOLDEN");
  // Only the exact value 1 turns on rewriting; 0 or an empty variable still compares.
  if (update && std::string(update) == "1") {
    fs::create_directories(golden.parent_path());
    gdi::WriteFileBytes(golden.string(), gdi::WritePng(actual));
    return;
  }
  // The assertion returns from this function, so a missing file is never read.
  ASSERT_TRUE(fs::exists(golden)) << golden
                                  << " is missing; run with QK_UPDATE_GOLDEN=1 to create it";
  const gdi::Surface want = gdi::ReadPng(gdi::ReadFileBytes(golden.string()));
  const long differ = CountDifferingPixels(want, actual);
  if (differ == 0) return;

  const fs::path out = fs::path(QK_BINARY_DIR) / "golden-out" / name;
  fs::create_directories(out.parent_path());
  gdi::WriteFileBytes(out.string() + ".actual.png", gdi::WritePng(actual));
  // Only equal sizes get here with a positive count, so want can be read at every coordinate of
  // actual.
  if (differ > 0) {
    gdi::Surface diff(actual.Width(), actual.Height());
    for (int y = 0; y < actual.Height(); ++y)
      for (int x = 0; x < actual.Width(); ++x) {
        const gdi::Pixel p = actual.At(x, y);
        // Matching pixels are faded to a quarter of their strength plus 192 per channel: 0x00
        // becomes 0xC0, 0x80 becomes 0xE0 and 0xFF stays 0xFF. The mask drops bits shifted in from
        // the neighbouring channel.
        diff.Set(x, y, want.At(x, y) == p ? (((p >> 2) & 0x3F3F3F) | 0xC0C0C0) : 0xFF0000);
      }
    gdi::WriteFileBytes(out.string() + ".diff.png", gdi::WritePng(diff));
    ADD_FAILURE() << name << ": " << differ << " pixels differ from " << golden
                  << "; actual and diff images in " << out.parent_path();
  } else {
    ADD_FAILURE() << name << ": size " << actual.Width() << " x " << actual.Height()
                  << " differs from " << want.Width() << " x " << want.Height() << " of "
                  << golden << "; actual image in " << out.parent_path();
  }
}

}  // namespace qk::test
