/*
 * Turns a DIB, the header, palette and pixel rows found in BMP files and icons, into a Surface.
 * ReadDibHeader must run first: it validates the fields, fills in default channel masks and leaves
 * the reader where the pixels start unless the caller knows a better offset. DecodeDibBits then
 * relies on that header without checking it again, handing RLE data to DecodeRle and expanding
 * other depths row by row. For icons, DecodeIconMask reads the 1-bit mask with the same header,
 * from the bytes after the colour rows. Bad header values raise EInvalidGraphic, and data that
 * ends early raises EReadError.
 */
#include "Dib.h"

#include <bit>
#include <string>

namespace qk::gdi::image {

namespace {

[[noreturn]] void Bad(const std::string& why) {
  throw EInvalidGraphic("Invalid bitmap: " + why);
}

Pixel FromBgr(std::uint8_t b, std::uint8_t g, std::uint8_t r) {
  return (Pixel{r} << 16) | (Pixel{g} << 8) | b;
}

// One colour channel picked out by a bit-field mask and scaled to 0..255.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  // Largest value the channel can hold, or 0 for an absent channel. It is 64 bits wide because a
  // mask of all 32 bits needs a shift by 32 to compute it.
  std::uint64_t max = 0;

  // The early return matters: countr_zero(0) is 32, and shifting a 32-bit value that far is
  // undefined.
  explicit Channel(std::uint32_t m) : mask(m) {
    if (m == 0) return;
    shift = std::countr_zero(m);
    const int bits = std::popcount(m >> shift);
    max = (std::uint64_t{1} << bits) - 1;
  }
  std::uint32_t Get(std::uint32_t v) const {
    if (max == 0) return 0;
    const std::uint64_t c = ((v & mask) >> shift) & max;
    // Adding max / 2 rounds to nearest. For mask 0x7C00 the shift is 10 and max is 31, so a stored
    // 16 becomes (16 * 255 + 15) / 31 = 132, and 31 becomes 255.
    return static_cast<std::uint32_t>((c * 255 + max / 2) / max);
  }
};

}  // namespace

std::uint64_t DibStride(int width, int bitsPerPixel) {
  // Rounds the bits up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, so 4 words or 16
  // bytes.
  return ((std::uint64_t(width) * std::uint64_t(bitsPerPixel) + 31) / 32) * 4;
}

