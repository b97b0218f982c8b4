// ICO and CUR files: a directory of BMP-coded (colour bits + AND mask) or
// PNG-coded images.
#include <string>

#include "Dib.h"
#include "Png.h"

namespace qk::gdi {

namespace {

[[noreturn]] void Bad(const std::string& why) {
  throw EInvalidGraphic("Invalid icon: " + why);
}

// Pixels with less than half opacity count as transparent in the mask.
void MaskFromAlpha(const std::vector<std::uint8_t>& alpha, Surface& mask) {
  for (std::size_t i = 0; i < alpha.size(); ++i) {
    if (alpha[i] < 128) mask.Data()[i] = 0xFFFFFF;
  }
}

}  // namespace

std::vector<IconImage> ReadIco(ByteView data, const ImageLimits& limits) {
  image::ByteReader r(data, "icon");
  if (r.U16() != 0) Bad("the reserved word is not zero");
  const unsigned type = r.U16();
  if (type != 1 && type != 2)
    Bad("resource type " + std::to_string(type) + " is neither icon nor cursor");
  const unsigned count = r.U16();
  if (count == 0) Bad("the file holds no images");
  if (std::size_t{count} * 16 > r.Remaining()) r.Truncated();

  // The directory first: every entry's place and, from its header alone,
  // its size. Entries may share one image's data, so the sizes are added
  // up and checked against the limit before any pixel is decoded.
  std::vector<ByteView> blobs;
  std::int64_t pixels = 0;
  for (unsigned i = 0; i < count; ++i) {
    r.Seek(6 + std::size_t{i} * 16 + 8);
    const std::uint32_t bytes = r.U32(), offset = r.U32();
    if (offset > data.size() || bytes > data.size() - offset) {
      Bad("image " + std::to_string(i) + " lies outside the file");
    }
    const ByteView blob = data.subspan(offset, bytes);
    TSize size;
    if (image::IsPng(blob)) {
      size = image::PngSize(blob, limits);
    } else {
      image::ByteReader br(blob, "icon image");
      const image::DibHeader h = image::ReadDibHeader(br, limits, true);
      size = {h.width, h.height};
    }
    pixels += std::int64_t{size.cx} * size.cy;
    if (pixels > limits.maxPixels) Bad("the images exceed the pixel limit together");
    blobs.push_back(blob);
  }

  std::vector<IconImage> images;
  for (const ByteView blob : blobs) {
    IconImage img;
    if (image::IsPng(blob)) {
      std::vector<std::uint8_t> alpha;
      image::ReadPngWithAlpha(blob, limits, img.image, alpha);
      img.bitsPerPixel = 32;
      img.mask = Surface(img.image.Width(), img.image.Height(), SurfaceKind::Mono, 0);
      MaskFromAlpha(alpha, img.mask);
    } else {
      image::ByteReader br(blob, "icon image");
      const image::DibHeader h = image::ReadDibHeader(br, limits, true);
      if (h.compression != image::kBiRgb && h.compression != image::kBiBitfields) {
        Bad("compressed icon images are not supported");
      }
      auto bits = blob.subspan(br.Pos());
      const std::uint64_t colourBytes = image::DibStride(h.width, h.bitsPerPixel) * h.height;
      std::vector<std::uint8_t> alpha;
      image::DecodeDibBits(h, bits, img.image, &alpha);
      if (img.image.Mono()) {  // icons are always shown in colour
        Surface colour(h.width, h.height);
        std::copy(img.image.Data(), img.image.Data() + std::size_t(h.width) * h.height,
                  colour.Data());
        img.image = std::move(colour);
      }
      image::DecodeIconMask(h, bits.subspan(colourBytes), img.mask);
      MaskFromAlpha(alpha, img.mask);
      img.bitsPerPixel = h.bitsPerPixel;
    }
    images.push_back(std::move(img));
  }
  return images;
}

}  // namespace qk::gdi
