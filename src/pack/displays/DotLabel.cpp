// TqkCustomDotLabel, TqkDotLabel and TqkDotClock: the row of cells, its
// size snapping, caption mapping, mouse relays and the clock's tick.
#include "quorvelkit/pack/displays/DotLabel.h"

#include <algorithm>

#include "quorvelkit/controls/Application.h"
#include "quorvelkit/controls/Publish.h"
#include "quorvelkit/rtl/CodePage.h"

namespace qk {

namespace {

}  // namespace

// ---- TqkCustomDotLabel ----

TqkCustomDotLabel::TqkCustomDotLabel(TComponent* AOwner) : inherited(AOwner) {
  TControlStyle style = ControlStyle();
  style.Exclude(csOpaque);
  SetControlStyle(style);
  m_litColor = 0x00FF00;
  m_unLitColor = 0x002000;
  m_size = 1;
  TControl::SetColor(clBlack);
  m_caption.clear();
  m_style = qkdsRound;
  m_useGap = true;
}

// True when c is still among the components this one owns. Free destroys
// owned components before the destructors run, so a destructor may only
// delete what is still listed.
static bool StillOwns(const TComponent& owner, const TComponent* c) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    if (owner.Components(i) == c) return true;
  }
  return false;
}

TqkCustomDotLabel::~TqkCustomDotLabel() {
  for (TqkDotSegment*& cell : m_cells) {
    if (cell && StillOwns(*this, cell)) delete cell;
    cell = nullptr;
  }
  std::erase_if(m_retired, [this](TqkDotSegment* c) { return !StillOwns(*this, c); });
  FreeRetiredCells();
}

void TqkCustomDotLabel::Publish(TPublisher<TqkCustomDotLabel>& p) {
  using C = TqkCustomDotLabel;
  p.Integer("Height", &C::Height, &C::SetHeight, 0).NoDefault();
  p.Integer("Width", &C::Width, &C::SetWidth, 0).NoDefault();
  p.Bool("UseGap", &C::UseGap, &C::SetGap, true);
  p.Enum("Style", &C::Style, &C::SetStyle, qkdsRound, qkDotStyleType());
}

void TqkCustomDotLabel::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  (void)Proc, (void)Root;
}

void TqkCustomDotLabel::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove) {
    for (TqkDotSegment*& cell : m_cells) {
      if (cell == AComponent) cell = nullptr;
    }
    std::erase(m_retired, AComponent);
  }
  inherited::Notification(AComponent, Operation);
}

TqkDotSegment* TqkCustomDotLabel::Cell(int i) const {
  return i >= 0 && i < m_count ? m_cells[static_cast<std::size_t>(i)] : nullptr;
}

template <class F>
void TqkCustomDotLabel::Relay(F&& call) {
  // The handler may free this label; touch nothing of it afterwards then.
  std::weak_ptr<void> alive = AliveToken();
  ++m_relayDepth;
  try {
    call();
  } catch (...) {
    if (!alive.expired()) EndRelay();
    throw;
  }
  if (!alive.expired()) EndRelay();
}

void TqkCustomDotLabel::EndRelay() {
  --m_relayDepth;
  if (m_relayDepth > 0 || m_retired.empty() || m_freeQueued || !Application) return;
  // A nested loop inside a relayed handler may run the call early; the
  // relay queues it again when it is over.
  m_freeQueued = true;
  Application->QueueDeferredCall(this, [this] {
    m_freeQueued = false;
    if (m_relayDepth == 0) FreeRetiredCells();
  });
}

void TqkCustomDotLabel::FreeRetiredCells() {
  std::vector<TqkDotSegment*> retired;
  retired.swap(m_retired);
  for (TqkDotSegment* cell : retired) delete cell;
}

void TqkCustomDotLabel::SetCount(int n) {
  m_count = static_cast<std::uint8_t>(std::clamp(n, 0, 255));
  for (TqkDotSegment*& cell : m_cells) {
    if (!cell) continue;
    if (m_relayDepth > 0) {
      // Still delivering an event: hide it now, free it once that is over.
      cell->SetVisible(false);
      m_retired.push_back(cell);
    } else {
      delete cell;
    }
    cell = nullptr;
  }
  SetWidth(1);
  SetHeight(1);
  if (m_count == 0) return;
  const int cellWidth = DotGeometry(m_size).width;
  for (int i = 0; i < m_count; ++i) {
    auto* cell = new TqkDotSegment(this);
    cell->SetParent(this);
    cell->SetSegSize(m_size);
    cell->SetLeft(i * cellWidth);
    cell->SetTop(0);
    cell->SetLitColor(m_litColor);
    cell->SetUnLitColor(m_unLitColor);
    cell->TControl::SetColor(Color());
    cell->SetVisible(true);
    cell->SetStyle(m_style);
    cell->SetGap(m_useGap);
    cell->TControl::OnMouseDown = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) {
      Relay([&] {
        FireEvent(this, OnMouseDown, this, b, s, x, y);
      });
    };
    cell->TControl::OnMouseUp = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) {
      Relay([&] {
        FireEvent(this, OnMouseUp, this, b, s, x, y);
      });
    };
    cell->TControl::OnMouseMove = [this](TObject*, TShiftState s, int x, int y) {
      Relay([&] {
        FireEvent(this, OnMouseMove, this, s, x, y);
      });
    };
    cell->TControl::OnClick = [this](TObject*) {
      Relay([&] {
        FireEvent(this, OnClick, this);
      });
    };
    cell->TControl::OnDblClick = [this](TObject*) {
      Relay([&] {
        FireEvent(this, OnDblClick, this);
      });
    };
    cell->SetParentShowHint(true);
    m_cells[static_cast<std::size_t>(i)] = cell;
  }
  DoCaption();
}

