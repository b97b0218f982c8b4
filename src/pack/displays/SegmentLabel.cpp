// TqCustomSegmentLabel, TqSegmentLabel and TqSegmentClock: mapping the
// caption onto the digits, and the published tables.
#include "quorvelkit/pack/displays/SegmentLabel.h"

#include "quorvelkit/controls/Publish.h"
#include "quorvelkit/rtl/CodePage.h"

namespace qk {

namespace {

// Spreads a caption over a row of segment digits and publishes the properties of the label and the
// clock built on such a row. DoCaption converts the text to one-byte codes and hands each digit a
// character with its punctuation through SetLook, which repaints only if something changed. The
// publishing helpers are templates because label and clock have members of the same names but are
// registered as separate classes.
const TTypeInfo* ByteType() {
  return SubrangeType("Byte", 0, 255);
}

}  // namespace

// --- the custom label

void TqCustomSegmentLabel::DoCaption() {
  // Digits take the text's Windows-1252 codes; a character the code page
  // lacks shows as "?".
  const std::string text = Utf8ToCp1252(Caption());
  // pos and i advance separately, since punctuation uses up text but no digit. "12:30" on four
  // digits gives "1", "2" with a colon, "3" and "0".
  std::size_t pos = 0;
  int i = 0;
  while (i < NumberOfChars()) {
    TqSegment* digit = Digit(i);
    if (pos >= text.size()) {
      // The walk goes on past the end of the text so that leftover digits are blanked and don't
      // keep an older caption.
      digit->SetLook(' ', spNone);
      ++i;
      continue;
    }
    const auto ch = static_cast<qChar>(text[pos++]);
    // The character, then the points and colons that follow it (the last
    // wins). Once the last digit has its character the walk ends, so a point
    // after it is not shown.
    qSegPunktur p = spNone;
    // Only punctuation after a character is folded in. At the start of the text, a ":" is taken as
    // a character and gets a digit of its own.
    while (i + 1 < NumberOfChars() && pos < text.size()) {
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

// --- the label

TqSegmentLabel::TqSegmentLabel(TComponent* AOwner) : inherited(AOwner) {
  TControlStyle style = ControlStyle();
  style.Include(csSetCaption);
  style.Include(csOpaque);
  SetControlStyle(style);
  // The digits must exist before DoCaption runs, as it writes only to the first NumberOfChars() of
  // them.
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
  // While the row follows its parent's colour, Color is not stored, so the form doesn't record a
  // colour that isn't the row's own.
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

void TqSegmentClock::Publish(TPublisher<TqSegmentClock>& p) {
  // Caption and NumberOfChars are left out of this table: TqRowClock writes the caption from the
  // time, and SetSek picks the number of digits.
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

}  // namespace qk
