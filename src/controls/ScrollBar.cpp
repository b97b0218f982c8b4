// Scroll bars: the part a control carries in its border (geometry, mouse
// tracking with auto-repeat, painting) and the stand-alone TScrollBar.
#include "quorvelkit/controls/ScrollBar.h"

#include <algorithm>

#include "quorvelkit/controls/Timer.h"
#include "quorvelkit/controls/Publish.h"
#include "quorvelkit/graphics/Bitmap.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk {

namespace {

// Shortest thumb in pixels. A track shorter than this gets no thumb at all.
constexpr int kMinThumb = 8;
constexpr int kRepeatDelay = 400;  // ms before a held arrow or page repeats
// Interval in ms between the later repeats. The timer callback switches to it on its first tick.
constexpr int kRepeatRate = 50;

// a * b / c rounded, in 64 bits (ranges may span the whole int).
int Scale(std::int64_t a, std::int64_t b, std::int64_t c) {
  // A zero divisor is a normal case: it comes up when the thumb has no room to move or the range
  // has a single position.
  if (c == 0) return 0;
  std::int64_t n = a * b;
  // Half the divisor is added away from zero, so both signs round alike: 7 / 2 gives 4 and -7 / 2
  // gives -4.
  return static_cast<int>((n >= 0 ? n + c / 2 : n - c / 2) / c);
}

// The classic track: a checkerboard of the two colours, as one 8 x 8
// pattern per pair (the brush origin keeps it aligned across repaints).
TBitmap* Checker(bool pressed) {
  auto make = [](TColor a, TColor b) {
    auto* bm = new TBitmap();
    bm->SetSize(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) bm->Canvas()->SetPixels(x, y, ((x + y) & 1) ? a : b);
    return bm;
  };
  // Both patterns are made on first use and kept for the life of the process. Callers borrow the
  // pointer and must not delete it.
  static TBitmap* normal = make(clBtnFace, clBtnHighlight);
  static TBitmap* down = make(clBtnShadow, cl3DDkShadow);
  return pressed ? down : normal;
}

void FillChecker(TCanvas& c, const TRect& r, bool pressed) {
  if (r.IsEmpty()) return;
  c.Brush()->SetBitmap(Checker(pressed));
  c.FillRect(r);
  // The pattern is shared, so the brush is detached from it before the canvas is used for anything
  // else.
  c.Brush()->SetBitmap(nullptr);
}

// The raised edge of the bar's buttons and thumb: light and dark shadow
// outside, highlight and shadow inside, the face in the middle.
void RaisedFace(TCanvas& c, TRect r) {
  // Frame3D shrinks r by the frame width, so the second frame lands inside the first and the fill
  // covers just what is left.
  Frame3D(&c, r, cl3DLight, cl3DDkShadow, 1);
  Frame3D(&c, r, clBtnHighlight, clBtnShadow, 1);
  c.Brush()->SetColor(clBtnFace);
  c.FillRect(r);
}

}  // namespace

const TTypeInfo* ScrollBarKindType() {
  // Built once, so every Publish that asks for the kind gets the same type object.
  static const TTypeInfo* t = EnumType("TScrollBarKind", {"sbHorizontal", "sbVertical"});
  return t;
}

// --- arrows

void DrawScrollArrow(TCanvas& c, const TRect& r, TScrollBarKind kind, bool up, bool pressed,
                     bool enabled) {
  TRect face = r;
  if (pressed) {
    // A pressed button has a flat one-pixel edge, and its arrow moves one pixel right and down
    // through cx and cy.
    Frame3D(&c, face, clBtnShadow, clBtnShadow, 1);
    c.Brush()->SetColor(clBtnFace);
    c.FillRect(face);
  } else {
    RaisedFace(c, face);
  }
  int w = r.Width(), h = r.Height();
  int n = std::max(1, (std::min(w, h) - 4) / 3);  // rows of the triangle: 4 in a 16-pixel button
  int cx = r.Left + (w - 1) / 2 + (pressed ? 1 : 0);
  int cy = r.Top + (h - 1) / 2 + (pressed ? 1 : 0);
  auto draw = [&](int dx, TColor color) {
    c.Brush()->SetColor(color);
    for (int i = 0; i < n; ++i) {
      // Row i of the triangle counted from its tip: 2i+1 pixels across.
      if (kind == sbVertical) {
        // Both directions cover the same rows: with n = 4 and cy = 7, an up arrow runs from its
        // tip at y 5 to its base at y 8, and a down arrow from its tip at 8 to its base at 5.
        int y = up ? cy - n / 2 + i : cy + (n - 1) / 2 - i;
        c.FillRect({cx - i + dx, y + dx, cx + i + 1 + dx, y + 1 + dx});
      } else {
        int x = up ? cx - n / 2 + i : cx + (n - 1) / 2 - i;
        c.FillRect({x + dx, cy - i + dx, x + 1 + dx, cy + i + 1 + dx});
      }
    }
  };
  if (enabled) {
    draw(0, clBtnText);
  } else {
    // The light copy, one pixel off, must be drawn first so that the dark one lies over it.
    // Together they look engraved.
    draw(1, clBtnHighlight);
    draw(0, clBtnShadow);
  }
}

