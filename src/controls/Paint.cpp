// The paint cycle: walks a form's control tree over the damaged region and
// prepares the device for each control before its handlers run.
#include "ControlsInternal.h"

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
// clips them out), so the parent and its graphic children never paint there.
gdi::Region WindowedChildren(const TWinControl& w) {
  std::vector<TRect> rects;
  for (int i = 0; i < w.ControlCount(); ++i) {
    auto* child = (w.Controls(i))->AsWinControl();
    if (child && child->Visible()) rects.push_back(VisibleFormRect(*child));
  }
  return gdi::Region::FromRects(rects);
}

// Whether the child painted at index i is still there; a paint handler
// may free its control (or others), and then the walk goes on with the
// control that took its place.
bool StillAt(PaintState& s, const TWinControl& w, int& i, const TControl* c) {
  if (i < w.ControlCount() && w.Controls(i) == c) return true;
  if (s.current == c) s.current = nullptr;
  --i;
  return false;
}

void PaintWin(PaintState& s, TWinControl& w, bool erase) {
  const std::weak_ptr<void> alive = w.AliveToken();
  gdi::Region children = WindowedChildren(w);
  if (Prepare(s, w, &children)) {
    if (erase || &w != s.form) w.Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(&s.dc));
    if (alive.expired()) return;
    Prepare(s, w, &children);
    w.Perform(WM_PAINT, reinterpret_cast<WPARAM>(&s.dc));
    if (alive.expired()) return;
    if (TCanvas* cv = w.Canvas()) cv->SetHandle(nullptr);
  }
  for (int i = 0; i < w.ControlCount(); ++i) {
    TControl* c = w.Controls(i);
    if (!c->Visible() || (c)->AsWinControl()) continue;
    if (!Prepare(s, *c, &children)) continue;
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(&s.dc));
    if (alive.expired()) return;
    if (!StillAt(s, w, i, c)) continue;
    if (TCanvas* cv = c->Canvas()) cv->SetHandle(nullptr);
  }
  for (int i = 0; i < w.ControlCount(); ++i) {
    auto* child = (w.Controls(i))->AsWinControl();
    if (!child || !child->Visible()) continue;
    PaintWin(s, *child, true);
    if (alive.expired()) return;
    StillAt(s, w, i, child);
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
