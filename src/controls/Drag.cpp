// Drag and drop between controls: the source, the OnDragOver questions
// asked of the control under the pointer, and the drop.
#include "ControlsInternal.h"

namespace qk::detail {

namespace {
// The source and the target are raw pointers, each paired with an alive token, as event handlers
// may free either control during a drag.
TControl* g_source = nullptr;
std::weak_ptr<void> g_sourceAlive;
TControl* g_target = nullptr;
std::weak_ptr<void> g_targetAlive;
bool g_accepted = false;

// Descends to the innermost control, turning the point into its coordinates: (50, 40) with a panel
// at (10, 10) and a button in it at (30, 20) becomes (40, 30), then (10, 10). With no child hit,
// the form itself is returned.
TControl* ControlAt(TCustomForm& form, TPoint pt, TPoint& local) {
  TControl* hit = &form;
  local = pt;
  for (TWinControl* w = &form; w;) {
    TControl* c = w->ControlAtPos(local, false);
    if (!c) break;
    hit = c;
    local = {local.X - c->Left(), local.Y - c->Top()};
    w = (c)->AsWinControl();
  }
  return hit;
}
}  // namespace

TControl* DragSource() {
  if (g_sourceAlive.expired()) g_source = nullptr;
  return g_source;
}

void BeginDrag(TControl& c, bool) {
  g_source = &c;
  g_sourceAlive = c.AliveToken();
  g_target = nullptr;
  g_accepted = false;
}

void EndDrag(TControl& c, bool drop) {
  if (DragSource() != &c) return;
  // Null tells OnEndDrag that nothing was dropped: cancelled, refused, or the target is gone. The
  // state is cleared before the event, so its handler may begin a new drag.
  TControl* target = drop && g_accepted && !g_targetAlive.expired() ? g_target : nullptr;
  g_source = nullptr;
  g_target = nullptr;
  FireEvent(&c, c.OnEndDrag, &c, target, 0, 0);
}

void DragMove(TCustomForm& form, TPoint client) {
  TControl* source = DragSource();
  if (!source) return;
  TPoint local;
  TControl* target = ControlAt(form, client, local);
  if (target != g_target && g_target && !g_targetAlive.expired()) {
    bool accept = false;
    TDragOverEvent leave = g_target->OnDragOver;
    if (leave) leave(g_target, source, local.X, local.Y, dsDragLeave, accept);
  }
  TDragState state = target == g_target ? dsDragMove : dsDragEnter;
  g_target = target;
  g_targetAlive = target->AliveToken();
  bool accept = false;
  // Called through a copy, so the handler may replace or free the event it runs from.
  TDragOverEvent over = target->OnDragOver;
  if (over) over(target, source, local.X, local.Y, state, accept);
  g_accepted = accept;
}

void DragDrop(TCustomForm& form, TPoint client) {
  TControl* source = DragSource();
  if (!source) return;
  // Asks once more at the drop point, so that g_accepted is the answer for this position.
  DragMove(form, client);
  TPoint local;
  TControl* target = ControlAt(form, client, local);
  std::weak_ptr<void> sourceAlive = source->AliveToken();
  if (g_accepted && target) {
    TDragDropEvent drop = target->OnDragDrop;
    if (drop) drop(target, source, local.X, local.Y);
  }
  if (!sourceAlive.expired()) {
    source->EndDrag(true);
  } else {
    g_source = nullptr;
  }
}

}  // namespace qk::detail