// --- TScrollBarPart

struct TScrollBarPart::Geometry {
  int length = 0, arrow = 0, trackStart = 0, trackEnd = 0;
  int thumbStart = 0, thumbLen = 0;  // thumbLen 0: no thumb
};

TScrollBarPart::TScrollBarPart(TControl& owner, TScrollBarKind kind, std::uint32_t msg)
    : m_owner(owner), m_kind(kind), m_msg(msg) {}

TScrollBarPart::~TScrollBarPart() = default;

// The highest position at which a full page still fits: a range of 0 to 100 with page 10 ends at
// 91. Pages of 0 and 1 both allow m_max itself. The 64-bit step avoids overflow near the ends of
// int.
int TScrollBarPart::MaxPosition() const {
  std::int64_t top = std::int64_t{m_max} - std::max(0, m_page - 1);
  return static_cast<int>(std::max<std::int64_t>(m_min, top));
}

bool TScrollBarPart::SetRange(int min, int max, int page) {
  // A maximum below the minimum is raised to it, so the range holds at least one value and size is
  // never zero.
  max = std::max(min, max);
  std::int64_t size = std::int64_t{max} - min + 1;
  page = static_cast<int>(std::clamp<std::int64_t>(page, 0, size));
  if (min == m_min && max == m_max && page == m_page) return false;
  m_min = min, m_max = max, m_page = page;
  // Clamps the old position into the new range, so the three fields must be set before it.
  SetPosition(m_pos);
  Invalidate();
  return true;
}

// Clamps pos and reports whether the position changed. The owner is repainted but gets no scroll
// message; those come only from user actions by way of Send.
bool TScrollBarPart::SetPosition(int pos) {
  pos = std::clamp(pos, m_min, MaxPosition());
  if (pos == m_pos) return false;
  m_pos = pos;
  Invalidate();
  return true;
}

TScrollBarPart::Geometry TScrollBarPart::Measure() const {
  Geometry g;
  bool vertical = m_kind == sbVertical;
  g.length = vertical ? m_bounds.Height() : m_bounds.Width();
  int thick = vertical ? m_bounds.Width() : m_bounds.Height();
  // A short bar splits its length between the arrows: 20 long and 16 thick gives two arrows of 10
  // and no track.
  g.arrow = std::max(0, std::min(thick, g.length / 2));
  g.trackStart = g.arrow;
  g.trackEnd = g.length - g.arrow;
  int track = g.trackEnd - g.trackStart;
  if (!CanScroll() || track < kMinThumb) return g;
  std::int64_t size = std::int64_t{m_max} - m_min + 1;
  // The thumb shows the page's share of the range: a track of 100 pixels with range 0 to 99 and
  // page 25 gives 25 pixels. With no page size the thumb is as long as the bar is thick.
  int len = m_page > 0 ? Scale(track, m_page, size) : thick;
  len = std::max(len, kMinThumb);
  if (len >= track) return g;
  // During a drag the thumb follows the pointer's position even if the owner has not taken it over
  // into m_pos.
  int pos = Tracking() && m_pressed == TScrollHit::Thumb ? m_trackPos : m_pos;
  g.thumbLen = len;
  // With the track starting at 16, 75 pixels of room and positions 0 to 75, position 30 puts the
  // thumb at 46.
  g.thumbStart = g.trackStart + Scale(track - len, std::int64_t{pos} - m_min,
                                      std::int64_t{MaxPosition()} - m_min);
  return g;
}

