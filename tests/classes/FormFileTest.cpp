// Form files: round trips through writer and reader, defaults and storage,
// load order, event binding, and every class of bad input.
#include "quorvelkit/classes/FormFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "quorvelkit/classes/Registry.h"
#include "quorvelkit/rtl/Exceptions.h"
#include "support/TestClasses.h"

namespace qk::test {
namespace {

class FormFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestClasses();
    g_trace.clear();
    m_liveBefore = g_liveObjects;
  }
  // Locals of the test body are destroyed before TearDown, so a count above the one taken in SetUp
  // means the test left objects behind. Objects alive before the test do not matter.
  void TearDown() override { EXPECT_EQ(g_liveObjects, m_liveBefore) << "objects leaked"; }

  static TOwnedPtr<TComponent> Read(const std::string& text, const TReadOptions& o = {}) {
    return TOwnedPtr<TComponent>(ReadComponentText(text, nullptr, o));
  }

  int m_liveBefore = 0;
};

// A form with a non-default value in every kind of property.
TOwnedPtr<TTestForm> MakeRichForm() {
  TOwnedPtr<TTestForm> form(new TTestForm(nullptr));
  form->SetName("Form1");
  // The caption mixes what the string notation treats differently: a quote, the euro sign
  // (U+20AC), a line break, U+00E9, U+0100 and a tab. It is written as 'It''s '#128'
  // 5'#13#10#233#256#9.
  form->Caption = "It's \xE2\x82\xAC 5\r\n\xC3\xA9\xC4\x80\t";
  form->Color = clRed;
  auto* timer = new TTestWidget(form.get());
  timer->SetName("Timer1");
  timer->Kind = tkThree;
  // A new widget has [fsBold] here, so the empty set is a change and must be written as [].
  timer->Options = {};
  timer->Ratio = 1.0L / 3.0L;
  timer->Accel = 0xE9;
  timer->Color = 0x123456;
  timer->Scratch = 5;
  timer->Extra = "defined";
  auto* panel = new TTestPanel(form.get());
  panel->SetName("Panel1");
  panel->Parent = form.get();
  panel->SetWidth(65);  // the widget default, but not the panel's
  panel->Font.Name = "Arial";
  panel->Font.Style = {fsBold, fsStrikeOut};
  panel->Font.Color = clBtnFace;
  panel->Items.Add("one");
  panel->Items.Add("");
  panel->Items.Add("'quoted'");
  // The length 4 is given because the first byte is zero and would end a C string. In hexadecimal
  // the data starts 0001FEFF, then 78 for each x, 44 bytes in all.
  panel->Picture.Bytes = std::string("\x00\x01\xFE\xFF", 4) + std::string(40, 'x');
  auto* inner = new TTestPanel(form.get());
  inner->SetName("Inner");
  // The form owns inner as well, but its Parent is panel, and the text nests by Parent.
  inner->Parent = panel;
  inner->Visible = false;
  inner->Percent = 0;
  inner->SetPeer(timer);
  inner->SetTag(-3);
  form->RegisterHandler("InnerClick", [](TObject*) {});
  inner->OnClick = [](TObject*) {};
  // A std::function does not carry its handler's name, so the name is set next to it; the writer
  // needs it for OnClick = InnerClick.
  inner->SetEventHandlerName("OnClick", "InnerClick");
  return form;
}