DibHeader ReadDibHeader(ByteReader& r, const ImageLimits& limits, bool icon) {
  DibHeader h;
  const std::size_t start = r.Pos();
  const std::uint32_t headerSize = r.U32();
  const bool core = headerSize == 12;
  if (!core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
      headerSize != 124) {
    Bad("unsupported header size " + std::to_string(headerSize));
  }
  // Held in 64 bits so that negating a height of -2^31 and multiplying the two sides cannot
  // overflow.
  std::int64_t width = 0, height = 0;
  int planes = 0;
  std::uint32_t clrUsed = 0;
  if (core) {
    width = r.U16();
    height = r.U16();
    planes = r.U16();
    h.bitsPerPixel = r.U16();
  } else {
    width = r.I32();
    height = r.I32();
    planes = r.U16();
    h.bitsPerPixel = r.U16();
    h.compression = r.U32();
    h.imageSize = r.U32();
    r.Skip(8);  // resolution
    clrUsed = r.U32();
    r.Skip(4);  // important colours
    // Headers of 52 bytes and up carry the masks inside, with alpha from 56 on. The 40-byte header
    // has them after it, read further down.
    if (headerSize >= 52) {
      for (int i = 0; i < (headerSize >= 56 ? 4 : 3); ++i) h.masks[i] = r.U32();
    }
    // Passes the fields of longer headers that are not used here, so that the palette or masks are
    // read from the right place.
    r.Seek(start + headerSize);
  }
  if (planes != 1) Bad("plane count " + std::to_string(planes) + " is not 1");
  const int bpp = h.bitsPerPixel;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
    Bad("unsupported depth of " + std::to_string(bpp) + " bits per pixel");
  }
  switch (h.compression) {
    case kBiRgb:
      break;
    case kBiRle8:
      if (bpp != 8) Bad("RLE8 needs 8 bits per pixel");
      break;
    case kBiRle4:
      if (bpp != 4) Bad("RLE4 needs 4 bits per pixel");
      break;
    case kBiBitfields:
    case kBiAlphaBitfields:
      if (bpp != 16 && bpp != 32) Bad("bit fields need 16 or 32 bits per pixel");
      if (headerSize == 40) {
        const int n = h.compression == kBiAlphaBitfields ? 4 : 3;
        for (int i = 0; i < n; ++i) h.masks[i] = r.U32();
      }
      break;
    default:
      Bad("unsupported compression " + std::to_string(h.compression));
  }
  // Masks count only with the bit-field compressions; otherwise those a long header supplied are
  // replaced by 5-5-5 at 16 bits and 8 bits a channel at 32.
  if (h.compression != kBiBitfields && h.compression != kBiAlphaBitfields) {
    if (bpp == 16) {
      h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F, h.masks[3] = 0;
    } else if (bpp == 32) {
      h.masks[0] = 0xFF0000, h.masks[1] = 0xFF00, h.masks[2] = 0xFF, h.masks[3] = 0xFF000000u;
    }
  }
  if (height < 0) {
    if (h.compression == kBiRle4 || h.compression == kBiRle8) Bad("RLE bitmaps cannot be top-down");
    if (icon) Bad("icon images cannot be top-down");
    h.topDown = true;
    height = -height;
  }
  if (icon) {
    // An icon stores colour rows and mask rows under one height: a stored 64 means an image 32
    // high. Halving comes before the limit check, which thus sees the real size.
    if (height % 2 != 0) Bad("icon image height is odd");
    height /= 2;
  }
  if (width < 0) Bad("negative width");
  if (width > limits.maxSide || height > limits.maxSide || width * height > limits.maxPixels) {
    Bad(std::to_string(width) + " x " + std::to_string(height) + " pixels exceeds the limit of " +
        std::to_string(limits.maxSide) + " a side and " + std::to_string(limits.maxPixels) +
        " pixels");
  }
  h.width = static_cast<int>(width);
  h.height = static_cast<int>(height);

  if (bpp <= 8) {
    const std::uint32_t full = 1u << bpp;
    if (clrUsed > full)
      Bad("palette of " + std::to_string(clrUsed) + " colours for " + std::to_string(bpp) +
          " bits per pixel");
    h.paletteCount = clrUsed ? clrUsed : full;
    // Filled to 256 entries whatever the file holds, so any 4-bit or 8-bit index stays in range;
    // those beyond the stored colours come out black.
    h.palette.assign(256, 0);
    for (std::size_t i = 0; i < h.paletteCount; ++i) {
      const std::uint8_t b = r.U8(), g = r.U8(), rr = r.U8();
      // The 12-byte header has three-byte palette entries; the others add a fourth, unused byte.
      if (!core) r.U8();
      h.palette[i] = FromBgr(b, g, rr);
    }
  } else if (clrUsed != 0 && !core) {
    // An optional palette for display hints; skip it if it is there.
    if (std::uint64_t{clrUsed} * 4 <= r.Remaining()) r.Skip(std::size_t{clrUsed} * 4);
  }
  return h;
}