TRect TScrollBarPart::ThumbRect() const {
  Geometry g = Measure();
  if (g.thumbLen == 0) return {};
  const TRect& b = m_bounds;
  if (m_kind == sbVertical) return {b.Left, b.Top + g.thumbStart, b.Right, b.Top + g.thumbStart + g.thumbLen};
  return {b.Left + g.thumbStart, b.Top, b.Left + g.thumbStart + g.thumbLen, b.Bottom};
}

// Works through the zones from start to end, each including its first pixel but not its end. On a
// track without a thumb there is nothing to page, so the answer is None.
TScrollHit TScrollBarPart::HitTest(TPoint p) const {
  if (!m_visible || !m_bounds.Contains(p)) return TScrollHit::None;
  Geometry g = Measure();
  int a = m_kind == sbVertical ? p.Y - m_bounds.Top : p.X - m_bounds.Left;
  if (a < g.trackStart) return TScrollHit::LineUp;
  if (a >= g.trackEnd) return TScrollHit::LineDown;
  if (g.thumbLen == 0) return TScrollHit::None;
  if (a < g.thumbStart) return TScrollHit::PageUp;
  if (a >= g.thumbStart + g.thumbLen) return TScrollHit::PageDown;
  return TScrollHit::Thumb;
}

int TScrollBarPart::ExactPosition(unsigned low16) const {
  // The scroll message carries only 16 bits. If they match the tracked position, the full value is
  // returned: for a tracked 70000 the message holds 4464 and the result is 70000. Otherwise the 16
  // bits stand as they are.
  return (static_cast<unsigned>(m_trackPos) & 0xFFFFu) == low16 ? m_trackPos : static_cast<int>(low16);
}

void TScrollBarPart::Invalidate() { m_owner.Invalidate(); }

void TScrollBarPart::Send(unsigned code, int pos) {
  // The vertical message must be numbered directly after the horizontal one, which is the one
  // given to the constructor.
  std::uint32_t msg = m_msg + (m_kind == sbVertical ? 1 : 0);
  m_owner.Perform(msg, MakeWParam(code, static_cast<unsigned>(pos)), 0);
}

// Returns whether the press belongs to the bar, even if it has no effect, so that an owner does
// not take it for a click on its content.
bool TScrollBarPart::MouseDown(TPoint p) {
  TScrollHit hit = HitTest(p);
  if (hit == TScrollHit::None) return m_visible && m_bounds.Contains(p);
  if (!m_owner.Enabled() || !CanScroll()) return true;
  m_pressed = hit;
  m_over = true;
  m_last = p;
  if (hit == TScrollHit::Thumb) {
    // Must come before ThumbRect, which already measures with m_trackPos now that the thumb counts
    // as pressed. A leftover value from an earlier drag would spoil m_grab.
    m_trackPos = m_pos;
    TRect t = ThumbRect();
    m_grab = m_kind == sbVertical ? p.Y - t.Top : p.X - t.Left;
    Invalidate();
    return true;
  }
  Invalidate();
  // Step sends a message whose handler may free the owner, and this part with it.
  std::weak_ptr<void> alive = m_owner.AliveToken();
  Step();
  if (alive.expired()) return true;
  // The handler may also have ended the tracking, in which case no repeat is started.
  if (Tracking()) {
    if (!m_repeat) {
      m_repeat = std::make_unique<TTimer>(nullptr);
      m_repeat->SetOnTimer([this](TObject*) {
        // Set before Step, because Step may free this part along with its timer.
        m_repeat->SetInterval(kRepeatRate);
        Step();
      });
    }
    m_repeat->SetEnabled(false);
    // The previous press may have left the short repeat interval, so the long first delay is put
    // back.
    m_repeat->SetInterval(kRepeatDelay);
    m_repeat->SetEnabled(true);
  }
  return true;
}

// One step of a held arrow or page area: a page repeats only while the
// thumb has not reached the pointer.
void TScrollBarPart::Step() {
  unsigned code = 0;
  switch (m_pressed) {
    case TScrollHit::LineUp: code = SB_LINEUP; break;
    case TScrollHit::LineDown: code = SB_LINEDOWN; break;
    case TScrollHit::PageUp: code = SB_PAGEUP; break;
    case TScrollHit::PageDown: code = SB_PAGEDOWN; break;
    default: return;
  }
  // Tests the last pointer position again on each tick, since the thumb moves beneath a resting
  // pointer. Once it gets there the hit is Thumb and paging stops.
  if (!m_over || HitTest(m_last) != m_pressed) return;
  Send(code, m_pos);
}