TEST_F(FormFileTest, WriterOutputReadsBackToAnIdenticalForm) {
  auto form = MakeRichForm();
  const std::string text = WriteComponentText(form.get());
  TOwnedPtr<TComponent> copy(new TTestForm(nullptr));
  // Needed before the read: a name with no handler on the root raises an error unless
  // IgnoreMissingHandlers is set.
  copy->RegisterHandler("InnerClick", [](TObject*) {});
  ReadComponentTextInto(text, copy.get());
  // Equal text covers the stored values in one step; the checks below catch a value that both
  // writes would drop or distort alike.
  EXPECT_EQ(WriteComponentText(copy.get()), text);

  auto& f = static_cast<TTestForm&>(*copy);
  EXPECT_EQ(f.Caption, form->Caption);
  auto* timer = static_cast<TTestWidget*>(f.FindComponent("Timer1"));
  auto* panel = static_cast<TTestPanel*>(f.FindComponent("Panel1"));
  auto* inner = static_cast<TTestPanel*>(f.FindComponent("Inner"));
  ASSERT_TRUE(timer && panel && inner);
  EXPECT_EQ(timer->Ratio, 1.0L / 3.0L);
  EXPECT_EQ(timer->Accel, 0xE9);
  EXPECT_EQ(timer->Scratch, 0);  // never stored
  EXPECT_EQ(timer->Extra, "defined");
  EXPECT_EQ(panel->Width(), 65);
  EXPECT_EQ(panel->Parent, &f);
  EXPECT_EQ(inner->Parent, panel);
  EXPECT_EQ(panel->Font.Style, (TTestFontStyles{fsBold, fsStrikeOut}));
  EXPECT_EQ(panel->Items.Count(), 3);
  EXPECT_EQ(panel->Items[2], "'quoted'");
  EXPECT_EQ(panel->Picture.Bytes,
            static_cast<TTestPanel*>(form->FindComponent("Panel1"))->Picture.Bytes);
  EXPECT_EQ(inner->Peer(), timer);
  EXPECT_TRUE(static_cast<bool>(inner->OnClick));
  EXPECT_EQ(inner->Tag(), -3);
}

TEST_F(FormFileTest, WritesOnlyStoredValuesThatDifferFromTheDefault) {
  TOwnedPtr<TTestForm> form(new TTestForm(nullptr));
  form->SetName("Form1");
  auto* w = new TTestWidget(form.get());
  w->SetName("W");
  w->Scratch = 3;  // not stored
  w->SetWidth(66);
  w->SetWidth(65);  // back to the default
  // Nothing about W is written although its width was set twice: what counts is whether the
  // present value differs from the default, not whether it was ever set. The name stands in the
  // object line, not as a property.
  EXPECT_EQ(WriteComponentText(form.get()),
            "object Form1: TTestForm\n"
            "  object W: TTestWidget\n"
            "  end\n"
            "end\n");
}

TEST_F(FormFileTest, WritesValuesInTheClassicNotation) {
  auto form = MakeRichForm();
  const std::string text = WriteComponentText(form.get());
  // The fragments carry their indentation, two blanks per level: the form's own properties have
  // two, those of Timer1 and Panel1 four, those of Inner six. Control characters and those outside
  // ASCII appear as # and a decimal code, with 128 for the euro sign. The item 'quoted' has its
  // own quotes doubled inside the outer pair, hence three in a row. The Picture fragment stops in
  // mid-line because more data follows.
  for (const char* line : {
           "  Caption = 'It''s '#128' 5'#13#10#233#256#9\n",
           "  Color = clRed\n",
           "    Kind = tkThree\n",
           "    Options = []\n",
           "    Accel = #233\n",
           "    Color = $00123456\n",
           "    Extra = 'defined'\n",
           "    Font.Name = 'Arial'\n",
           "    Font.Style = [fsBold, fsStrikeOut]\n",
           "    Font.Color = clBtnFace\n",
           "    Items.Strings = (\n      'one'\n      ''\n      '''quoted''')\n",
           "    Picture.Data = {\n      0001FEFF78787878",
           "      Visible = False\n",
           "      Peer = Timer1\n",
           "      OnClick = InnerClick\n",
       }) {
    EXPECT_NE(text.find(line), std::string::npos) << "missing: " << line << "\nin:\n" << text;
  }
  // Scratch was set to 5 on the timer but is not stored, so even its name must be missing.
  EXPECT_EQ(text.find("Scratch"), std::string::npos);
  // Panel1 nests inside the form, Inner inside Panel1.
  EXPECT_LT(text.find("object Panel1"), text.find("object Inner"));
  EXPECT_LT(text.find("object Inner"), text.rfind("  end\nend\n"));
}

