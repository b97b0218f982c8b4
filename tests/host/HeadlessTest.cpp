// The headless platform and backend selection: the virtual screen and its
// composited screen shots, the two clock modes, input delivery to windows,
// size limits and hit testing, and the choice of host at start-up.
#include <cstdlib>
#include <filesystem>

#include "host/support/HostFixture.h"
#include "quorvelkit/gdi/Image.h"

namespace qk::test {
namespace {

class HeadlessTest : public HostTest {};

TEST_F(HeadlessTest, ScreenShotCompositesVisibleFormsInZOrder) {
  TForm* back = NewForm(100, 100);
  back->SetColor(clRed);
  TForm* front = NewForm(50, 50);
  front->SetBounds(130, 130, front->Width(), front->Height());
  front->SetColor(clBlue);
  Flush();
  gdi::Surface screen = Headless().ScreenShot();
  EXPECT_EQ(screen.Width(), 1024);
  EXPECT_EQ(screen.Height(), 768);
  TPoint b = back->ClientOrigin(), f = front->ClientOrigin();
  EXPECT_EQ(screen.At(b.X + 1, b.Y + 1), 0xFF0000u);
  EXPECT_EQ(screen.At(f.X + 1, f.Y + 1), 0x0000FFu);
  EXPECT_EQ(screen.At(5, 5), 0x008080u);  // the desktop
  front->Hide();
  Flush();
  EXPECT_EQ(Headless().ScreenShot().At(f.X + 1, f.Y + 1), 0xFF0000u);
  // A form's own shot is its client area, as a bitmap and as a PNG.
  auto bitmap = host::ToBitmap(Headless().Screenshot(back->WindowHandle()));
  EXPECT_EQ(bitmap->Width(), 100);
  EXPECT_EQ(bitmap->Height(), 100);
  std::string png = (std::filesystem::path(QK_BINARY_DIR) / "headless-shot.png").string();
  host::SavePng(Headless().ScreenShot(), png);
  EXPECT_EQ(gdi::ReadPng(gdi::ReadFileBytes(png)).Width(), 1024);
}

TEST_F(HeadlessTest, TheSteppedClockMovesOnlyWhenToldOrWhenALoopWaits) {
  std::int64_t t0 = Platform().TickCount();
  Flush();
  EXPECT_EQ(Platform().TickCount(), t0);
  Headless().AdvanceClock(250);
  EXPECT_EQ(Platform().TickCount(), t0 + 250);
  Platform().WaitEvents(40);  // a wait with a timeout jumps instead of sleeping
  EXPECT_EQ(Platform().TickCount(), t0 + 290);
  host::THeadlessPlatform real(host::TClockMode::Real);
  EXPECT_THROW(real.AdvanceClock(1), EInvalidOperation);
}

TEST_F(HeadlessTest, KeysGoToTheActiveWindowAndClicksActivate) {
  TForm* a = NewForm(100, 100);
  TForm* b = NewForm(100, 100);
  b->SetBounds(400, 100, b->Width(), b->Height());
  EXPECT_EQ(Headless().ActiveWindow(), b->WindowHandle());
  std::vector<std::uint16_t> keysA;
  a->OnKeyDown = [&](TObject*, std::uint16_t& k, TShiftState) { keysA.push_back(k); };
  ClickOn(a);
  EXPECT_EQ(Headless().ActiveWindow(), a->WindowHandle());
  EXPECT_TRUE(a->Active());
  EXPECT_FALSE(b->Active());
  Headless().PressKey('Q');
  EXPECT_EQ(keysA, (std::vector<std::uint16_t>{'Q'}));
  // Switching between its own forms keeps the application active.
  int deactivations = 0;
  Application->OnDeactivate = [&](TObject*) { ++deactivations; };
  ClickOn(b);
  Flush();
  EXPECT_TRUE(Application->Active());
  EXPECT_EQ(deactivations, 0);
  a->Hide();
  b->Hide();
  Flush();
  EXPECT_FALSE(Application->Active());
  EXPECT_EQ(deactivations, 1);
  Application->OnDeactivate = nullptr;
}

TEST_F(HeadlessTest, UserResizingHonoursTheSizeLimitsAndRealigns) {
  TForm* form = NewForm(200, 100);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetAlign(alClient);
  Headless().SetWindowSizeLimits(form->WindowHandle(), {150, 80}, {400, 300});
  Headless().UserResize(form->WindowHandle(), {1000, 50});
  EXPECT_EQ(form->ClientWidth(), 400);
  EXPECT_EQ(form->ClientHeight(), 80);
  EXPECT_EQ(panel->Width(), 400);
  Flush();
  EXPECT_EQ(Headless().Screenshot(form->WindowHandle()).Width(), 400);
}

TEST_F(HeadlessTest, ClosingTheWindowClosesTheForm) {
  TForm* form = NewForm();
  bool closed = false;
  form->OnClose = [&](TObject*, TCloseAction& action) {
    closed = true;
    EXPECT_EQ(action, caHide);
  };
  Headless().CloseWindow(form->WindowHandle());
  EXPECT_TRUE(closed);
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(Headless().Find(form->WindowHandle())->visible);
}

TEST(HostSelection, NamesEnvironmentAndFallback) {
  EXPECT_EQ(host::ParseHostKind("headless"), host::THostKind::Headless);
  EXPECT_EQ(host::ParseHostKind("sdl"), host::THostKind::Sdl);
  EXPECT_THROW(host::ParseHostKind("x11"), EConvertError);
  std::string saved = std::getenv("QK_HOST") ? std::getenv("QK_HOST") : "";
  std::string savedDisplay = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  setenv("QK_HOST", "headless", 1);
  EXPECT_EQ(host::HostKindFromEnvironment(), host::THostKind::Headless);
  {
    host::THost forced;  // the variable forces headless even with a display
    EXPECT_EQ(forced.Name(), "headless");
    EXPECT_EQ(&Platform(), &forced.Platform());
  }
  EXPECT_EQ(Platform().Name(), "none");  // the previous platform is back
  unsetenv("QK_HOST");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  {
    host::THost detected;  // no display: headless
    EXPECT_EQ(detected.Name(), "headless");
  }
  if (host::SdlAvailable()) {
    setenv("DISPLAY", ":4095", 1);  // nothing listens there
    EXPECT_THROW(host::THost{host::THostKind::Sdl}, EInvalidOperation);
    host::THost fallback;  // detected, but it does not open: headless
    EXPECT_EQ(fallback.Name(), "headless");
  }
  if (!saved.empty()) setenv("QK_HOST", saved.c_str(), 1);
  if (savedDisplay.empty()) {
    unsetenv("DISPLAY");
  } else {
    setenv("DISPLAY", savedDisplay.c_str(), 1);
  }
}

}  // namespace
}  // namespace qk::test