void TScrollBarPart::MouseMove(TPoint p) {
  if (!Tracking()) return;
  m_last = p;
  if (m_pressed != TScrollHit::Thumb) {
    // The press is kept when the pointer leaves its area, but the area is drawn released and Step
    // does nothing until the pointer returns.
    bool over = HitTest(p) == m_pressed;
    if (over != m_over) {
      m_over = over;
      Invalidate();
    }
    return;
  }
  Geometry g = Measure();
  // Taking off m_grab gives the wanted start of the thumb, so it does not jump to the pointer when
  // a drag begins.
  int a = (m_kind == sbVertical ? p.Y - m_bounds.Top : p.X - m_bounds.Left) - m_grab;
  int room = g.trackEnd - g.trackStart - g.thumbLen;
  // The reverse of the calculation in Measure: with 50 pixels of room and positions 0 to 200, a
  // thumb 10 pixels into the track means position 40.
  int pos = m_min + Scale(std::clamp(a - g.trackStart, 0, std::max(0, room)),
                          std::int64_t{MaxPosition()} - m_min, room);
  pos = std::clamp(pos, m_min, MaxPosition());
  if (pos == m_trackPos) return;
  m_trackPos = pos;
  Invalidate();
  Send(SB_THUMBTRACK, pos);
}

void TScrollBarPart::MouseUp(TPoint p) {
  if (!Tracking()) return;
  // Takes in the release point while tracking is still on, so the final position is the one under
  // the pointer.
  MouseMove(p);
  TScrollHit was = m_pressed;
  // The press and the timer are ended before anything is sent, so a handler sees the bar at rest.
  // m_trackPos keeps its value, which ExactPosition needs for SB_THUMBPOSITION.
  m_pressed = TScrollHit::None;
  if (m_repeat) m_repeat->SetEnabled(false);
  Invalidate();
  std::weak_ptr<void> alive = m_owner.AliveToken();
  if (was == TScrollHit::Thumb) {
    Send(SB_THUMBPOSITION, m_trackPos);
    if (alive.expired()) return;
  }
  Send(SB_ENDSCROLL, m_pos);
}

// Arrow keys of the other direction return false and stay free for the owner. The key only leads
// to a message; the owner decides whether the position moves.
bool TScrollBarPart::KeyDown(std::uint16_t key) {
  bool vertical = m_kind == sbVertical;
  unsigned code;
  switch (key) {
    case VK_UP: if (!vertical) return false; code = SB_LINEUP; break;
    case VK_DOWN: if (!vertical) return false; code = SB_LINEDOWN; break;
    case VK_LEFT: if (vertical) return false; code = SB_LINEUP; break;
    case VK_RIGHT: if (vertical) return false; code = SB_LINEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    default: return false;
  }
  Send(code, m_pos);
  return true;
}

void TScrollBarPart::Paint(TCanvas& c) const {
  if (!m_visible || m_bounds.IsEmpty()) return;
  Geometry g = Measure();
  const TRect& b = m_bounds;
  bool vertical = m_kind == sbVertical;
  // A rectangle of the bar between two offsets along it.
  auto span = [&](int from, int to) {
    return vertical ? TRect{b.Left, b.Top + from, b.Right, b.Top + to}
                    : TRect{b.Left + from, b.Top, b.Left + to, b.Bottom};
  };
  bool enabled = m_owner.Enabled() && CanScroll();
  // An area looks pressed only while the pointer is over it.
  auto down = [&](TScrollHit h) { return m_pressed == h && m_over; };
  DrawScrollArrow(c, span(0, g.arrow), m_kind, true, down(TScrollHit::LineUp), enabled);
  DrawScrollArrow(c, span(g.trackEnd, g.length), m_kind, false, down(TScrollHit::LineDown), enabled);
  if (g.thumbLen == 0) {
    FillChecker(c, span(g.trackStart, g.trackEnd), false);
    return;
  }
  FillChecker(c, span(g.trackStart, g.thumbStart), down(TScrollHit::PageUp));
  FillChecker(c, span(g.thumbStart + g.thumbLen, g.trackEnd), down(TScrollHit::PageDown));
  RaisedFace(c, span(g.thumbStart, g.thumbStart + g.thumbLen));
}

// --- TScrollBar