TEST_F(FormFileTest, ReadsTheClassicValueForms) {
  // Tries the looser spellings the reader accepts: "+" continues a string on the next line, #
  // takes decimal or, with $, hexadecimal codes, and property and set names may differ in case.
  // The caption joins to a, A (65), b, c, U+263A and the euro sign (128). Width -$10 is -16, and
  // Ratio takes an integer.
  auto root = Read(
      "object F: TTestForm\n"
      "  Caption = 'a'#65'b' +\n"
      "    'c'#$263A#128''\n"
      "  Color = $8000000F\n"
      "  Ratio = 25\n"
      "  Width = -$10\n"
      "  Options = [ fsitalic , FSBOLD ]\n"
      "  visible = true\n"
      "end\n");
  auto& f = static_cast<TTestForm&>(*root);
  EXPECT_EQ(f.Caption, "aAbc\xE2\x98\xBA\xE2\x82\xAC");
  EXPECT_EQ(f.Color, clBtnFace);
  EXPECT_EQ(f.Ratio, 25.0L);
  EXPECT_EQ(f.Width(), -16);
  EXPECT_EQ(f.Options, (TTestFontStyles{fsBold, fsItalic}));
}

TEST_F(FormFileTest, ReadOnlyPropertiesAreWrittenButNeverChangedByLoading) {
  TTestWidget w(nullptr);
  w.SetName("W");
  w.Result = 42;
  const std::string text = WriteComponentText(&w);
  EXPECT_NE(text.find("  Result = 42\n"), std::string::npos) << text;
  auto back = Read(text);
  // 7 is what a new widget holds; the reader accepts the line with 42 and leaves the property
  // alone.
  EXPECT_EQ(static_cast<TTestWidget&>(*back).Result, 7);
}

TEST_F(FormFileTest, FloatsSurviveTheRoundTrip) {
  // The comparison is exact, so the writer has to give enough digits for the full precision of
  // long double. The list takes in fractions that are not exact in binary, very small and very
  // large values, and infinity.
  for (long double v : {0.1L, -2.5L, 1e300L, 1e-4000L, 3.0L, 1.0L / 7.0L,
                        std::numeric_limits<long double>::max(),
                        std::numeric_limits<long double>::infinity()}) {
    TTestWidget w(nullptr);
    w.SetName("W");
    w.Ratio = v;
    std::string text = WriteComponentText(&w);
    auto back = Read(text);
    EXPECT_EQ(static_cast<TTestWidget&>(*back).Ratio, v) << text;
  }
}

TEST_F(FormFileTest, LoadedRunsAfterAllAreInInCreationOrder) {
  auto root = Read(
      "object F: TTestForm\n"
      "  Width = 1\n"
      "  object A: TTestPanel\n"
      "    Width = 2\n"
      "    Peer = B\n"  // B comes later in the file
      "    object B: TTestPanel\n"
      "      Width = 3\n"
      "    end\n"
      "  end\n"
      "end\n");
  // Reading follows the file, then Loaded runs for the root and the rest in creation order. A
  // names B before B exists, so the reference has to wait until B is built, yet be set before
  // Loaded runs: the entry "loaded A peer B" shows that it was.
  EXPECT_EQ(g_trace, (std::vector<std::string>{"read F", "read A", "read B", "loaded F",
                                               "loaded A peer B", "loaded B"}));
  for (int i = 0; i < root->ComponentCount(); ++i) {
    EXPECT_FALSE(root->Components(i)->ComponentState().Contains(csLoading));
    EXPECT_FALSE(root->Components(i)->ComponentState().Contains(csReading));
  }
  EXPECT_EQ(root->Components(0)->Owner(), root.get());
  EXPECT_EQ(root->Components(1)->Owner(), root.get());  // owned by the root, parented to A
  EXPECT_EQ(static_cast<TTestPanel*>(root->Components(1))->Parent, root->Components(0));
}

