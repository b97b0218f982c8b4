// TqSegmentLabel and TqSegmentClock: defaults and storage, the snapping
// size, caption mapping, repaints of changed digits only, mouse relays that
// rebuild the row, and the clock's minute and second rules.
#include <gtest/gtest.h>

#include "common/Golden.h"
#include "pack/frame/PackFixture.h"
#include "quorvelkit/Qseg.h"
#include "quorvelkit/classes/FormFile.h"

namespace qk::test {
namespace {

// A row of digits is driven by its caption, and the tests read the result back from the digits
// themselves: character, punctuation, segments, colours, bounds or pixels. Shown flattens a row
// into one string, and the clock tests reuse it because their fixture derives from this one. The
// clock fixture swaps the time source for a field set by hand, then calls the tick handler
// directly or waits for the real timer. Effects that are put off, such as repaints and the freeing
// of replaced digits, are checked after the message loop has been pumped.
class SegmentLabelTest : public PackFixture {
 protected:
  // The form is owner and parent at once: as owner it frees the label, so tests need no cleanup,
  // and as parent it lets the headless mouse and the painting reach the digits.
  TqSegmentLabel* NewLabel(int chars = 4) {
    auto* l = new TqSegmentLabel(form);
    l->SetParent(form);
    l->SetElements(chars);
    return l;
  }
  // Each digit as its character plus "." or ":" for its point or colon.
  static std::string Shown(const TqCustomSegmentLabel& l) {
    std::string out;
    for (int i = 0; i < l.NumberOfChars(); ++i) {
      const TqSegment* d = l.Digit(i);
      // Codes from 0x80 up are printed as '#', which keeps raw high bytes out of the expected
      // strings.
      out += d->Char() < 0x80 ? static_cast<char>(d->Char()) : '#';
      if (d->Punktur() == spPunktum) out += '.';
      if (d->Punktur() == spColon) out += ':';
      // The bar closes each digit, so blanks stay countable: "12.5" on four digits gives "1|2.|5|
      // |".
      out += '|';
    }
    return out;
  }
};

TEST_F(SegmentLabelTest, NewLabelHasElevenDigitsAndStoresOnlyItsSize) {
  TOwnedPtr<TqSegmentLabel> l(new TqSegmentLabel(nullptr));
  EXPECT_EQ(l->NumberOfChars(), 11);
  EXPECT_EQ(l->Size(), 1);
  // Eleven digits of 19 by 29 pixels at size 1 make 11 * 19 = 209 by 29.
  EXPECT_EQ(l->BoundsRect(), TRect(0, 0, 209, 29));
  EXPECT_EQ(l->Color(), clBlack);
  EXPECT_FALSE(l->ParentColor());
  EXPECT_EQ(l->LitColor(), clLime);
  EXPECT_EQ(l->UnLitColor(), 0x002000);
  EXPECT_EQ(l->Caption(), "");
  EXPECT_TRUE(l->ControlStyle().Contains(csOpaque));
  for (int i = 0; i < 11; ++i) EXPECT_EQ(l->Digit(i)->BoundsRect(), Bounds(19 * i, 0, 19, 29));
  // An index one past the last digit yields null, so callers can probe the row's end.
  EXPECT_EQ(l->Digit(11), nullptr);
  // A label's extent is always digits times size. Unlike a lone digit, it does not take 500 / 19
  // as a new size but returns to 209 by 29.
  l->SetWidth(500);
  l->SetHeight(3);
  EXPECT_EQ(l->BoundsRect(), TRect(0, 0, 209, 29));
  l->SetBounds(0, 0, 50, 50);  // from outside: WM_SIZE snaps back
  EXPECT_EQ(l->BoundsRect(), TRect(0, 0, 209, 29));
  l->SetName("Label1");
  EXPECT_EQ(WriteComponentText(l.get()),
            "object Label1: TqSegmentLabel\n  Width = 209\n  Height = 29\nend\n");
}

TEST_F(SegmentLabelTest, InTheDesignerANewLabelSaysQuorvelland) {
  // Design mode is switched on before the label exists, so that the label meets it from its
  // creation on.
  form->SetDesigning(true);
  TqSegmentLabel* l = NewLabel(11);
  EXPECT_EQ(l->Caption(), "Quorvelland");
  EXPECT_EQ(Shown(*l), "Q|u|o|r|v|e|l|l|a|n|d|");
}

TEST_F(SegmentLabelTest, CaptionMapsPointsAndColonsOntoTheDigitBefore) {
  // A point or comma becomes the point of the digit before it, a colon or semicolon its colon, and
  // the later of two marks wins. A mark with no digit before it takes a digit of its own. Once the
  // digits are full the rest is dropped, even a mark, as in "1234.". The euro literal is split
  // because its hex escape would otherwise swallow the "1".
  const struct {
    const char* caption;
    const char* shown;
  } cases[] = {
      {"12.5", "1|2.|5| |"},
      {"1:2", "1:|2| | |"},
      {".5", ".|5| | |"},
      {"15", "1|5| | |"},
      {"", " | | | |"},
      {"1,2;3", "1.|2:|3| |"},
      {"123456", "1|2|3|4|"},
      {"1234.", "1|2|3|4|"},
      {"1.:2", "1:|2| | |"},
      {":", ":| | | |"},
      {"\xE2\x82\xAC"
       "1",
       "#|1| | |"},
      {"\xE6\x97\xA5", "?| | | |"},
      {"a\x01z", "a|\x01|z| |"},
  };
  // One label serves all rows, so each row also shows that nothing of the previous caption stays
  // behind: "1:2" after "12.5" must lose the point on digit 1.
  TqSegmentLabel* l = NewLabel(4);
  for (auto c : cases) {
    l->SetCaption(c.caption);
    EXPECT_EQ(Shown(*l), c.shown) << c.caption;
  }
  // An empty caption reads back as one space once it has been assigned, whereas a label that was
  // never given a caption returns an empty string.
  l->SetCaption("");
  EXPECT_EQ(l->Caption(), " ");
  l->SetCaption("\xE2\x82\xAC");
  EXPECT_EQ(l->Digit(0)->Char(), 0x80) << "the euro sign's Windows-1252 code";
}

TEST_F(SegmentLabelTest, PointLeavesTheDigitWhenTheCaptionDropsIt) {
  TqSegmentLabel* l = NewLabel(4);
  l->SetCaption("1.5");
  EXPECT_EQ(l->Digit(0)->Segments(), Segment(4) | Segment(9) | Segment(16));
  l->SetCaption("15");
  // Digit 0 holds '1' under both captions, so no new character comes along to clear segment 16;
  // the label has to take the point away itself.
  EXPECT_EQ(l->Digit(0)->Segments(), Segment(4) | Segment(9));
  l->SetCaption("..");  // the first point is digit 0's character, the second its point
  l->SetCaption(".");
  // Under ".." both the character and the point light segment 16. Dropping the point must not put
  // out the segment that the character still needs.
  EXPECT_EQ(l->Digit(0)->Segments(), Segment(16)) << "the character keeps its own dot";
}

TEST_F(SegmentLabelTest, OnlyDigitsWhoseLookChangesRepaint) {
  form->Show();
  TqSegmentLabel* l = NewLabel(4);
  l->SetCaption("12:34");
  // Paints still pending from the label's creation and first caption are used up here, before the
  // counters are attached.
  Application->ProcessMessages();
  int paints[4] = {};
  // The index is captured by value, because the handlers run after the loop variable is gone.
  for (int i = 0; i < 4; ++i) l->Digit(i)->OnPaint = [&paints, i](TObject*) { ++paints[i]; };
  l->SetCaption("12:35");
  // Repeating the same caption must add no repaint.
  l->SetCaption("12:35");
  Application->ProcessMessages();
  EXPECT_EQ(paints[0], 0);
  EXPECT_EQ(paints[1], 0);
  EXPECT_EQ(paints[2], 0);
  EXPECT_EQ(paints[3], 1);
  // Only the colon of digit 1 turns into a point. The counters are not reset, so digit 1 goes from
  // 0 to 1 here.
  l->SetCaption("12.35");
  Application->ProcessMessages();
  EXPECT_EQ(paints[1], 1);
  EXPECT_EQ(paints[0] + paints[2], 0);
}

TEST_F(SegmentLabelTest, SizeRebuildsEveryDigitAndColoursReachThemAll) {
  TqSegmentLabel* l = NewLabel(4);
  l->SetCaption("AB");
  // Only the address is kept for comparison. It must not be followed after the resize, which
  // replaces the digit.
  TqSegment* before = l->Digit(0);
  l->SetSize(2);
  EXPECT_EQ(l->BoundsRect(), TRect(0, 0, 152, 58));
  EXPECT_NE(l->Digit(0), before);
  // At size 2 a digit is 38 wide, so digit 3 starts at 3 * 38 = 114.
  EXPECT_EQ(l->Digit(3)->BoundsRect(), Bounds(114, 0, 38, 58));
  // The new digits start out without text, so the caption has to be applied to them again.
  EXPECT_EQ(l->Digit(1)->Char(), 'B');
  l->SetLitColor(clRed);
  l->SetUnLitColor(clMaroon);
  l->SetColor(clNavy);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(l->Digit(i)->LitColor(), clRed);
    EXPECT_EQ(l->Digit(i)->UnLitColor(), clMaroon);
    EXPECT_EQ(l->Digit(i)->Color(), clNavy);
  }
  // With no digits the width falls to 0, but the height stays at 2 * 29 = 58 because the size is
  // kept.
  l->SetElements(0);
  EXPECT_EQ(l->BoundsRect(), TRect(0, 0, 0, 58));
  EXPECT_EQ(l->Digit(0), nullptr);
  // The digit count saturates at 255 instead of wrapping; 300 cut to eight bits would give 44.
  l->SetElements(300);
  EXPECT_EQ(l->NumberOfChars(), 255);
}

TEST_F(SegmentLabelTest, FormRoundTripKeepsEveryValue) {
  TOwnedPtr<TqSegmentLabel> l(new TqSegmentLabel(nullptr));
  l->SetName("Label1");
  l->SetElements(6);
  l->SetSize(3);
  // The apostrophe tests quoting in the form text. The six digits take I, t, ', s, a space and 9
  // with its point, so the 5 is not shown, yet the caption must come back whole.
  l->SetCaption("It's 9.5");
  l->SetLitColor(clYellow);
  l->SetUnLitColor(clOlive);
  l->SetColor(clNavy);
  l->SetShowHint(true);
  const std::string text = WriteComponentText(l.get());
  TOwnedPtr<TComponent> back(ReadComponentText(text));
  auto* copy = dynamic_cast<TqSegmentLabel*>(back.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->NumberOfChars(), 6);
  EXPECT_EQ(copy->Size(), 3);
  EXPECT_EQ(copy->Caption(), "It's 9.5");
  EXPECT_EQ(Shown(*copy), Shown(*l));
  // The last digit is checked because colours must reach the full row, whatever order the
  // properties are read in.
  EXPECT_EQ(copy->Digit(5)->LitColor(), clYellow);
  EXPECT_EQ(copy->Digit(5)->Color(), clNavy);
  EXPECT_EQ(copy->BoundsRect(), TRect(0, 0, 342, 87));
  // Writing the copy again and comparing the text catches a lost or altered property that has no
  // check of its own.
  EXPECT_EQ(WriteComponentText(copy), text);
}

TEST_F(SegmentLabelTest, FormWithLabelsStreamsNeitherDigitsNorTimers) {
  RegisterStandardControls();
  TOwnedPtr<TForm> root(new TForm(nullptr));
  root->SetName("Form1");
  auto* label = new TqSegmentLabel(root.get());
  label->SetName("Label1");
  label->SetParent(root.get());
  label->SetCaption("1.5");
  auto* clock = new TqSegmentClock(root.get());
  clock->SetName("Clock1");
  clock->SetParent(root.get());
  clock->SetTop(40);
  const std::string text = WriteComponentText(root.get());
  // The newline in the pattern matters: without it, ": TqSegment" would also match the label's and
  // the clock's own class names.
  EXPECT_EQ(text.find(": TqSegment\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("TqkTimer"), std::string::npos) << text;
  TOwnedPtr<TComponent> back(ReadComponentText(text));
  EXPECT_EQ(WriteComponentText(back.get()), text);
  auto* copy = dynamic_cast<TqSegmentLabel*>(back->FindComponent("Label1"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Shown(*copy), Shown(*label));
}

TEST_F(SegmentLabelTest, RelaysDigitMouseEventsAsItsOwn) {
  form->Show();
  TqSegmentLabel* l = NewLabel(4);
  // The zero width and height do not last, since the label computes its own extent; only the
  // position 10, 20 is meant to take effect.
  l->SetBounds(10, 20, 0, 0);
  std::vector<std::string> seen;
  l->OnMouseDown = [&](TObject* Sender, TMouseButton b, TShiftState, int x, int y) {
    EXPECT_EQ(Sender, l);
    // The position stays relative to the digit that was hit. Measured from the label's corner it
    // would be 2 * 19 + 5 = 43, but the handler receives 5.
    seen.push_back("down " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
  };
  l->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
    seen.push_back("up " + std::to_string(x) + "," + std::to_string(y));
  };
  l->OnClick = [&](TObject* Sender) {
    EXPECT_EQ(Sender, l);
    seen.push_back("click");
  };
  Headless().MouseMove({10 + 19 * 2 + 5, 20 + 7});  // digit 2, at (5, 7) inside it
  Headless().MouseDown();
  Headless().MouseUp();
  Application->ProcessMessages();
  // The class library clicks before it reports the button going up.
  EXPECT_EQ(seen, (std::vector<std::string>{"down 0 5,7", "click", "up 5,7"}));
}

TEST_F(SegmentLabelTest, HandlerThatRebuildsTheRowDoesNotFreeTheDeliveringDigit) {
  form->Show();
  TqSegmentLabel* l = NewLabel(4);
  int downs = 0, clicks = 0;
  l->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
    ++downs;
    // This replaces the digits while one of them is still delivering the mouse message. Deleting
    // that digit at once would return control into a destroyed object, so its release has to wait
    // for the message loop.
    l->SetElements(l->NumberOfChars() + 1);
  };
  l->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { l->SetSize(l->Size() + 1); };
  l->OnClick = [&](TObject*) { ++clicks; };
  Headless().MouseMove({5, 5});
  Headless().MouseDown();
  Headless().MouseUp();
  Application->ProcessMessages();
  EXPECT_EQ(downs, 1);
  // One press adds a digit, 4 to 5, and one release raises the size, 1 to 2. The release must
  // therefore still arrive although the pressed digit has been replaced.
  EXPECT_EQ(l->NumberOfChars(), 5);
  EXPECT_EQ(l->Size(), 2);
  EXPECT_EQ(l->ComponentCount(), 5) << "the replaced digits are freed by the message loop";
  // The second press lands on a digit made by the rebuild, which shows that new digits relay the
  // mouse too.
  Headless().MouseMove({6, 6});
  Headless().MouseDown();
  Headless().MouseUp();
  Application->ProcessMessages();
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(l->NumberOfChars(), 6);
}

TEST_F(SegmentLabelTest, HandlerMayFreeTheLabel) {
  form->Show();
  TqSegmentLabel* l = NewLabel(4);
  // The label takes its digits with it, including the one whose message is being handled; the
  // release that follows finds no label.
  l->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { qk::Free(l); };
  Headless().MouseMove({5, 5});
  Headless().MouseDown();
  Headless().MouseUp();
  Application->ProcessMessages();
  EXPECT_EQ(form->ControlCount(), 0);
}

TEST_F(SegmentLabelTest, PaintsPointsAndColonsAsTheGolden) {
  TForm* sheet = new TForm(nullptr);
  sheet->SetBorderStyle(bsNone);
  // Eight digits of 38 pixels and two rows of 58 make a sheet of 304 by 116, with no margin around
  // the labels.
  sheet->SetBounds(0, 0, 19 * 2 * 8, 29 * 2 * 2);
  auto* a = new TqSegmentLabel(sheet);
  a->SetParent(sheet);
  a->SetElements(8);
  a->SetSize(2);
  // The marks fold into the digits before them, so six of the eight digits are used and the last
  // two show how blanks are painted.
  a->SetCaption("-12.5:AB");
  auto* b = new TqSegmentLabel(sheet);
  b->SetParent(sheet);
  b->SetElements(8);
  b->SetSize(2);
  b->SetTop(58);
  b->SetLitColor(clRed);
  b->SetUnLitColor(clMaroon);
  b->SetColor(clBlack);
  b->SetCaption(".5;X,y Z");
  gdi::Surface s;
  sheet->PaintTo(s);
  ExpectGolden(s, "displays/seg_label_points");
  qk::Free(sheet);
}

// --- the clock

class SegmentClockTest : public SegmentLabelTest {
 protected:
  TqSegmentClock* NewClock() {
    auto* c = new TqSegmentClock(form);
    c->SetParent(form);
    // The source is replaced only after construction, so the constructor has already shown the
    // real time. Tests that count changes need one tick and a reset of the counter first.
    c->TimeSource = [this] { return now; };
    c->OnTimeChange = [this](TObject*) { ++changes; };
    return c;
  }
  void At(int h, int m, int s) { now = EncodeTime(h, m, s, 0); }
  TDateTime now = 0;
  int changes = 0;
};

TEST_F(SegmentClockTest, ConstructorShowsTheTimeOnFourDigitsWithItsTimer) {
  TOwnedPtr<TqSegmentClock> c(new TqSegmentClock(nullptr));
  EXPECT_EQ(c->NumberOfChars(), 4);
  EXPECT_FALSE(c->ShowSeconds());
  EXPECT_EQ(c->BoundsRect(), TRect(0, 0, 76, 29));
  // The real time is not known here, so the caption can only be checked for not being empty.
  EXPECT_FALSE(c->Caption().empty());
  ASSERT_NE(c->Timer(), nullptr);
  EXPECT_EQ(c->Timer()->Owner(), c.get());
  EXPECT_TRUE(c->Timer()->Enabled());
  EXPECT_EQ(c->Timer()->Interval(), 1000u);
  EXPECT_EQ(c->Priority(), tpNormal);
  c->SetPriority(tpLower);
  EXPECT_EQ(c->Timer()->Priority(), tpLower);
  c->SetName("Clock1");
  const std::string text = WriteComponentText(c.get());
  // The priority is written as a property of the clock itself, because the timer it is passed on
  // to does not appear in the text.
  EXPECT_NE(text.find("Priority = tpLower"), std::string::npos) << text;
  EXPECT_EQ(text.find("object TqkTimer"), std::string::npos) << "the timer is not streamed";
}

TEST_F(SegmentClockTest, MapsTheTimeOntoItsDigits) {
  TqSegmentClock* c = NewClock();
  At(14, 5, 9);
  // Calling the tick handler directly avoids waiting for the timer.
  c->TimerNu(nullptr);
  EXPECT_EQ(c->Caption(), "14:05:09");
  // The caption keeps its seconds, but four digits are full after the minutes, so the second colon
  // and the 09 are dropped.
  EXPECT_EQ(Shown(*c), "1|4:|0|5|");
  // Turning seconds on widens the row and refills it without another tick.
  c->SetSek(true);
  EXPECT_EQ(c->NumberOfChars(), 6);
  EXPECT_EQ(Shown(*c), "1|4:|0|5:|0|9|");
  EXPECT_EQ(c->Width(), 6 * 19);
}

TEST_F(SegmentClockTest, FiresOnlyWhenTheShownTimeChanges) {
  TqSegmentClock* c = NewClock();
  At(12, 0, 0);
  c->TimerNu(nullptr);
  changes = 0;
  // The expected counts are running totals. With seconds off only hour and minute count, so
  // 12:00:59 adds nothing and 12:01:00 adds one; with seconds on, 11:01:46 to 11:01:47 adds one.
  const struct {
    int h, m, s;
    bool seconds;
    int changes;
  } steps[] = {
      {12, 0, 1, false, 0},
      {12, 0, 59, false, 0},
      {12, 1, 0, false, 1},
      {12, 1, 30, false, 1},
      // A clock set back or forward by whole hours shows the new hour at once.
      {13, 1, 30, false, 2},
      {11, 1, 45, false, 3},
      {11, 1, 46, true, 4},
      {11, 1, 46, true, 4},
      {11, 1, 47, true, 5},
      {12, 1, 47, true, 6},
  };
  for (auto s : steps) {
    c->SetSek(s.seconds);
    At(s.h, s.m, s.s);
    c->TimerNu(nullptr);
    EXPECT_EQ(changes, s.changes) << s.h << ":" << s.m << ":" << s.s;
  }
}

TEST_F(SegmentClockTest, TimerTicksReachTheClockAndDestructionIsClean) {
  form->Show();
  TqSegmentClock* c = NewClock();
  At(8, 0, 0);
  c->TimerNu(nullptr);
  changes = 0;
  At(8, 1, 0);
  // The worker ticks every second on the real clock; wait for one tick.
  for (int i = 0; i < 300 && changes == 0; ++i) {
    // Up to 300 waits of 10 ms allow about three seconds for a tick that is due after one.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Application->ProcessMessages();
  }
  // Further ticks may arrive, but they read the same fixed time, so the count stays at 1.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(c->Caption(), "08:01:00");
  qk::Free(c);
  // A tick already under way when the clock was freed must not reach it, so the loop is pumped
  // once more.
  Application->ProcessMessages();
}

TEST_F(SegmentClockTest, HandlerMayFreeTheClockInsideATimerTick) {
  form->Show();
  TqSegmentClock* c = NewClock();
  At(9, 0, 0);
  c->TimerNu(nullptr);
  bool freed = false;
  c->OnTimeChange = [&](TObject*) {
    // The clock goes away inside its own event, so the tick code that raised the event must not
    // touch the clock afterwards.
    qk::Free(c);
    freed = true;
  };
  At(9, 1, 0);
  for (int i = 0; i < 300 && !freed; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Application->ProcessMessages();
  }
  EXPECT_TRUE(freed);
  EXPECT_EQ(form->ControlCount(), 0);
  Application->ProcessMessages();
}

TEST_F(SegmentClockTest, ATimerFreedByItsCallerIsForgotten) {
  TqSegmentClock* c = NewClock();
  qk::Free(c->Timer());
  EXPECT_EQ(c->Timer(), nullptr);
  c->SetPriority(tpLower);
  // Without a timer the assignment has nowhere to go, and the priority reads as the default.
  EXPECT_EQ(c->Priority(), tpNormal);
  // Freeing the clock must not free the timer a second time.
  qk::Free(c);
}

TEST_F(SegmentClockTest, FormRoundTripKeepsEveryValue) {
  TOwnedPtr<TqSegmentClock> c(new TqSegmentClock(nullptr));
  c->SetName("Clock1");
  c->SetPriority(tpLowest);
  c->SetSek(true);
  c->SetSize(2);
  c->SetLitColor(clAqua);
  c->SetUnLitColor(clTeal);
  c->SetColor(clNavy);
  const std::string text = WriteComponentText(c.get());
  TOwnedPtr<TComponent> back(ReadComponentText(text));
  auto* copy = dynamic_cast<TqSegmentClock*>(back.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Priority(), tpLowest);
  EXPECT_TRUE(copy->ShowSeconds());
  EXPECT_EQ(copy->NumberOfChars(), 6);
  EXPECT_EQ(copy->Size(), 2);
  EXPECT_EQ(copy->Digit(0)->LitColor(), clAqua);
  // Six digits at size 2 make 6 * 38 = 228 by 58, so the seconds setting and the size must both
  // survive the reading.
  EXPECT_EQ(copy->BoundsRect(), TRect(0, 0, 228, 58));
  EXPECT_EQ(WriteComponentText(copy), text);
}

TEST_F(SegmentClockTest, PaintsTheTimeAsTheGolden) {
  TqSegmentClock* c = NewClock();
  c->SetSek(true);
  c->SetSize(2);
  // A fixed time keeps the picture the same on every run.
  At(23, 59, 58);
  c->TimerNu(nullptr);
  ExpectGolden(Render(*c), "displays/seg_clock");
}

}  // namespace
}  // namespace qk::test
