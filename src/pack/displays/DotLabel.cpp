// TqkCustomDotLabel, TqkDotLabel and TqkDotClock: the cells' own looks,
// mapping the caption onto them, and the published tables.
#include "quorvelkit/pack/displays/DotLabel.h"

#include "quorvelkit/controls/Publish.h"
#include "quorvelkit/rtl/CodePage.h"

namespace qk {

// ---- TqkCustomDotLabel ----

void TqkCustomDotLabel::Publish(TPublisher<TqkCustomDotLabel>& p) {
  using C = TqkCustomDotLabel;
  // Height and Width can be set, but the value only serves to notice a difference; the row then
  // takes its extent from its cells.
  p.Integer("Height", &C::Height, &C::SetHeight, 0).NoDefault();
  p.Integer("Width", &C::Width, &C::SetWidth, 0).NoDefault();
  p.Bool("UseGap", &C::UseGap, &C::SetGap, true);
  p.Enum("Style", &C::Style, &C::SetStyle, qkdsRound, qkDotStyleType());
}

void TqkCustomDotLabel::DoCaption() {
  // In UTF-8 a character may take several bytes, in code page 1252 just one, so after the
  // conversion byte i belongs to cell i. For example "é" shrinks from two bytes to one and fills
  // one cell.
  const std::string text = Utf8ToCp1252(Caption());
  for (int i = 0; i < NumberOfChars(); ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    // Cells past the end of the text get a space, which clears what they showed before, and text
    // beyond the last cell is dropped. With 11 cells and "AB", cells 2 to 10 are blanked. The cast
    // keeps codes above 127 from turning negative.
    const std::uint8_t code = at < text.size() ? static_cast<std::uint8_t>(text[at]) : ' ';
    Cell(i)->SetChar(code);
  }
}

// SetCount calls this for each cell it creates; without it a rebuild would lose the chosen style
// and gap.
void TqkCustomDotLabel::DressCell(TqkDotSegment& cell) {
  cell.SetStyle(m_style);
  cell.SetGap(m_useGap);
}

void TqkCustomDotLabel::SetGap(bool value) {
  if (value == m_useGap) return;
  m_useGap = value;
  // Existing cells are changed in place with no rebuild; cells made later get the value through
  // DressCell.
  ForEachCell([value](TqkDotSegment& c) { c.SetGap(value); });
}

void TqkCustomDotLabel::SetStyle(qkDotStyle value) {
  if (value == m_style) return;
  m_style = value;
  ForEachCell([value](TqkDotSegment& c) { c.SetStyle(value); });
}

// ---- published tables of the two labels ----

namespace {

template <class C>
void PublishRelays(TPublisher<C>& p) {
  // The label's own relay fields, which hide the inherited events.
  publish::OnMouseDown(p), publish::OnMouseUp(p), publish::OnMouseMove(p);
  publish::OnClick(p), publish::OnDblClick(p);
}

// Covers LitColor alone; both tables publish UnLitColor themselves after this call.
template <class C>
void PublishColors(TPublisher<C>& p) {
  p.Integer("LitColor", &C::LitColor, &C::SetLitColor, 0x00FF00, ColorType());
}

}  // namespace

TqkDotLabel::TqkDotLabel(TComponent* AOwner) : inherited(AOwner) {
  TControlStyle style = ControlStyle();
  style.Include(csSetCaption);
  // Puts back the csOpaque flag that the TqCellRow constructor took out.
  style.Include(csOpaque);
  SetControlStyle(style);
  // The count must agree with the default of 11 published for NumberOfChars.
  SetCount(11);
  // The sample text appears only in the designer and has eleven letters, one for each cell.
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
  // Writes go through SetElements, which clamps to 0..255 and rebuilds the row only when the count
  // changes.
  p.Integer("NumberOfChars", &C::NumberOfChars, &C::SetElements, 11, SubrangeType("Byte", 0, 255));
  p.Bool("ParentColor", &C::ParentColor, &C::SetParentColor, false);
  p.Bool("ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint, true);
  // ShowHint is stored only when the label doesn't take the setting from its parent.
  p.Bool("ShowHint", &C::ShowHint, &C::SetShowHint, false).Stored([](const C& c) {
    return !c.ParentShowHint();
  });
  p.Integer("Size", &C::Size, &C::SetSize, 1, qkDotSegSizeType());
  p.Bool("Visible", &C::Visible, &C::SetVisible, true);
  p.Integer("UnLitColor", &C::UnLitColor, &C::SetUnLitColor, 0x002000, ColorType());
}

// ---- TqkDotClock ----

void TqkDotClock::Publish(TPublisher<TqkDotClock>& p) {
  using C = TqkDotClock;
  // This table, unlike that of TqkDotLabel, offers neither Caption nor NumberOfChars.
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

}  // namespace qk
