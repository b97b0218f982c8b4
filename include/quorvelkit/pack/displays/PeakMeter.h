// TqkPeakOmeter (unit Qseg): a bar-graph level meter of NumberOfBars
// blocks in three colour zones, lit below the current level.
#pragma once

#include <cstdint>

#include "quorvelkit/pack/Registration.h"
#include "quorvelkit/pack/displays/DotSegment.h"

namespace qk {

enum qkpOrientation : std::uint8_t { qkpVertical, qkpHorizontal };
const TTypeInfo* qkpOrientationType();

// The level and the two zone boundaries are kept as whole percentages of
// Min to Max, so Value reads back quantised, and a change of range keeps
// the display where it is. An empty range (Min = Max) reads as level 0 %
// with Value = Min. While a form loads, Min and Max are taken as stored and
// reconciled in Loaded, so a stored range is never clamped by the default
// one.
class TqkPeakOmeter : public TGraphicControl {
  QK_CLASS(TqkPeakOmeter, TGraphicControl)

  explicit TqkPeakOmeter(TComponent* AOwner);
  static void Publish(TPublisher<TqkPeakOmeter>& p);

  int Min() const { return m_min; }
  void SetMin(int value);
  int Max() const { return m_max; }
  void SetMax(int value);
  bool UseGap() const { return m_useGap; }
  void SetUseGap(bool value);
  qkpOrientation Orientation() const { return m_orientation; }
  void SetOrientation(qkpOrientation value);
  int GetValue() const { return FromPercent(m_level); }
  void SetValue(int value);
  int GetColPos2() const { return FromPercent(m_pos2); }
  void SetColPos2(int value);
  int GetColPos3() const { return FromPercent(m_pos3); }
  void SetColPos3(int value);
  TColor LitColor1() const { return m_lit[0]; }
  void SetCol1(TColor value) { SetColour(m_lit[0], value); }
  TColor UnLitColor1() const { return m_unlit[0]; }
  void SetUnCol1(TColor value) { SetColour(m_unlit[0], value); }
  TColor LitColor2() const { return m_lit[1]; }
  void SetCol2(TColor value) { SetColour(m_lit[1], value); }
  TColor UnLitColor2() const { return m_unlit[1]; }
  void SetUnCol2(TColor value) { SetColour(m_unlit[1], value); }
  TColor LitColor3() const { return m_lit[2]; }
  void SetCol3(TColor value) { SetColour(m_lit[2], value); }
  TColor UnLitColor3() const { return m_unlit[2]; }
  void SetUnCol3(TColor value) { SetColour(m_unlit[2], value); }
  int NumberOfBars() const { return m_bars; }
  // Not clamped: fewer than one bar paints the background only.
  void SetNum(int value);
  qkDotStyle Style() const { return m_style; }
  void SetStyle(qkDotStyle value);

  // The stored percentages (the level reads 0 over an empty range).
  int LevelPercent() const { return m_min == m_max ? 0 : m_level; }
  int Color2Percent() const { return m_pos2; }
  int Color3Percent() const { return m_pos3; }

  TNotifyEvent OnPaint;
  TNotifyEvent OnChange;

  void Paint() override;
  void Loaded() override;

 private:
  // (v clamped to Min..Max - Min) * 100 / (Max - Min), truncated; 0 for an
  // empty range.
  int ToPercent(int value) const;
  // (Max - Min) * (percent / 100) + Min, rounded half to even.
  int FromPercent(int percent) const;
  void SetAll();
  void SetColour(TColor& field, TColor value);
  bool Loading() const { return ComponentState().Contains(csLoading); }

  int m_min = 0;
  int m_max = 100;
  bool m_useGap = true;
  qkpOrientation m_orientation = qkpVertical;
  int m_level = 0;
  int m_pos2 = 75;
  int m_pos3 = 90;
  TColor m_lit[3] = {0x00FF00, 0x00FFFF, 0x0000FF};
  TColor m_unlit[3] = {0x002000, 0x002020, 0x000020};
  int m_bars = 25;
  qkDotStyle m_style = qkdsRect;
};

}  // namespace qk
