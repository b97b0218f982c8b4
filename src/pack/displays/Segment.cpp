// TqSegment: the glyph table, the property table and the polygons of the
// sixteen segments.
#include "quorvelkit/pack/displays/Segment.h"

#include <algorithm>
#include <array>

#include "quorvelkit/controls/Publish.h"

namespace qk {

namespace {

// The initial glyphs of the codes 32 to 255, bit n lighting segment n.
// clang-format off
constexpr std::array<TqSegmentSet, 224> kInitialGlyphs = {
    // 0x20
    0x0, 0x108, 0x14, 0x696, 0x76E, 0x3204, 0x0, 0x8,
    0x486, 0x612, 0x7968, 0x168, 0x10000, 0x60, 0x10000, 0x3000,
    // 0x30
    0x3696, 0x210, 0x4F2, 0x672, 0x274, 0x666, 0x6E6, 0x216,
    0x6F6, 0x676, 0x18000, 0x18000, 0x5000, 0x62, 0x2800, 0x156,
    // 0x40
    0x0, 0x2F6, 0x75A, 0x486, 0x71A, 0x4A6, 0xA6, 0x6C6,
    0x2F4, 0x50A, 0x692, 0x50A4, 0x484, 0x1A94, 0x4A94, 0x696,
    // 0x50
    0xF6, 0x4696, 0x40F6, 0x666, 0x10A, 0x694, 0x4234, 0x6294,
    0x7800, 0x1900, 0x3402, 0x486, 0x4800, 0x612, 0x6000, 0x400,
    // 0x60
    0x800, 0x2F6, 0x75A, 0x486, 0x71A, 0x4A6, 0xA6, 0x6C6,
    0x2F4, 0x50A, 0x692, 0x50A4, 0x484, 0x1A94, 0x4A94, 0x696,
    // 0x70
    0xF6, 0x4696, 0x40F6, 0x666, 0x10A, 0x694, 0x4234, 0x6294,
    0x7800, 0x1900, 0x3402, 0x4A6, 0x84, 0x652, 0x2, 0x696,
    // 0x80
    0x696, 0x696, 0x10000, 0x1140, 0x280, 0x400, 0x168, 0x16A,
    0x2, 0x696, 0x666, 0x5000, 0x5EE, 0x696, 0x696, 0x696,
    // 0x90
    0x696, 0x4, 0x10, 0x14, 0x14, 0x8000, 0x20, 0x60,
    0x2, 0x696, 0x666, 0x2800, 0x5EE, 0x696, 0x696, 0x1902,
    // 0xA0
    0x0, 0x108, 0x58E, 0x4A4, 0x7A0, 0x1960, 0x84, 0x696,
    0x2, 0x5696, 0x696, 0x5000, 0x12, 0x20, 0x696, 0x2,
    // 0xB0
    0x76, 0x568, 0x696, 0x696, 0x10, 0xF4, 0x33E, 0x8000,
    0x10000, 0x4, 0x696, 0x2800, 0x696, 0x696, 0x696, 0x6A8,
    // 0xC0
    0x2F6, 0x2F6, 0x2F6, 0x2F6, 0x2F6, 0x2F6, 0x4EE, 0x486,
    0x4A6, 0x4A6, 0x4A6, 0x4A6, 0x108, 0x108, 0x108, 0x108,
    // 0xD0
    0x73A, 0x4A94, 0x696, 0x696, 0x696, 0x696, 0x696, 0x7800,
    0x3696, 0x694, 0x694, 0x694, 0x694, 0x1900, 0x2884, 0x75A,
    // 0xE0
    0x2F6, 0x2F6, 0x2F6, 0x2F6, 0x2F6, 0x2F6, 0x5EE, 0x166,
    0x4A6, 0x4A6, 0x4A6, 0x4A6, 0x108, 0x108, 0x108, 0x108,
    // 0xF0
    0xEE0, 0x4A94, 0x696, 0x696, 0x696, 0x696, 0x696, 0x60,
    0x3696, 0x694, 0x694, 0x694, 0x694, 0x1900, 0x2884, 0x1900,
};
// clang-format on

// The table every digit reads; main-thread data like the controls.
std::array<TqSegmentSet, 224>& Glyphs() {
  // A working copy shared by all digits. kInitialGlyphs itself is never written, which is what
  // lets ResetSegmentGlyphs restore it.
  static std::array<TqSegmentSet, 224> table = kInitialGlyphs;
  return table;
}

// Bit n stands for segment n, so this is 0x8000 | 0x10000 = 0x18000, the same value the initial
// table holds for ":".
constexpr TqSegmentSet kDots = (TqSegmentSet{1} << 15) | (TqSegmentSet{1} << 16);

}  // namespace

// The table starts at code 32, so "A" (65) is entry 33, and lower codes have no entry and are
// ignored. Only the table changes: a digit already showing ch keeps its cached glyph until it is
// given another character.
void ChangeACharLook(qChar ch, TqSegmentSet segments) {
  if (ch < 32) return;
  Glyphs()[ch - 32] = segments & kSegmentMask;
}

TqSegmentSet SegmentGlyph(qChar ch) {
  return ch < 32 ? 0 : Glyphs()[ch - 32];
}

void ResetSegmentGlyphs() {
  // Like ChangeACharLook, this leaves digits already on screen as they are, since each one holds
  // its own copy of its glyph.
  Glyphs() = kInitialGlyphs;
}

const TTypeInfo* qSegPunkturType() {
  static const TTypeInfo* type = EnumType("qSegPunktur", {"spPunktum", "spColon", "spNone"});
  return type;
}

const TTypeInfo* qSegSizeType() {
  // Width and Height can set sizes beyond 15; a form keeps what it stored.
  static const TTypeInfo* type = SubrangeType("qSegSize", 1, 255);
  return type;
}

TqSegment::TqSegment(TComponent* AOwner) : inherited(AOwner) {
  TControlStyle style = ControlStyle();
  style.Include(csOpaque);
  SetControlStyle(style);
  SetColor(clBlack);
  SetSegSize(1);
  m_litColor = clLime;
  m_unlitColor = 0x002000;
  m_punktur = spNone;
  m_char = 32;
  // A new digit is a space with nothing lit. The zeros are written directly and not looked up, so
  // a changed glyph for code 32 isn't seen until another character has been set in between.
  m_segments = 0;
  m_glyph = 0;
}

void TqSegment::Publish(TPublisher<TqSegment>& p) {
  publish::Drag(p);
  p.Char("Char", &TqSegment::Char, &TqSegment::SetChar, 32);
  publish::Color(p, clBlack);
  // Read from the control but written through Setheight, which turns the pixels into a whole
  // segment size; Width works the same way.
  p.Integer("Height", &TControl::Height, &TqSegment::Setheight, 0).NoDefault();
  p.Integer("LitColor", &TqSegment::LitColor, &TqSegment::SetLitColor, clLime, ColorType());
  p.Event("OnPaint", &TqSegment::OnPaint);
  publish::OnMouseDown(p);
  publish::OnMouseMove(p);
  publish::OnMouseUp(p);
  publish::OnClick(p);
  publish::OnDblClick(p);
  publish::OnDragDrop(p);
  publish::OnDragOver(p);
  publish::OnEndDrag(p);
  // The constructor sets Color, which clears ParentColor: that is the
  // digit's default state.
  publish::ParentColor(p, false);
  publish::ShowHint(p);
  p.Enum("Punktur", &TqSegment::Punktur, &TqSegment::SetPunktur, spNone, qSegPunkturType());
  p.Bool("Transparent", &TqSegment::Transparent, &TqSegment::SetTransparent, false);
  publish::Visible(p);
  p.Integer("Width", &TControl::Width, &TqSegment::SetWidth, 0).NoDefault();
  p.Integer("UnLitColor", &TqSegment::UnLitColor, &TqSegment::SetUnLitColor, 0x002000, ColorType());
  p.Integer("Size", &TqSegment::Size, &TqSegment::SetSegSize, 1, qSegSizeType());
}

void TqSegment::SetChar(qChar value) {
  if (value == m_char) return;
  m_char = value;
  // The plain glyph is cached apart from m_segments, so SetLook can later add or drop points
  // without looking the character up again.
  m_glyph = SegmentGlyph(value);
  m_segments = m_glyph;
  DoUpdate();
}

// Sets character and punctuation together with at most one repaint. With spNone the dots that
// belong to the glyph itself stay lit, so "." as a character still shows its point (0x10000).
void TqSegment::SetLook(qChar ch, qSegPunktur p) {
  TqSegmentSet segments = ch == m_char ? m_glyph : SegmentGlyph(ch);
  if (p == spPunktum) segments = (segments & ~kDots) | Segment(16);
  if (p == spColon) segments |= kDots;
  // The segments are compared as well because SetPunktur edits m_segments directly. After it has
  // put out the dots of a ":" glyph, the character and punctuation can match while the lit
  // segments differ.
  if (ch == m_char && p == m_punktur && segments == m_segments) return;
  // Has to come before m_char is overwritten, since the test needs the old character.
  if (ch != m_char) m_glyph = SegmentGlyph(ch);
  m_char = ch;
  m_punktur = p;
  m_segments = segments;
  DoUpdate();
}

void TqSegment::SetLitColor(TColor value) {
  if (value == m_litColor) return;
  m_litColor = value;
  DoUpdate();
}

void TqSegment::SetUnLitColor(TColor value) {
  if (value == m_unlitColor) return;
  m_unlitColor = value;
  DoUpdate();
}

void TqSegment::SetPunktur(qSegPunktur value) {
  if (value == m_punktur) return;
  m_punktur = value;
  // Both dots go out first, so a change from colon to point takes 0x18000 to 0x10000 and leaves
  // the upper dot dark. The other segments are kept.
  m_segments &= ~kDots;
  if (value == spPunktum) m_segments |= Segment(16);
  if (value == spColon) m_segments |= kDots;
  DoUpdate();
}

void TqSegment::SetTransparent(bool value) {
  if (value == m_transparent) return;
  m_transparent = value;
  // The parent's background must be drawn again under the digit: invalidate
  // as a non-opaque control would (with erase), then paint at once.
  TControlStyle style = ControlStyle();
  style.Exclude(csOpaque);
  SetControlStyle(style);
  Invalidate();
  style.Include(csOpaque);
  SetControlStyle(style);
  Update();
}

void TqSegment::SetSegSize(int value) {
  // Clamped before the cast, so the cast sees only 1 to 255: zero and negative sizes become 1, and
  // 300 becomes 255.
  const auto size = static_cast<qSegSize>(std::clamp(value, 1, 255));
  if (size == m_size) return;
  m_size = size;
  DoUpdate();
}

void TqSegment::SetWidth(int value) {
  if (value == Width()) return;
  // Only whole sizes exist, and the height follows: 50 / 19 is 2, which gives a digit 38 wide and
  // 58 high. If the result is the current size, nothing changes at all.
  SetSegSize(std::clamp(value / 19, 1, 255));
}

void TqSegment::Setheight(int value) {
  if (value == Height()) return;
  // Rounds down like SetWidth: 100 / 29 is 3, so the digit becomes 87 high and 57 wide.
  SetSegSize(std::clamp(value / 29, 1, 255));
}

void TqSegment::DoUpdate() {
  // Both sides come from m_size, which keeps the 19 by 29 grid that SegmentPolygon draws on.
  SetBounds(Left(), Top(), 19 * m_size, 29 * m_size);
  Invalidate();
}

void TqSegment::DoOnPaint() {
  // The qualifier is needed: inside the class the plain name would find this member, which takes
  // no arguments, and not the free function.
  qk::DoOnPaint(this, OnPaint);
}

// Writes the corners of segment n at size s into pt and returns how many there are, or 0 if n is
// not 1 to 16. Terms multiplied by s scale with the digit; the added 1 or 2 are plain pixels, so
// the gaps between segments stay thin at large sizes.
int TqSegment::SegmentPolygon(int n, int s, TPoint (&pt)[6]) {
  // Zero only at size 1. In the diagonals it moves corners by a whole grid unit, in the two dots
  // by a single pixel.
  const int k = s >= 2 ? 1 : 0;
  auto set = [&](std::initializer_list<TPoint> list) {
    int i = 0;
    for (TPoint p : list) pt[i++] = p;
    return i;
  };
  // clang-format off
  switch (n) {
    case 1: return set({{2 * s, 2 * s}, {16 * s, 2 * s}, {14 * s, 4 * s}, {4 * s, 4 * s}});
    case 2: return set({{2 * s, 2 * s + 2}, {4 * s, 4 * s + 2}, {4 * s, 13 * s - 1}, {2 * s, 15 * s - 1}});
    case 3: return set({{8 * s, 4 * s + 2}, {10 * s, 4 * s + 2}, {10 * s, 14 * s - 2}, {8 * s, 14 * s - 2}});
    case 4: return set({{16 * s, 2 * s + 2}, {14 * s, 4 * s + 2}, {14 * s, 13 * s - 1}, {16 * s, 15 * s - 1}});
    case 5:
      return set({{2 * s + 1, 15 * s}, {3 * s + 1, 14 * s}, {9 * s - 1, 14 * s}, {9 * s - 1, 16 * s},
                  {3 * s + 1, 16 * s}});
    case 6:
      return set({{9 * s + 1, 14 * s}, {15 * s - 1, 14 * s}, {16 * s - 1, 15 * s}, {15 * s - 1, 16 * s},
                  {9 * s + 1, 16 * s}});
    case 7: return set({{2 * s, 15 * s + 1}, {4 * s, 17 * s + 1}, {4 * s, 26 * s - 2}, {2 * s, 28 * s - 2}});
    case 8: return set({{8 * s, 16 * s + 2}, {10 * s, 16 * s + 2}, {10 * s, 26 * s - 2}, {8 * s, 26 * s - 2}});
    case 9: return set({{16 * s, 15 * s + 1}, {14 * s, 17 * s + 1}, {14 * s, 26 * s - 2}, {16 * s, 28 * s - 2}});
    case 10: return set({{2 * s, 28 * s}, {4 * s, 26 * s}, {14 * s, 26 * s}, {16 * s, 28 * s}});
    // The four diagonals are mirror images: 12 reflects 11 across x = 9s, and 13 and 14 reflect 11
    // and 12 across y = 15s. A change to one needs the matching change in the other three.
    case 11:
      return set({{4 * s + 2, (5 + k) * s}, {4 * s + 2, 4 * s + 2}, {(5 + k) * s, 4 * s + 2},
                  {8 * s - 2, (12 - k) * s}, {8 * s - 2, 14 * s - 2}, {(7 - k) * s, 14 * s - 2}});
    case 12:
      return set({{14 * s - 2, (5 + k) * s}, {14 * s - 2, 4 * s + 2}, {(13 - k) * s, 4 * s + 2},
                  {10 * s + 2, (12 - k) * s}, {10 * s + 2, 14 * s - 2}, {(11 + k) * s, 14 * s - 2}});
    case 13:
      return set({{4 * s + 2, (25 - k) * s}, {4 * s + 2, 26 * s - 2}, {(5 + k) * s, 26 * s - 2},
                  {8 * s - 2, (18 + k) * s}, {8 * s - 2, 16 * s + 2}, {(7 - k) * s, 16 * s + 2}});
    case 14:
      return set({{14 * s - 2, (25 - k) * s}, {14 * s - 2, 26 * s - 2}, {(13 - k) * s, 26 * s - 2},
                  {10 * s + 2, (18 + k) * s}, {10 * s + 2, 16 * s + 2}, {(11 + k) * s, 16 * s + 2}});
    // The dots sit right of the bars. At size 1 both x values are 18, so the polygon shrinks to a
    // line that only the pen draws; at size 2 it spans 35 to 36.
    case 15:
      return set({{16 * s + 2 + k, 14 * s}, {18 * s, 14 * s}, {18 * s, 16 * s}, {16 * s + 2 + k, 16 * s}});
    case 16:
      return set({{16 * s + 2 + k, 26 * s}, {18 * s, 26 * s}, {18 * s, 28 * s}, {16 * s + 2 + k, 28 * s}});
    default: return 0;
  }
  // clang-format on
}

void TqSegment::Paint() {
  TCanvas* c = Canvas();
  // Transparent skips just the background; unlit segments are still drawn in their own colour.
  if (!m_transparent) {
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect({0, 0, Width(), Height()});
  }
  c->Pen()->SetWidth(1);
  TPoint pts[6];
  for (int n = 1; n <= 16; ++n) {
    const TColor colour = (m_segments & Segment(n)) ? m_litColor : m_unlitColor;
    c->Pen()->SetColor(colour);
    c->Brush()->SetColor(colour);
    const int count = SegmentPolygon(n, m_size, pts);
    // pts is reused for every segment, so the span must stop at count: after a six-point diagonal,
    // a four-point dot would otherwise pick up two old corners.
    c->Polygon(std::span<const TPoint>(pts, static_cast<std::size_t>(count)));
  }
  DoOnPaint();
}

}  // namespace qk