TEST_F(FormFileTest, EventNamesBindToHandlersOfTheRoot) {
  const std::string text =
      "object F: TTestForm\n"
      "  OnClick = FormClick\n"
      "  OnValue = FormValue\n"
      "end\n";
  TOwnedPtr<TComponent> form(new TTestForm(nullptr));
  int clicks = 0;
  form->RegisterHandler("FormClick", [&](TObject*) { ++clicks; });
  // The handler type is given because OnValue takes a second argument, by reference; the 9 it
  // writes reaches v below.
  form->RegisterHandler<std::function<void(TObject*, int&)>>("FormValue",
                                                               [](TObject*, int& v) { v = 9; });
  ReadComponentTextInto(text, form.get());
  auto& f = static_cast<TTestForm&>(*form);
  f.OnClick(&f);
  int v = 0;
  f.OnValue(&f, v);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(v, 9);
  EXPECT_EQ(WriteComponentText(form.get()), text);

  // A viewer without the code can still load the form and keeps the names.
  TReadOptions lenient;
  lenient.IgnoreMissingHandlers = true;
  auto bare = Read(text, lenient);
  EXPECT_FALSE(static_cast<bool>(static_cast<TTestForm&>(*bare).OnClick));
  EXPECT_EQ(WriteComponentText(bare.get()), text);
}

TEST_F(FormFileTest, InheritedObjectsUpdateExistingComponents) {
  TOwnedPtr<TTestForm> form(new TTestForm(nullptr));
  auto* w = new TTestWidget(form.get());
  w->SetName("Existing");
  // An inherited entry looks up an existing component by name and sets its properties in place,
  // where object would create a new one. So the count stays 1 and w still points to the widget;
  // the root itself takes the name F.
  ReadComponentTextInto(
      "inherited F: TTestForm\n"
      "  inherited Existing: TTestWidget\n"
      "    Width = 5\n"
      "  end\n"
      "end\n",
      form.get());
  EXPECT_EQ(form->ComponentCount(), 1);
  EXPECT_EQ(w->Width(), 5);
  EXPECT_EQ(form->Name(), "F");
}

struct BadInput {
  const char* text;
  const char* message;  // the whole message, with line and column
};

