// The standard controls page: the class library's own controls, each in its
// usual use, in the classic look.
#include "Gallery.h"

#include "quorvelkit/controls/Application.h"
#include "quorvelkit/controls/Menus.h"

namespace gallery {

using namespace qk;

// The standard controls, each in its usual use.
std::unique_ptr<TForm> StandardPage(const TPageContext& ctx) {
  (void)ctx;  // nothing on this page moves
  // Built without NewPanelForm, so the form keeps its default colours instead of the dark panel
  // look.
  auto form = std::make_unique<TForm>(nullptr);
  TForm* f = form.get();
  // Must match the registry entry, which the gallery window looks up by this name; it also names
  // the image file.
  f->SetName("StandardControls");
  f->SetCaption("Quorvelkit gallery: standard controls");
  f->SetBorderStyle(bsSingle);
  f->SetBounds(80, 60, 10, 10);
  f->SetClientSize(480, 320);

  auto* label = Put<TLabel>(f, f, 12, 14, 40, 13);
  label->SetCaption("&Name:");
  auto* edit = Put<TEdit>(f, f, 64, 10, 160, 21);
  edit->SetText("Quorvelkit");
  // Ties the label to the edit, so the accelerator marked by & in its caption leads to the field.
  label->SetFocusControl(edit);

  auto* panel = Put<TPanel>(f, f, 12, 44, 212, 60);
  panel->SetBevelInner(bvLowered);
  panel->SetCaption("Panel with two bevels");

  auto* list = Put<TListBox>(f, f, 12, 114, 120, 94);
  for (const char* s : {"Red", "Green", "Blue", "Cyan", "Magenta", "Yellow", "Black", "White"})
    list->Items().Add(s);
  // Indexes count from 0, so this selects Green; the items have to be there first.
  list->SetItemIndex(1);

  auto* a = Put<TRadioButton>(f, f, 144, 118, 80, 17);
  a->SetCaption("Option &A");
  a->SetChecked(true);
  auto* b = Put<TRadioButton>(f, f, 144, 140, 80, 17);
  b->SetCaption("Option &B");

  auto* circle = Put<TShape>(f, f, 144, 166, 40, 40);
  circle->SetShape(stCircle);
  circle->Brush()->SetColor(clYellow);
  auto* rect = Put<TShape>(f, f, 190, 166, 34, 40);
  rect->SetShape(stRoundRect);
  rect->Brush()->SetColor(clAqua);

  auto* ok = Put<TButton>(f, f, 392, 10, 75, 25);
  ok->SetCaption("OK");
  ok->SetDefault(true);
  auto* cancel = Put<TButton>(f, f, 392, 42, 75, 25);
  cancel->SetCaption("Cancel");
  cancel->SetCancel(true);
  auto* bevel = Put<TBevel>(f, f, 392, 80, 75, 2);
  bevel->SetShape(bsTopLine);

  auto* memo = Put<TMemo>(f, f, 236, 114, 232, 94);
  memo->Lines()->Add("A memo holds several lines of text,");
  memo->Lines()->Add("broken at its width when WordWrap is set.");

  auto* pages = Put<TPageControl>(f, f, 12, 216, 456, 92);
  for (const char* caption : {"General", "Display", "About"}) {
    // A sheet gets no bounds of its own, unlike the controls made with Put: it joins the page
    // control through SetPageControl. The form still owns it.
    auto* sheet = new TTabSheet(f);
    sheet->SetPageControl(pages);
    sheet->SetCaption(caption);
  }
  // Pages(0) is the General sheet, so this must follow the loop that adds the sheets. The position
  // is relative to that sheet.
  auto* inner = Put<TLabel>(pages->Pages(0), f, 8, 8, 300, 13);
  inner->SetCaption("Controls on the first page of a page control.");

  auto* box = Put<TScrollBox>(f, f, 236, 44, 144, 60);
  // Parent and owner differ: the label is shown inside the box, at coordinates relative to it, but
  // belongs to the form.
  auto* boxLabel = Put<TLabel>(box, f, 6, 6, 120, 13);
  boxLabel->SetCaption("Inside a scroll box");

  auto* menu = new TPopupMenu(f);
  for (const char* caption : {"&Open", "&Save", "-", "E&xit"}) {
    auto* item = new TMenuItem(f);
    item->SetCaption(caption);
    menu->Items()->Add(item);
  }
  // Item indexes include the separator: 0 is Open, 1 Save, 2 the line and 3 Exit. Inserting an
  // item above Exit shifts the index used for its handler.
  menu->Items()->Items(0)->SetDefault(true);
  menu->Items()->Items(3)->OnClick = [](TObject*) { Application->Terminate(); };
  f->SetPopupMenu(menu);
  // Terminate asks the message loop to end; main then returns from Run and cleans up.
  ok->OnClick = [](TObject*) { Application->Terminate(); };
  cancel->OnClick = [](TObject*) { Application->Terminate(); };
  ok->SetHint("Closes the gallery");
  ok->SetShowHint(true);
  return form;
}

}  // namespace gallery
