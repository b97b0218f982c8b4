// Format sniffing, whole-file reading and the file helpers.
#include <fstream>
#include <iterator>

#include "Png.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk::gdi {

// Looks only at the leading bytes, so a match does not mean the picture will decode. The size
// tests come first in each condition and guard the indexing.
ImageFormat SniffImage(ByteView d) {
  if (image::IsPng(d)) return ImageFormat::Png;
  if (d.size() >= 2 && d[0] == 'B' && d[1] == 'M') return ImageFormat::Bmp;
  // Little-endian words: reserved 0, type 1 for icons or 2 for cursors, and a nonzero image count.
  if (d.size() >= 6 && d[0] == 0 && d[1] == 0 && (d[2] == 1 || d[2] == 2) && d[3] == 0 &&
      (d[4] | d[5]) != 0) {
    return ImageFormat::Ico;
  }
  // A bare DIB starts with its header size as a 32-bit number; ReadBmp copes with the absent file
  // header.
  if (d.size() >= 4 && (d[0] == 40 || d[0] == 12 || d[0] == 108 || d[0] == 124) && d[1] == 0 &&
      d[2] == 0 && d[3] == 0) {
    return ImageFormat::Bmp;
  }
  return ImageFormat::Unknown;
}

Surface ReadImage(ByteView data, const ImageLimits& limits) {
  switch (SniffImage(data)) {
    case ImageFormat::Png:
      return ReadPng(data, limits);
    case ImageFormat::Bmp:
      return ReadBmp(data, limits).surface;
    case ImageFormat::Ico: {
      auto images = ReadIco(data, limits);
      // Starting at 0 is valid because ReadIco throws on a file with no images.
      std::size_t best = 0;
      for (std::size_t i = 1; i < images.size(); ++i) {
        const auto& a = images[i].image;
        const auto& b = images[best].image;
        // The largest area wins, and at equal dimensions the greater depth: of two 32 x 32 images
        // at 8 and 32 bits, the second is taken. On a full tie the earlier one stays.
        if (std::int64_t{a.Width()} * a.Height() > std::int64_t{b.Width()} * b.Height() ||
            (a.Width() == b.Width() && a.Height() == b.Height() &&
             images[i].bitsPerPixel > images[best].bitsPerPixel)) {
          best = i;
        }
      }
      return std::move(images[best].image);
    }
    case ImageFormat::Unknown:
      break;
  }
  throw EInvalidGraphic("Unknown picture format: neither BMP, ICO nor PNG");
}

Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EFOpenError("Cannot open file \"" + path + "\"");
  // The extra parentheses make this a variable; without them it would declare a function.
  Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw EReadError("Cannot read file \"" + path + "\"");
  return b;
}

void WriteFileBytes(const std::string& path, ByteView data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw EFCreateError("Cannot create file \"" + path + "\"");
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  if (!out) throw EFCreateError("Cannot write file \"" + path + "\"");
}

}  // namespace qk::gdi
