// Editing by mouse and keys: selection by Shift and the arrows, by a drag
// and by a double click; the clipboard round trip through the platform;
// MaxLength, ReadOnly and PasswordChar; the memo's caret between lines,
// selection across lines, WantTabs, word wrap and scroll bars.
#include "host/support/HostFixture.h"
#include "quorvelkit/classes/FormFile.h"

namespace qk::test {
namespace {

class EditTest : public HostTest {
 protected:
  TEdit* NewEdit(const std::string& text) {
    auto* e = new TEdit(form);
    e->SetParent(form);
    e->SetBounds(10, 10, 200, 21);
    e->SetText(text);
    e->SetFocus();
    return e;
  }
  void Ctrl(std::uint16_t key) {
    Headless().KeyDown(VK_CONTROL);
    Headless().PressKey(key);
    Headless().KeyUp(VK_CONTROL);
  }
  void Shifted(std::uint16_t key, int times = 1) {
    Headless().KeyDown(VK_SHIFT);
    for (int i = 0; i < times; ++i) Headless().PressKey(key);
    Headless().KeyUp(VK_SHIFT);
  }
  // The client x of a byte offset of a one-line edit's text.
  int XAt(TEdit* e, int offset) {
    TBitmap scratch;
    scratch.SetSize(1, 1);
    scratch.Canvas()->Font()->Assign(e->Font());
    return 3 + scratch.Canvas()->TextWidth(e->Text().substr(0, static_cast<std::size_t>(offset)));
  }
  TForm* form = NewForm(300, 200);
};

TEST_F(EditTest, SelectionByKeysMouseAndDoubleClickAndTheClipboard) {
  TEdit* e = NewEdit("hello big world");
  Headless().PressKey(VK_HOME);
  Shifted(VK_RIGHT, 5);
  EXPECT_EQ(e->SelText(), "hello");
  Ctrl('C');
  EXPECT_EQ(Platform().ClipboardText(), "hello");
  Headless().PressKey(VK_END);
  Ctrl('V');
  EXPECT_EQ(e->Text(), "hello big worldhello");
  // Shift+Home selects back to the start; Ctrl+X cuts it.
  Shifted(VK_HOME);
  EXPECT_EQ(e->SelLength(), 20);
  Ctrl('X');
  EXPECT_EQ(e->Text(), "");
  EXPECT_EQ(Platform().ClipboardText(), "hello big worldhello");
  Ctrl('V');
  e->SetText("hello big world");
  // A drag from inside "big" to the end selects that part.
  TPoint from = At(e, XAt(e, 6) + 1, 10), to = At(e, XAt(e, 15) + 1, 10);
  Headless().MouseMove(from);
  Headless().MouseDown();
  Headless().MouseMove(to);
  Headless().MouseUp();
  EXPECT_EQ(e->SelText(), "big world");
  // A double click selects the word under the pointer.
  Headless().AdvanceClock(1000);
  TPoint word = At(e, XAt(e, 2), 10);
  Headless().Click(word);
  Headless().Click(word);
  EXPECT_EQ(e->SelText(), "hello");
  // Ctrl+Right and Left step by words; Left without Shift drops the selection.
  Headless().PressKey(VK_LEFT);
  EXPECT_EQ(e->SelLength(), 0);
  EXPECT_EQ(e->CaretPos(), 0);
  Ctrl(VK_RIGHT);
  EXPECT_EQ(e->CaretPos(), 6);
  // A line break ends what a one-line edit takes from the clipboard.
  Platform().SetClipboardText("one\r\ntwo");
  Headless().KeyDown(VK_SHIFT);
  Headless().PressKey(VK_INSERT);
  Headless().KeyUp(VK_SHIFT);
  EXPECT_EQ(e->Text(), "hello onebig world");
}

TEST_F(EditTest, MaxLengthReadOnlyAndPasswordChar) {
  TEdit* e = NewEdit("");
  e->SetMaxLength(5);
  Headless().TypeText("abc");
  Platform().SetClipboardText("\xC3\xA9\xC3\xA9\xC3\xA9");  // three e-acutes
  Ctrl('V');
  EXPECT_EQ(e->Text(), "abc\xC3\xA9\xC3\xA9");  // characters, not bytes, count
  Headless().Char('x');
  EXPECT_EQ(e->Text(), "abc\xC3\xA9\xC3\xA9");
  e->SetReadOnly(true);
  Ctrl('A');
  Ctrl('X');
  Headless().PressKey(VK_DELETE);
  Headless().Char('q');
  EXPECT_EQ(e->Text(), "abc\xC3\xA9\xC3\xA9");
  Ctrl('C');  // copying still works
  EXPECT_EQ(Platform().ClipboardText(), "abc\xC3\xA9\xC3\xA9");
  e->SetReadOnly(false);
  e->SetMaxLength(0);
  e->SetText("secret");
  e->SetPasswordChar('*');
  Platform().SetClipboardText("kept");
  Ctrl('A');
  Ctrl('C');
  Ctrl('X');
  EXPECT_EQ(Platform().ClipboardText(), "kept");  // a password never reaches the clipboard
  EXPECT_EQ(e->Text(), "secret");
}

TEST_F(EditTest, MemoMovesBetweenLinesSelectsAcrossThemAndWraps) {
  auto* memo = new TMemo(form);
  memo->SetParent(form);
  memo->SetBounds(10, 10, 200, 120);
  memo->SetWordWrap(false);
  memo->Lines()->Add("first line");
  memo->Lines()->Add("ab");
  memo->Lines()->Add("third line");
  memo->SetFocus();
  memo->SetSelStart(8);  // in "first line", after "first li"
  Headless().PressKey(VK_DOWN);
  EXPECT_EQ(memo->CaretPos(), 12 + 2);  // clamped to the end of "ab"
  Headless().PressKey(VK_DOWN);
  EXPECT_NEAR(memo->CaretPos(), 16 + 8, 1);  // back to about the same x
  Headless().PressKey(VK_HOME);
  EXPECT_EQ(memo->CaretPos(), 16);
  Shifted(VK_UP, 2);
  EXPECT_EQ(memo->SelText(), "first line\r\nab\r\n");
  Headless().KeyDown(VK_CONTROL);
  Headless().PressKey(VK_END);
  Headless().KeyUp(VK_CONTROL);
  EXPECT_EQ(memo->CaretPos(), static_cast<int>(memo->Text().size()));
  // Tab is a dialog key unless WantTabs.
  Headless().PressKey(VK_TAB);
  EXPECT_EQ(memo->Text().find('\t'), std::string::npos);
  memo->SetFocus();
  memo->SetWantTabs(true);
  memo->SetSelStart(0);
  Headless().PressKey(VK_TAB);
  EXPECT_EQ(memo->Text().substr(0, 6), "\tfirst");
  // Pasting several lines keeps them, as CR LF.
  Platform().SetClipboardText("x\ny");
  Ctrl('V');
  EXPECT_EQ((*memo->Lines())[0], "\tx");
  EXPECT_EQ((*memo->Lines())[1], "yfirst line");
  // Word wrap breaks rows at spaces; Down walks the rows of one line.
  memo->SetText("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu");
  memo->SetWordWrap(true);
  memo->SetSelStart(0);
  Headless().PressKey(VK_DOWN);
  EXPECT_GT(memo->CaretPos(), 0);
  EXPECT_EQ(memo->Text()[static_cast<std::size_t>(memo->CaretPos()) - 1], ' ');
}

TEST_F(EditTest, MemoScrollBarsScrollItsRows) {
  auto* memo = new TMemo(form);
  memo->SetParent(form);
  memo->SetBounds(10, 10, 150, 80);
  memo->SetScrollBars(ssVertical);
  for (int i = 0; i < 30; ++i) memo->Lines()->Add("Line " + std::to_string(i));
  const TScrollBarPart& bar = memo->VertScrollBar();
  ASSERT_TRUE(bar.Visible());
  TRect b = bar.Bounds();
  Headless().Click(At(memo, b.Left + 8, b.Bottom - 4));
  EXPECT_EQ(memo->TopRow(), 1);
  Headless().Click(At(memo, b.Left + 8, b.Bottom - 20));  // page down
  EXPECT_GT(memo->TopRow(), 2);
  memo->Perform(WM_VSCROLL, MakeWParam(SB_BOTTOM, 0));
  int bottom = memo->TopRow();
  EXPECT_GT(bottom, 20);
  // The caret keys bring the caret's row back into view.
  memo->SetFocus();
  memo->SetSelStart(0);
  Headless().PressKey(VK_DOWN);
  EXPECT_EQ(memo->TopRow(), 0);
}

TEST_F(EditTest, EditAndMemoRoundTripThroughAFormFile) {
  RegisterStandardControls();
  const char* text =
      "object F: TForm\n"
      "  Width = 300\n  Height = 200\n"
      "  object E: TEdit\n    Left = 8\n    Top = 8\n    Width = 121\n    Height = 21\n"
      "    MaxLength = 8\n    PasswordChar = '*'\n    TabOrder = 0\n    Text = 'pw'\n  end\n"
      "  object M: TMemo\n    Left = 8\n    Top = 40\n    Width = 185\n    Height = 89\n"
      "    Lines.Strings = (\n      'one'\n      'two')\n    ScrollBars = ssBoth\n    TabOrder = 1\n"
      "    WantTabs = True\n    WordWrap = False\n  end\n"
      "end\n";
  std::unique_ptr<TComponent> root(ReadComponentText(text));
  auto* e = dynamic_cast<TEdit*>(root->FindComponent("E"));
  auto* m = dynamic_cast<TMemo*>(root->FindComponent("M"));
  ASSERT_TRUE(e && m);
  EXPECT_EQ(e->PasswordChar(), '*');
  EXPECT_EQ(e->MaxLength(), 8);
  EXPECT_EQ(m->ScrollBars(), ssBoth);
  EXPECT_TRUE(m->WantTabs());
  EXPECT_EQ(m->Text(), "one\r\ntwo");
  std::string written = WriteComponentText(root.get());
  std::unique_ptr<TComponent> again(ReadComponentText(written));
  EXPECT_EQ(WriteComponentText(again.get()), written);
}

}  // namespace
}  // namespace qk::test
