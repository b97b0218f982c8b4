// TqkDotSegment (unit Qseg): one character as a matrix of 7 x 9 dots, lit
// or unlit, looked up in the shared dot font that ChangeADotCharLook edits.
#pragma once

#include <array>
#include <cstdint>

#include "quorvelkit/controls/WinControl.h"
#include "quorvelkit/pack/Registration.h"

namespace qk {

// The shape of a dot (and of a peak-meter block).
enum qkDotStyle : std::uint8_t { qkdsDot, qkdsRect, qkdsRound };
const TTypeInfo* qkDotStyleType();
// The published size type: 1 to 25 in the designer, but the width and
// height setters may choose up to 255, and those must reload too.
const TTypeInfo* qkDotSegSizeType();

// Bit n stands for dot n (1 to 63); dot n lies in row (n - 1) / 7 and
// column (n - 1) % 7 from the top left. Bit 0 is always clear.
using TqkDotSet = std::uint64_t;

inline constexpr int kDotColumns = 7;
inline constexpr int kDotRows = 9;

// The font entry of a Windows-1252 character code; codes below 32 have no
// entry and light nothing.
TqkDotSet DotCharLook(std::uint8_t code);
// Replaces the font entry for codes 32 to 255 (others are ignored). Cells
// keep the pattern they copied until their Char next changes.
void ChangeADotCharLook(std::uint8_t code, const TqkDotSet& dots);
// Puts the whole font back to its initial contents.
void ResetDotFont();

// A TGraphicControl always 7p + 2h wide and 9p + 2h high (p = Size + 2,
// h = max(1, Size / 2)); the Width and Height setters only choose Size.
class TqkDotSegment : public TGraphicControl {
  QK_CLASS(TqkDotSegment, TGraphicControl)

  explicit TqkDotSegment(TComponent* AOwner);
  static void Publish(TPublisher<TqkDotSegment>& p);

  std::uint8_t Char() const { return m_char; }
  void SetChar(std::uint8_t value);
  TColor LitColor() const { return m_litColor; }
  void SetLitColor(TColor value);
  TColor UnLitColor() const { return m_unLitColor; }
  void SetUnLitColor(TColor value);
  bool Transparent() const { return m_transparent; }
  void SetTransparent(bool value);
  int Size() const { return m_size; }
  // Values beyond 1 to 255 saturate (Size is held in 8 bits).
  void SetSegSize(int value);
  bool UseGap() const { return m_useGap; }
  void SetGap(bool value);
  qkDotStyle Style() const { return m_style; }
  void SetStyle(qkDotStyle value);
  // Size := width / 23 (or height / 29), at least 1, when the value differs
  // from the current width (height).
  void SetWidth(int value);
  void SetHeight(int value);

  // The pattern shown: the font entry copied when Char last changed.
  TqkDotSet DotSet() const { return m_dots; }
  int ColumnLeft(int i) const { return m_cols.at(static_cast<std::size_t>(i)); }
  int RowTop(int j) const { return m_rows.at(static_cast<std::size_t>(j)); }

  TNotifyEvent OnPaint;

  void Paint() override;

 protected:
  // Recomputes the dot grid, resizes the cell to it and invalidates.
  virtual void DoUpdate();

 private:
  std::uint8_t m_char = 32;
  TqkDotSet m_dots = 0;
  TColor m_litColor = 0x00FF00;
  TColor m_unLitColor = 0x002000;
  bool m_transparent = false;
  std::uint8_t m_size = 0;
  bool m_useGap = true;
  qkDotStyle m_style = qkdsRound;
  std::array<int, kDotColumns> m_cols{};
  std::array<int, kDotRows> m_rows{};
};

// Cell geometry for a size: the half unit h, the pitch p, and the cell's
// width 7p + 2h and height 9p + 2h.
struct TqkDotGeometry {
  int half, pitch, width, height;
};
TqkDotGeometry DotGeometry(int size);

}  // namespace qk
