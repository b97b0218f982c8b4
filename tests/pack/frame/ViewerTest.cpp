// The form viewer's command line: forms naming pack classes, bad files,
// unknown classes, and the class reference (--classes, --properties).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/RunProgram.h"
#include "quorvelkit/classes/Registry.h"
#include "quorvelkit/classes/TypeInfo.h"
#include "quorvelkit/pack/Registration.h"

namespace qk::test {
namespace {

// Runs the viewer as a separate program, so a test sees what a command-line user sees: the exit
// status and the printed text. Forms and pictures go to one directory that stays between runs.
class Viewer : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so a build without the
    // viewer reports these tests as skipped, not failed.
    if (!std::filesystem::exists(m_program)) GTEST_SKIP() << "the viewer is not built";
    std::filesystem::create_directories(m_dir);
  }
  // Writes text to a form file of that name and returns its path.
  std::string Form(const std::string& name, const std::string& text) {
    const std::filesystem::path p = m_dir / name;
    // The stream is a temporary that closes at the end of this statement, so the text is written
    // out before the viewer starts. An existing file of that name is overwritten.
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  TProgramResult Run(const std::string& args) { return RunProgram(m_program, args); }
  std::string Png(const std::string& name) { return (m_dir / name).string(); }

 private:
  std::string m_program = AppPath("view", "quorvelkit-view");
  std::filesystem::path m_dir = std::filesystem::path(QK_BINARY_DIR) / "viewer-test";
};

TEST_F(Viewer, RendersAFormThatNamesPackClasses) {
  // The root's class is TForm1 rather than TForm, and the viewer is still expected to load it.
  const std::string form = Form("led.dfm",
                                "object Form1: TForm1\n  ClientWidth = 40\n  ClientHeight = 30\n"
                                "  object Led1: TqLed\n    LEDColor = lctGreen\n  end\n"
                                "  object Seg: TqSegment\n    Left = 20\n  end\nend\n");
  const std::string png = Png("led.png");
  // Without this, a picture left by an earlier run would satisfy the existence check below.
  std::filesystem::remove(png);
  TProgramResult r = Run(form + " --png " + png);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(std::filesystem::exists(png));
}

TEST_F(Viewer, BadFilesFailWithAMessageThatSaysWhere) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"object F: TForm\n  Width = \n", "Line 3, column 1: expected a value, found end of file"},
      {"object F: TForm\n  object X: TNoSuchClass\n  end\nend\n",
       "Line 2, column 13: unknown class TNoSuchClass (not registered)"},
      {"object F: TForm\n  object X: TqLedd\n  end\nend\n", "(did you mean TqLed?)"},
      {"object F: TForm\n  object L: TqLed\n    LEDColour = lctRed\n  end\nend\n",
       "unknown property LEDColour of TqLed (did you mean LEDColor?)"},
      {"object F: TForm\n  object L: TqLed\n    LEDColor = lctRad\n  end\nend\n",
       "found 'lctRad' (did you mean lctRed?)"},
      {"object F: TForm\n  Color = clBtnFce\nend\n", "(did you mean clBtnFace?)"},
      {"object F: TForm\n  Color = 'red'\nend\n", "such as clRed or clBtnFace, or $00BBGGRR"},
      {"object F: TLabel\nend\n", "the root object is not a form"},
  };
  for (const Case& c : cases) {
    TProgramResult r = Run(Form("bad.dfm", c.text) + " --png " + Png("bad.png"));
    EXPECT_NE(r.status, 0) << c.text;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.text << "\n" << r.output;
  }
  // Png just builds a path here. No form is written to it, so the viewer must fail and name the
  // file.
  TProgramResult missing = Run(Png("no-such-file.dfm") + " --png " + Png("missing.png"));
  EXPECT_NE(missing.status, 0);
  EXPECT_NE(missing.output.find("no-such-file.dfm"), std::string::npos) << missing.output;
}

TEST_F(Viewer, ClassesListsEveryRegisteredClass) {
  // Fills the registry of this process, against which the viewer's own list is compared.
  RegisterPackClasses();
  TProgramResult r = Run("--classes");
  ASSERT_EQ(r.status, 0) << r.output;
  std::size_t lines = 0;
  // Adds 1 per newline. The total must equal the number of classes, so a heading or blank line in
  // the output would fail the test.
  for (char ch : r.output) lines += ch == '\n';
  const std::vector<const TClassInfo*> classes = RegisteredClasses();
  EXPECT_EQ(lines, classes.size());
  for (const TClassInfo* c : classes) {
    // The " (" after the name keeps TqSegment from matching the row of TqSegmentLabel.
    EXPECT_NE(r.output.find(c->ClassName() + " ("), std::string::npos) << c->ClassName();
  }
}

TEST_F(Viewer, PropertiesPrintsTheTableInTypeInformationOrder) {
  RegisterPackClasses();
  TProgramResult r = Run("--properties tqled");  // class names ignore case
  ASSERT_EQ(r.status, 0) << r.output;
  // rfind with start position 0 can match only at the beginning, so this is a prefix check.
  EXPECT_EQ(r.output.rfind("TqLed < TGraphicControl < TControl", 0), 0u) << r.output;
  std::size_t at = 0;
  for (const TPropInfo& p : GetClass("TqLed")->Properties()) {
    // The newline and two spaces tie the name to the start of a row. The search resumes just after
    // the previous hit, so a row printed earlier than its turn is not found.
    std::size_t found = r.output.find("\n  " + p.Name + " ", at);
    ASSERT_NE(found, std::string::npos) << p.Name << " missing or out of order";
    at = found + 1;
  }
  // A row gives the type, the default, whether stored and the values.
  const std::string row = r.output.substr(r.output.find("\n  LedStyle "));
  // row begins with the newline that was searched for, so the search for its end starts at 1; from
  // 0 it would find that newline and leave an empty line.
  const std::string line = row.substr(0, row.find('\n', 1));
  for (const char* part : {"LedStyleType", "lstRound", "stored", "lstRound, lstSquare"}) {
    EXPECT_NE(line.find(part), std::string::npos) << part << " in" << line;
  }
  EXPECT_NE(r.output.find("not stored"), std::string::npos) << "Name is not stored";

  TProgramResult unknown = Run("--properties TqLedd");
  EXPECT_NE(unknown.status, 0);
  EXPECT_NE(unknown.output.find("unknown class TqLedd (did you mean TqLed?)"), std::string::npos)
      << unknown.output;
  EXPECT_NE(Run("--properties").status, 0);
}

TEST(PackRegistration, IsIdempotentAndSafeFromManyThreadsAtOnce) {
  // Counted before this test registers anything, so the final comparison also needs the pack
  // classes to be in the registry already.
  const std::size_t before = RegisteredClasses().size();
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) threads.emplace_back([] { RegisterPackClasses(); });
  // All threads must finish before the registry is read again; the call after the loop then checks
  // a plain repeat.
  for (std::thread& t : threads) t.join();
  RegisterPackClasses();
  EXPECT_EQ(RegisteredClasses().size(), before);
}

}  // namespace
}  // namespace qk::test
