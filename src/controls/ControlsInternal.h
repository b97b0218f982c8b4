// Internal links between the control classes: the handle counter, key
// state, font plumbing, form painting and drag state.
#pragma once

#include <atomic>

#include "quorvelkit/controls/Forms.h"

namespace qk::detail {

extern std::atomic<HWND> g_nextHandle;
void SetKeyDown(int vk, bool down);

// The form's paint device prepared for the control being painted, or null.
gdi::Dc* FormPaintDc(TCustomForm& form, const TControl& c);
// Adds the control's visible rectangle to its form's update region.
void InvalidateControlArea(const TControl& c, bool erase);
// The control's client origin in its form's client coordinates, and the
// part of the form's client area it may paint (parents clip children).
TPoint FormOffset(const TControl& c);
TRect VisibleFormRect(const TControl& c);

// Whether c is ancestor or lies inside it.
bool IsAncestor(const TControl* ancestor, const TControl* c);
// The platform's frame style for a form border style.
TPlatformBorder PlatformBorder(TFormBorderStyle b);

// Whether two fonts have the same description (what Assign copies).
bool SameFont(const TFont& a, const TFont& b);
// A scratch canvas for measuring text in the given font (main thread only).
TCanvas& MeasureCanvas(const TFont* font);
// A caption as the disabled look draws it (embossed white, then grey)
// when not enabled, else in the canvas font's colour.
void DrawCaption(TCanvas& c, const std::string& text, TRect r, unsigned flags, bool enabled);
// Paints a check box or radio button: the background, the indicator of
// `size` pixels (drawn by `indicator` at its top-left corner) on the left
// or the right, the caption `gap` pixels beside it, and the focus
// rectangle around the caption while the control has the focus.
void PaintIndicatorControl(TWinControl& control, TCanvas& c, bool indicatorLeft, int size, int gap,
                           const std::function<void(int left, int top)>& indicator);

// The open drop-down (a combo box's list): a press anywhere outside
// `owner` and its popup closes it through `close`. Null clears it.
void SetDropDown(TControl* owner, std::function<void()> close);
// Closes the open drop-down unless `hit` lies in its owner.
void CloseDropDownOutside(const TControl* hit);

// The line after `from` (wrapping) whose first letter is `key`, ignoring
// case; -1 when none is, or for a blank or control key.
int NextLineStartingWith(const TStringList& lines, int from, char key);

// Points `link` at `value`, moving the free notification that clears it.
template <class T>
void SetLink(TComponent& self, T*& link, T* value) {
  if (link) link->RemoveFreeNotification(&self);
  link = value;
  if (value) value->FreeNotification(&self);
}

// Clears every reference the application keeps to a control being destroyed.
void ControlGone(TControl* c);

TControl* DragSource();
void BeginDrag(TControl& c, bool immediate);
void EndDrag(TControl& c, bool drop);
void DragMove(TCustomForm& form, TPoint client);
void DragDrop(TCustomForm& form, TPoint client);

}  // namespace qk::detail


namespace qk::detail {

// Paints every control of the form that meets `region` into target:
// windowed controls erase (WM_ERASEBKGND, when `erase` or they are not the
// invalidated one) and paint (WM_PAINT), then their graphic children in
// z-order, then their windowed children; each clipped to region and to its
// parents, with the device origin at its own top-left.
void PaintTree(TCustomForm& form, const gdi::Region& region, bool erase, gdi::Surface& target);
// How many children the paint walk has looked at so far (it only grows):
// the walk's work, which must follow the damage and not the siblings.
std::size_t PaintWalkExamined();

}  // namespace qk::detail

namespace qk::detail {

// Points dc at the form's surface for drawing on c outside the paint cycle
// (origin at c, clipped to its visible part) and marks that part to be
// presented.
void BindOutsidePaint(TCustomForm& form, const TControl& c, gdi::Dc& dc);

}  // namespace qk::detail

namespace qk::detail {

// A uniform grid over a windowed control's children, so that the paint
// walk visits only the children near the damage instead of every child.
// Rebuilt lazily after any change to the children (ChildrenChanged).
struct TChildIndex {
  bool dirty = true;
  TRect area;           // the union of the children's bounds
  int cols = 0, rows = 0;
  int cellW = 1, cellH = 1;
  std::vector<std::vector<int>> cells;  // child positions, ascending
  std::vector<int> large;               // children spanning many cells
};

}  // namespace qk::detail
