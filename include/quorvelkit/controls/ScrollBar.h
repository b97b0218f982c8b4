// Scroll bars: TScrollBarPart, the bar a control carries in its border
// (what WS_HSCROLL and WS_VSCROLL give a window: the list box, the memo,
// the scroll box), and TScrollBar, the stand-alone control.
//
// Both speak the classic messages: a part sends WM_HSCROLL or WM_VSCROLL
// to the control that carries it, the stand-alone bar CN_HSCROLL or
// CN_VSCROLL to itself, with the request in the low word of WParam
// (SB_LINEUP ... SB_ENDSCROLL) and the thumb position in the high word.
#pragma once

#include <memory>

#include "quorvelkit/controls/Forms.h"

namespace qk {

class TTimer;

enum TScrollBarKind { sbHorizontal, sbVertical };
const TTypeInfo* ScrollBarKindType();
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop,
                   scBottom, scEndScroll };
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

// The parts of a bar, as hit testing and the pressed look name them.
enum class TScrollHit { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// One scroll bar inside a control: range, page and position as the
// platform's SCROLLINFO keeps them (the position runs from Min to
// Max - PageSize + 1 when PageSize > 0), its rectangle in the control's
// client coordinates, the mouse tracking of arrows, page areas and thumb
// (with auto-repeat while held), and its painting. The control forwards
// the mouse while the part has it and paints it in its Paint.
class TScrollBarPart {
 public:
  TScrollBarPart(TControl& owner, TScrollBarKind kind, std::uint32_t msg);
  ~TScrollBarPart();
  TScrollBarPart(const TScrollBarPart&) = delete;
  TScrollBarPart& operator=(const TScrollBarPart&) = delete;

  TScrollBarKind Kind() const { return m_kind; }
  void SetKind(TScrollBarKind v) { m_kind = v; }
  int Min() const { return m_min; }
  int Max() const { return m_max; }
  int PageSize() const { return m_page; }
  int Position() const { return m_pos; }
  // The highest position the range allows.
  int MaxPosition() const;
  // Sets range and page (the page is clamped to the range's size); keeps
  // the position inside. Returns whether anything changed.
  bool SetRange(int min, int max, int page);
  bool SetPosition(int pos);
  // Range, page and position at once without asking for a repaint, for an
  // owner that lays its bars out while it paints.
  void Assign(int min, int max, int page, int pos);
  // Whether the range leaves anything to scroll.
  bool CanScroll() const { return MaxPosition() > m_min; }

  const TRect& Bounds() const { return m_bounds; }
  void SetBounds(const TRect& r) { m_bounds = r; }
  bool Visible() const { return m_visible; }
  void SetVisible(bool v) { m_visible = v; }

  // The part of the bar at a client point.
  TScrollHit HitTest(TPoint p) const;
  // The thumb's rectangle (empty when it does not show).
  TRect ThumbRect() const;

  // Mouse forwarding: MouseDown returns true when the press landed on the
  // bar; the control then sends moves and the release here until the part
  // is no longer Tracking.
  bool MouseDown(TPoint p);
  void MouseMove(TPoint p);
  void MouseUp(TPoint p);
  bool Tracking() const { return m_pressed != TScrollHit::None; }
  // The messages carry 16 bits of the thumb position; this gives the whole
  // position the thumb was dragged to when its low bits match.
  int ExactPosition(unsigned low16) const;
  // A key of the classic bar (arrows, pages, Home, End) as its request;
  // returns false for other keys.
  bool KeyDown(std::uint16_t key);

  void Paint(TCanvas& c) const;

 private:
  void Send(unsigned code, int pos);
  void Step();
  void Invalidate();
  struct Geometry;
  Geometry Measure() const;

  TControl& m_owner;
  TScrollBarKind m_kind;
  std::uint32_t m_msg;  // WM_ or CN_ scroll message, horizontal; +1 is vertical
  int m_min = 0, m_max = 100, m_page = 0, m_pos = 0;
  TRect m_bounds;
  bool m_visible = true;
  TScrollHit m_pressed = TScrollHit::None;
  bool m_over = false;      // the pointer is over the pressed part
  int m_grab = 0;           // pointer offset into the thumb while dragging
  int m_trackPos = 0;       // the thumb's position while dragging
  TPoint m_last;            // last pointer position while pressed
  std::unique_ptr<TTimer> m_repeat;
};

// The position a WM_HSCROLL / WM_VSCROLL request asks of a control that
// scrolls by `bar`: lines and pages from `current`, the thumb's exact
// position (from the 16 bits the message carries), or the ends; clamped to
// the bar's range. -1 for requests that move nothing (SB_ENDSCROLL).
int ScrollRequest(const TScrollBarPart& bar, WPARAM request, int current, int line, int page);

// Hands a move (or, with `release`, the button's release) to whichever of
// a control's two bars is tracking the mouse; returns whether one was (the
// control may be gone afterwards if a handler freed it: check its alive
// token before touching it).
bool ForwardScrollMouse(TControl& owner, TScrollBarPart& vertical, TScrollBarPart& horizontal, TPoint p,
                        bool release);

// Paints a bar's arrow button: raised, or pressed (flat, the arrow moved by one).
void DrawScrollArrow(TCanvas& c, const TRect& r, TScrollBarKind kind, bool up, bool pressed,
                     bool enabled);

// The stand-alone scroll bar. Keys while focused: arrows by SmallChange,
// Page Up and Page Down by LargeChange, Home and End to the ends.
class TScrollBar : public TCustomControl {
  QK_CLASS(TScrollBar, TCustomControl)
  explicit TScrollBar(TComponent* AOwner);
  ~TScrollBar() override;
  static void Publish(TPublisher<TScrollBar>& p);

  TScrollBarKind Kind() const { return m_part.Kind(); }
  void SetKind(TScrollBarKind v);
  int Min() const { return m_min; }
  void SetMin(int v) { SetParams(m_position, v, m_max); }
  int Max() const { return m_max; }
  void SetMax(int v) { SetParams(m_position, m_min, v); }
  int Position() const { return m_position; }
  void SetPosition(int v) { SetParams(v, m_min, m_max); }
  int PageSize() const { return m_pageSize; }
  void SetPageSize(int v);
  int SmallChange() const { return m_smallChange; }
  void SetSmallChange(int v) { m_smallChange = v; }
  int LargeChange() const { return m_largeChange; }
  void SetLargeChange(int v) { m_largeChange = v; }
  // Position, Min and Max at once; fires OnChange when the position moved.
  void SetParams(int APosition, int AMin, int AMax);

  TNotifyEvent OnChange;
  TScrollEvent OnScroll;

  void Paint() override;
  void Dispatch(TMessage& Message) override;
  void Loaded() override;

 protected:
  virtual void Change();
  virtual void Scroll(TScrollCode ScrollCode, int& ScrollPos);
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
  void KeyUp(std::uint16_t& Key, TShiftState Shift) override;
  void Resize() override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  void WMGetDlgCode(TMessage& Message) override { Message.Result = DLGC_WANTARROWS; }

 private:
  void SyncPart();
  void DoScroll(TMessage& Message);
  TScrollBarPart m_part;
  int m_min = 0, m_max = 100, m_position = 0, m_pageSize = 0;
  int m_smallChange = 1, m_largeChange = 1;
};

}  // namespace qk
