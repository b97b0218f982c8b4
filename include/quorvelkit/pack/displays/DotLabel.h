// TqkCustomDotLabel (unit Qseg): a row of TqkDotSegment cells showing a
// text, one character per cell; TqkDotLabel publishes it, TqkDotClock shows
// the time of day through a TqkTimer.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "quorvelkit/pack/Registration.h"
#include "quorvelkit/pack/displays/DotSegment.h"
#include "quorvelkit/pack/services/ThreadTimer.h"
#include "quorvelkit/rtl/DateTime.h"

namespace qk {

// Owns up to 255 cells, laid out side by side; its size always snaps to the
// row. The cells' mouse events are relayed as the label's own (with the
// label as Sender and the cell's coordinates). A relayed handler may change
// NumberOfChars or Size: the cells that are replaced stay alive, hidden,
// until the event has been delivered, and are freed from the message loop.
class TqkCustomDotLabel : public TCustomControl {
  QK_CLASS(TqkCustomDotLabel, TCustomControl)

  explicit TqkCustomDotLabel(TComponent* AOwner);
  ~TqkCustomDotLabel() override;
  static void Publish(TPublisher<TqkCustomDotLabel>& p);

  const std::string& Caption() const { return m_caption; }
  // Stores without comparing (an empty text as one space) and maps it.
  void SetCaption(const std::string& value);
  TColor Color() const { return TControl::Color(); }
  void SetColor(TColor value);
  bool ParentColor() const { return TControl::ParentColor(); }
  void SetParentColor(bool value);
  bool Visible() const { return TControl::Visible(); }
  void SetVisible(bool value);
  TColor LitColor() const { return m_litColor; }
  void SetLitColor(TColor value);
  TColor UnLitColor() const { return m_unLitColor; }
  void SetUnLitColor(TColor value);
  int NumberOfChars() const { return m_count; }
  void SetElements(int value);
  int Size() const { return m_size; }
  void SetSize(int value);
  bool UseGap() const { return m_useGap; }
  void SetGap(bool value);
  qkDotStyle Style() const { return m_style; }
  void SetStyle(qkDotStyle value);
  // Any request other than the current value snaps to the row's size.
  void SetWidth(int value);
  void SetHeight(int value);

  // The cells are the label's own business: forms never store them.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  // Forgets a cell that goes (the owner's destruction frees them first).
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // The cell at index i, or null past NumberOfChars.
  TqkDotSegment* Cell(int i) const;

  // The label's own events, fed by the cells.
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnDblClick, OnClick;

 protected:
  // Shows the caption on the cells, one character each (Windows-1252).
  virtual void DoCaption();
  // Rebuilds the cells with the current count.
  virtual void DoUpdate();
  // Frees the cells, makes n new ones and maps the caption onto them.
  void SetCount(int n);

  void WMEraseBkgnd(TMessage& Message) override;
  void WMSize(TMessage& Message) override;

 private:
  template <class F>
  void Relay(F&& call);
  void EndRelay();
  void FreeRetiredCells();

  std::array<TqkDotSegment*, 256> m_cells{};
  std::vector<TqkDotSegment*> m_retired;  // replaced while an event was relayed
  bool m_freeQueued = false;               // a deferred call will free m_retired
  int m_relayDepth = 0;
  std::uint8_t m_count = 0;
  std::uint8_t m_size = 1;
  TColor m_litColor = 0x00FF00;
  TColor m_unLitColor = 0x002000;
  std::string m_caption;
  bool m_useGap = true;
  qkDotStyle m_style = qkdsRound;
};

// A dot-matrix text label: 11 cells by default; "Quorvelland" in the designer.
class TqkDotLabel : public TqkCustomDotLabel {
  QK_CLASS(TqkDotLabel, TqkCustomDotLabel)
  explicit TqkDotLabel(TComponent* AOwner);
  static void Publish(TPublisher<TqkDotLabel>& p);
};

// A dot-matrix clock: hours and minutes on 5 cells, or with seconds on 8.
// It shows the time at construction and again on each tick of its timer
// that finds the shown time out of date. The timer runs in the designer too.
class TqkDotClock : public TqkCustomDotLabel {
  QK_CLASS(TqkDotClock, TqkCustomDotLabel)
  explicit TqkDotClock(TComponent* AOwner);
  ~TqkDotClock() override;
  static void Publish(TPublisher<TqkDotClock>& p);

  TThreadPriority Priority() const;
  void SetPriority(TThreadPriority value);
  bool ShowSeconds() const { return m_showSeconds; }
  void SetSek(bool value);
  TNotifyEvent OnTimeChange;

  // The owned timer; its ticks run TimerNu.
  TqkTimer* Timer() const { return m_timer; }
  // Where the clock reads the time of day; Now by default.
  std::function<TDateTime()> TimeSource;

  void TimerNu(TObject* Sender);
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  virtual void DoChange();
  bool IsNew() const;
  void Setnow();

 private:
  TDateTime CurrentTime() const { return TimeSource ? TimeSource() : Now(); }

  TqkTimer* m_timer = nullptr;
  bool m_showSeconds = false;
  // The time last shown; the hour is kept too so that a jump of whole
  // hours is noticed.
  int m_lastHour = 0;
  std::uint16_t m_lastMinute = 0;
  std::uint16_t m_lastSecond = 0;
};

}  // namespace qk
