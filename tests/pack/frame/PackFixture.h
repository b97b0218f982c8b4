// Test support for painted components: a headless host with a manual clock,
// a form to drop controls on, and renders of one control's pixels.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "quorvelkit/controls/Application.h"
#include "quorvelkit/host/Host.h"

namespace qk::test {

class PackFixture : public ::testing::Test {
 protected:
  PackFixture()
      : m_host(std::make_unique<host::THost>(host::THostKind::Headless, host::TClockMode::Manual)) {
    form = new TForm(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 640, 480);
  }
  ~PackFixture() override {
    qk::Free(form);
    Application->ProcessMessages();
  }

  host::THeadlessPlatform& Headless() { return *m_host->Headless(); }

  // Advances the manual clock in steps of at most `step` milliseconds and
  // runs the message loop after each, so timers fire as they come due.
  void Run(std::int64_t ms, std::int64_t step = 10) {
    for (std::int64_t done = 0; done < ms; done += step) {
      Headless().AdvanceClock(std::min(step, ms - done));
      Application->ProcessMessages();
    }
  }

  // The whole form painted afresh, and the part of it under c.
  gdi::Surface RenderForm() {
    gdi::Surface s;
    form->PaintTo(s);
    return s;
  }
  gdi::Surface Render(const TControl& c) {
    gdi::Surface all = RenderForm();
    TPoint origin = form->ScreenToClient(c.ClientToScreen({0, 0}));
    gdi::Surface out(c.Width(), c.Height());
    for (int y = 0; y < c.Height(); ++y) {
      for (int x = 0; x < c.Width(); ++x) {
        if (all.InBounds(origin.X + x, origin.Y + y))
          out.Set(x, y, all.At(origin.X + x, origin.Y + y));
      }
    }
    return out;
  }

  TForm* form = nullptr;

 private:
  std::unique_ptr<host::THost> m_host;
};

// The pixel of a surface as a TColor (0x00BBGGRR).
inline TColor ColorAt(const gdi::Surface& s, int x, int y) {
  return static_cast<TColor>(gdi::ColorRefFromPixel(s.At(x, y)));
}

}  // namespace qk::test
