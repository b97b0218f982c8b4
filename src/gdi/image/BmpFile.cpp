// BMP files: the optional 14-byte file header around a DIB.
#include <string>
#include <unordered_map>

#include "Dib.h"

namespace qk::gdi {

using image::ByteReader;

// Takes either a whole file or a bare DIB: the "BM" bytes decide which, and only a file carries a
// pixel offset. ReadDibHeader leaves the reader just past the palette, and that position is both
// the lowest offset accepted and the one used when none is stored.
BmpImage ReadBmp(ByteView data, const ImageLimits& limits) {
  ByteReader r(data, "bitmap");
  std::size_t bitsOffset = 0;
  const bool fileHeader = data.size() >= 2 && data[0] == 'B' && data[1] == 'M';
  if (fileHeader) {
    // Passes "BM", the four-byte file size and four reserved bytes; the stored size is not
    // compared with the data.
    r.Skip(10);
    bitsOffset = r.U32();
  }
  image::DibHeader h = image::ReadDibHeader(r, limits, false);
  if (fileHeader) {
    // The offset must lie after the headers and inside the file.
    if (bitsOffset < r.Pos() || bitsOffset > data.size()) {
      // Some writers leave the offset zero; the bits then follow the palette.
      if (bitsOffset != 0) {
        throw EInvalidGraphic("Invalid bitmap: pixel data offset " + std::to_string(bitsOffset) +
                              " lies outside the file");
      }
      bitsOffset = r.Pos();
    }
  } else {
    bitsOffset = r.Pos();
  }
  auto bits = data.subspan(bitsOffset);
  // Only RLE data is cut to the stored size. For plain rows DecodeDibBits works out the length
  // from the stride, so a wrong imageSize does no harm there.
  if ((h.compression == image::kBiRle4 || h.compression == image::kBiRle8) && h.imageSize != 0 &&
      h.imageSize < bits.size()) {
    bits = bits.first(h.imageSize);
  }
  BmpImage out;
  out.bitsPerPixel = h.bitsPerPixel;
  image::DecodeDibBits(h, bits, out.surface, nullptr);
  return out;
}

namespace {

void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

}  // namespace

Bytes WriteBmp(const Surface& s, const BmpWriteOptions& options) {
  // Zero asks for the default depth: 1 for a monochrome surface, 24 for the rest.
  int bpp = options.bitsPerPixel ? options.bitsPerPixel : (s.Mono() ? 1 : 24);
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) {
    throw EInvalidGraphic("Cannot write a bitmap with " + std::to_string(bpp) + " bits per pixel");
  }
  // Palette for the indexed depths: the image's colours in order of first
  // appearance, or black and white for a monochrome surface.
  std::vector<Pixel> palette;
  std::unordered_map<Pixel, std::uint8_t> index;
  if (bpp <= 8) {
    const std::size_t room = std::size_t{1} << bpp;
    if (s.Mono()) {
      palette = {0x000000, 0xFFFFFF};
    } else {
      for (int y = 0; y < s.Height(); ++y) {
        const Pixel* row = s.Row(y);
        for (int x = 0; x < s.Width(); ++x) {
          if (index.contains(row[x])) continue;
          // Tested before the insertion, so at 8 bits the 257th distinct colour throws and the
          // cast below never sees more than 255.
          if (palette.size() == room) {
            throw EInvalidGraphic("The image has more than " + std::to_string(room) +
                                  " colours for " + std::to_string(bpp) + " bits per pixel");
          }
          index.emplace(row[x], static_cast<std::uint8_t>(palette.size()));
          palette.push_back(row[x]);
        }
      }
    }
    // The monochrome branch fills only the palette, so its index is built here. This must come
    // before the resize: the zero padding would otherwise remap black to the last padding slot.
    for (std::size_t i = 0; i < palette.size(); ++i)
      index[palette[i]] = static_cast<std::uint8_t>(i);
    palette.resize(room, 0);
  }
  // Sizes stay in 64 bits until the limit check, which makes the later casts to 32 bits lossless.
  // An 8-bit file has its pixels at 14 + 40 + 256 * 4 = 1078.
  const std::uint64_t stride = image::DibStride(s.Width(), bpp);
  const std::uint64_t imageBytes = stride * std::uint64_t(s.Height());
  const std::uint32_t headers = (options.fileHeader ? 14u : 0u) + 40u;
  const std::uint64_t offBits = headers + palette.size() * 4;
  const std::uint64_t total = offBits + imageBytes;
  if (total > 0xFFFFFFFFull) throw EInvalidGraphic("The image is too large for a bitmap file");

  Bytes b;
  b.reserve(total);
  if (options.fileHeader) {
    b.push_back('B');
    b.push_back('M');
    Put32(b, static_cast<std::uint32_t>(total));
    Put32(b, 0);
    Put32(b, static_cast<std::uint32_t>(offBits));
  }
  Put32(b, 40);
  Put32(b, static_cast<std::uint32_t>(s.Width()));
  // A negative height marks rows stored top to bottom; the row order chosen in the loop below must
  // agree with it.
  Put32(b, static_cast<std::uint32_t>(options.topDown ? -s.Height() : s.Height()));
  Put16(b, 1);
  Put16(b, static_cast<std::uint32_t>(bpp));
  Put32(b, 0);
  Put32(b, static_cast<std::uint32_t>(imageBytes));
  Put32(b, 3780);  // 96 dots per inch
  Put32(b, 3780);
  // Zero colours used means a full palette, which is why the palette was padded to 2^bpp entries.
  Put32(b, 0);
  Put32(b, 0);
  for (Pixel p : palette) Put32(b, p & 0xFFFFFF);  // BGRx in memory order

  std::vector<std::uint8_t> line(stride, 0);
  for (int row = 0; row < s.Height(); ++row) {
    const Pixel* src = s.Row(options.topDown ? row : s.Height() - 1 - row);
    // The 1-bit and 4-bit cases OR into the line, so bits of the previous row must go. This also
    // keeps the row padding and the fourth byte of 32-bit pixels zero.
    std::fill(line.begin(), line.end(), 0);
    for (int x = 0; x < s.Width(); ++x) {
      const Pixel p = src[x];
      switch (bpp) {
        case 1:
          // The leftmost pixel is the top bit: x = 10 sets 0x20 in byte 1. On a monochrome surface
          // any nonzero pixel counts as white, so the lookup meets only the two palette keys.
          if (index[s.Mono() ? (p ? 0xFFFFFF : 0) : p]) line[x >> 3] |= 0x80 >> (x & 7);
          break;
        case 4:
          line[x >> 1] |= index[p] << ((x & 1) ? 0 : 4);
          break;
        case 8:
          line[x] = index[p];
          break;
        case 24:
          line[3 * x] = p & 0xFF, line[3 * x + 1] = (p >> 8) & 0xFF,
                   line[3 * x + 2] = (p >> 16) & 0xFF;
          break;
        case 32:
          line[4 * x] = p & 0xFF, line[4 * x + 1] = (p >> 8) & 0xFF,
                   line[4 * x + 2] = (p >> 16) & 0xFF;
          break;
      }
    }
    b.insert(b.end(), line.begin(), line.end());
  }
  return b;
}

}  // namespace qk::gdi
