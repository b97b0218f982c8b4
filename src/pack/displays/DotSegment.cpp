// TqkDotSegment: published properties, the dot grid and Paint.
#include "quorvelkit/pack/displays/DotSegment.h"

#include <algorithm>

#include "quorvelkit/controls/Publish.h"
#include "quorvelkit/pack/frame/Conventions.h"

namespace qk {

// The type is built on the first call and the same pointer is returned from then on, so the
// segment and both labels share one description.
const TTypeInfo* qkDotStyleType() {
  static const TTypeInfo* type = EnumType("qkDotStyle", {"qkdsDot", "qkdsRect", "qkdsRound"});
  return type;
}

const TTypeInfo* qkDotSegSizeType() {
  // The bounds match the clamp in SetSegSize and must change together with it.
  static const TTypeInfo* type = SubrangeType("qkDotSegSize", 1, 255);
  return type;
}

TqkDotGeometry DotGeometry(int size) {
  // half is the margin around the grid and never drops below 1. Size 1 gives half 1 and pitch 3;
  // size 4 gives half 2 and pitch 6, so the width is kDotColumns * 6 + 4.
  const int half = std::max(1, size / 2);
  const int pitch = size + 2;
  return {half, pitch, kDotColumns * pitch + 2 * half, kDotRows * pitch + 2 * half};
}

namespace {

// The Size a requested width or height chooses, saturated to 8 bits.
int SizeFor(int extent, int divisor) {
  // The division rounds down: a width of 50 with divisor 23 gives size 2, and a width of 10 gives
  // 0, which is raised to 1.
  return std::clamp(extent / divisor, 1, 255);
}

}  // namespace

TqkDotSegment::TqkDotSegment(TComponent* AOwner) : inherited(AOwner) {
  TControlStyle style = ControlStyle();
  style.Include(csOpaque);
  SetControlStyle(style);
  TControl::SetColor(clBlack);
  // SetSegSize returns early on an unchanged value, so m_size must start out different from 1 for
  // this call to reach DoUpdate and fill the dot positions.
  SetSegSize(1);
  m_litColor = 0x00FF00;
  m_unLitColor = 0x002000;
  m_char = 32;
  // The dots are set directly to match the blank character, because SetChar(32) would return early
  // and never look them up.
  m_dots = 0;
  m_style = qkdsRound;
  m_useGap = true;
}

void TqkDotSegment::Publish(TPublisher<TqkDotSegment>& p) {
  using C = TqkDotSegment;
  publish::Drag(p);
  p.Char("Char", &C::Char, &C::SetChar, 32);
  publish::Color(p, clBlack);
  p.Integer("Height", &C::Height, &C::SetHeight, 0).NoDefault();
  p.Integer("LitColor", &C::LitColor, &C::SetLitColor, 0x00FF00, ColorType());
  p.Event("OnPaint", &C::OnPaint);
  publish::OnMouseDown(p), publish::OnMouseMove(p), publish::OnMouseUp(p);
  publish::OnClick(p), publish::OnDblClick(p);
  publish::OnDragDrop(p), publish::OnDragOver(p), publish::OnEndDrag(p);
  // Setting Color in the constructor leaves ParentColor false.
  publish::ParentColor(p, false);
  p.Bool("ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint, true);
  p.Bool("ShowHint", &C::ShowHint, &C::SetShowHint, false).Stored([](const C& c) {
    return !c.ParentShowHint();
  });
  p.Bool("Transparent", &C::Transparent, &C::SetTransparent, false);
  publish::Visible(p);
  p.Integer("Width", &C::Width, &C::SetWidth, 0).NoDefault();
  p.Integer("UnLitColor", &C::UnLitColor, &C::SetUnLitColor, 0x002000, ColorType());
  p.Integer("Size", &C::Size, &C::SetSegSize, 1, qkDotSegSizeType());
  p.Bool("UseGap", &C::UseGap, &C::SetGap, true);
  p.Enum("Style", &C::Style, &C::SetStyle, qkdsRound, qkDotStyleType());
}

void TqkDotSegment::SetChar(std::uint8_t value) {
  if (value == m_char) return;
  m_char = value;
  // The dot pattern is looked up once here, so Paint only has to test bits.
  m_dots = DotCharLook(value);
  Invalidate();
}

void TqkDotSegment::SetLitColor(TColor value) {
  if (value == m_litColor) return;
  m_litColor = value;
  Invalidate();
}

void TqkDotSegment::SetUnLitColor(TColor value) {
  if (value == m_unLitColor) return;
  m_unLitColor = value;
  Invalidate();
}

void TqkDotSegment::SetTransparent(bool value) {
  if (value == m_transparent) return;
  m_transparent = value;
  // Invalidate with the parent's background erased beneath, then paint at
  // once, so the parent shows through a transparent cell.
  const TControlStyle style = ControlStyle();
  TControlStyle erasing = style;
  erasing.Exclude(csOpaque);
  SetControlStyle(erasing);
  Invalidate();
  // The flag is restored at once; it was removed only for the Invalidate call above.
  SetControlStyle(style);
  Update();
}

void TqkDotSegment::SetSegSize(int value) {
  // Clamping before the narrowing to 8 bits turns 300 into 255; the cast alone would wrap it to
  // 44.
  value = std::clamp(value, 1, 255);
  if (value == m_size) return;
  m_size = static_cast<std::uint8_t>(value);
  DoUpdate();
}

void TqkDotSegment::SetGap(bool value) {
  if (value == m_useGap) return;
  m_useGap = value;
  Invalidate();
}

void TqkDotSegment::SetStyle(qkDotStyle value) {
  if (value == m_style) return;
  m_style = value;
  Invalidate();
}

// A width can't be set freely: it selects a size, and DoUpdate then sets width and height
// together. Asking for 50 selects size 2.
void TqkDotSegment::SetWidth(int value) {
  if (value == Width()) return;
  SetSegSize(SizeFor(value, 23));
}

void TqkDotSegment::SetHeight(int value) {
  if (value == Height()) return;
  SetSegSize(SizeFor(value, 29));
}

void TqkDotSegment::DoUpdate() {
  const TqkDotGeometry g = DotGeometry(m_size);
  // Each position is the left or top edge of a dot, not its centre. For size 4 they are 2, 8, 14
  // and so on.
  for (int i = 0; i < kDotColumns; ++i) m_cols[static_cast<std::size_t>(i)] = g.pitch * i + g.half;
  for (int j = 0; j < kDotRows; ++j) m_rows[static_cast<std::size_t>(j)] = g.pitch * j + g.half;
  // SetBounds is called directly because SetWidth and SetHeight would lead back into SetSegSize.
  SetBounds(Left(), Top(), g.width, g.height);
  Invalidate();
}

void TqkDotSegment::Paint() {
  TCanvas* canvas = Canvas();
  const int gap = m_useGap ? 1 : 0;
  // Without the gap a dot is as wide as the pitch, so neighbours touch; with it one pixel stays
  // free. At size 4 that is 6 or 5 pixels.
  const int extent = m_size + 2 - gap;
  const int corner = DotGeometry(m_size).half;
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetWidth(1);
  canvas->Brush()->SetStyle(bsSolid);
  if (!m_transparent) {
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(TRect{0, 0, Width(), Height()});
  }
  for (int j = 0; j < kDotRows; ++j) {
    for (int i = 0; i < kDotColumns; ++i) {
      // Bits run row by row from 1, so bit 0 of m_dots is never drawn. The top left dot is bit 1,
      // and the first dot of the second row is bit kDotColumns + 1.
      const int n = kDotColumns * j + i + 1;
      const TColor c = (m_dots >> n) & 1 ? m_litColor : m_unLitColor;
      // Pen and brush share the colour so that a dot has no visible outline.
      canvas->Pen()->SetColor(c);
      canvas->Brush()->SetColor(c);
      const int x = m_cols[static_cast<std::size_t>(i)];
      const int y = m_rows[static_cast<std::size_t>(j)];
      switch (m_style) {
        case qkdsDot:
          canvas->Ellipse(x, y, x + extent, y + extent);
          break;
        case qkdsRect:
          canvas->Rectangle(x, y, x + extent, y + extent);
          break;
        case qkdsRound:
          canvas->RoundRect(x, y, x + extent, y + extent, corner, corner);
          break;
      }
    }
  }
  // Runs last, so whatever the handler draws lies on top of the dots.
  DoOnPaint(this, OnPaint);
}

}  // namespace qk
