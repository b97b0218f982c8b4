// The solid run fill shared by the device context's painters and the
// polygon scan, which paints a solid fill straight from its crossings.
#pragma once

#include <cstddef>
#include <cwchar>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "quorvelkit/gdi/Surface.h"

namespace qk::gdi {

// Fills n pixels with c. With SSE2 (every x86-64) runs are written four
// pixels per store, by size class: up to 32 pixels a fixed set of stores
// from both ends that may overlap, longer runs sixteen pixels per step and
// the last sixteen from the end. Which class a run falls in rarely changes
// from one row of a shape to the next, while an exact loop count would, and
// a mispredicted loop exit costs as much as a dozen stores. Elsewhere, where
// wchar_t is a 32-bit word, the C library's wmemset; else a plain loop.
inline void FillPixels(Pixel* b, std::size_t n, Pixel c) {
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(static_cast<int>(c));
  auto put = [v](Pixel* p) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
  Pixel* const e = b + n;
  if (n >= 8) {
    if (n > 32) {
      for (; b + 16 < e; b += 16) {
        put(b);
        put(b + 4);
        put(b + 8);
        put(b + 12);
      }
      b = e - 16;
    } else if (n > 16) {
      put(b + 8);
      put(b + 12);
      put(e - 16);
      put(e - 12);
    }
    put(b);
    put(b + 4);
    put(e - 8);
    put(e - 4);
    return;
  }
  if (n >= 4) {
    put(b);
    put(e - 4);
    return;
  }
  if (n > 0) {
    // One to three pixels: the first, the middle and the last cover them.
    b[0] = c;
    b[n / 2] = c;
    b[n - 1] = c;
  }
#else
  if constexpr (sizeof(wchar_t) == sizeof(Pixel)) {
    if (n >= 16) {
      std::wmemset(reinterpret_cast<wchar_t*>(b), static_cast<wchar_t>(c), n);
      return;
    }
  }
  for (std::size_t i = 0; i < n; ++i) b[i] = c;
#endif
}

}  // namespace qk::gdi
