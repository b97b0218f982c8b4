// The second standard controls page: check boxes, group boxes, the combo
// box, scroll bars, headers and a list with several lines selected. The
// page is a form file read by the form reader, as an application's would be.
#include "Gallery.h"

#include "quorvelkit/classes/FormFile.h"
#include "quorvelkit/controls/Application.h"
#include "quorvelkit/controls/StdCtrls.h"

namespace gallery {

using namespace qk;

namespace {

// The text is parsed at run time, so a mistake in it shows when the page is built, not when it is
// compiled. Three names are tied to code: MoreControls must match the page registry, and Picks and
// Close are looked up below. Nested objects are placed relative to the object around them. Columns
// and Picks line up by their numbers: the header ends at 112 + 17 = 129, where the list starts,
// and its two sections of 150 fill the width of 300.
const char* const kPageText = R"(object MoreControls: TForm
  Left = 100
  Top = 80
  BorderStyle = bsSingle
  Caption = 'Quorvelkit gallery: more standard controls'
  ClientHeight = 320
  ClientWidth = 480
  object Checks: TGroupBox
    Left = 12
    Top = 8
    Width = 140
    Height = 92
    Caption = '&Check boxes'
    TabOrder = 0
    object Plain: TCheckBox
      Left = 10
      Top = 20
      Width = 120
      Height = 17
      Caption = 'Unchecked'
      TabOrder = 0
    end
    object Ticked: TCheckBox
      Left = 10
      Top = 42
      Width = 120
      Height = 17
      Caption = 'Checked'
      Checked = True
      TabOrder = 1
    end
    object Grayed: TCheckBox
      Left = 10
      Top = 64
      Width = 120
      Height = 17
      AllowGrayed = True
      Caption = 'Grayed'
      State = cbGrayed
      TabOrder = 2
    end
  end
  object Speed: TRadioGroup
    Left = 164
    Top = 8
    Width = 150
    Height = 92
    Caption = '&Radio group'
    ItemIndex = 1
    Items.Strings = (
      'Slow'
      'Normal'
      'Fast')
    TabOrder = 1
  end
  object Colour: TComboBox
    Left = 328
    Top = 14
    Width = 140
    Height = 21
    Style = csDropDownList
    ItemIndex = 2
    Items.Strings = (
      'Red'
      'Green'
      'Blue'
      'Yellow')
    TabOrder = 2
  end
  object Typed: TComboBox
    Left = 328
    Top = 44
    Width = 140
    Height = 21
    Text = 'Typed text'
    Items.Strings = (
      'One'
      'Two')
    TabOrder = 3
  end
  object Columns: THeaderControl
    Left = 12
    Top = 112
    Width = 300
    Height = 17
    Align = alNone
    Sections = (
      'Files'
      150
      'Shift or Ctrl selects several'
      150)
  end
  object Picks: TListBox
    Left = 12
    Top = 129
    Width = 300
    Height = 82
    ExtendedSelect = True
    MultiSelect = True
    Items.Strings = (
      'alpha.txt'
      'beta.bmp'
      'gamma.dfm'
      'delta.png'
      'epsilon.txt'
      'zeta.ini'
      'eta.log')
    TabOrder = 4
  end
  object Level: TScrollBar
    Left = 12
    Top = 222
    Width = 300
    Height = 17
    LargeChange = 10
    Position = 40
    TabOrder = 5
  end
  object Depth: TScrollBar
    Left = 448
    Top = 80
    Width = 17
    Height = 159
    Kind = sbVertical
    LargeChange = 10
    Position = 75
    TabOrder = 6
  end
  object Notes: TMemo
    Left = 328
    Top = 80
    Width = 110
    Height = 159
    Lines.Strings = (
      'A memo with a'
      'vertical scroll'
      'bar: more lines'
      'than it shows.'
      'Five'
      'Six'
      'Seven'
      'Eight'
      'Nine'
      'Ten'
      'Eleven'
      'Twelve')
    ScrollBars = ssVertical
    TabOrder = 7
  end
  object Close: TButton
    Left = 393
    Top = 282
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Close'
    TabOrder = 8
  end
end
)";

}  // namespace

// Reads the form from the text, then adds what the text leaves out: the selected lines and the
// click handler.
std::unique_ptr<TForm> StandardPage2(const TPageContext& ctx) {
  (void)ctx;  // nothing on this page moves
  // Holds the root under its base type until its real type is known, so the throw below still
  // frees whatever was read.
  std::unique_ptr<TComponent> read(ReadComponentText(kPageText));
  // Gives null both for a missing root and for one of another class, so a single test covers both.
  auto* form = dynamic_cast<TForm*>(read.get());
  if (!form) throw EReadError("the page's root is not a form");
  // Ownership moves on to the pointer returned at the end; without the release, two owners would
  // delete the same form.
  read.release();
  auto* picks = dynamic_cast<TListBox*>(form->FindComponent("Picks"));
  if (picks) {
    // Indexes count from 0, so beta.bmp and delta.png are selected. Two selected lines at once
    // rely on MultiSelect in the form text.
    picks->SetSelected(1, true);
    picks->SetSelected(3, true);
  }
  // If the button is renamed in the text, the lookup gives null and the page appears without this
  // handler, with no error.
  if (auto* close = dynamic_cast<TButton*>(form->FindComponent("Close")))
    close->OnClick = [](TObject*) { Application->Terminate(); };
  return std::unique_ptr<TForm>(form);
}

}  // namespace gallery
