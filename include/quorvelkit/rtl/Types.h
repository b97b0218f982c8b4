// Geometry value types shared by every layer.
// TPoint, TSize and TRect keep the class library's field names; a TRect is
// half-open: it covers Left <= x < Right and Top <= y < Bottom. Positions and
// sizes come from form files, so the arithmetic here saturates at the ends
// of int instead of overflowing: a control at Left = 2147483000 that is
// 1000 wide ends at 2147483647.
#pragma once

#include <climits>
#include <cstdint>

namespace qk {

constexpr int SatInt(std::int64_t v) {
  return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v);
}
constexpr int SatAdd(int a, int b) { return SatInt(std::int64_t{a} + b); }
constexpr int SatSub(int a, int b) { return SatInt(std::int64_t{a} - b); }

struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  // Spelled out so that TRect(l, t, r, b) also compiles where parenthesised
  // aggregate initialisation is missing (clang before 16).
  constexpr TRect() = default;
  constexpr TRect(int l, int t, int r, int b) : Left(l), Top(t), Right(r), Bottom(b) {}

  int Width() const { return SatSub(Right, Left); }
  int Height() const { return SatSub(Bottom, Top); }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  TRect Offset(int dx, int dy) const {
    return {SatAdd(Left, dx), SatAdd(Top, dy), SatAdd(Right, dx), SatAdd(Bottom, dy)};
  }
  friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(int l, int t, int r, int b) { return {l, t, r, b}; }
inline TRect Bounds(int l, int t, int w, int h) { return {l, t, SatAdd(l, w), SatAdd(t, h)}; }
inline TPoint Point(int x, int y) { return {x, y}; }

// Intersection of two rectangles; empty (all zero) when they do not overlap.
inline TRect IntersectRect(const TRect& a, const TRect& b) {
  TRect r{a.Left > b.Left ? a.Left : b.Left, a.Top > b.Top ? a.Top : b.Top,
          a.Right < b.Right ? a.Right : b.Right, a.Bottom < b.Bottom ? a.Bottom : b.Bottom};
  if (r.IsEmpty()) return {};
  return r;
}

// Smallest rectangle holding both; an empty operand is ignored.
inline TRect UnionRect(const TRect& a, const TRect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {a.Left < b.Left ? a.Left : b.Left, a.Top < b.Top ? a.Top : b.Top,
          a.Right > b.Right ? a.Right : b.Right, a.Bottom > b.Bottom ? a.Bottom : b.Bottom};
}

}  // namespace qk
