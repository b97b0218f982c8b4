// Replays every drawing reference case and compares it with the image the
// classic device produced. Every case must match exactly; the count of
// differing pixels is reported per case, and a differing case leaves its
// replayed image and a difference map in the build tree.
#include "quorvelkit/gdi/Replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "quorvelkit/rtl/Exceptions.h"

namespace qk::gdi {
namespace {

namespace fs = std::filesystem;

// The folders of cases: the repository's copy (refreshed from the shared
// reference by scripts/refresh-gdi-reference.sh), or QK_GDI_REFERENCE, which
// names either a folder of cases or one holding cases/ and arc-cases/.
std::vector<fs::path> CaseDirs() {
  // The environment variable replaces the default root entirely. When neither subfolder exists
  // under the root, the root itself is returned, so a wrong path still reaches the caller's
  // directory check and is named there.
  fs::path root = fs::path(QK_SOURCE_DIR) / "tests" / "data" / "gdi-reference";
  if (const char* env = std::getenv("QK_GDI_REFERENCE")) root = env;
  std::vector<fs::path> dirs;
  for (const char* sub : {"cases", "arc-cases"}) {
    if (fs::is_directory(root / sub)) dirs.push_back(root / sub);
  }
  if (dirs.empty()) dirs.push_back(root);
  return dirs;
}

// Leaves the replayed image and a difference map (red where pixels differ)
// in the build tree for a case that does not match.
void WriteActual(const std::string& name, const Surface& got, const Surface& want) {
  // The error_code overload keeps a failed directory creation from throwing; the streams below
  // then fail to open silently, and the caller still reports its pixel count.
  const fs::path dir = fs::path(QK_BINARY_DIR) / "gdi-replay";
  std::error_code ec;
  fs::create_directories(dir, ec);
  Surface map(want.Width(), want.Height());
  // The size tests sit in the loop conditions, so images of different sizes are never compared
  // pixel by pixel and the map keeps its initial fill.
  for (int y = 0; y < want.Height() && got.Height() == want.Height(); ++y) {
    for (int x = 0; x < want.Width() && got.Width() == want.Width(); ++x) {
      // Matching pixels are faded: each channel is quartered, the mask drops bits shifted in from
      // its neighbour, and 0xC0 is added. Black becomes 0xC0C0C0 and 0xFF0000 becomes 0xFFC0C0, so
      // full red can only mean a difference.
      map.Set(
          x, y,
          got.At(x, y) != want.At(x, y) ? 0xFF0000u : (want.At(x, y) >> 2 & 0x3F3F3Fu) + 0xC0C0C0u);
    }
  }
  std::ofstream(dir / (name + ".actual.ppm"), std::ios::binary) << EncodePpm(got);
  std::ofstream(dir / (name + ".diff.ppm"), std::ios::binary) << EncodePpm(map);
}

// Reads in binary so that pixel bytes are not translated. A file that cannot be opened yields an
// empty string, which is then left to the decoder.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ReplayTest, EveryReferenceCase) {
  std::vector<fs::path> scripts;
  for (const fs::path& dir : CaseDirs()) {
    ASSERT_TRUE(fs::is_directory(dir)) << "drawing reference cases not found at " << dir
                                       << " (set QK_GDI_REFERENCE to their folder)";
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().extension() == ".txt") scripts.push_back(e.path());
    }
  }
  // Directory iteration has no specified order; sorting by file name keeps the report stable and
  // interleaves the cases of both folders.
  std::sort(scripts.begin(), scripts.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
  ASSERT_FALSE(scripts.empty());
  int exact = 0;
  long total = 0;
  std::ostringstream report;
  for (const fs::path& script : scripts) {
    const std::string name = script.stem().string();
    // Zero means an exact match, a positive value counts differing pixels, and -1 marks a case
    // that threw.
    long diff = 0;
    std::string error;
    try {
      const Surface got = ReplayFile(script.string());
      fs::path ppm = script;
      ppm.replace_extension(".ppm");
      const Surface want = DecodePpm(ReadAll(ppm));
      if (got.Width() != want.Width() || got.Height() != want.Height()) {
        // With no common grid to compare, every pixel of the expected image counts as different.
        // The cast comes first so that the product is computed as long.
        diff = static_cast<long>(want.Width()) * want.Height();
        error = "size differs";
      } else {
        for (int y = 0; y < want.Height(); ++y) {
          for (int x = 0; x < want.Width(); ++x) diff += got.At(x, y) != want.At(x, y);
        }
      }
      if (diff > 0) WriteActual(name, got, want);
    } catch (const Exception& e) {
      // Catching here confines a failed replay or decode to its own case, and the loop goes on to
      // the next script.
      error = e.Message();
      diff = -1;
    }
    if (diff == 0)
      ++exact;
    else
      total += std::max(diff, 0L);
    report << "  " << name << ": "
           << (diff < 0 ? std::string("error ") + error : std::to_string(diff)) << "\n";
    // EXPECT rather than ASSERT, so one mismatch does not stop the remaining cases or the summary.
    EXPECT_EQ(diff, 0) << name << (error.empty() ? "" : ": " + error);
  }
  std::printf("%s%d/%zu cases exact, %ld pixels differ (images of differing cases in %s)\n",
              report.str().c_str(), exact, scripts.size(), total,
              (fs::path(QK_BINARY_DIR) / "gdi-replay").string().c_str());
}

TEST(ReplayTest, MalformedScriptsNameTheLine) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"moveto 1 2\n", "line 1: expected 'size W H'"},
      {"size 4 4\nlineto 1\n", "line 2: expected y"},
      {"size 4 4\n\n# c\npen wavy 1 #000000\n", "line 4: expected a pen style"},
      {"size 4 4\nbrush solid red\n", "line 2: expected a colour"},
      {"size 4 4\nfillrgn 3\n", "line 2: region slot 3 is empty"},
      {"size 4 4\nselect 12\n", "line 2: a bitmap slot (0 to 9) 12 is outside"},
      {"size 4 4\nellipse 0 0 4 4 9\n", "line 2: unexpected word '9'"},
      {"size 99999999 1\n", "line 1: width 99999999 is outside"},
      {"size 65536 65536\n", "line 1: 65536 x 65536 pixels is more than a script may use"},
      {"size 4 4\npatblt 0 0 2 2 F0002\n", "line 2: expected a raster operation"},
      {"size 4 4\nbitblt 0 0 2 2 1 0 0 CC0020\n", "line 2: bitmap slot 1 is empty"},
      {"size 4 4\nsize 4 4\n", "line 2: 'size' may appear only once"},
      {"size 4 4\nfrobnicate\n", "line 2: unknown operation 'frobnicate'"},
      {"", "line 1: expected 'size W H'"},
  };
  for (const auto& c : cases) {
    try {
      ReplayScript(c.script);
      ADD_FAILURE() << "no error for " << c.script;
    } catch (const EConvertError& e) {
      EXPECT_TRUE(e.Message().starts_with(c.message)) << e.Message();
    }
  }
}

TEST(ReplayTest, CommentsAndColoursAreToldApart) {
  // A '#' starts a comment at the beginning of a line or after the operands, yet #FF0000 in the
  // colour position is read as a colour.
  const Surface s =
      ReplayScript("# a comment line\nsize 3 1 # trailing\nsetpixel 1 0 #FF0000 #not a colour\n");
  EXPECT_EQ(s.At(1, 0), 0xFF0000u);
  EXPECT_EQ(s.At(0, 0), 0xFFFFFFu);
  EXPECT_EQ(DecodePpm(EncodePpm(s)), s);
}

}  // namespace
}  // namespace qk::gdi
