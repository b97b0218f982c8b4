// Headers: resizing sections by their edges, section clicks, the running
// edges that a tabbed list box takes its stops from, and the round trip.
#include "host/support/HostFixture.h"
#include "quorvelkit/classes/FormFile.h"
#include "quorvelkit/controls/Header.h"

namespace qk::test {
namespace {

// Drives two kinds of header with mouse moves, presses and releases, and reads back widths, edges
// and events. THeader pairs a list of captions with widths by index, while THeaderControl holds
// section objects with their own limits and flags. In both, an edge is the running sum of the
// widths up to it, so resizing one section shifts those to its right, and a later drag must start
// from the new edge. The last test takes both kinds through form text and back.
class HeaderTest : public HostTest {
 protected:
  TForm* form = NewForm(300, 200);
};

TEST_F(HeaderTest, HeaderSectionsHaveWidthsAndResizeByTheirEdges) {
  auto* header = new THeader(form);
  header->SetParent(form);
  for (const char* s : {"Name", "Size", "Date"}) header->Sections()->Add(s);
  header->SetSectionWidth(0, 50);
  header->SetSectionWidth(1, 80);
  header->SetSectionWidth(2, 100);
  EXPECT_EQ(header->SectionRight(0), 50);
  EXPECT_EQ(header->SectionRight(1), 130);
  EXPECT_EQ(header->SectionRight(2), 230);
  std::vector<int> sizing, sized;
  header->OnSizing = [&](TObject*, int, int w) { sizing.push_back(w); };
  // Keeps just the latest section and width, whereas OnSizing collects a width for each step of
  // the drag.
  header->OnSized = [&](TObject*, int s, int w) { sized = {s, w}; };
  MoveTo(header, 50, 5);
  EXPECT_EQ(header->Cursor(), crHSplit);
  Headless().MouseDown();
  // Dragging the edge from 50 to 70 adds 20 to the first section, and the last edge moves along
  // from 230 to 250.
  MoveTo(header, 70, 5);
  Headless().MouseUp();
  EXPECT_EQ(header->SectionWidth(0), 70);
  EXPECT_EQ(header->SectionRight(2), 250);
  EXPECT_EQ(sizing, (std::vector<int>{70}));
  EXPECT_EQ(sized, (std::vector<int>{0, 70}));
  // Not below zero; no resizing when AllowResize is off.
  MoveTo(header, 70, 5);
  Headless().MouseDown();
  // The drag would give 70 - 110 = -40, which is held at 0.
  MoveTo(header, -40, 5);
  Headless().MouseUp();
  EXPECT_EQ(header->SectionWidth(0), 0);
  header->SetAllowResize(false);
  // With the first section at 0, the second one's edge is at 80, so this press would start a
  // resize if it were allowed.
  MoveTo(header, 80, 5);
  Headless().MouseDown();
  MoveTo(header, 120, 5);
  Headless().MouseUp();
  EXPECT_EQ(header->SectionWidth(1), 80);
  // A new line starts at the default width.
  header->Sections()->Add("More");
  EXPECT_EQ(header->SectionWidth(3), 75);
}

TEST_F(HeaderTest, HeaderControlSectionsClickAndResizeWithinTheirLimits) {
  auto* header = new THeaderControl(form);
  header->SetParent(form);
  EXPECT_EQ(header->Align(), alTop);
  THeaderSection* a = header->AddSection("A", 60);
  THeaderSection* b = header->AddSection("B", 40);
  b->MinWidth = 30;
  b->MaxWidth = 70;
  // The limits were assigned directly to the section's fields, so the control is told to take them
  // up.
  header->SectionsChanged();
  EXPECT_EQ(b->Left(), 60);
  EXPECT_EQ(b->Right(), 100);
  std::vector<int> clicked;
  header->OnSectionClick = [&](TObject*, THeaderSection* s) { clicked.push_back(s->Index()); };
  int resized = -1;
  header->OnSectionResize = [&](TObject*, THeaderSection* s) { resized = s->Width; };
  // x = 80 falls in B, which spans 60 to 100, and x = 20 in A, hence the indexes 1 and 0.
  Headless().Click(At(header, 80, 5));
  Headless().Click(At(header, 20, 5));
  EXPECT_EQ(clicked, (std::vector<int>{1, 0}));
  // A press that leaves the section before the release is no click.
  MoveTo(header, 20, 5);
  Headless().MouseDown();
  MoveTo(header, 20, 100);
  Headless().MouseUp();
  EXPECT_EQ(clicked.size(), 2u);
  MoveTo(header, 100, 5);
  Headless().MouseDown();
  // Dragging B's edge from 100 to 200 asks for a width of 140, and MaxWidth stops it at 70.
  MoveTo(header, 200, 5);
  Headless().MouseUp();
  EXPECT_EQ(b->Width, 70);
  EXPECT_EQ(resized, 70);
  a->AllowClick = false;
  Headless().Click(At(header, 20, 5));
  EXPECT_EQ(clicked.size(), 2u);
}

TEST_F(HeaderTest, HeadersRoundTripThroughAFormFile) {
  // The reader needs the control classes registered before it can create them by name.
  RegisterStandardControls();
  const char* text =
      "object F: TForm\n"
      "  Width = 300\n  Height = 200\n"
      "  object H: THeader\n    Left = 0\n    Top = 40\n    Width = 250\n    Height = 25\n"
      "    Sections.Strings = (\n      'One'\n      'Two')\n    SectionWidths = (\n      40\n      90)\n  end\n"
      "  object C: THeaderControl\n    Left = 0\n    Top = 0\n    Width = 300\n    Height = 17\n"
      "    Sections = (\n      'Name'\n      120\n      'Size'\n      60)\n  end\n"
      "end\n";
  std::unique_ptr<TComponent> root(ReadComponentText(text));
  auto* h = dynamic_cast<THeader*>(root->FindComponent("H"));
  auto* c = dynamic_cast<THeaderControl*>(root->FindComponent("C"));
  ASSERT_TRUE(h && c);
  EXPECT_EQ(h->SectionWidth(1), 90);
  ASSERT_EQ(c->SectionCount(), 2);
  // The section list alternates captions and widths, so the second edge is 120 + 60.
  EXPECT_EQ(c->Sections(1)->Right(), 180);
  std::string written = WriteComponentText(root.get());
  std::unique_ptr<TComponent> again(ReadComponentText(written));
  // Compared with the first written text, not the input, as the writer need not repeat the
  // hand-written form exactly.
  EXPECT_EQ(WriteComponentText(again.get()), written);
  // A malformed section list is a clear error.
  EXPECT_THROW(ReadComponentText("object C: THeaderControl\n  Sections = (\n    'x')\nend\n"), EReadError);
}

}  // namespace
}  // namespace qk::test