TEST_F(FormFileTest, BadInputRaisesReadErrorsThatSayWhereAndWhat) {
  const std::string deep = [] {
    std::string s = "object F: TTestForm\n";
    for (int i = 0; i < 300; ++i) s += "object TTestPanel\n";
    return s;
  }();
  const BadInput cases[] = {
      {"", "Line 1, column 1: expected 'object', found end of file"},
      {"object F: TNoSuch\nend\n", "Line 1, column 11: unknown class TNoSuch (not registered)"},
      {"object F: TTestHidden\nend\n",
       "Line 1, column 11: unknown class TTestHidden (not registered)"},
      {"object F: TTestForm\n  Bogus = 1\nend\n",
       "Line 2, column 3: unknown property Bogus of TTestForm"},
      {"object F: TTestForm\n  Font.Bogus = 1\nend\n",
       "Line 2, column 3: unknown property Bogus of TTestFont"},
      {"object F: TTestForm\n  Width.X = 1\nend\n",
       "Line 2, column 3: property Width has no sub-properties"},
      {"object F: TTestForm\n  Width = 'wide'\nend\n",
       "Line 2, column 11: expected an integer for Width, found a string"},
      {"object F: TTestForm\n  Visible = 1\nend\n",
       "Line 2, column 13: expected False or True for Visible, found the integer 1"},
      {"object F: TTestForm\n  Kind = tkFour\nend\n",
       "Line 2, column 10: expected tkOne, tkTwo or tkThree for Kind, found 'tkFour'"},
      // A near miss names the nearest spellings.
      {"object F: TTestForm\n  Captoin = 'x'\nend\n",
       "Line 2, column 3: unknown property Captoin of TTestForm (did you mean Caption?)"},
      {"object F: TTestForm\n  Font.Sise = 1\nend\n",
       "Line 2, column 3: unknown property Sise of TTestFont (did you mean Size?)"},
      {"object F: TTestForm\n  Kind = tkTow\nend\n",
       "Line 2, column 10: expected tkOne, tkTwo or tkThree for Kind, found 'tkTow' (did you "
       "mean tkTwo?)"},
      {"object F: TTestForm\n  Options = [fsBlod]\nend\n",
       "Line 2, column 14: expected fsBold, fsItalic, fsUnderline or fsStrikeOut in the set for "
       "Options, found 'fsBlod' (did you mean fsBold?)"},
      {"object F: TTestForm\n  Options = [fsBold, fsHuge]\nend\n",
       "Line 2, column 21: expected fsBold, fsItalic, fsUnderline or fsStrikeOut in the set for "
       "Options, found 'fsHuge'"},
      {"object F: TTestForm\n  Caption = 'abc\nend\n", "Line 2, column 13: unterminated string"},
      {"object F: TTestForm\n  Caption = 12\nend\n",
       "Line 2, column 13: expected a string for Caption, found the integer 12"},
      {"object F: TTestForm\n  Accel = 'ab'\nend\n",
       "Line 2, column 11: expected a single character for Accel, found a string"},
      {"object F: TTestForm\n  Width = 99999999999999999999\nend\n",
       "Line 2, column 11: number out of range"},
      {"object F: TTestForm\n  Width = 2147483648\nend\n",
       "Line 2, column 11: number out of range: Width takes -2147483648 to 2147483647, found "
       "2147483648"},
      {"object F: TTestForm\n  Percent = 101\nend\n",
       "Line 2, column 13: number out of range: Percent takes 0 to 100, found 101"},
      {"object F: TTestForm\n  Ratio = 1e99999\nend\n", "Line 2, column 11: number out of range"},
      {"object F: TTestForm\n  Color = clNoSuch\nend\n",
       "Line 2, column 11: expected an integer or a TColor name for Color, found 'clNoSuch'"},
      {"object F: TTestForm\n  Width 5\nend\n",
       "Line 2, column 9: expected '=' after the property name, found '5'"},
      {"object F: TTestForm\n  Width =\nend\n",
       "Line 3, column 1: expected an integer for Width, found 'end'"},
      {"object F: TTestForm\n  object A: TTestPanel\n  end\n",
       "Line 4, column 1: expected 'end' to close object F opened at line 1, found end of file"},
      {"object F: TTestForm\nend\nend\n",
       "Line 3, column 1: expected the end of the file after the final 'end', found 'end'"},
      {"object F: TTestForm\nend\nobject G: TTestForm\nend\n",
       "Line 3, column 1: expected the end of the file after the final 'end', found 'object'"},
      {"object F: TTestForm\n  Peer = Nobody\nend\n",
       "Line 2, column 10: expected the name of a component of F for Peer, found 'Nobody'"},
      {"object F: TTestForm\n  Peer = 5\nend\n",
       "Line 2, column 10: expected a component name for Peer, found the integer 5"},
      {"object F: TTestForm\n  OnClick = Missing\nend\n",
       "Line 2, column 13: expected the name of an event handler registered on F for OnClick, "
       "found 'Missing'"},
      {"object F: TTestForm\n  Picture.Data = {ABC}\nend\n",
       "Line 2, column 22: odd number of hexadecimal digits in binary data"},
      {"object F: TTestForm\n  Picture.Data = {AB\n  Width = 1\nend\n",
       "Line 3, column 3: expected a hexadecimal digit or '}', found 'Width'"},
      {"object F: TTestForm\n  Picture.Data = 5\nend\n",
       "Line 2, column 18: expected binary data { ... } for Data, found the integer 5"},
      {"object F: TTestForm\n  Items.Strings = ('a' 5)\nend\n",
       "Line 2, column 24: expected a string in the list, found the integer 5"},
      {"object F: TTestForm\n  Items.Strings = ('a'\nend\n",
       "Line 4, column 1: expected ')' to close the list opened at line 2, found end of file"},
      {"object F: TTestForm\n  object A: TTestPanel\n  end\n  object a: TTestPanel\n"
       "  end\nend\n",
       "Line 4, column 3: a: A component named a already exists"},
      {"object F: TTestForm\n  object 1: TTestPanel\n  end\nend\n",
       "Line 2, column 10: expected a component name or class name, found '1'"},
      {deep.c_str(), "Line 257, column 1: objects nested deeper than 256"},
      {"object F: TTestForm\n  object W: TTestWidget\n    Caption = '!fail'\n  end\nend\n",
       "Line 2, column 3: Loaded of W (TTestWidget) failed: refused"},
  };
  for (const BadInput& c : cases) {
    const std::string expected = c.message;
    // Only EReadError is caught, so errors from lower layers, such as the name clash of a and A or
    // the refusal raised in Loaded, have to arrive converted and with a position.
    try {
      Read(c.text);
      ADD_FAILURE() << "no error for:\n" << c.text;
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), expected) << c.text;
    }
    // Checked per case, as the comparison in TearDown could not tell which input left objects
    // behind.
    EXPECT_EQ(g_liveObjects, m_liveBefore) << "left behind by:\n" << c.text;
  }
}

