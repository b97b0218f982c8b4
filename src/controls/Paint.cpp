// The paint cycle: walks a form's control tree over the damaged region and
// prepares the device for each control before its handlers run.
#include "ControlsInternal.h"

#include <algorithm>

namespace qk::detail {

namespace {

// One paint in progress (painting is main-thread only and never nests
// across forms: a form paints to completion before another starts).
struct PaintState {
  TCustomForm* form = nullptr;
  const gdi::Region* region = nullptr;
  gdi::Dc dc;
  const TControl* current = nullptr;
};
PaintState* g_paint = nullptr;
std::size_t g_examined = 0;  // children the walk looked at, for tests

// Sets the device up for c: origin at its top-left, clipped to the damage
// inside its visible rectangle. Returns false when nothing of c is damaged.
bool Prepare(PaintState& s, const TControl& c, const gdi::Region* exclude = nullptr) {
  TRect visible = VisibleFormRect(c);
  // Most controls of a big form are nowhere near the damage: reject them
  // on the bounding box before any region work.
  if (IntersectRect(visible, s.region->GetRgnBox()).IsEmpty()) return false;
  gdi::Region clip = gdi::Region::CreateRectRgn(visible);
  if (clip.Combine(clip, *s.region, gdi::RGN_AND) == gdi::NULLREGION) return false;
  if (exclude && clip.Combine(clip, *exclude, gdi::RGN_DIFF) == gdi::NULLREGION) return false;
  TPoint o = FormOffset(c);
  s.dc.RestoreDC(1);
  s.dc.SaveDC();
  s.dc.SetViewportOrg(o.X, o.Y);
  s.dc.SetBrushOrg(o.X, o.Y);
  s.dc.SelectClipRgn(&clip);
  s.current = &c;
  if (TCanvas* cv = c.Canvas()) {
    cv->SetHandle(&s.dc);
    cv->Font()->Assign(c.Font());
    cv->Brush()->SetColor(c.Color());
  }
  return true;
}

// Windowed children cover their parent like child windows (the parent
// clips them out), so the parent and its graphic children never paint
// there. Only the children near the damage (near) can matter.
gdi::Region WindowedChildren(const TWinControl& w, const std::vector<int>& near) {
  std::vector<TRect> rects;
  for (int i : near) {
    auto* child = (w.Controls(i))->AsWinControl();
    if (child && child->Visible()) rects.push_back(VisibleFormRect(*child));
  }
  return gdi::Region::FromRects(rects);
}

// Paints w, then its graphic children, then its windowed children, each
// in z-order and only those near the damage. A paint handler may free its
// control, others, or w itself, or move children: after a change to the
// children the walk goes on from the same place in the new list.
void PaintWin(PaintState& s, TWinControl& w, bool erase) {
  const std::weak_ptr<void> alive = w.AliveToken();
  const TPoint origin = FormOffset(w);
  const TRect box = s.region->GetRgnBox().Offset(-origin.X, -origin.Y);
  std::vector<int> near;
  ChildrenMeeting(w, box, near);
  gdi::Region children = WindowedChildren(w, near);
  if (Prepare(s, w, &children)) {
    if (erase || &w != s.form) w.Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(&s.dc));
    if (alive.expired()) return;
    Prepare(s, w, &children);
    w.Perform(WM_PAINT, reinterpret_cast<WPARAM>(&s.dc));
    if (alive.expired()) return;
    if (TCanvas* cv = w.Canvas()) cv->SetHandle(nullptr);
  }
  for (const bool windowed : {false, true}) {
    unsigned generation = ChildGeneration(w);
    ChildrenMeeting(w, box, near);
    for (std::size_t k = 0; k < near.size(); ++k) {
      const int i = near[k];
      if (i >= w.ControlCount()) break;
      TControl* c = w.Controls(i);
      ++g_examined;
      TWinControl* win = c->AsWinControl();
      if (!c->Visible() || (win != nullptr) != windowed) continue;
      if (windowed) {
        PaintWin(s, *win, true);
      } else {
        if (!Prepare(s, *c, &children)) continue;
        c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(&s.dc));
      }
      if (alive.expired()) return;
      const bool stayed = i < w.ControlCount() && w.Controls(i) == c;
      if (stayed && !windowed) {
        if (TCanvas* cv = c->Canvas()) cv->SetHandle(nullptr);
      } else if (!stayed && s.current == c) {
        s.current = nullptr;
      }
      if (ChildGeneration(w) == generation) continue;
      generation = ChildGeneration(w);
      const int next = stayed ? i + 1 : i;
      ChildrenMeeting(w, box, near);
      k = static_cast<std::size_t>(std::lower_bound(near.begin(), near.end(), next) - near.begin());
      --k;  // the loop's ++k brings it back; wraps below zero only to come back to 0
    }
  }
}

}  // namespace

void PaintTree(TCustomForm& form, const gdi::Region& region, bool erase, gdi::Surface& target) {
  PaintState s;
  s.form = &form;
  s.region = &region;
  s.dc.SelectSurface(&target);
  s.dc.SaveDC();
  PaintState* outer = g_paint;
  g_paint = &s;
  try {
    PaintWin(s, form, erase);
  } catch (...) {
    g_paint = outer;
    throw;
  }
  g_paint = outer;
}

std::size_t PaintWalkExamined() { return g_examined; }

gdi::Dc* FormPaintDc(TCustomForm& form, const TControl& c) {
  if (!g_paint || g_paint->form != &form) return nullptr;
  if (g_paint->current != &c && !Prepare(*g_paint, c)) return nullptr;
  return &g_paint->dc;
}

void BindOutsidePaint(TCustomForm& form, const TControl& c, gdi::Dc& dc) {
  gdi::Surface& surface = form.BackBuffer();
  dc = gdi::Dc(&surface);
  TRect visible = VisibleFormRect(c);
  TPoint o = FormOffset(c);
  dc.SetViewportOrg(o.X, o.Y);
  dc.SetBrushOrg(o.X, o.Y);
  gdi::Region clip = gdi::Region::CreateRectRgn(visible);
  dc.SelectClipRgn(&clip);
  form.NotePresent(visible);
}

}  // namespace qk::detail
