/*
 * Either stores a surface as the new reference image or checks it against the stored one. The
 * check reads the PNG back, counts unequal pixels while building a diff image, and returns
 * silently on a full match. Otherwise it saves the images first and then records a failure that
 * lets the calling test go on.
 */
#include "Golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "quorvelkit/gdi/Image.h"

namespace qk::testing {

void ExpectGolden(const gdi::Surface& actual, const std::string& folder, const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path golden = fs::path(QK_SOURCE_DIR) / "tests/golden" / folder / (name + ".png");
  const char* update = std::getenv("QK_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    fs::create_directories(golden.parent_path());
    gdi::WriteFileBytes(golden.string(), gdi::WritePng(actual));
    return;
  }
  ASSERT_TRUE(fs::exists(golden)) << golden
                                  << " is missing; run with QK_UPDATE_GOLDEN=1 to create it";
  const gdi::Surface want = gdi::ReadPng(gdi::ReadFileBytes(golden.string()));
  // When sizes differ the loop below never runs and differ stays 0, so later steps must test
  // sameSize as well.
  const bool sameSize = want.Width() == actual.Width() && want.Height() == actual.Height();
  int differ = 0;
  gdi::Surface diff(actual.Width(), actual.Height());
  for (int y = 0; sameSize && y < actual.Height(); ++y) {
    for (int x = 0; x < actual.Width(); ++x) {
      const bool same = want.At(x, y) == actual.At(x, y);
      differ += !same;
      // Equal pixels fade to a pale copy: each channel becomes 0xC0 plus a quarter of itself, so
      // 0x000000 gives 0xC0C0C0. The mask drops bits shifted in from the neighbouring channel. No
      // faded pixel can equal 0xFF0000.
      diff.Set(x, y, same ? ((actual.At(x, y) >> 2) & 0x3F3F3F) | 0xC0C0C0 : 0xFF0000);
    }
  }
  if (sameSize && differ == 0) return;
  const fs::path out = fs::path(QK_BINARY_DIR) / "golden-out" / folder;
  fs::create_directories(out);
  gdi::WriteFileBytes((out / (name + ".actual.png")).string(), gdi::WritePng(actual));
  if (sameSize) gdi::WriteFileBytes((out / (name + ".diff.png")).string(), gdi::WritePng(diff));
  ADD_FAILURE() << name << ": "
                << (sameSize ? std::to_string(differ) + " pixels differ"
                             : std::string("size differs"))
                << "; actual and diff images in " << out;
}

}  // namespace qk::testing