TEST_F(FormFileTest, AFailedReadIntoARootFreesOnlyWhatItCreated) {
  TOwnedPtr<TTestForm> form(new TTestForm(nullptr));
  auto* keep = new TTestWidget(form.get());
  keep->SetName("Keep");
  // A and B already exist when Bogus is reached and must be removed again without touching Keep or
  // the form itself.
  EXPECT_THROW(ReadComponentTextInto("object F: TTestForm\n"
                                     "  object A: TTestPanel\n"
                                     "    object B: TTestPanel\n"
                                     "      Bogus = 1\n"
                                     "    end\n"
                                     "  end\n"
                                     "end\n",
                                     form.get()),
               EReadError);
  ASSERT_EQ(form->ComponentCount(), 1);
  EXPECT_EQ(form->Components(0), keep);
  // A failed read must also take back the loading state, or the surviving form would keep it.
  EXPECT_FALSE(form->ComponentState().Contains(csLoading));
  // The class named in the text must fit the root passed in; TTestPanel fits neither the widget
  // nor the form.
  EXPECT_THROW(ReadComponentTextInto("object F: TTestPanel\nend\n", keep), EReadError);
  EXPECT_THROW(ReadComponentTextInto("object F: TTestPanel\nend\n", form.get()), EReadError);
}

TEST_F(FormFileTest, FilesRoundTripAndMissingFilesRaise) {
  auto form = MakeRichForm();
  const std::string path = std::string(QK_BINARY_DIR) + "/classes_formfile_test.txt";
  WriteComponentFile(path, form.get());
  // The reader builds a new form with no InnerClick handler, so the read would fail without this;
  // the name survives and the two texts still match.
  TReadOptions lenient;
  lenient.IgnoreMissingHandlers = true;
  TOwnedPtr<TComponent> back(ReadComponentFile(path, nullptr, lenient));
  EXPECT_EQ(WriteComponentText(back.get()), WriteComponentText(form.get()));
  std::remove(path.c_str());
  EXPECT_THROW(ReadComponentFile(path), EFOpenError);
}

TEST_F(FormFileTest, PropTextHelpersUseTheFormNotation) {
  TTestWidget w(nullptr);
  const TClassInfo* cls = w.ClassType();
  EXPECT_EQ(GetPropText(w, *cls->FindProperty("Options")), "[fsBold]");
  EXPECT_EQ(GetPropText(w, *cls->FindProperty("Color")), "clBtnFace");
  SetPropText(w, *cls->FindProperty("Kind"), "tkOne");
  EXPECT_EQ(w.Kind, tkOne);
  // The text is a value in form notation, so a string needs its quotes and #10 becomes a line
  // feed.
  SetPropText(w, *cls->FindProperty("Caption"), "'x'#10");
  EXPECT_EQ(w.Caption, "x\n");
  // The first text holds a second value after a complete one; the next falls below the 0 to 100
  // that Percent takes.
  EXPECT_THROW(SetPropText(w, *cls->FindProperty("Width"), "12 13"), EReadError);
  EXPECT_THROW(SetPropText(w, *cls->FindProperty("Percent"), "-1"), EReadError);
}

}  // namespace
}  // namespace qk::test
