/*
 * Implements the pen and brush that a canvas draws with, and their translation into the gdi
 * layer's structures. Setters ignore a value that is already set and otherwise store it and call
 * Changed, which is how a canvas learns to select the tool again. GetLogPen and GetLogBrush turn
 * the current settings into what the context takes. System colours are resolved at that moment,
 * not when they are set.
 */
#include "quorvelkit/graphics/GraphicsObject.h"

#include "quorvelkit/classes/TypeInfo.h"
#include "quorvelkit/graphics/Bitmap.h"

namespace qk {

void TGraphicsObject::Changed() {
  FireEvent(this, OnChange, this);
}

const TTypeInfo* PenStyleType() {
  static const TTypeInfo* t = EnumType("TPenStyle", {"psSolid", "psDash", "psDot", "psDashDot",
                                                     "psDashDotDot", "psClear", "psInsideFrame"});
  return t;
}

const TTypeInfo* PenModeType() {
  static const TTypeInfo* t =
      EnumType("TPenMode", {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy",
                            "pmMergePenNot", "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen",
                            "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor", "pmNotXor"});
  return t;
}

const TTypeInfo* BrushStyleType() {
  static const TTypeInfo* t =
      EnumType("TBrushStyle", {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
                               "bsBDiagonal", "bsCross", "bsDiagCross"});
  return t;
}

int PenModeToRop2(TPenMode mode) {
  using namespace gdi;
  // Indexed by TPenMode, so the entries must keep the order of that enumeration: pmXor, at 14,
  // finds R2_XORPEN. A value outside the table falls back to plain copying.
  static constexpr int kRop2[] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,
                                  R2_COPYPEN,     R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
                                  R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,    R2_NOTMERGEPEN,
                                  R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};
  const int i = static_cast<int>(mode);
  return i >= 0 && i < 16 ? kRop2[i] : R2_COPYPEN;
}

// --- TPen -----------------------------------------------------------------

void TPen::Publish(TPublisher<TPen>& p) {
  p.Integer("Color", &TPen::Color, &TPen::SetColor, clBlack, ColorType());
  p.Enum("Mode", &TPen::Mode, &TPen::SetMode, pmCopy, PenModeType());
  p.Enum("Style", &TPen::Style, &TPen::SetStyle, psSolid, PenStyleType());
  p.Integer("Width", &TPen::Width, &TPen::SetWidth, 1);
}

void TPen::SetColor(TColor v) {
  v = StripPaletteFlag(v);
  if (v == m_color) return;
  m_color = v;
  Changed();
}

void TPen::SetMode(TPenMode v) {
  if (v == m_mode) return;
  m_mode = v;
  Changed();
}

void TPen::SetStyle(TPenStyle v) {
  if (v == m_style) return;
  m_style = v;
  Changed();
}

void TPen::SetWidth(int v) {
  // Widths of 0 or less become 1, before the comparison, so setting 0 on a pen of width 1 does not
  // notify.
  if (v < 1) v = 1;
  if (v == m_width) return;
  m_width = v;
  Changed();
}

void TPen::Assign(const TPersistent* Source) {
  if (auto* p = dynamic_cast<const TPen*>(Source)) {
    if (p == this) return;
    m_color = p->m_color, m_mode = p->m_mode, m_style = p->m_style, m_width = p->m_width;
    // Unlike the setters, this notifies even if all values were equal; TCanvasSaver relies on that
    // to have the tools selected again.
    Changed();
    return;
  }
  inherited::Assign(Source);
}

gdi::LogPen TPen::GetLogPen() const {
  static constexpr gdi::PenStyle kStyles[] = {gdi::PenStyle::Solid,      gdi::PenStyle::Dash,
                                              gdi::PenStyle::Dot,        gdi::PenStyle::DashDot,
                                              gdi::PenStyle::DashDotDot, gdi::PenStyle::Clear,
                                              gdi::PenStyle::InsideFrame};
  gdi::LogPen lp;
  // The remainder keeps a value past the end inside the table: 7 becomes 0, solid.
  lp.Style = kStyles[static_cast<int>(m_style) % 7];
  lp.Width = m_width;
  lp.Color = ColorToRGB(m_color);
  return lp;
}

// --- TBrush ---------------------------------------------------------------

void TBrush::Publish(TPublisher<TBrush>& p) {
  p.Integer("Color", &TBrush::Color, &TBrush::SetColor, clWhite, ColorType());
  p.Enum("Style", &TBrush::Style, &TBrush::SetStyle, bsSolid, BrushStyleType());
}

void TBrush::SetColor(TColor v) {
  v = StripPaletteFlag(v);
  // A clear brush goes on even with the same colour, because giving it a colour turns it solid.
  if (v == m_color && m_style != bsClear) return;
  m_color = v;
  if (m_style == bsClear) m_style = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle v) {
  // With a pattern set, choosing the current style again still has to go through, to drop the
  // bitmap.
  if (v == m_style && !m_bitmap) return;
  m_style = v;
  m_bitmap = nullptr;  // choosing a style ends a pattern brush
  Changed();
}

void TBrush::SetBitmap(TBitmap* v) {
  if (v == m_bitmap) return;
  // The brush keeps a plain pointer and does not delete the bitmap, so the bitmap must live as
  // long as it is set here.
  m_bitmap = v;
  Changed();
}

void TBrush::Changed() {
  // The cached pattern may belong to the previous bitmap, so it is rebuilt on the next use.
  m_pattern.reset();
  inherited::Changed();
}

void TBrush::Assign(const TPersistent* Source) {
  if (auto* b = dynamic_cast<const TBrush*>(Source)) {
    if (b == this) return;
    // Both brushes now refer to the same bitmap object.
    m_color = b->m_color, m_style = b->m_style, m_bitmap = b->m_bitmap;
    Changed();
    return;
  }
  inherited::Assign(Source);
}

gdi::LogBrush TBrush::GetLogBrush() const {
  static constexpr gdi::BrushStyle kStyles[] = {
      gdi::BrushStyle::Solid,    gdi::BrushStyle::Clear,     gdi::BrushStyle::Horizontal,
      gdi::BrushStyle::Vertical, gdi::BrushStyle::FDiagonal, gdi::BrushStyle::BDiagonal,
      gdi::BrushStyle::Cross,    gdi::BrushStyle::DiagCross};
  gdi::LogBrush lb;
  lb.Color = ColorToRGB(m_color);
  // A bitmap with content takes precedence over the style; an empty one is passed over and the
  // style applies.
  if (m_bitmap && !m_bitmap->Empty()) {
    // Built once and reused until Changed clears it, so painting on the bitmap later doesn't by
    // itself renew the pattern.
    if (!m_pattern) m_pattern = std::make_shared<const gdi::Surface>(m_bitmap->Image());
    lb.Style = gdi::BrushStyle::Pattern;
    lb.Pattern = m_pattern;
    return lb;
  }
  lb.Style = kStyles[static_cast<int>(m_style) % 8];
  return lb;
}

}  // namespace qk
