// Mix modes (binary raster operations of pen or brush with the destination)
// and ternary raster operations (brush, source, destination) on pixels.
#pragma once

#include <cstdint>

namespace qk::gdi {

// Mix modes: the value minus one is the truth table of (pen, dest), with
// bit (2 * pen + dest) giving the result bit.
enum : int {
  R2_BLACK = 1,
  R2_NOTMERGEPEN,
  R2_MASKNOTPEN,
  R2_NOTCOPYPEN,
  R2_MASKPENNOT,
  R2_NOT,
  R2_XORPEN,
  R2_NOTMASKPEN,
  R2_MASKPEN,
  R2_NOTXORPEN,
  R2_NOP,
  R2_MERGENOTPEN,
  R2_COPYPEN,
  R2_MERGEPENNOT,
  R2_MERGEPEN,
  R2_WHITE
};

// Ternary raster operations: bits 16..23 are the truth table of (pattern,
// source, dest), bit (4 * pattern + 2 * source + dest) giving the result bit.
constexpr std::uint32_t SRCCOPY = 0x00CC0020;
constexpr std::uint32_t SRCPAINT = 0x00EE0086;
constexpr std::uint32_t SRCAND = 0x008800C6;
constexpr std::uint32_t SRCINVERT = 0x00660046;
constexpr std::uint32_t SRCERASE = 0x00440328;
constexpr std::uint32_t NOTSRCCOPY = 0x00330008;
constexpr std::uint32_t NOTSRCERASE = 0x001100A6;
constexpr std::uint32_t MERGECOPY = 0x00C000CA;
constexpr std::uint32_t MERGEPAINT = 0x00BB0226;
constexpr std::uint32_t PATCOPY = 0x00F00021;
constexpr std::uint32_t PATPAINT = 0x00FB0A09;
constexpr std::uint32_t PATINVERT = 0x005A0049;
constexpr std::uint32_t DSTINVERT = 0x00550009;
constexpr std::uint32_t BLACKNESS = 0x00000042;
constexpr std::uint32_t WHITENESS = 0x00FF0062;

constexpr std::uint32_t kPixelMask = 0xFFFFFFu;

// Applies mix mode `rop2` to pen colour p and destination d, bitwise.
constexpr std::uint32_t ApplyRop2(int rop2, std::uint32_t p, std::uint32_t d) {
  const unsigned t = static_cast<unsigned>(rop2 - 1) & 15u;
  std::uint32_t r = 0;
  if (t & 8u) r |= p & d;
  if (t & 4u) r |= p & ~d;
  if (t & 2u) r |= ~p & d;
  if (t & 1u) r |= ~p & ~d;
  return r & kPixelMask;
}

// Applies the truth-table byte of a ternary operation to pattern p,
// source s and destination d, bitwise.
constexpr std::uint32_t ApplyRop3(unsigned table, std::uint32_t p, std::uint32_t s,
                                  std::uint32_t d) {
  std::uint32_t r = 0;
  for (unsigned m = 0; m < 8; ++m) {
    if (!(table & (1u << m))) continue;
    r |= ((m & 4u) ? p : ~p) & ((m & 2u) ? s : ~s) & ((m & 1u) ? d : ~d);
  }
  return r & kPixelMask;
}

constexpr unsigned RopTable(std::uint32_t rop) {
  return (rop >> 16) & 0xFFu;
}
// Whether a ternary operation reads the source or the pattern at all.
constexpr bool RopUsesSource(std::uint32_t rop) {
  const unsigned t = RopTable(rop);
  return ((t >> 2) & 0x33u) != (t & 0x33u);
}
constexpr bool RopUsesPattern(std::uint32_t rop) {
  const unsigned t = RopTable(rop);
  return ((t >> 4) & 0x0Fu) != (t & 0x0Fu);
}

}  // namespace qk::gdi