namespace {

// Runs byte pairs as commands until the end marker or until y passes the top row. Pixels outside
// the image are dropped, and running out of data before either stop throws.
void DecodeRle(const DibHeader& h, std::span<const std::uint8_t> bits, Surface& out) {
  ByteReader r(bits, "RLE bitmap data");
  const bool four = h.compression == kBiRle4;
  int x = 0, y = 0;  // y counts from the bottom row
  // Advances x even when the pixel is clipped, so the position stays true to the stream.
  auto put = [&](unsigned index) {
    if (x < h.width && y < h.height) out.Set(x, h.height - 1 - y, h.palette[index & 0xFF]);
    ++x;
  };
  while (true) {
    if (r.Remaining() < 2) r.Truncated();
    const unsigned count = r.U8(), value = r.U8();
    if (count > 0) {
      // Stopping at the right edge loses nothing, since the run's two bytes are already consumed.
      // The 4-bit form alternates nibbles, high first: count 3 with value 0x12 gives 1, 2, 1.
      for (unsigned i = 0; i < count && x < h.width; ++i) {
        put(four ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
      }
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return;
    } else if (value == 2) {  // delta
      x += r.U8();
      y += r.U8();
    } else {  // absolute run of `value` pixels, padded to a word
      // Five 4-bit pixels take 3 bytes, and one pad byte follows. The whole run is taken even when
      // clipped, or the next command would be read from pixel data.
      const std::size_t bytes = four ? (value + 1) / 2 : value;
      auto run = r.Take(bytes);
      for (unsigned i = 0; i < value; ++i) {
        put(four ? ((i & 1) ? (run[i / 2] & 0x0F) : (run[i / 2] >> 4)) : run[i]);
      }
      if (bytes & 1) r.Skip(1);
    }
    if (y >= h.height) return;  // nothing further can land on the image
  }
}

}  // namespace

void DecodeDibBits(const DibHeader& h, std::span<const std::uint8_t> bits, Surface& out,
                   std::vector<std::uint8_t>* alpha) {
  if (alpha) alpha->clear();
  // Only the exact order black, white gives a Mono surface; any other two-colour palette decodes
  // as Color.
  const bool mono =
      h.bitsPerPixel == 1 && h.palette[0] == 0 && h.palette[1] == 0xFFFFFF && h.paletteCount == 2;
  if (h.compression == kBiRle4 || h.compression == kBiRle8) {
    // RLE data may describe a large image in few bytes; the header limits
    // bound the allocation.
    out = Surface(h.width, h.height, SurfaceKind::Color, h.palette[0]);
    DecodeRle(h, bits, out);
    return;
  }
  const std::uint64_t stride = DibStride(h.width, h.bitsPerPixel);
  // Checked before the surface is allocated, so a short file cannot claim a large one. Extra bytes
  // are allowed: an icon's mask follows its colour rows.
  if (stride * std::uint64_t(h.height) > bits.size()) {
    throw EReadError("Truncated bitmap: " + std::to_string(stride * std::uint64_t(h.height)) +
                     " bytes of pixels expected, " + std::to_string(bits.size()) + " present");
  }
  out = Surface(h.width, h.height, mono ? SurfaceKind::Mono : SurfaceKind::Color, 0);
  const Channel cr(h.masks[0]), cg(h.masks[1]), cb(h.masks[2]), ca(h.masks[3]);
  std::vector<std::uint8_t> alphas;
  bool anyAlpha = false;
  if (h.bitsPerPixel == 32 && alpha) alphas.resize(std::size_t(h.width) * h.height);
  for (int row = 0; row < h.height; ++row) {
    const std::uint8_t* src = bits.data() + stride * std::uint64_t(row);
    const int y = h.topDown ? row : h.height - 1 - row;
    Pixel* dst = out.Row(y);
    switch (h.bitsPerPixel) {
      case 1:
        for (int x = 0; x < h.width; ++x) dst[x] = h.palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
        break;
      case 4:
        for (int x = 0; x < h.width; ++x)
          dst[x] = h.palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
        break;
      case 8:
        for (int x = 0; x < h.width; ++x) dst[x] = h.palette[src[x]];
        break;
      case 16:
        for (int x = 0; x < h.width; ++x) {
          const std::uint32_t v = src[2 * x] | (src[2 * x + 1] << 8);
          dst[x] = (cr.Get(v) << 16) | (cg.Get(v) << 8) | cb.Get(v);
        }
        break;
      case 24:
        for (int x = 0; x < h.width; ++x)
          dst[x] = FromBgr(src[3 * x], src[3 * x + 1], src[3 * x + 2]);
        break;
      case 32:
        for (int x = 0; x < h.width; ++x) {
          const std::uint8_t* p = src + 4 * x;
          const std::uint32_t v = std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) |
                                  (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
          dst[x] = (cr.Get(v) << 16) | (cg.Get(v) << 8) | cb.Get(v);
          if (!alphas.empty()) {
            const std::uint8_t a = static_cast<std::uint8_t>(ca.Get(v));
            // Indexed by the output row y, not the stored row, so alpha lines up with the surface.
            alphas[std::size_t(y) * h.width + x] = a;
            anyAlpha = anyAlpha || a != 0;
          }
        }
        break;
    }
  }
  // An alpha channel of nothing but zeros is treated as absent and the caller's vector stays
  // empty. Passed on, it would make ReadIco mask out the whole image.
  if (alpha && anyAlpha) alpha->swap(alphas);
}

void DecodeIconMask(const DibHeader& h, std::span<const std::uint8_t> bits, Surface& mask) {
  const std::uint64_t stride = DibStride(h.width, 1);
  if (stride * std::uint64_t(h.height) > bits.size()) {
    throw EReadError("Truncated icon: the AND mask ends early");
  }
  mask = Surface(h.width, h.height, SurfaceKind::Mono, 0);
  for (int row = 0; row < h.height; ++row) {
    const std::uint8_t* src = bits.data() + stride * std::uint64_t(row);
    // Flipped without a test of topDown, because ReadDibHeader rejects top-down icons.
    Pixel* dst = mask.Row(h.height - 1 - row);
    for (int x = 0; x < h.width; ++x) dst[x] = ((src[x >> 3] >> (7 - (x & 7))) & 1) ? 0xFFFFFF : 0;
  }
}

}  // namespace qk::gdi::image