TScrollBar::TScrollBar(TComponent* AOwner)
    : TCustomControl(AOwner), m_part(*this, sbHorizontal, CN_HSCROLL) {
  SetControlStyle({csFramed, csDoubleClicks, csOpaque, csCaptureMouse});
  SetBounds(0, 0, 121, Platform().GetSystemMetrics(SM_CYHSCROLL));
  SetTabStop(true);
  SetColor(clBtnFace);
  SyncPart();
}

TScrollBar::~TScrollBar() = default;

void TScrollBar::Publish(TPublisher<TScrollBar>& p) {
  publish::Drag(p);
  publish::Enabled(p);
  p.Enum("Kind", &TScrollBar::Kind, &TScrollBar::SetKind, sbHorizontal, ScrollBarKindType());
  p.Integer("LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange, 1);
  p.Integer("Max", &TScrollBar::Max, &TScrollBar::SetMax, 100);
  p.Integer("Min", &TScrollBar::Min, &TScrollBar::SetMin, 0);
  p.Integer("PageSize", &TScrollBar::PageSize, &TScrollBar::SetPageSize, 0);
  publish::PopupMenu(p);
  p.Integer("Position", &TScrollBar::Position, &TScrollBar::SetPosition, 0);
  publish::ShowHint(p);
  p.Integer("SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange, 1);
  publish::Tab(p, true);
  publish::Visible(p);
  p.Event("OnChange", &TScrollBar::OnChange);
  publish::OnDragDrop(p), publish::OnDragOver(p), publish::OnEndDrag(p);
  publish::KeyEvents(p);
  p.Event("OnScroll", &TScrollBar::OnScroll, "TScrollEvent");
}

void TScrollBar::SetKind(TScrollBarKind v) {
  if (v == m_part.Kind()) return;
  m_part.SetKind(v);
  // A bar turned by the program keeps its shape turned with it.
  if (!ComponentState().Contains(csLoading)) SetBounds(Left(), Top(), Height(), Width());
  Invalidate();
}

void TScrollBar::SetPageSize(int v) {
  if (v == m_pageSize) return;
  m_pageSize = std::max(0, v);
  if (ComponentState().Contains(csLoading)) return;
  SyncPart();
  // A larger page lowers the highest position, so the current one is clamped again and OnChange
  // may fire.
  SetParams(m_position, m_min, m_max);
}

void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
  // During loading the values are kept unchecked, as they arrive one by one: a Min of 200 read
  // before its Max would otherwise throw. Loaded puts them in order.
  if (ComponentState().Contains(csLoading)) {
    m_position = APosition, m_min = AMin, m_max = AMax;
    return;
  }
  // Thrown before any field is touched, so a refused range leaves the bar as it was.
  if (AMax < AMin) throw EInvalidOperation("Scroll bar property out of range");
  m_min = AMin, m_max = AMax;
  // MaxPosition below depends on the part's range, so the part is synchronised first, and once
  // more when the position is known. With 0 to 100 and page 10, a request for 95 becomes 91.
  SyncPart();
  int pos = std::clamp(APosition, m_min, m_part.MaxPosition());
  bool changed = pos != m_position;
  m_position = pos;
  SyncPart();
  // Last, because the handler may free the bar.
  if (changed) Change();
}

void TScrollBar::Loaded() {
  TCustomControl::Loaded();
  // A stored range upside down reads as an empty one at Min.
  if (m_max < m_min) m_max = m_min;
  SyncPart();
  // Clamped without calling Change, so loading a form does not fire OnChange.
  m_position = std::clamp(m_position, m_min, m_part.MaxPosition());
  SyncPart();
}

void TScrollBar::SyncPart() {
  m_part.SetBounds(ClientRect());
  m_part.SetRange(m_min, m_max, m_pageSize);
  m_part.SetPosition(m_position);
}

void TScrollBar::Resize() {
  TCustomControl::Resize();
  m_part.SetBounds(ClientRect());
}

void TScrollBar::Change() {
  // Calls a copy, so the handler may replace OnChange or free the bar while it runs.
  TNotifyEvent h = OnChange;
  if (h) h(this);
}

// ScrollPos is passed by reference: the handler may change where the bar goes before DoScroll
// applies it.
void TScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos) {
  TScrollEvent h = OnScroll;
  if (h) h(this, ScrollCode, ScrollPos);
}