void TqkCustomDotLabel::DoUpdate() {
  SetCount(m_count);
}

void TqkCustomDotLabel::SetElements(int value) {
  value = std::clamp(value, 0, 255);
  if (value == m_count) return;
  SetCount(value);
}

void TqkCustomDotLabel::SetSize(int value) {
  value = std::clamp(value, 1, 255);
  if (value == m_size) return;
  m_size = static_cast<std::uint8_t>(value);
  DoUpdate();
}

void TqkCustomDotLabel::SetWidth(int value) {
  if (value == Width()) return;
  TControl::SetWidth(DotGeometry(m_size).width * m_count);
}

void TqkCustomDotLabel::SetHeight(int value) {
  if (value == Height()) return;
  TControl::SetHeight(DotGeometry(m_size).height);
}

void TqkCustomDotLabel::WMEraseBkgnd(TMessage& Message) {
  // The cells cover the whole label: never erase beneath them.
  Message.Result = 1;
}

void TqkCustomDotLabel::WMSize(TMessage& Message) {
  inherited::WMSize(Message);
  SetHeight(1);
  SetWidth(1);
}


void TqkCustomDotLabel::SetCaption(const std::string& value) {
  m_caption = value.empty() ? std::string(" ") : value;
  DoCaption();
}

void TqkCustomDotLabel::DoCaption() {
  const std::string text = Utf8ToCp1252(m_caption);
  for (int i = 0; i < m_count; ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    const std::uint8_t code = at < text.size() ? static_cast<std::uint8_t>(text[at]) : ' ';
    m_cells[at]->SetChar(code);
  }
}

void TqkCustomDotLabel::SetColor(TColor value) {
  if (value == Color()) return;
  TControl::SetColor(value);
  for (int i = 0; i < m_count; ++i) m_cells[static_cast<std::size_t>(i)]->TControl::SetColor(value);
}

void TqkCustomDotLabel::SetParentColor(bool value) {
  if (value == ParentColor()) return;
  TControl::SetParentColor(value);
  for (int i = 0; i < m_count; ++i) m_cells[static_cast<std::size_t>(i)]->SetParentColor(value);
}

void TqkCustomDotLabel::SetVisible(bool value) {
  if (value == Visible()) return;
  TControl::SetVisible(value);
  for (int i = 0; i < m_count; ++i) m_cells[static_cast<std::size_t>(i)]->SetVisible(value);
}

void TqkCustomDotLabel::SetLitColor(TColor value) {
  if (value == m_litColor) return;
  m_litColor = value;
  for (int i = 0; i < m_count; ++i) m_cells[static_cast<std::size_t>(i)]->SetLitColor(value);
}

void TqkCustomDotLabel::SetUnLitColor(TColor value) {
  if (value == m_unLitColor) return;
  m_unLitColor = value;
  for (int i = 0; i < m_count; ++i) m_cells[static_cast<std::size_t>(i)]->SetUnLitColor(value);
}

void TqkCustomDotLabel::SetGap(bool value) {
  if (value == m_useGap) return;
  m_useGap = value;
  for (int i = 0; i < m_count; ++i) m_cells[static_cast<std::size_t>(i)]->SetGap(value);
}

void TqkCustomDotLabel::SetStyle(qkDotStyle value) {
  if (value == m_style) return;
  m_style = value;
  for (int i = 0; i < m_count; ++i) m_cells[static_cast<std::size_t>(i)]->SetStyle(value);
}

// ---- published tables of the two labels ----

namespace {

template <class C>
void PublishRelays(TPublisher<C>& p) {
  // The label's own relay fields, which hide the inherited events.
  publish::OnMouseDown(p), publish::OnMouseUp(p), publish::OnMouseMove(p);
  publish::OnClick(p), publish::OnDblClick(p);
}

template <class C>
void PublishColors(TPublisher<C>& p) {
  p.Integer("LitColor", &C::LitColor, &C::SetLitColor, 0x00FF00, ColorType());
}

}  // namespace

