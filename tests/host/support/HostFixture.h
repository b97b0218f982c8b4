// A headless host with a stepped clock for control tests, and helpers to
// show forms and drive them with injected input in client coordinates.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "quorvelkit/controls/Application.h"
#include "quorvelkit/controls/ExtCtrls.h"
#include "quorvelkit/controls/Menus.h"
#include "quorvelkit/host/Host.h"

namespace qk::test {

class HostTest : public ::testing::Test {
 protected:
  HostTest();
  ~HostTest() override;

  host::THeadlessPlatform& Headless() { return *m_host.Headless(); }
  // A visible form at (100, 100) with the given client size, owned by the test.
  TForm* NewForm(int clientWidth = 300, int clientHeight = 200);
  // Screen point of a client point of a control.
  TPoint At(const TControl* c, int x, int y) const { return c->ClientToScreen({x, y}); }
  TPoint Center(const TControl* c) const { return At(c, c->Width() / 2, c->Height() / 2); }
  void MoveTo(const TControl* c, int x, int y) { Headless().MouseMove(At(c, x, y)); }
  void ClickOn(const TControl* c, int button = 0) { Headless().Click(Center(c), button); }
  void Flush() { Application->ProcessMessages(); }

 private:
  host::THost m_host;
  std::vector<std::unique_ptr<TForm>> m_forms;
};

// Compares a surface with tests/golden/controls/<name>.png. QK_UPDATE_GOLDEN=1
// rewrites the golden instead; a mismatch writes <name>.actual.png and
// <name>.diff.png under the build directory and reports the differing pixels.
::testing::AssertionResult MatchesGolden(const gdi::Surface& actual, const std::string& name);

}  // namespace qk::test
