// Device-independent bitmap decoding shared by the BMP and ICO readers:
// parse and validate a BITMAPINFOHEADER-family header with its palette,
// then expand the pixel bits into a Surface.
#pragma once

#include <cstdint>
#include <vector>

#include "ByteReader.h"
#include "quorvelkit/gdi/Image.h"

namespace qk::gdi::image {

enum : std::uint32_t {
  kBiRgb = 0,
  kBiRle8 = 1,
  kBiRle4 = 2,
  kBiBitfields = 3,
  kBiAlphaBitfields = 6
};

struct DibHeader {
  int width = 0;
  int height = 0;  // rows of the image (for an icon: of the colour part)
  bool topDown = false;
  int bitsPerPixel = 0;
  std::uint32_t compression = kBiRgb;
  std::uint32_t imageSize = 0;
  std::uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  std::vector<Pixel> palette;             // always 256 entries for <= 8 bits
  std::size_t paletteCount = 0;           // entries the file actually holds
};

// Reads the header starting at the reader's position and leaves the reader
// just after the palette. With `icon` set the stored height is that of the
// colour bits plus the AND mask and must be even. Checks the dimensions
// against `limits` and raises EInvalidGraphic on anything unsupported.
DibHeader ReadDibHeader(ByteReader& r, const ImageLimits& limits, bool icon);

// Bytes per stored row (rows are padded to four bytes), computed without
// overflow; the header limits keep the product far below 2^40.
std::uint64_t DibStride(int width, int bitsPerPixel);

// Expands the bits (starting at `bits`) into `out`, which the caller has
// not yet allocated; the data length is checked before allocation. For
// 32-bit images with a non-zero alpha channel, `alpha` (when given)
// receives one byte per pixel, rows top to bottom; otherwise it is cleared.
void DecodeDibBits(const DibHeader& h, std::span<const std::uint8_t> bits, Surface& out,
                   std::vector<std::uint8_t>* alpha);

// Reads a 1-bit AND mask of the header's size from `bits` into a mono
// surface (white = transparent).
void DecodeIconMask(const DibHeader& h, std::span<const std::uint8_t> bits, Surface& mask);

}  // namespace qk::gdi::image
