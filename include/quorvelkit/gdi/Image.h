// Image files: BMP, ICO and PNG decoding and encoding on Surface.
// Every reader validates the whole header and the data sizes it implies
// before allocating pixels, and raises EInvalidGraphic (malformed or
// unsupported content) or EReadError (data ends early) instead of reading
// past the buffer; nothing here trusts a size field it has not checked.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "quorvelkit/gdi/Surface.h"

namespace qk::gdi {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// Upper bounds for decoded images. The defaults admit any picture a
// component shows (up to 16384 pixels a side and 2^26 pixels, 256 MB of
// pixels); fuzzers and other callers that read untrusted files in bulk
// pass smaller limits.
struct ImageLimits {
  int maxSide = 16384;
  std::int64_t maxPixels = std::int64_t{1} << 26;
};

enum class ImageFormat { Unknown, Bmp, Ico, Png };

// Guesses the format from the first bytes ("BM", an icon directory, the
// PNG signature, or a bare BITMAPINFOHEADER).
ImageFormat SniffImage(ByteView data);

// A decoded BMP. A 1-bit image whose palette is exactly black then white
// becomes a monochrome surface; every other image a colour surface.
struct BmpImage {
  Surface surface;
  int bitsPerPixel = 24;
};

// Reads a BMP with or without its 14-byte file header: core (OS/2),
// info, V4 and V5 headers; 1, 4, 8, 16, 24 and 32 bits per pixel;
// bottom-up and top-down rows; RLE4, RLE8 and bit-field compression.
BmpImage ReadBmp(ByteView data, const ImageLimits& limits = {});

struct BmpWriteOptions {
  int bitsPerPixel = 0;    // 0: 1 for a monochrome surface, 24 otherwise
  bool fileHeader = true;  // false writes a bare BITMAPINFOHEADER + bits
  bool topDown = false;
};

// Writes 1, 4, 8, 24 or 32 bits per pixel. For 1, 4 and 8 bits the palette
// holds the image's own colours in order of first appearance (a monochrome
// surface gets black, white); more colours than the depth holds raise
// EInvalidGraphic rather than silently quantising.
Bytes WriteBmp(const Surface& surface, const BmpWriteOptions& options = {});

// One image of an icon file: the colour part and its AND mask (a
// monochrome surface, white where the icon is transparent).
struct IconImage {
  Surface image;
  Surface mask;
  int bitsPerPixel = 0;
};

// Reads every image of an ICO (or CUR) file, BMP-coded or PNG-coded. For
// 32-bit images the alpha channel also makes pixels under 50 % opaque
// transparent.
std::vector<IconImage> ReadIco(ByteView data, const ImageLimits& limits = {});

// PNG through libpng's simplified interface (no longjmp crosses our code).
// Transparent pixels of a PNG read come out composed over white.
Surface ReadPng(ByteView data, const ImageLimits& limits = {});
Bytes WritePng(const Surface& surface);

// Reads a BMP, PNG or the largest image of an ICO by sniffing the format.
Surface ReadImage(ByteView data, const ImageLimits& limits = {});

// File helpers; a missing file raises EFOpenError, a failed write EFCreateError.
Bytes ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, ByteView data);

}  // namespace qk::gdi
