// Image files: BMP, ICO and PNG round trips, hand-built compressed and
// legacy variants, and rejection of malformed input before allocation.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "quorvelkit/gdi/Image.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk::gdi {
namespace {

void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A BITMAPINFOHEADER with the given fields, optionally after a file header
// whose pixel offset is patched in by Finish().
struct DibBuilder {
  Bytes b;
  bool fileHeader = false;
  DibBuilder(int w, int h, int bpp, std::uint32_t compression = 0, std::uint32_t clrUsed = 0,
             bool withFileHeader = false, int planes = 1)
      : fileHeader(withFileHeader) {
    if (fileHeader) {
      b = {'B', 'M'};
      Put32(b, 0), Put32(b, 0), Put32(b, 0);
    }
    Put32(b, 40), Put32(b, static_cast<std::uint32_t>(w)), Put32(b, static_cast<std::uint32_t>(h));
    Put16(b, planes), Put16(b, bpp), Put32(b, compression), Put32(b, 0);
    Put32(b, 0), Put32(b, 0), Put32(b, clrUsed), Put32(b, 0);
  }
  DibBuilder& Palette(std::initializer_list<std::uint32_t> rgb) {
    for (auto c : rgb) Put32(b, c);  // 0x00RRGGBB is BGRx in memory
    return *this;
  }
  DibBuilder& Bits(std::initializer_list<std::uint8_t> bytes) {
    if (fileHeader && b[10] == 0) {
      const auto off = static_cast<std::uint32_t>(b.size());
      for (int i = 0; i < 4; ++i) b[10 + i] = (off >> (8 * i)) & 0xFF;
    }
    b.insert(b.end(), bytes);
    return *this;
  }
};

Surface Checker(int w, int h, int colours) {
  Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      s.Set(x, y, static_cast<Pixel>(((x * 7 + y * 3) % colours) * 0x010203));
  return s;
}

TEST(Bmp, RoundTripsEveryDepthAndLayout) {
  struct Case {
    int bpp, colours;
  };
  for (Case c : {Case{1, 2}, Case{4, 16}, Case{8, 200}, Case{24, 250}, Case{32, 250}}) {
    for (bool topDown : {false, true}) {
      for (bool header : {false, true}) {
        const Surface s = Checker(13, 5, c.colours);  // odd width exercises row padding
        const Bytes file = WriteBmp(s, {c.bpp, header, topDown});
        const BmpImage back = ReadBmp(file);
        SCOPED_TRACE(testing::Message()
                     << c.bpp << " bpp, topDown " << topDown << ", header " << header);
        EXPECT_EQ(back.bitsPerPixel, c.bpp);
        EXPECT_TRUE(back.surface == s);
      }
    }
  }
}

TEST(Bmp, FileHeaderWithOnlyItsTypeSetFindsTheBitsAfterThePalette) {
  // A header of "BM" and zeros in front of a bare DIB, as a loader of
  // bitmap resources builds it.
  const Bytes dib = WriteBmp(Checker(5, 3, 16), {4, false});
  Bytes f = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  f.insert(f.end(), dib.begin(), dib.end());
  EXPECT_TRUE(ReadBmp(f).surface == Checker(5, 3, 16));
  EXPECT_THROW(ReadBmp(Bytes(f.begin(), f.begin() + 14)), EReadError);
}

TEST(Bmp, MonochromeSurfaceStaysMonochrome) {
  Surface m(9, 3, SurfaceKind::Mono, 0xFFFFFF);
  m.Set(0, 0, 0), m.Set(8, 2, 0);
  const BmpImage back = ReadBmp(WriteBmp(m));
  EXPECT_EQ(back.bitsPerPixel, 1);
  EXPECT_TRUE(back.surface.Mono());
  EXPECT_TRUE(back.surface == m);
  // A two-colour palette that is not black-then-white gives a colour image.
  const Bytes red = DibBuilder(1, 1, 1).Palette({0xFF0000, 0x00FF00}).Bits({0, 0, 0, 0}).b;
  const BmpImage r = ReadBmp(red);
  EXPECT_FALSE(r.surface.Mono());
  EXPECT_EQ(r.surface.At(0, 0), 0xFF0000u);
}

TEST(Bmp, TooManyColoursForTheDepthIsAnError) {
  EXPECT_THROW(WriteBmp(Checker(8, 8, 3), {1}), EInvalidGraphic);
  EXPECT_THROW(WriteBmp(Checker(8, 8, 3), {16}), EInvalidGraphic);
}

TEST(Bmp, DecodesRle8WithRunsDeltaAndAbsoluteRuns) {
  // 4 x 3, bottom-up: row 2 (bottom) = run of 3 x index 1, then EOL;
  // row 1 = absolute run 2,1,2 (odd, padded), EOL; row 0 = delta (1, 0),
  // run of 1 x index 2, end of bitmap. Unset pixels take palette[0].
  const Bytes f = DibBuilder(4, 3, 8, 1, 3, true)
                      .Palette({0x000000, 0xFF0000, 0x0000FF})
                      .Bits({3, 1, 0, 0, 0, 3, 2, 1, 2, 0, 0, 0, 0, 2, 1, 0, 1, 2, 0, 1})
                      .b;
  const Surface s = ReadBmp(f).surface;
  const Pixel k = 0, r = 0xFF0000, b = 0x0000FF;
  const Pixel want[3][4] = {{k, b, k, k}, {b, r, b, k}, {r, r, r, k}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(s.At(x, y), want[y][x]) << x << "," << y;
}

TEST(Bmp, DecodesRle4Nibbles) {
  // 8 x 1: encoded run of 3 alternating 1,2; absolute run of 5 (2,1,2,1,2)
  // in three bytes plus a pad byte; end of bitmap.
  const Bytes f = DibBuilder(8, 1, 4, 2, 3)
                      .Palette({0, 0xFF0000, 0x00FF00})
                      .Bits({3, 0x12, 0, 5, 0x21, 0x21, 0x20, 0, 0, 1})
                      .b;
  const Surface s = ReadBmp(f).surface;
  for (int x = 0; x < 8; ++x) EXPECT_EQ(s.At(x, 0), x % 2 ? 0x00FF00u : 0xFF0000u) << x;
}

TEST(Bmp, ReadsCoreHeaderAndBitfields) {
  Bytes core;
  Put32(core, 12), Put16(core, 2), Put16(core, 1), Put16(core, 1), Put16(core, 1);
  core.insert(core.end(), {0, 0, 0, 0xFF, 0xFF, 0xFF, 0x40, 0, 0, 0});  // RGB triples, bits
  const BmpImage c = ReadBmp(core);
  EXPECT_EQ(c.surface.At(0, 0), 0u);
  EXPECT_EQ(c.surface.At(1, 0), 0xFFFFFFu);

  // 16 bits, 5-6-5 masks after the info header: pure green and pure red.
  DibBuilder d(2, 1, 16, 3);
  Put32(d.b, 0xF800), Put32(d.b, 0x07E0), Put32(d.b, 0x001F);
  const Surface s = ReadBmp(d.Bits({0xE0, 0x07, 0x00, 0xF8}).b).surface;
  EXPECT_EQ(s.At(0, 0), 0x00FF00u);
  EXPECT_EQ(s.At(1, 0), 0xFF0000u);
}

TEST(Bmp, RejectsMalformedFilesWithClearErrors) {
  const Bytes good = WriteBmp(Checker(4, 4, 5));
  Bytes truncatedBits(good.begin(), good.end() - 3);
  Bytes badOffset = good;
  badOffset[10] = 0xF0, badOffset[11] = 0xFF;
  struct Case {
    const char* name;
    Bytes data;
    bool readError;
  };
  const Case cases[] = {
      {"empty", {}, true},
      {"header cut", Bytes(good.begin(), good.begin() + 20), true},
      {"bits cut", truncatedBits, true},
      {"offset outside", badOffset, false},
      {"header size", DibBuilder(1, 1, 24).b, true},  // no bits at all
      {"planes", DibBuilder(1, 1, 24, 0, 0, false, 2).Bits({0, 0, 0, 0}).b, false},
      {"depth", DibBuilder(1, 1, 7).Bits({0, 0, 0, 0}).b, false},
      {"rle depth", DibBuilder(1, 1, 24, 1).Bits({0, 1}).b, false},
      {"compression", DibBuilder(1, 1, 24, 9).Bits({0, 1}).b, false},
      {"palette size", DibBuilder(1, 1, 1, 0, 3).Bits({0}).b, false},
      {"negative width", DibBuilder(-1, 1, 24).Bits({0, 0, 0, 0}).b, false},
      // Claims 60000 x 60000: refused by the limits before any allocation.
      {"huge", DibBuilder(60000, 60000, 24).Bits({0, 0, 0, 0}).b, false},
      {"huge rle", DibBuilder(16000, 16000, 8, 1).Palette({0}).Bits({0, 1}).b, false},
      {"rle top-down", DibBuilder(2, -2, 8, 1, 1).Palette({0}).Bits({0, 1}).b, false},
      {"rle no end", DibBuilder(2, 2, 8, 1, 1).Palette({0}).Bits({2, 0, 0, 0}).b, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ReadBmp(c.data);
      ADD_FAILURE() << "accepted";
    } catch (const EReadError& e) {
      EXPECT_TRUE(c.readError) << e.Message();
      EXPECT_NE(e.Message().find("runcated"), std::string::npos) << e.Message();
    } catch (const EInvalidGraphic& e) {
      EXPECT_FALSE(c.readError) << e.Message();
      EXPECT_NE(e.Message().find("Invalid bitmap"), std::string::npos) << e.Message();
    }
  }
}

// An icon file with one 4 x 2, 4-bit image and its AND mask.
Bytes TinyIcon() {
  DibBuilder d(4, 4, 4);  // height counts colour rows plus mask rows
  d.Palette({0, 0xFF0000});
  for (int i = 0; i < 14; ++i) Put32(d.b, 0);
  d.b.insert(d.b.end(), {0x11, 0x11, 0, 0, 0x01, 0x10, 0, 0});  // bottom row, top row
  d.b.insert(d.b.end(), {0x00, 0, 0, 0, 0x90, 0, 0, 0});        // mask: top row x=0,3 clear
  Bytes f;
  Put16(f, 0), Put16(f, 1), Put16(f, 1);
  f.insert(f.end(), {4, 2, 16, 0});
  Put16(f, 1), Put16(f, 4), Put32(f, static_cast<std::uint32_t>(d.b.size())), Put32(f, 22);
  f.insert(f.end(), d.b.begin(), d.b.end());
  return f;
}

TEST(Ico, ReadsImageAndMask) {
  const auto images = ReadIco(TinyIcon());
  ASSERT_EQ(images.size(), 1u);
  const IconImage& i = images[0];
  EXPECT_EQ(i.bitsPerPixel, 4);
  ASSERT_EQ(i.image.Width(), 4);
  ASSERT_EQ(i.image.Height(), 2);
  EXPECT_FALSE(i.image.Mono());
  EXPECT_EQ(i.image.At(0, 0), 0u);
  EXPECT_EQ(i.image.At(1, 0), 0xFF0000u);
  EXPECT_EQ(i.image.At(0, 1), 0xFF0000u);
  EXPECT_TRUE(i.mask.Mono());
  EXPECT_EQ(i.mask.At(0, 0), 0xFFFFFFu);
  EXPECT_EQ(i.mask.At(1, 0), 0u);
  EXPECT_EQ(i.mask.At(3, 0), 0xFFFFFFu);
  EXPECT_EQ(i.mask.At(0, 1), 0u);
  EXPECT_TRUE(ReadImage(TinyIcon()) == i.image);
}

// An icon file whose `entries` directory entries all point at one PNG.
Bytes PngIcon(const Bytes& png, int entries = 1) {
  Bytes f;
  Put16(f, 0), Put16(f, 1), Put16(f, static_cast<std::uint32_t>(entries));
  for (int i = 0; i < entries; ++i) {
    f.insert(f.end(), {0, 0, 0, 0});
    Put16(f, 1), Put16(f, 32), Put32(f, static_cast<std::uint32_t>(png.size()));
    Put32(f, static_cast<std::uint32_t>(6 + 16 * entries));
  }
  f.insert(f.end(), png.begin(), png.end());
  return f;
}

// 3 x 1 RGBA: opaque red, blue at alpha 128, green at alpha 0.
const Bytes kRgbaPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1B,
    0xE0, 0x14, 0xB4, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0xF8,
    0xCF, 0xC0, 0x00, 0x42, 0x0D, 0x20, 0x12, 0x00, 0x20, 0x6F, 0x04, 0x7D, 0x71, 0x4E, 0x6B,
    0x4C, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

TEST(Ico, ReadsPngCodedImages) {
  const auto images = ReadIco(PngIcon(WritePng(Checker(3, 3, 4))));
  ASSERT_EQ(images.size(), 1u);
  EXPECT_TRUE(images[0].image == Checker(3, 3, 4));
  EXPECT_EQ(images[0].mask.At(1, 1), 0u);  // opaque
  // Straight colours; the mask is transparent under half opacity.
  const auto rgba = ReadIco(PngIcon(kRgbaPng));
  ASSERT_EQ(rgba.size(), 1u);
  EXPECT_EQ(rgba[0].image.At(1, 0), 0x0000FFu);
  EXPECT_EQ(rgba[0].image.At(2, 0), 0x00FF00u);
  EXPECT_EQ(rgba[0].mask.At(0, 0), 0u);
  EXPECT_EQ(rgba[0].mask.At(1, 0), 0u);
  EXPECT_EQ(rgba[0].mask.At(2, 0), 0xFFFFFFu);
}

TEST(Ico, EntriesSharingAnImageAreLimitedTogetherBeforeDecoding) {
  // Two entries share one 64 x 64 image whose compressed data is broken:
  // the limit on their sum is found from the headers, before decoding
  // would notice the damage (or spend the memory).
  Bytes png = WritePng(Checker(64, 64, 100));
  const char kIdat[] = "IDAT";
  const auto idat = std::search(png.begin(), png.end(), kIdat, kIdat + 4);
  ASSERT_NE(idat, png.end());
  idat[6] ^= 0xFF;
  const ImageLimits limits{64, 64 * 64};
  try {
    ReadIco(PngIcon(png, 2), limits);
    FAIL() << "read";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Invalid icon: the images exceed the pixel limit together");
  }
  EXPECT_THROW(ReadIco(PngIcon(png, 1), limits), EInvalidGraphic);  // the damage, alone
}

TEST(Ico, RejectsMalformedDirectories) {
  const Bytes good = TinyIcon();
  const std::function<void(Bytes&)> edits[] = {
      [](Bytes& f) { f[0] = 1; },                    // reserved word
      [](Bytes& f) { f[2] = 3; },                    // type
      [](Bytes& f) { f[4] = 0; },                    // no images
      [](Bytes& f) { f[4] = 200; },                  // directory beyond the data
      [](Bytes& f) { f[18] = 0xFF, f[19] = 0xFF; },  // offset outside
      [](Bytes& f) { f.resize(f.size() - 4); },      // mask cut
      [](Bytes& f) { f[22 + 8] = 3; },               // odd image height
  };
  for (std::size_t i = 0; i < std::size(edits); ++i) {
    Bytes f = good;
    edits[i](f);
    EXPECT_THROW(ReadIco(f), Exception) << "edit " << i;
  }
}

TEST(Png, RoundTripsColourAndMonochrome) {
  const Surface s = Checker(17, 9, 250);
  EXPECT_TRUE(ReadPng(WritePng(s)) == s);
  // Noise does not compress: the one write pass must still find room.
  Surface noise(61, 37);
  std::uint32_t seed = 12345;
  for (std::size_t i = 0; i < std::size_t{61} * 37; ++i) {
    seed = seed * 1664525u + 1013904223u;
    noise.Data()[i] = seed >> 8;
  }
  EXPECT_TRUE(ReadPng(WritePng(noise)) == noise);
  EXPECT_TRUE(ReadPng(WritePng(Surface(1, 1, SurfaceKind::Color, 0x123456))) ==
              Surface(1, 1, SurfaceKind::Color, 0x123456));
  Surface m(5, 5, SurfaceKind::Mono, 0);
  m.Set(2, 2, 0xFFFFFF);
  const Surface back = ReadPng(WritePng(m));
  EXPECT_EQ(back.At(2, 2), 0xFFFFFFu);
  EXPECT_EQ(back.At(0, 0), 0u);
  EXPECT_EQ(SniffImage(WritePng(s)), ImageFormat::Png);
}

TEST(Png, ComposesTransparentPixelsOverWhite) {
  const Surface s = ReadPng(kRgbaPng);
  ASSERT_EQ(s.Width(), 3);
  EXPECT_EQ(s.At(0, 0), 0xFF0000u);
  EXPECT_EQ(s.At(1, 0), 0x7F7FFFu);
  EXPECT_EQ(s.At(2, 0), 0xFFFFFFu);
}

TEST(Png, RejectsCorruptOrOversizedData) {
  Bytes png = WritePng(Checker(64, 64, 100));
  ImageLimits small;
  small.maxSide = 32;
  EXPECT_THROW(ReadPng(png, small), EInvalidGraphic);
  Bytes cut(png.begin(), png.begin() + png.size() / 2);
  EXPECT_THROW(ReadPng(cut), EInvalidGraphic);
  png[40] ^= 0xFF;  // damage the compressed data
  EXPECT_THROW(ReadPng(png), EInvalidGraphic);
  EXPECT_THROW(ReadImage(Bytes{1, 2, 3, 4, 5}), EInvalidGraphic);
}

}  // namespace
}  // namespace qk::gdi
