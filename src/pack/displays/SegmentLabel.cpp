// TqCustomSegmentLabel, TqSegmentLabel and TqSegmentClock: building the row
// of digits, mapping the caption, relaying mouse events, the clock's tick.
#include "quorvelkit/pack/displays/SegmentLabel.h"

#include <algorithm>

#include "quorvelkit/controls/Application.h"
#include "quorvelkit/controls/Publish.h"
#include "quorvelkit/rtl/CodePage.h"
#include "quorvelkit/rtl/DateTime.h"

namespace qk {

namespace {

const TTypeInfo* ByteType() {
  return SubrangeType("Byte", 0, 255);
}

}  // namespace

// --- the custom label

TqCustomSegmentLabel::TqCustomSegmentLabel(TComponent* AOwner) : inherited(AOwner) {
  TControlStyle style = ControlStyle();
  style.Exclude(csOpaque);
  SetControlStyle(style);
  TControl::SetColor(clBlack);
}

TqCustomSegmentLabel::~TqCustomSegmentLabel() {
  FreeDigits();
  FreeRetired();
}

void TqCustomSegmentLabel::BeforeDestruction() {
  FreeDigits();
  FreeRetired();
  inherited::BeforeDestruction();
}

TqSegment* TqCustomSegmentLabel::Digit(int i) const {
  return i >= 0 && i < m_count ? m_digits[static_cast<std::size_t>(i)] : nullptr;
}

void TqCustomSegmentLabel::FreeDigits() {
  for (TqSegment*& d : m_digits) {
    TqSegment* digit = d;
    d = nullptr;
    qk::Free(digit);
  }
}

void TqCustomSegmentLabel::RetireDigits() {
  for (TqSegment*& d : m_digits) {
    if (!d) continue;
    d->SetParent(nullptr);
    m_retired.push_back(d);
    d = nullptr;
  }
}

void TqCustomSegmentLabel::FreeRetired() {
  std::vector<TqSegment*> retired;
  retired.swap(m_retired);
  for (TqSegment* d : retired) qk::Free(d);
}

void TqCustomSegmentLabel::SetCount(int n) {
  m_count = std::clamp(n, 0, 255);
  if (m_relaying > 0) {
    RetireDigits();
  } else {
    FreeDigits();
  }
  SetWidth(1);
  SetHeight(1);
  for (int i = 0; i < m_count; ++i) {
    auto* digit = new TqSegment(this);
    digit->SetParent(this);
    digit->SetSegSize(m_size);
    digit->SetLeft(i * 19 * m_size);
    digit->SetTop(0);
    digit->SetLitColor(m_litColor);
    digit->SetUnLitColor(m_unLitColor);
    digit->SetColor(Color());
    digit->SetVisible(true);
    WireDigit(digit);
    digit->SetParentShowHint(true);
    m_digits[static_cast<std::size_t>(i)] = digit;
  }
  if (m_count > 0) DoCaption();
}

void TqCustomSegmentLabel::WireDigit(TqSegment* digit) {
  // Each relay may rebuild the row or free the label: the handler runs as a
  // copy, and the label is only touched again while it is alive.
  auto relay = [this](auto&& call) {
    std::weak_ptr<void> alive = AliveToken();
    ++m_relaying;
    try {
      call();
    } catch (...) {
      if (!alive.expired()) --m_relaying;
      throw;
    }
    if (alive.expired()) return;
    if (--m_relaying == 0 && !m_retired.empty() && !m_freePosted && Application) {
      // A handler still on the stack (a modal loop inside a relayed event)
      // may run the call early; the relay queues it again when it returns.
      m_freePosted = true;
      Application->QueueDeferredCall(this, [this] {
        m_freePosted = false;
        if (m_relaying == 0) FreeRetired();
      });
    }
  };
  digit->OnMouseDown = [this, relay](TObject*, TMouseButton b, TShiftState s, int x, int y) {
    relay([&] {
      FireEvent(this, OnMouseDown, this, b, s, x, y);
    });
  };
  digit->OnMouseUp = [this, relay](TObject*, TMouseButton b, TShiftState s, int x, int y) {
    relay([&] {
      FireEvent(this, OnMouseUp, this, b, s, x, y);
    });
  };
  digit->OnMouseMove = [this, relay](TObject*, TShiftState s, int x, int y) {
    relay([&] {
      FireEvent(this, OnMouseMove, this, s, x, y);
    });
  };
  digit->OnClick = [this, relay](TObject*) {
    relay([&] {
      FireEvent(this, OnClick, this);
    });
  };
  digit->OnDblClick = [this, relay](TObject*) {
    relay([&] {
      FireEvent(this, OnDblClick, this);
    });
  };
}

void TqCustomSegmentLabel::DoUpdate() {
  SetCount(m_count);
}

void TqCustomSegmentLabel::DoCaption() {
  // Digits take the text's Windows-1252 codes; a character the code page
  // lacks shows as "?".
  const std::string text = Utf8ToCp1252(m_caption);
  std::size_t pos = 0;
  int i = 0;
  while (i < m_count) {
    TqSegment* digit = m_digits[static_cast<std::size_t>(i)];
    if (pos >= text.size()) {
      digit->SetLook(' ', spNone);
      ++i;
      continue;
    }
    const auto ch = static_cast<qChar>(text[pos++]);
    // The character, then the points and colons that follow it (the last
    // wins). Once the last digit has its character the walk ends, so a point
    // after it is not shown.
    qSegPunktur p = spNone;
    while (i + 1 < m_count && pos < text.size()) {
      const char next = text[pos];
      if (next == '.' || next == ',') {
        p = spPunktum;
      } else if (next == ':' || next == ';') {
        p = spColon;
      } else {
        break;
      }
      ++pos;
    }
    digit->SetLook(ch, p);
    ++i;
  }
}

void TqCustomSegmentLabel::SetCaption(const std::string& value) {
  m_caption = value.empty() ? std::string(" ") : value;
  DoCaption();
}

void TqCustomSegmentLabel::SetColor(TColor value) {
  if (value == Color()) return;
  TControl::SetColor(value);
  for (int i = 0; i < m_count; ++i) m_digits[static_cast<std::size_t>(i)]->SetColor(value);
}

void TqCustomSegmentLabel::SetParentColor(bool value) {
  if (value == ParentColor()) return;
  TControl::SetParentColor(value);
  for (int i = 0; i < m_count; ++i) m_digits[static_cast<std::size_t>(i)]->SetParentColor(value);
}

void TqCustomSegmentLabel::SetVisible(bool value) {
  if (value == Visible()) return;
  TControl::SetVisible(value);
  for (int i = 0; i < m_count; ++i) m_digits[static_cast<std::size_t>(i)]->SetVisible(value);
}

void TqCustomSegmentLabel::SetLitColor(TColor value) {
  if (value == m_litColor) return;
  m_litColor = value;
  for (int i = 0; i < m_count; ++i) m_digits[static_cast<std::size_t>(i)]->SetLitColor(value);
}

void TqCustomSegmentLabel::SetUnLitColor(TColor value) {
  if (value == m_unLitColor) return;
  m_unLitColor = value;
  for (int i = 0; i < m_count; ++i) m_digits[static_cast<std::size_t>(i)]->SetUnLitColor(value);
}

void TqCustomSegmentLabel::SetElements(int value) {
  value = std::clamp(value, 0, 255);
  if (value == m_count) return;
  SetCount(value);
}

void TqCustomSegmentLabel::SetSize(int value) {
  value = std::clamp(value, 1, 255);
  if (value == m_size) return;
  m_size = value;
  DoUpdate();
}

void TqCustomSegmentLabel::SetWidth(int value) {
  if (value == Width()) return;
  SetBounds(Left(), Top(), 19 * m_size * m_count, Height());
}

void TqCustomSegmentLabel::SetHeight(int value) {
  if (value == Height()) return;
  SetBounds(Left(), Top(), Width(), 29 * m_size);
}

void TqCustomSegmentLabel::WMSize(TMessage& Message) {
  inherited::WMSize(Message);
  SetHeight(1);
  SetWidth(1);
}

// --- the label

TqSegmentLabel::TqSegmentLabel(TComponent* AOwner) : inherited(AOwner) {
  TControlStyle style = ControlStyle();
  style.Include(csSetCaption);
  style.Include(csOpaque);
  SetControlStyle(style);
  SetElements(11);
  if (ComponentState().Contains(csDesigning)) SetCaption("Quorvelland");
  DoCaption();
}

template <class C>
static void PublishRowEvents(TPublisher<C>& p) {
  p.Event("OnMouseDown", &C::OnMouseDown, "TMouseEvent");
  p.Event("OnMouseUp", &C::OnMouseUp, "TMouseEvent");
  p.Event("OnMouseMove", &C::OnMouseMove, "TMouseMoveEvent");
  p.Event("OnClick", &C::OnClick);
  p.Event("OnDblClick", &C::OnDblClick);
}

template <class C>
static void PublishRowLook(TPublisher<C>& p) {
  p.Integer("LitColor", &C::LitColor, &C::SetLitColor, clLime, ColorType());
  p.Integer("UnLitColor", &C::UnLitColor, &C::SetUnLitColor, 0x002000, ColorType());
  p.Integer("Size", &C::Size, &C::SetSize, 1, qSegSizeType());
}

template <class C>
static void PublishRowBounds(TPublisher<C>& p) {
  p.Integer("Width", &TControl::Width, &C::SetWidth, 0).NoDefault();
  p.Integer("Height", &TControl::Height, &C::SetHeight, 0).NoDefault();
}

template <class C>
static void PublishRowColor(TPublisher<C>& p) {
  p.Integer("Color", &C::Color, &C::SetColor, clBlack, ColorType()).Stored([](const C& c) {
    return !c.ParentColor();
  });
}

void TqCustomSegmentLabel::Publish(TPublisher<TqCustomSegmentLabel>& p) {
  PublishRowBounds(p);
}

void TqSegmentLabel::Publish(TPublisher<TqSegmentLabel>& p) {
  PublishRowEvents(p);
  p.String("Caption", &TqSegmentLabel::Caption, &TqSegmentLabel::SetCaption);
  PublishRowColor(p);
  p.Integer("LitColor", &TqSegmentLabel::LitColor, &TqSegmentLabel::SetLitColor, clLime,
            ColorType());
  p.Integer("NumberOfChars", &TqSegmentLabel::NumberOfChars, &TqSegmentLabel::SetElements, 11,
            ByteType());
  p.Bool("ParentColor", &TqSegmentLabel::ParentColor, &TqSegmentLabel::SetParentColor, false);
  publish::ShowHint(p);
  p.Integer("Size", &TqSegmentLabel::Size, &TqSegmentLabel::SetSize, 1, qSegSizeType());
  p.Bool("Visible", &TqSegmentLabel::Visible, &TqSegmentLabel::SetVisible, true);
  p.Integer("UnLitColor", &TqSegmentLabel::UnLitColor, &TqSegmentLabel::SetUnLitColor, 0x002000,
            ColorType());
}

// --- the clock

TqSegmentClock::TqSegmentClock(TComponent* AOwner) : inherited(AOwner) {
  m_lastMinute = 0;
  m_lastSecond = 0;
  m_showSeconds = false;
  SetElements(4);
  Setnow();
  m_timer = new TqkTimer(this);
  m_timer->SetOnTimer([this](TObject* Sender) { TimerNu(Sender); });
}

TqSegmentClock::~TqSegmentClock() {
  FreeTimer();
}

void TqSegmentClock::BeforeDestruction() {
  FreeTimer();
  inherited::BeforeDestruction();
}

void TqSegmentClock::FreeTimer() {
  TqkTimer* timer = m_timer;
  m_timer = nullptr;
  qk::Free(timer);
}

void TqSegmentClock::Publish(TPublisher<TqSegmentClock>& p) {
  p.Enum("Priority", &TqSegmentClock::Priority, &TqSegmentClock::SetPriority, tpNormal,
         ThreadPriorityType());
  PublishRowColor(p);
  p.Bool("ShowSeconds", &TqSegmentClock::ShowSeconds, &TqSegmentClock::SetSek, false);
  PublishRowEvents(p);
  p.Event("OnTimeChange", &TqSegmentClock::OnTimeChange);
  publish::ShowHint(p);
  p.Bool("Visible", &TqSegmentClock::Visible, &TqSegmentClock::SetVisible, true);
  p.Bool("ParentColor", &TqSegmentClock::ParentColor, &TqSegmentClock::SetParentColor, false);
  PublishRowLook(p);
}

TThreadPriority TqSegmentClock::Priority() const {
  return m_timer ? m_timer->Priority() : tpNormal;
}

void TqSegmentClock::SetPriority(TThreadPriority value) {
  if (m_timer) m_timer->SetPriority(value);
}

void TqSegmentClock::SetSek(bool value) {
  if (value == m_showSeconds) return;
  m_showSeconds = value;
  SetElements(value ? 6 : 4);
}

void TqSegmentClock::TimerNu(TObject* Sender) {
  (void)Sender;
  if (IsNew()) Setnow();
}

bool TqSegmentClock::IsNew() const {
  int hour = 0, minute = 0, second = 0, msec = 0;
  DecodeTime(TimeSource ? TimeSource() : Time(), hour, minute, second, msec);
  // The whole time shown is compared, hours included: a clock that is set
  // back or forward by whole hours must not keep showing the old hour.
  if (m_showSeconds) return hour * 3600 + minute * 60 + second != m_shownSeconds;
  return hour * 60 + minute != m_shownSeconds / 60;
}

void TqSegmentClock::Setnow() {
  const TDateTime now = TimeSource ? TimeSource() : Time();
  int hour = 0, minute = 0, second = 0, msec = 0;
  DecodeTime(now, hour, minute, second, msec);
  m_lastMinute = static_cast<std::uint16_t>(minute);
  m_lastSecond = static_cast<std::uint16_t>(second);
  m_shownSeconds = hour * 3600 + minute * 60 + second;
  SetCaption(TimeToStr(now));
  DoChange();
}

void TqSegmentClock::DoChange() {
  // A copy runs, so a handler may free the clock (and this handler with it).
  FireEvent(this, OnTimeChange, this);
}

}  // namespace qk
