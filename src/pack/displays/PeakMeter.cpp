// TqkPeakOmeter: published properties, the percentage conversions and the
// off-screen Paint of the blocks.
#include "quorvelkit/pack/displays/PeakMeter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "quorvelkit/controls/Publish.h"
#include "quorvelkit/pack/frame/Conventions.h"
#include "quorvelkit/pack/frame/Offscreen.h"

namespace qk {

const TTypeInfo* qkpOrientationType() {
  static const TTypeInfo* type = EnumType("qkpOrientation", {"qkpVertical", "qkpHorizontal"});
  return type;
}

TqkPeakOmeter::TqkPeakOmeter(TComponent* AOwner) : inherited(AOwner) {
  TControlStyle style = ControlStyle();
  style.Include(csOpaque);
  SetControlStyle(style);
  m_useGap = true;
  m_level = 0;
  m_orientation = qkpVertical;
  m_lit[0] = 0x00FF00, m_unlit[0] = 0x002000;
  m_lit[1] = 0x00FFFF, m_unlit[1] = 0x002020;
  m_lit[2] = 0x0000FF, m_unlit[2] = 0x000020;
  m_pos2 = 75;
  m_pos3 = 90;
  m_bars = 25;
  TControl::SetColor(clBlack);
  SetBounds(Left(), Top(), 34, 152);
  m_min = 0;
  m_max = 100;
  m_style = qkdsRect;
  SetAll();
}

void TqkPeakOmeter::Publish(TPublisher<TqkPeakOmeter>& p) {
  using C = TqkPeakOmeter;
  p.Integer("Min", &C::Min, &C::SetMin, 0);
  p.Integer("Max", &C::Max, &C::SetMax, 100);
  p.Bool("UseGap", &C::UseGap, &C::SetUseGap, true);
  p.Enum("Orientation", &C::Orientation, &C::SetOrientation, qkpVertical, qkpOrientationType());
  // Stored by the percentages, not by what they read back: with Min below
  // 0 a lit level can read 0, and a zone boundary can read its default.
  p.Integer("Value", &C::GetValue, &C::SetValue, 0).NoDefault().Stored([](const C& c) {
    return c.m_level != 0;
  });
  p.Integer("LitColor1", &C::LitColor1, &C::SetCol1, 0x00FF00, ColorType());
  p.Integer("UnLitColor1", &C::UnLitColor1, &C::SetUnCol1, 0x002000, ColorType());
  p.Integer("LitColor2", &C::LitColor2, &C::SetCol2, 0x00FFFF, ColorType());
  p.Integer("UnLitColor2", &C::UnLitColor2, &C::SetUnCol2, 0x002020, ColorType());
  p.Integer("Color2Pos", &C::GetColPos2, &C::SetColPos2, 75).NoDefault().Stored([](const C& c) {
    return c.m_pos2 != 75;
  });
  p.Integer("LitColor3", &C::LitColor3, &C::SetCol3, 0x0000FF, ColorType());
  p.Integer("UnLitColor3", &C::UnLitColor3, &C::SetUnCol3, 0x000020, ColorType());
  p.Integer("Color3Pos", &C::GetColPos3, &C::SetColPos3, 90).NoDefault().Stored([](const C& c) {
    return c.m_pos3 != 90;
  });
  // Declared 10 to 100; a count set from code outside that still reloads.
  p.Integer("NumberOfBars", &C::NumberOfBars, &C::SetNum, 25);
  publish::Drag(p);
  publish::Color(p, clBlack);
  p.Inherited("Height").Default(152);
  p.Inherited("Width").Default(34);
  publish::OnMouseDown(p), publish::OnMouseMove(p), publish::OnMouseUp(p);
  publish::OnClick(p), publish::OnDblClick(p);
  publish::OnDragDrop(p), publish::OnDragOver(p), publish::OnEndDrag(p);
  // Setting Color in the constructor leaves ParentColor false.
  publish::ParentColor(p, false);
  p.Bool("ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint, true);
  p.Bool("ShowHint", &C::ShowHint, &C::SetShowHint, false).Stored([](const C& c) {
    return !c.ParentShowHint();
  });
  publish::Visible(p);
  p.Event("OnPaint", &C::OnPaint);
  p.Event("OnChange", &C::OnChange);
  p.Enum("Style", &C::Style, &C::SetStyle, qkdsRect, qkDotStyleType());
}

// ---- range and percentages ----

void TqkPeakOmeter::SetMin(int value) {
  if (value == m_min) return;
  m_min = value;
  if (!Loading() && m_min > m_max) m_min = m_max;
}

void TqkPeakOmeter::SetMax(int value) {
  if (value == m_max) return;
  m_max = value;
  if (!Loading() && m_max < m_min) m_max = m_min;
}

void TqkPeakOmeter::Loaded() {
  inherited::Loaded();
  // A stored Min above Max (only from an edited file) resolves as SetMin would.
  if (m_min > m_max) m_min = m_max;
}

int TqkPeakOmeter::ToPercent(int value) const {
  if (m_max <= m_min) return 0;
  const std::int64_t v = std::clamp(value, m_min, m_max);
  return static_cast<int>((v - m_min) * 100 / (std::int64_t{m_max} - m_min));
}

int TqkPeakOmeter::FromPercent(int percent) const {
  const double range = static_cast<double>(std::int64_t{m_max} - m_min);
  // nearbyint rounds halves to even in the default rounding mode.
  const double v = std::nearbyint(range * (percent / 100.0) + m_min);
  return static_cast<int>(std::clamp(v, static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max())));
}

void TqkPeakOmeter::SetValue(int value) {
  const int percent = ToPercent(value);
  if (percent == m_level) return;
  m_level = percent;
  SetAll();
  if (!FireEvent(this, OnChange, this)) return;  // the handler freed the meter
  Invalidate();
}

void TqkPeakOmeter::SetColPos2(int value) {
  const int percent = ToPercent(value);
  if (percent == m_pos2) return;
  m_pos2 = percent;
  SetAll();
  Invalidate();
}

void TqkPeakOmeter::SetColPos3(int value) {
  const int percent = ToPercent(value);
  if (percent == m_pos3) return;
  m_pos3 = percent;
  SetAll();
  Invalidate();
}

void TqkPeakOmeter::SetAll() {
  m_level = std::min(m_level, 101);
  m_pos2 = std::min(m_pos2, 101);
  m_pos3 = std::min(m_pos3, 101);
  if (m_pos2 > m_pos3) m_pos3 = m_pos2;
}

// ---- look ----

void TqkPeakOmeter::SetColour(TColor& field, TColor value) {
  if (value == field) return;
  field = value;
  Invalidate();
}

void TqkPeakOmeter::SetUseGap(bool value) {
  if (value == m_useGap) return;
  m_useGap = value;
  Invalidate();
}

void TqkPeakOmeter::SetOrientation(qkpOrientation value) {
  if (value == m_orientation) return;
  m_orientation = value;
  Invalidate();
}

void TqkPeakOmeter::SetNum(int value) {
  if (value == m_bars) return;
  m_bars = value;
  SetAll();
  Invalidate();
}

void TqkPeakOmeter::SetStyle(qkDotStyle value) {
  if (value == m_style) return;
  m_style = value;
  Invalidate();
}

void TqkPeakOmeter::Paint() {
  TqOffscreenPaint off(*this);
  TCanvas* canvas = off.Canvas();
  const int w = Width(), h = Height();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(TRect{0, 0, w, h});
  const int n = m_bars;
  if (n >= 1) {
    const int level = LevelPercent();
    const bool vertical = m_orientation == qkpVertical;
    const int t = ((vertical ? h : w) - 2) / n;
    const int r = t / 3;
    const int g = m_useGap ? 1 : 0;
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
    // With blocks of no thickness every block but the last has the same
    // rectangle, so only the last two can show: skip the rest (a huge count
    // set from code would otherwise take for ever).
    // The loop ends at k == n, so it stops for every count, INT_MAX too.
    const int first = t == 0 ? std::max(1, n - 1) : 1;
    for (int k = first;; ++k) {
      // Block k stands for the level (k - 1) x 100 / n percent (integer
      // division): evenly spread for every count, the same as a step of
      // 100 / n whenever n divides 100.
      const auto q = static_cast<int>(std::int64_t{k - 1} * 100 / n);
      const bool lit = q < level;
      const TColor* zone = lit ? m_lit : m_unlit;
      TColor c = zone[0];
      if (q >= m_pos2) c = zone[1];
      if (q >= m_pos3) c = zone[2];
      canvas->Pen()->SetColor(c);
      canvas->Brush()->SetColor(c);
      const bool last = k == n && m_style != qkdsDot;
      int x1, y1, x2, y2;
      if (vertical) {
        x1 = 1, x2 = w - 1;
        y1 = h - 1 - (k - 1) * t;
        y2 = last ? h - 1 - n * t : h - 1 - k * t + g;
      } else {
        y1 = 1, y2 = h - 1;
        x1 = (k - 1) * t + 1;
        x2 = last ? n * t + 1 : k * t + 1 - g;
      }
      // Corners may come in either order; the shapes take them normalised.
      const TRect box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
      switch (m_style) {
        case qkdsRect:
          canvas->Rectangle(box);
          break;
        case qkdsRound:
          canvas->RoundRect(box.Left, box.Top, box.Right, box.Bottom, r, r);
          break;
        case qkdsDot:
          canvas->Ellipse(box);
          break;
      }
      if (k == n) break;
    }
  }
  off.Flush();
  DoOnPaint(this, OnPaint);
}

}  // namespace qk
