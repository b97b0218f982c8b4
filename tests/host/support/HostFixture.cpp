/*
 * Gives control tests a headless host with a hand-driven clock, owns the forms they open, and
 * compares rendered surfaces with stored PNG files. The constructor readies the shared
 * Application, NewForm returns forms already shown and pumped, and the destructor frees them while
 * the host still exists. MatchesGolden does not depend on the fixture; on a mismatch it leaves
 * images in the build directory.
 */
#include "host/support/HostFixture.h"

#include <cstdlib>
#include <filesystem>

#include "quorvelkit/gdi/Image.h"

namespace qk::test {

HostTest::HostTest() : m_host(host::THostKind::Headless, host::TClockMode::Manual) {
  Application->Initialize();
  Application->ResetTerminated();
}

HostTest::~HostTest() {
  // Runs before the members are destroyed, so the forms close with m_host still in place.
  m_forms.clear();
  Application->CancelHint();
  Application->ResetTerminated();
}

TForm* HostTest::NewForm(int clientWidth, int clientHeight) {
  auto form = std::make_unique<TForm>(nullptr);
  // Only the position lasts; SetClientSize replaces the 10 by 10 size.
  form->SetBounds(100, 100, 10, 10);
  form->SetClientSize(clientWidth, clientHeight);
  form->Show();
  Application->ProcessMessages();
  // Growing the vector moves the unique_ptrs but not the forms, so pointers returned earlier stay
  // valid.
  m_forms.push_back(std::move(form));
  return m_forms.back().get();
}

::testing::AssertionResult MatchesGolden(const gdi::Surface& actual, const std::string& name) {
  namespace fs = std::filesystem;
  fs::path golden = fs::path(QK_SOURCE_DIR) / "tests/golden/controls" / (name + ".png");
  const char* update = std::getenv("QK_UPDATE_GOLDEN");
  // Only the exact value 1 rewrites; the surface is then stored without being compared.
  if (update && std::string(update) == "1") {
    fs::create_directories(golden.parent_path());
    gdi::WriteFileBytes(golden.string(), gdi::WritePng(actual));
    return ::testing::AssertionSuccess() << "golden rewritten";
  }
  if (!fs::exists(golden))
    return ::testing::AssertionFailure() << "no golden " << golden << " (run with QK_UPDATE_GOLDEN=1)";
  gdi::Surface expected = gdi::ReadPng(gdi::ReadFileBytes(golden.string()));
  fs::path outDir = fs::path(QK_BINARY_DIR) / "golden-out" / "controls";
  // The pixel loop uses the same x and y on both surfaces, so their sizes must agree first.
  if (expected.Width() != actual.Width() || expected.Height() != actual.Height()) {
    fs::create_directories(outDir);
    gdi::WriteFileBytes((outDir / (name + ".actual.png")).string(), gdi::WritePng(actual));
    return ::testing::AssertionFailure() << name << ": size " << actual.Width() << "x"
                                         << actual.Height() << ", golden " << expected.Width()
                                         << "x" << expected.Height();
  }
  gdi::Surface diff(actual.Width(), actual.Height());
  long differing = 0;
  for (int y = 0; y < actual.Height(); ++y) {
    for (int x = 0; x < actual.Width(); ++x) {
      bool same = (actual.At(x, y) & 0xFFFFFF) == (expected.At(x, y) & 0xFFFFFF);
      // White where the pixels agree, red where they differ.
      diff.Set(x, y, same ? 0xFFFFFF : 0xFF0000);
      if (!same) ++differing;
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  fs::create_directories(outDir);
  gdi::WriteFileBytes((outDir / (name + ".actual.png")).string(), gdi::WritePng(actual));
  gdi::WriteFileBytes((outDir / (name + ".diff.png")).string(), gdi::WritePng(diff));
  return ::testing::AssertionFailure() << name << ": " << differing << " differing pixels (see "
                                       << outDir << ")";
}

}  // namespace qk::test
