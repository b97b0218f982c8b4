// PNG through libpng's simplified API: libpng catches its own errors
// (its setjmp stays inside libpng) and reports them as a zero return.
#include <png.h>

#include <bit>
#include <memory>
#include <string>

#include "Png.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk::gdi {

namespace {

// Frees the image's libpng state on every path out.
struct PngImage {
  png_image image{};
  PngImage() { image.version = PNG_IMAGE_VERSION; }
  ~PngImage() { png_image_free(&image); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
};

}  // namespace

namespace {

// Reads the header and checks the size against `limits`; leaves `p` ready
// to finish the read.
void BeginRead(PngImage& p, ByteView data, const ImageLimits& limits) {
  if (!image::IsPng(data)) throw EInvalidGraphic("Invalid PNG: the signature is missing");
  if (!png_image_begin_read_from_memory(&p.image, data.data(), data.size())) {
    throw EInvalidGraphic(std::string("Invalid PNG: ") + p.image.message);
  }
  const std::uint64_t w = p.image.width, h = p.image.height;
  if (w > std::uint64_t(limits.maxSide) || h > std::uint64_t(limits.maxSide) ||
      w * h > std::uint64_t(limits.maxPixels)) {
    throw EInvalidGraphic("Invalid PNG: " + std::to_string(w) + " x " + std::to_string(h) +
                          " pixels exceeds the limit of " + std::to_string(limits.maxSide) +
                          " a side and " + std::to_string(limits.maxPixels) + " pixels");
  }
}

}  // namespace

TSize image::PngSize(ByteView data, const ImageLimits& limits) {
  PngImage p;
  BeginRead(p, data, limits);
  return {static_cast<int>(p.image.width), static_cast<int>(p.image.height)};
}

void image::ReadPngWithAlpha(ByteView data, const ImageLimits& limits, Surface& colour,
                             std::vector<std::uint8_t>& alpha) {
  PngImage p;
  BeginRead(p, data, limits);
  const int w = static_cast<int>(p.image.width), h = static_cast<int>(p.image.height);
  // Decoded straight into the surface, four bytes a pixel in the order
  // that makes each one a 0xAARRGGBB word; the alpha byte is then moved out.
  p.image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  Surface out(w, h, SurfaceKind::Color, 0);
  if (!png_image_finish_read(&p.image, nullptr, out.Data(), 0, nullptr)) {
    throw EInvalidGraphic(std::string("Invalid PNG: ") + p.image.message);
  }
  const std::size_t n = std::size_t(w) * std::size_t(h);
  alpha.resize(n);
  Pixel* px = out.Data();
  for (std::size_t i = 0; i < n; ++i) {
    alpha[i] = static_cast<std::uint8_t>(px[i] >> 24);
    px[i] &= 0xFFFFFFu;
  }
  colour = std::move(out);
}

Surface ReadPng(ByteView data, const ImageLimits& limits) {
  Surface s;
  std::vector<std::uint8_t> alpha;
  image::ReadPngWithAlpha(data, limits, s, alpha);
  // Compose over white, the colour of a fresh bitmap.
  for (std::size_t i = 0; i < alpha.size(); ++i) {
    const unsigned a = alpha[i];
    if (a == 255) continue;
    Pixel& px = s.Data()[i];
    Pixel out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const unsigned c = (px >> shift) & 0xFF;
      out |= Pixel((c * a + 255 * (255 - a) + 127) / 255) << shift;
    }
    px = out;
  }
  return s;
}

Bytes WritePng(const Surface& s) {
  if (s.Empty()) throw EInvalidGraphic("Cannot write an empty image as PNG");
  PngImage p;
  p.image.width = static_cast<png_uint_32>(s.Width());
  p.image.height = static_cast<png_uint_32>(s.Height());
  p.image.format = s.Mono() ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
  const int channels = s.Mono() ? 1 : 3;
  std::vector<std::uint8_t> raw(std::size_t(s.Width()) * s.Height() * channels);
  const std::size_t n = std::size_t(s.Width()) * s.Height();
  for (std::size_t i = 0; i < n; ++i) {
    const Pixel px = s.Data()[i];
    if (s.Mono()) {
      raw[i] = px ? 0xFF : 0;
    } else {
      raw[3 * i] = (px >> 16) & 0xFF, raw[3 * i + 1] = (px >> 8) & 0xFF, raw[3 * i + 2] = px & 0xFF;
    }
  }
  // One compression pass into a buffer of libpng's worst-case size (the
  // stored size of the raw rows plus the chunk overhead), which it never
  // fills; the result is then copied out at its exact size.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(p.image);
  const std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[size]);
  if (!png_image_write_to_memory(&p.image, buffer.get(), &size, 0, raw.data(), 0, nullptr)) {
    throw EInvalidGraphic(std::string("Cannot write PNG: ") + p.image.message);
  }
  return Bytes(buffer.get(), buffer.get() + size);
}

}  // namespace qk::gdi
