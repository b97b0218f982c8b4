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

template <class C> void Align(TPublisher<C>& p) {
  p.Enum("Align", &C::Align, &C::SetAlign, alNone, AlignType());
}
template <class C> void Caption(TPublisher<C>& p) {
  p.String("Caption", &C::Caption, &C::SetCaption);
}
template <class C> void Text(TPublisher<C>& p) { p.String("Text", &C::Text, &C::SetText); }
// Color is stored only when it is not taken from the parent.
template <class C> void Color(TPublisher<C>& p, TColor def) {
  p.Integer("Color", &C::Color, &C::SetColor, def, ColorType())
      .Stored([](const C& c) { return !c.ParentColor(); });
}
template <class C> void ParentColor(TPublisher<C>& p, bool def = true) {
  p.Bool("ParentColor", &C::ParentColor, &C::SetParentColor, def);
}
template <class C> void Font(TPublisher<C>& p) {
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
  p.Bool("ShowHint", &C::ShowHint, &C::SetShowHint, false)
      .Stored([](const C& c) { return !c.ParentShowHint(); });
  p.Bool("ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint, true);
}
template <class C> void PopupMenu(TPublisher<C>& p) {
  p.Component("PopupMenu", &C::PopupMenu, &C::SetPopupMenu);
}
template <class C> void Drag(TPublisher<C>& p) {
  p.Integer("DragCursor", &C::DragCursor, &C::SetDragCursor, crDrag, SubrangeType("TCursor", -32768, 32767));
  p.Enum("DragMode", &C::DragMode, &C::SetDragMode, dmManual, DragModeType());
}
template <class C> void Tab(TPublisher<C>& p, bool tabStop) {
  p.Integer("TabOrder", &C::TabOrder, &C::SetTabOrder, -1);
  p.Bool("TabStop", &C::TabStop, &C::SetTabStop, tabStop);
}

#define QK_PUBLISH_EVENT(Name, Type, TypeName)                                          \
  template <class C> void Name(TPublisher<C>& p) {                                      \
    p.Event(#Name, [](const C& c) -> const Type& { return c.Name; },                    \
            [](C& c, Type f) { c.Name = std::move(f); }, TypeName);                     \
  }
QK_PUBLISH_EVENT(OnClick, TNotifyEvent, "TNotifyEvent")
QK_PUBLISH_EVENT(OnDblClick, TNotifyEvent, "TNotifyEvent")
QK_PUBLISH_EVENT(OnMouseDown, TMouseEvent, "TMouseEvent")
QK_PUBLISH_EVENT(OnMouseUp, TMouseEvent, "TMouseEvent")
QK_PUBLISH_EVENT(OnMouseMove, TMouseMoveEvent, "TMouseMoveEvent")
QK_PUBLISH_EVENT(OnDragDrop, TDragDropEvent, "TDragDropEvent")
QK_PUBLISH_EVENT(OnDragOver, TDragOverEvent, "TDragOverEvent")
QK_PUBLISH_EVENT(OnEndDrag, TEndDragEvent, "TEndDragEvent")
QK_PUBLISH_EVENT(OnEnter, TNotifyEvent, "TNotifyEvent")
QK_PUBLISH_EVENT(OnExit, TNotifyEvent, "TNotifyEvent")
QK_PUBLISH_EVENT(OnKeyDown, TKeyEvent, "TKeyEvent")
QK_PUBLISH_EVENT(OnKeyUp, TKeyEvent, "TKeyEvent")
QK_PUBLISH_EVENT(OnKeyPress, TKeyPressEvent, "TKeyPressEvent")
#undef QK_PUBLISH_EVENT

// The mouse and drag events every visible control re-publishes.
template <class C> void MouseEvents(TPublisher<C>& p) {
  OnClick(p), OnDblClick(p), OnDragDrop(p), OnDragOver(p), OnEndDrag(p);
  OnMouseDown(p), OnMouseMove(p), OnMouseUp(p);
}
template <class C> void KeyEvents(TPublisher<C>& p) {
  OnEnter(p), OnExit(p), OnKeyDown(p), OnKeyPress(p), OnKeyUp(p);
}

}  // namespace qk::publish
