// Helpers that re-publish the class library's inherited control
// properties and events in a class's property table, with their usual
// defaults and storage rules:
//
//   void TqLed::Publish(TPublisher<TqLed>& p) {
//     publish::Align(p); publish::Color(p, clBtnFace); publish::OnClick(p); ...
//   }
#pragma once

#include "quorvelkit/controls/Forms.h"
#include "quorvelkit/controls/Menus.h"

namespace qk::publish {

// A helper is compiled only for the classes that call it, so C needs just the getter and setter
// named here. Both must be accessible from namespace scope: a class that keeps them protected has
// to make them public first, or this does not compile.
template <class C> void Align(TPublisher<C>& p) {
  p.Enum("Align", &C::Align, &C::SetAlign, alNone, AlignType());
}
template <class C> void Caption(TPublisher<C>& p) {
  p.String("Caption", &C::Caption, &C::SetCaption);
}
template <class C> void Text(TPublisher<C>& p) { p.String("Text", &C::Text, &C::SetText); }
// Color is stored only when it is not taken from the parent.
template <class C> void Color(TPublisher<C>& p, TColor def) {
  // With def clBtnFace and ParentColor true, the predicate answers false even if the control
  // currently shows another color, since that value came from the parent.
  p.Integer("Color", &C::Color, &C::SetColor, def, ColorType())
      .Stored([](const C& c) { return !c.ParentColor(); });
}
// The helper sees only the publisher, not a control, so def merely describes the starting value
// and sets nothing. A class that starts with ParentColor off must pass false here.
template <class C> void ParentColor(TPublisher<C>& p, bool def = true) {
  p.Bool("ParentColor", &C::ParentColor, &C::SetParentColor, def);
}
template <class C> void Font(TPublisher<C>& p) {
  // Only a getter is handed over, with no setter or default, so the ParentFont test is the one
  // storage rule given here.
  p.Class("Font", [](const C& c) { return c.Font(); }).Stored([](const C& c) { return !c.ParentFont(); });
}
template <class C> void ParentFont(TPublisher<C>& p, bool def = true) {
  p.Bool("ParentFont", &C::ParentFont, &C::SetParentFont, def);
}
template <class C> void Enabled(TPublisher<C>& p) {
  p.Bool("Enabled", &C::Enabled, &C::SetEnabled, true);
}
template <class C> void Visible(TPublisher<C>& p) {
  p.Bool("Visible", &C::Visible, &C::SetVisible, true);
}
template <class C> void ShowHint(TPublisher<C>& p) {
  // The predicate reads the property published just below: while ParentShowHint is true, a
  // ShowHint of true is still not stored, because it is inherited.
  p.Bool("ShowHint", &C::ShowHint, &C::SetShowHint, false)
      .Stored([](const C& c) { return !c.ParentShowHint(); });
  p.Bool("ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint, true);
}
template <class C> void PopupMenu(TPublisher<C>& p) {
  p.Component("PopupMenu", &C::PopupMenu, &C::SetPopupMenu);
}
template <class C> void Drag(TPublisher<C>& p) {
  // The subrange has to reach below zero: the named cursor shapes run from 0 down to -22, and the
  // default crDrag is -12.
  p.Integer("DragCursor", &C::DragCursor, &C::SetDragCursor, crDrag, SubrangeType("TCursor", -32768, 32767));
  p.Enum("DragMode", &C::DragMode, &C::SetDragMode, dmManual, DragModeType());
}
template <class C> void Tab(TPublisher<C>& p, bool tabStop) {
  p.Integer("TabOrder", &C::TabOrder, &C::SetTabOrder, -1);
  // The default comes from the caller because it differs between classes, while TabOrder has -1
  // for all of them.
  p.Bool("TabStop", &C::TabStop, &C::SetTabStop, tabStop);
}

// The events every control publishes, each by its member (which may be
// declared in a base class).
template <class C> void OnClick(TPublisher<C>& p) { p.Event("OnClick", &C::OnClick); }
template <class C> void OnDblClick(TPublisher<C>& p) { p.Event("OnDblClick", &C::OnDblClick); }
template <class C> void OnMouseDown(TPublisher<C>& p) {
  // The handler type is passed as text, which the compiler cannot check against the member's real
  // type, so change the two together.
  p.Event("OnMouseDown", &C::OnMouseDown, "TMouseEvent");
}
template <class C> void OnMouseUp(TPublisher<C>& p) {
  p.Event("OnMouseUp", &C::OnMouseUp, "TMouseEvent");
}
template <class C> void OnMouseMove(TPublisher<C>& p) {
  p.Event("OnMouseMove", &C::OnMouseMove, "TMouseMoveEvent");
}
template <class C> void OnDragDrop(TPublisher<C>& p) {
  p.Event("OnDragDrop", &C::OnDragDrop, "TDragDropEvent");
}
template <class C> void OnDragOver(TPublisher<C>& p) {
  p.Event("OnDragOver", &C::OnDragOver, "TDragOverEvent");
}
template <class C> void OnEndDrag(TPublisher<C>& p) {
  p.Event("OnEndDrag", &C::OnEndDrag, "TEndDragEvent");
}
template <class C> void OnEnter(TPublisher<C>& p) { p.Event("OnEnter", &C::OnEnter); }
template <class C> void OnExit(TPublisher<C>& p) { p.Event("OnExit", &C::OnExit); }
template <class C> void OnKeyDown(TPublisher<C>& p) {
  p.Event("OnKeyDown", &C::OnKeyDown, "TKeyEvent");
}
template <class C> void OnKeyUp(TPublisher<C>& p) { p.Event("OnKeyUp", &C::OnKeyUp, "TKeyEvent"); }
template <class C> void OnKeyPress(TPublisher<C>& p) {
  p.Event("OnKeyPress", &C::OnKeyPress, "TKeyPressEvent");
}

// The mouse and drag events every visible control re-publishes.
template <class C> void MouseEvents(TPublisher<C>& p) {
  // C must have all eight event members, or the call does not compile; a class lacking one calls
  // the single helpers instead. The commas run the calls from left to right.
  OnClick(p), OnDblClick(p), OnDragDrop(p), OnDragOver(p), OnEndDrag(p);
  OnMouseDown(p), OnMouseMove(p), OnMouseUp(p);
}
template <class C> void KeyEvents(TPublisher<C>& p) {
  OnEnter(p), OnExit(p), OnKeyDown(p), OnKeyPress(p), OnKeyUp(p);
}

}  // namespace qk::publish