void TScrollBar::Dispatch(TMessage& m) {
  if (m.Msg == CN_HSCROLL || m.Msg == CN_VSCROLL) {
    DoScroll(m);
    return;
  }
  TCustomControl::Dispatch(m);
}

void TScrollBar::DoScroll(TMessage& m) {
  // Any code above scEndScroll is treated as scEndScroll, which leaves the position alone.
  auto code = static_cast<TScrollCode>(std::min(LoWord(m.WParam), unsigned{scEndScroll}));
  // Held in 64 bits, so that a step near the ends of int is clamped below and does not overflow.
  std::int64_t pos = m_position;
  switch (code) {
    case scLineUp: pos -= m_smallChange; break;
    case scLineDown: pos += m_smallChange; break;
    case scPageUp: pos -= m_largeChange; break;
    case scPageDown: pos += m_largeChange; break;
    case scPosition:
    case scTrack: pos = m_part.ExactPosition(HiWord(m.WParam)); break;
    case scTop: pos = m_min; break;
    // OnScroll is offered m_max itself, not the part's MaxPosition: 100 rather than 91 for a range
    // of 0 to 100 with page 10.
    case scBottom: pos = m_max; break;
    case scEndScroll: break;
  }
  int scrollPos = static_cast<int>(std::clamp<std::int64_t>(pos, m_min, m_max));
  std::weak_ptr<void> alive = AliveToken();
  Scroll(code, scrollPos);
  if (alive.expired()) return;
  SetPosition(scrollPos);
}

void TScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  std::weak_ptr<void> alive = AliveToken();
  if (CanFocus() && !Focused()) SetFocus();
  if (alive.expired()) return;  // OnEnter freed the bar
  if (Button == mbLeft) m_part.MouseDown({X, Y});
  if (!alive.expired()) TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TScrollBar::MouseMove(TShiftState Shift, int X, int Y) {
  std::weak_ptr<void> alive = AliveToken();
  m_part.MouseMove({X, Y});
  if (!alive.expired()) TCustomControl::MouseMove(Shift, X, Y);
}

void TScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  std::weak_ptr<void> alive = AliveToken();
  if (Button == mbLeft) m_part.MouseUp({X, Y});
  if (!alive.expired()) TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TScrollBar::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  std::weak_ptr<void> alive = AliveToken();
  TCustomControl::KeyDown(Key, Shift);
  if (alive.expired() || Key == 0) return;
  // Both arrow pairs move either bar, as the classic control answers them.
  std::uint16_t k = Key;
  // The part answers only the arrows of its own direction, so the other pair is translated. A
  // local copy is changed, and the caller's Key stays as it was.
  if (Kind() == sbVertical && (k == VK_LEFT || k == VK_RIGHT)) k = k == VK_LEFT ? VK_UP : VK_DOWN;
  if (Kind() == sbHorizontal && (k == VK_UP || k == VK_DOWN)) k = k == VK_UP ? VK_LEFT : VK_RIGHT;
  m_part.KeyDown(k);
}

void TScrollBar::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  std::weak_ptr<void> alive = AliveToken();
  TCustomControl::KeyUp(Key, Shift);
  if (alive.expired()) return;
  switch (Key) {
    case VK_UP: case VK_DOWN: case VK_LEFT: case VK_RIGHT:
    case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END:
      // Key presses send no end code themselves, so a held key gives many steps and one
      // SB_ENDSCROLL on release, like a mouse press.
      Perform(Kind() == sbVertical ? CN_VSCROLL : CN_HSCROLL, MakeWParam(SB_ENDSCROLL, 0));
      break;
    default: break;
  }
}

void TScrollBar::CMEnter(TMessage& m) {
  Invalidate();  // first: the inherited handler fires an event that may free this
  TCustomControl::CMEnter(m);
}

void TScrollBar::CMExit(TMessage& m) {
  Invalidate();  // first: the inherited handler fires an event that may free this
  TCustomControl::CMExit(m);
}

void TScrollBar::Paint() {
  TCanvas* c = Canvas();
  if (!c) return;
  m_part.SetBounds(ClientRect());
  m_part.Paint(*c);
  if (Focused()) {
    TRect t = m_part.ThumbRect();
    // Drawn inside the thumb, so a bar without one shows no focus mark.
    if (!t.IsEmpty()) c->DrawFocusRect({t.Left + 3, t.Top + 3, t.Right - 3, t.Bottom - 3});
  }
}

}  // namespace qk