TqkDotLabel::TqkDotLabel(TComponent* AOwner) : inherited(AOwner) {
  TControlStyle style = ControlStyle();
  style.Include(csSetCaption);
  style.Include(csOpaque);
  SetControlStyle(style);
  SetCount(11);
  if (ComponentState().Contains(csDesigning)) SetCaption("Quorvelland");
  DoCaption();
}

void TqkDotLabel::Publish(TPublisher<TqkDotLabel>& p) {
  using C = TqkDotLabel;
  PublishRelays(p);
  p.String("Caption", &C::Caption, &C::SetCaption).NoDefault();
  p.Integer("Color", &C::Color, &C::SetColor, clBlack, ColorType());
  p.Integer("Cursor", &C::Cursor, &C::SetCursor, crDefault, SubrangeType("TCursor", -32768, 32767));
  p.String("Hint", &C::Hint, &C::SetHint);
  PublishColors(p);
  p.Integer("NumberOfChars", &C::NumberOfChars, &C::SetElements, 11, SubrangeType("Byte", 0, 255));
  p.Bool("ParentColor", &C::ParentColor, &C::SetParentColor, false);
  p.Bool("ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint, true);
  p.Bool("ShowHint", &C::ShowHint, &C::SetShowHint, false).Stored([](const C& c) {
    return !c.ParentShowHint();
  });
  p.Integer("Size", &C::Size, &C::SetSize, 1, qkDotSegSizeType());
  p.Bool("Visible", &C::Visible, &C::SetVisible, true);
  p.Integer("UnLitColor", &C::UnLitColor, &C::SetUnLitColor, 0x002000, ColorType());
}

// ---- TqkDotClock ----

TqkDotClock::TqkDotClock(TComponent* AOwner) : inherited(AOwner) {
  m_lastMinute = 0;
  m_lastSecond = 0;
  m_showSeconds = false;
  SetCount(5);
  Setnow();
  m_timer = new TqkTimer(this);
  m_timer->SetOnTimer([this](TObject* Sender) { TimerNu(Sender); });
}

TqkDotClock::~TqkDotClock() {
  if (m_timer && StillOwns(*this, m_timer)) delete m_timer;
  m_timer = nullptr;
}

void TqkDotClock::Publish(TPublisher<TqkDotClock>& p) {
  using C = TqkDotClock;
  p.Enum("Priority", &C::Priority, &C::SetPriority, tpNormal, ThreadPriorityType());
  p.Integer("Color", &C::Color, &C::SetColor, clBlack, ColorType());
  p.Integer("Cursor", &C::Cursor, &C::SetCursor, crDefault, SubrangeType("TCursor", -32768, 32767));
  p.String("Hint", &C::Hint, &C::SetHint);
  p.Bool("ShowSeconds", &C::ShowSeconds, &C::SetSek, false);
  PublishRelays(p);
  p.Event("OnTimeChange", &C::OnTimeChange);
  p.Bool("ShowHint", &C::ShowHint, &C::SetShowHint, false).Stored([](const C& c) {
    return !c.ParentShowHint();
  });
  p.Bool("ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint, true);
  p.Bool("Visible", &C::Visible, &C::SetVisible, true);
  p.Bool("ParentColor", &C::ParentColor, &C::SetParentColor, false);
  PublishColors(p);
  p.Integer("UnLitColor", &C::UnLitColor, &C::SetUnLitColor, 0x002000, ColorType());
  p.Integer("Size", &C::Size, &C::SetSize, 1, qkDotSegSizeType());
}

void TqkDotClock::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent == m_timer) m_timer = nullptr;
  inherited::Notification(AComponent, Operation);
}

TThreadPriority TqkDotClock::Priority() const {
  return m_timer ? m_timer->Priority() : tpNormal;
}

void TqkDotClock::SetPriority(TThreadPriority value) {
  if (m_timer) m_timer->SetPriority(value);
}

void TqkDotClock::SetSek(bool value) {
  if (value == m_showSeconds) return;
  m_showSeconds = value;
  SetElements(value ? 8 : 5);
}

void TqkDotClock::TimerNu(TObject* Sender) {
  (void)Sender;
  if (IsNew()) Setnow();
}

bool TqkDotClock::IsNew() const {
  int hour, minute, second, msec;
  DecodeTime(CurrentTime(), hour, minute, second, msec);
  if (hour != m_lastHour || minute != m_lastMinute) return true;
  return m_showSeconds && second != m_lastSecond;
}

void TqkDotClock::Setnow() {
  const TDateTime now = CurrentTime();
  int hour, minute, second, msec;
  DecodeTime(now, hour, minute, second, msec);
  m_lastHour = hour;
  m_lastMinute = static_cast<std::uint16_t>(minute);
  m_lastSecond = static_cast<std::uint16_t>(second);
  SetCaption(TimeToStr(now));
  DoChange();
}

void TqkDotClock::DoChange() {
  FireEvent(this, OnTimeChange, this);
}

}  // namespace qk
