// Hostile scripts: every one ends in a clear error naming its line (or the
// file), never in a crash or in unbounded reading.
#include <gtest/gtest.h>

#include <string>

#include "quorvelkit/gdi/Dc.h"
#include "quorvelkit/gdi/Replay.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk::gdi {
namespace {

std::string ReplayError(const std::string& script) {
  try {
    ReplayScript(script);
  } catch (const EConvertError& e) {
    return e.Message();
  }
  return "(replayed)";
}

TEST(ReplayInput, PatternBlitsThatReadASourceAreRefused) {
  // Every operation that reads a source, named or not, is refused whole;
  // those that read only the pattern and the destination still paint.
  for (const char* rop : {"CC0020", "660046", "8800C6", "E20746", "330008", "B8074A"}) {
    SCOPED_TRACE(rop);
    EXPECT_EQ(ReplayError(std::string("size 16 16\npatblt 0 0 16 16 ") + rop),
              std::string("line 2: raster operation ") + rop +
                  " reads a source; 'patblt' takes pattern and destination operations only");
  }
  Surface s(4, 4);
  Dc dc;
  dc.SelectSurface(&s);
  dc.SelectBrush({BrushStyle::Solid, 0x0000FF, nullptr});
  EXPECT_FALSE(dc.PatBlt(0, 0, 4, 4, SRCCOPY));
  EXPECT_EQ(s.At(1, 1), 0xFFFFFFu);
  EXPECT_TRUE(dc.PatBlt(0, 0, 4, 4, PATCOPY));
  EXPECT_EQ(s.At(1, 1), 0xFF0000u);
  EXPECT_TRUE(dc.PatBlt(0, 0, 4, 4, DSTINVERT));
  EXPECT_EQ(s.At(1, 1), 0x00FFFFu);
}

TEST(ReplayInput, ScriptsHaveASizeLimit) {
  // An endless device is read only up to the limit.
  try {
    ReplayFile("/dev/zero");
    FAIL() << "an endless script replayed";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Script \"/dev/zero\" is larger than " +
                               std::to_string(kReplayMaxScriptBytes) + " bytes");
  }
  EXPECT_THROW(ReplayFile("/nonexistent/script.txt"), EFOpenError);
}

}  // namespace
}  // namespace qk::gdi
