// Every registered class in one form file: it reads, renders through the
// viewer, writes back and reloads identically. The classes come from the
// registry, so a new component is covered as soon as it registers.
//
// This file deliberately includes no pack header and calls nothing of the
// pack: linking the pack library alone must register its classes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/RunProgram.h"
#include "quorvelkit/classes/FormFile.h"
#include "quorvelkit/classes/Registry.h"
#include "quorvelkit/controls/Application.h"
#include "quorvelkit/gdi/Image.h"
#include "quorvelkit/host/Host.h"

namespace qk::test {
namespace {

// The classes a form file may hold as objects inside a form.
std::vector<const TClassInfo*> ChildClasses() {
  std::vector<const TClassInfo*> out;
  for (const TClassInfo* c : RegisteredClasses()) {
    if (!c->CanCreate() || !c->InheritsFrom(TComponent::ClassInfo())) continue;
    if (c->InheritsFrom(TCustomForm::ClassInfo())) continue;
    out.push_back(c);
  }
  return out;
}

// Classes that a form holds only inside a container of another class.
const char* ContainerOf(const TClassInfo* c) {
  if (c->InheritsFrom(GetClass("TTabSheet"))) return "TPageControl";
  if (c->InheritsFrom(GetClass("TMenuItem"))) return "TPopupMenu";
  return nullptr;
}

// One object of every class (named C<index>), spread over the form so
// that each shows.
std::string EveryClassForm() {
  std::string text = "object EveryClass: TForm\n  ClientWidth = 640\n  ClientHeight = 480\n";
  int i = 0;
  for (const TClassInfo* c : ChildClasses()) {
    std::string indent = "  ";
    const char* container = ContainerOf(c);
    if (container) {
      text += indent + "object Box" + std::to_string(i) + ": " + container + "\n";
      indent += "  ";
    }
    text += indent + "object C" + std::to_string(i) + ": " + c->ClassName() + "\n";
    if (c->InheritsFrom(TControl::ClassInfo()) && !container) {
      text += indent + "  Left = " + std::to_string(8 + (i % 6) * 104) + "\n";
      text += indent + "  Top = " + std::to_string(8 + (i / 6) * 90) + "\n";
    }
    text += indent + "end\n";
    if (container) text += "  end\n";
    ++i;
  }
  return text + "end\n";
}

TEST(PackRegistration, LinkingThePackRegistersItsClassesBeforeMain) {
  // Nothing in this program names a pack class or calls the registration.
  for (const char* name : {"TqLed", "TqSegment", "TqSegmentLabel", "TqSegmentClock",
                           "TqkDotSegment", "TqkDotLabel", "TqkDotClock", "TqkPeakOmeter",
                           "TqCalc", "TqkTimer", "TForm", "TLabel", "TPanel"}) {
    EXPECT_NE(GetClass(name), nullptr) << name;
  }
}

TEST(PackRegistration, AFormOfEveryRegisteredClassRoundTrips) {
  host::THost host(host::THostKind::Headless, host::TClockMode::Manual);
  const std::string text = EveryClassForm();
  ASSERT_GE(ChildClasses().size(), 20u);

  TReadOptions options;
  options.IgnoreMissingHandlers = true;
  // The first load may settle values that derive from others (loading the
  // calculator's CalcLine evaluates it and moves its scan position), so the
  // text written after one load must read back and write identically.
  TOwnedPtr<TComponent> loaded(ReadComponentText(text, nullptr, options));
  TOwnedPtr<TComponent> first(ReadComponentText(WriteComponentText(loaded.get()), nullptr, options));
  const std::string written = WriteComponentText(first.get());
  TOwnedPtr<TComponent> second(ReadComponentText(written, nullptr, options));
  EXPECT_EQ(WriteComponentText(second.get()), written);
  // Every object is written and reads back with every published property
  // as it was.
  const std::vector<const TClassInfo*> classes = ChildClasses();
  for (std::size_t i = 0; i < classes.size(); ++i) {
    const std::string name = "C" + std::to_string(i);
    TComponent* a = first->FindComponent(name);
    TComponent* b = second->FindComponent(name);
    ASSERT_NE(a, nullptr) << name << " (" << classes[i]->ClassName() << ") was not read";
    ASSERT_NE(b, nullptr) << name << " (" << classes[i]->ClassName() << ") was not written";
    EXPECT_EQ(a->ClassType(), classes[i]);
    EXPECT_EQ(b->ClassType(), classes[i]);
    for (const TPropInfo& p : a->ClassType()->Properties()) {
      if (p.Kind() == TTypeKind::tkClass || p.Kind() == TTypeKind::tkMethod) continue;
      EXPECT_EQ(GetPropText(*a, p, first.get()), GetPropText(*b, p, second.get()))
          << a->ClassName() << "." << p.Name;
    }
  }
}

TEST(PackRegistration, TheViewerRendersAFormOfEveryRegisteredClass) {
  const std::string viewer = AppPath("view", "quorvelkit-view");
  if (!std::filesystem::exists(viewer)) GTEST_SKIP() << "the viewer is not built";
  const std::filesystem::path dir = std::filesystem::path(QK_BINARY_DIR) / "registration-test";
  std::filesystem::create_directories(dir);
  const std::filesystem::path form = dir / "every-class.dfm", png = dir / "every-class.png";
  std::ofstream(form, std::ios::binary) << EveryClassForm();
  std::filesystem::remove(png);
  TProgramResult r = RunProgram(viewer, form.string() + " --png " + png.string());
  ASSERT_EQ(r.status, 0) << r.output;
  std::ifstream in(png, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  gdi::Surface image = gdi::ReadPng(bytes);
  EXPECT_EQ(image.Width(), 640);
  EXPECT_EQ(image.Height(), 480);
}

}  // namespace
}  // namespace qk::test
