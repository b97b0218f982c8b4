// TqSegment (unit Qseg): one cell of a sixteen-segment display, fourteen
// bars and two dots, lit from the shared glyph table that ChangeACharLook
// rewrites for every digit made (or re-assigned) afterwards.
#pragma once

#include <cstdint>

#include "quorvelkit/pack/Registration.h"
#include "quorvelkit/pack/frame/Conventions.h"

namespace qk {

using qChar = unsigned char;    // character codes 32 to 255
using qSegSize = std::uint8_t;  // the digit's scale; 1 to 15 by design, up to 255
enum qSegPunktur : std::uint8_t { spPunktum, spColon, spNone };
const TTypeInfo* qSegPunkturType();
const TTypeInfo* qSegSizeType();

// A set of segment numbers 1 to 16: bit n stands for segment n; bit 0 and
// bits 17 to 31 are always clear.
using TqSegmentSet = std::uint32_t;
inline constexpr TqSegmentSet kSegmentMask = 0x1FFFE;
constexpr TqSegmentSet Segment(int n) {
  return TqSegmentSet{1} << n;
}

// Stores the segment set as the glyph of ch for digits that take ch from now
// on; digits already showing ch keep their pattern. Codes below 32 are not
// in the table and are ignored; bits outside 1 to 16 are dropped.
void ChangeACharLook(qChar ch, TqSegmentSet segments);
// The current glyph of ch (empty for codes below 32).
TqSegmentSet SegmentGlyph(qChar ch);
// Puts the whole table back to its initial contents.
void ResetSegmentGlyphs();

class TqSegment : public TGraphicControl {
  QK_CLASS(TqSegment, TGraphicControl)
  explicit TqSegment(TComponent* AOwner);
  static void Publish(TPublisher<TqSegment>& p);

  qChar Char() const { return m_char; }
  void SetChar(qChar value);
  TColor LitColor() const { return m_litColor; }
  void SetLitColor(TColor value);
  TColor UnLitColor() const { return m_unlitColor; }
  void SetUnLitColor(TColor value);
  qSegPunktur Punktur() const { return m_punktur; }
  void SetPunktur(qSegPunktur value);
  bool Transparent() const { return m_transparent; }
  void SetTransparent(bool value);
  int Size() const { return m_size; }
  // Sizes outside 1 to 255 are taken as the nearest of the two.
  void SetSegSize(int value);
  // These only choose Size (width / 19, height / 29, at least 1, at most
  // 255); the cell stays 19 Size x 29 Size.
  void SetWidth(int value);
  void Setheight(int value);
  void SetHeight(int value) { Setheight(value); }

  // Shows ch with the point or colon p, as a row of digits maps its caption:
  // the character's own pattern (the one copied when it was assigned, for an
  // unchanged character) with the dots p asks for, or its own dots for
  // spNone. Nothing happens, not even a repaint, when the look is unchanged.
  void SetLook(qChar ch, qSegPunktur p);

  // The pattern being shown.
  TqSegmentSet Segments() const { return m_segments; }
  // The polygon of segment n (1 to 16) at size s, in drawing order.
  static int SegmentPolygon(int n, int s, TPoint (&points)[6]);

  TNotifyEvent OnPaint;

  // Resizes the control to its cell and invalidates it.
  virtual void DoUpdate();
  virtual void DoOnPaint();
  void Paint() override;

 private:
  qChar m_char = 32;
  TColor m_litColor = clLime;
  TColor m_unlitColor = 0x002000;
  qSegPunktur m_punktur = spNone;
  bool m_transparent = false;
  qSegSize m_size = 0;
  TqSegmentSet m_segments = 0;
  TqSegmentSet m_glyph = 0;  // the table entry copied when Char was assigned
};

}  // namespace qk
