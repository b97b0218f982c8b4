// TCustomForm's update region and paint cycle, and the helpers that map a
// control onto its form's client area for invalidation.
#include "quorvelkit/controls/Forms.h"

#include <cstdio>

#include "ControlsInternal.h"
#include "quorvelkit/controls/Platform.h"

namespace qk {

namespace {

constexpr std::size_t kMaxDamageRects = 32;

}  // namespace

// --- internal helpers shared with TControl

namespace detail {

TPoint FormOffset(const TControl& c) {
  TPoint p;
  for (const TControl* x = &c; x->Parent(); x = x->Parent()) {
    p.X = SatAdd(p.X, x->Left());
    p.Y = SatAdd(p.Y, x->Top());
  }
  return p;
}

TRect VisibleFormRect(const TControl& c) {
  if (!c.Parent()) return c.ClientRect();
  TPoint o = FormOffset(c);
  TRect r = Bounds(o.X, o.Y, c.Width(), c.Height());
  for (const TControl* p = c.Parent(); p; p = p->Parent()) {
    TPoint po = FormOffset(*p);
    r = IntersectRect(r, p->ClientRect().Offset(po.X, po.Y));
    if (r.IsEmpty()) return {};
  }
  return r;
}

void InvalidateControlArea(const TControl& c, bool erase) {
  TCustomForm* form = c.GetParentForm();
  if (!form || !form->Visible()) return;
  for (const TControl* p = c.Parent(); p; p = p->Parent()) {
    if (!p->Visible()) return;
  }
  form->InvalidateClientRect(VisibleFormRect(c), erase);
}

}  // namespace detail

// --- the update region and the paint cycle

void TCustomForm::InvalidateClientRect(const TRect& rect, bool erase) {
  TRect r = IntersectRect(rect, ClientRect());
  if (r.IsEmpty()) return;
  if (m_painting) {
#ifndef NDEBUG
    std::fprintf(stderr, "quorvelkit: Invalidate called while painting (ignored)\n");
#endif
    return;
  }
  if (erase) m_eraseDamage = true;
  for (const TRect& d : m_damage) {
    if (IntersectRect(d, r) == r) return;  // already covered
  }
  std::erase_if(m_damage, [&](const TRect& d) { return IntersectRect(d, r) == d; });
  m_damage.push_back(r);
  if (m_damage.size() > kMaxDamageRects) {
    m_damage.assign(1, ClientRect());
    m_eraseDamage = true;
  }
}

bool TCustomForm::PaintPending() {
  if (m_damage.empty() || m_painting) return false;
  TRect c = ClientRect();
  if (m_surface.Width() != c.Width() || m_surface.Height() != c.Height()) {
    ResizeSurface(true);
    m_damage.assign(1, c);
  }
  std::vector<TRect> damage;
  damage.swap(m_damage);
  bool erase = m_eraseDamage;
  m_eraseDamage = false;
  gdi::Region region = gdi::Region::FromRects(damage);
  const std::weak_ptr<void> alive = AliveToken();  // a paint handler may free the form
  m_painting = true;
  try {
    detail::PaintTree(*this, region, erase, m_surface);
  } catch (...) {
    if (!alive.expired()) m_painting = false;
    throw;
  }
  if (alive.expired()) return true;
  m_painting = false;
  ++m_paintCount;
  if (m_window) Platform().Present(m_window, m_surface, UnionRect(region.GetRgnBox(), m_presentRect));
  m_presentRect = {};
  return true;
}

bool TCustomForm::FlushPresent() {
  if (m_presentRect.IsEmpty()) return false;
  if (m_window) Platform().Present(m_window, m_surface, m_presentRect);
  m_presentRect = {};
  return true;
}

// A form holds client pixels once it is shown or drawn on outside the paint
// cycle; until then a size change leaves it without, so a form read only
// to be painted into another surface (PaintTo) never holds one of its own.
void TCustomForm::ResizeSurface(bool needed) {
  if (!needed && m_surface.Empty() && !m_window) return;
  TRect c = ClientRect();
  if (m_surface.Width() == c.Width() && m_surface.Height() == c.Height()) return;
  m_surface = gdi::Surface();  // the old pixels go before the new ones come
  m_surface.Resize(c.Width(), c.Height(), 0xC0C0C0);
}

gdi::Surface& TCustomForm::BackBuffer() {
  ResizeSurface(true);
  return m_surface;
}

void TCustomForm::PaintTo(gdi::Surface& target) {
  TRect c = ClientRect();
  target = gdi::Surface(0, 0, target.Kind());  // one surface at a time, also here
  target.Resize(c.Width(), c.Height(), 0xC0C0C0);
  bool wasPainting = m_painting;
  const std::weak_ptr<void> alive = AliveToken();  // a paint handler may free the form
  m_painting = true;
  try {
    detail::PaintTree(*this, gdi::Region::CreateRectRgn(c), true, target);
  } catch (...) {
    if (!alive.expired()) m_painting = wasPainting;
    throw;
  }
  if (!alive.expired()) m_painting = wasPainting;
}

void TCustomForm::Paint() {
  FireEvent(this, OnPaint, this);
}

void TCustomForm::PaintWindow(TCanvas*) { Paint(); }

}  // namespace qk
