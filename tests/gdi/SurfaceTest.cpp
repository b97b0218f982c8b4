/*
 * Checks that surfaces refuse impossible dimensions, that monochrome ones reduce colours to black
 * or white, and that colour conversion swaps red and blue.
 */
#include "quorvelkit/gdi/Surface.h"

#include <gtest/gtest.h>

#include "quorvelkit/rtl/Exceptions.h"

namespace qk::gdi {

TEST(SurfaceTest, AbsurdSizesFailBeforeAllocating) {
  struct Case {
    int w, h;
  } cases[] = {{-1, 10},
               {10, -1},
               {Surface::kMaxSide + 1, 1},
               {Surface::kMaxSide, Surface::kMaxSide},
               {0x7FFFFFFF, 0x7FFFFFFF}};
  for (const auto& c : cases) {
    EXPECT_THROW(Surface(c.w, c.h), EOutOfResources) << c.w << " x " << c.h;
  }
  // Zero by zero is valid, unlike the negative sizes above.
  Surface empty(0, 0);
  EXPECT_TRUE(empty.Empty());
}

TEST(SurfaceTest, MonoHoldsOnlyBlackAndWhite) {
  Surface m(4, 4, SurfaceKind::Mono, 0x808080);
  // Mid grey 0x808080 becomes white, while the darker 0x303030 becomes black.
  EXPECT_EQ(m.At(0, 0), 0xFFFFFFu);
  m.Fill(0x303030);
  EXPECT_EQ(m.At(3, 3), 0u);
  EXPECT_EQ(PixelFromColorRef(0x0000FF), 0xFF0000u);
  EXPECT_EQ(ColorRefFromPixel(0xFF0000), 0x0000FFu);
}

}  // namespace qk::gdi
