// Registers the standard controls with the class registry, so that form
// files can name them.
#include "quorvelkit/controls/Forms.h"

#include "quorvelkit/classes/Registry.h"
#include "quorvelkit/controls/Application.h"
#include "quorvelkit/controls/CheckBox.h"
#include "quorvelkit/controls/ComboBox.h"
#include "quorvelkit/controls/ExtCtrls.h"
#include "quorvelkit/controls/Menus.h"
#include "quorvelkit/controls/Publish.h"
#include "quorvelkit/controls/Timer.h"

namespace qk {

// Form files refer to classes by name, so parts that live inside another control need their own
// entry too: TPageControl streams its TTabSheet pages as components, and TPopupMenu needs
// TMenuItem beside it.
void RegisterStandardControls() {
  RegisterClasses({TForm::ClassInfo(), TLabel::ClassInfo(), TButton::ClassInfo(),
                   TRadioButton::ClassInfo(), TEdit::ClassInfo(), TMemo::ClassInfo(),
                   TListBox::ClassInfo(), TPanel::ClassInfo(), TBevel::ClassInfo(),
                   TShape::ClassInfo(), TImage::ClassInfo(), TScrollBox::ClassInfo(),
                   TPageControl::ClassInfo(), TTabSheet::ClassInfo(), TPopupMenu::ClassInfo(),
                   TMenuItem::ClassInfo(), TTimer::ClassInfo(), TScrollBar::ClassInfo(),
                   TCheckBox::ClassInfo(), TGroupBox::ClassInfo(), TRadioGroup::ClassInfo(),
                   TComboBox::ClassInfo()});
}

void TCustomForm::Publish(TPublisher<TCustomForm>& p) {
  // The setter writes the field directly for null, during loading and for a control that cannot
  // take the focus. In the remaining case it goes through SetActiveControl.
  p.Component("ActiveControl", &TCustomForm::ActiveControl, [](TCustomForm& f, TWinControl* c) {
    // While loading, the control may not be focusable yet; remember it.
    if (!c || f.ComponentState().Contains(csLoading) || !c->CanFocus()) {
      f.m_activeControl = c;
    } else {
      f.SetActiveControl(c);
    }
  });
  // EnumType receives names without values, so a name is tied to its enumerator only by its place
  // in the list. Keep the lists here in the order of the enum declarations.
  p.Enum("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle, bsSizeable,
         EnumType("TFormBorderStyle", {"bsNone", "bsSingle", "bsSizeable", "bsDialog",
                                       "bsToolWindow", "bsSizeToolWin"}));
  publish::Caption(p);
  // The client size has a setter but is not stored, so a value can be assigned from a form file
  // although none is written out.
  p.Integer("ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight, 0).Stored(false);
  p.Integer("ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth, 0).Stored(false);
  publish::Color(p, clBtnFace);
  publish::Enabled(p);
  publish::Font(p);
  p.Enum("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle, fsNormal,
         EnumType("TFormStyle", {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"}));
  p.Bool("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview, false);
  publish::ParentFont(p, false);
  publish::PopupMenu(p);
  p.Enum("Position", &TCustomForm::Position, &TCustomForm::SetPosition, poDesigned,
         EnumType("TPosition", {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                                "poScreenCenter"}));
  publish::ShowHint(p);
  // Published here directly with false as its default, so a form that is to appear by itself has
  // to say so.
  p.Bool("Visible", &TCustomForm::Visible, &TCustomForm::SetVisible, false);
  p.Enum("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState, wsNormal,
         EnumType("TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"}));
  p.Event("OnActivate", &TCustomForm::OnActivate);
  publish::OnClick(p);
  // The handler takes more than the plain sender, so its type is named. Events without a third
  // argument use the default handler type.
  p.Event("OnClose", &TCustomForm::OnClose, "TCloseEvent");
  p.Event("OnCreate", &TCustomForm::OnCreate);
  publish::OnDblClick(p);
  p.Event("OnDestroy", &TCustomForm::OnDestroy);
  p.Event("OnDeactivate", &TCustomForm::OnDeactivate);
  p.Event("OnHide", &TCustomForm::OnHide);
  publish::KeyEvents(p);
  publish::OnMouseDown(p), publish::OnMouseMove(p), publish::OnMouseUp(p);
  p.Event("OnPaint", &TCustomForm::OnPaint);
  p.Event("OnResize", &TCustomForm::OnResize);
  p.Event("OnShow", &TCustomForm::OnShow);
}

}  // namespace qk
