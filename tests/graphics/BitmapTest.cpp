// TBitmap, TIcon and TPicture: sizes and kinds, streams and files, icons
// drawn through their masks, and graphics inside form files.
#include <gtest/gtest.h>

#include <filesystem>

#include "quorvelkit/classes/Component.h"
#include "quorvelkit/classes/FormFile.h"
#include "quorvelkit/classes/Registry.h"
#include "quorvelkit/gdi/Image.h"
#include "quorvelkit/graphics/Picture.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk {
namespace {

// Builds small bitmaps and icon files in memory, passes them through streams, disk files, pictures
// and form text, and checks pixels, sizes, notifications and exceptions. Paint supplies the
// pattern that most bitmap checks rely on, so changing its colours or its 6 x 4 size changes
// expected values in several tests. RedIcon and IconOfSizes write ICO bytes by hand, so the icon
// reader is tested against data it did not produce. Files go to a shared directory under the build
// tree, so each test needs its own file names.
std::string TempPath(const std::string& name) {
  const auto dir = std::filesystem::path(QK_BINARY_DIR) / "graphics-test";
  // Succeeds when the directory already exists. Only the directory is made, which the test for a
  // missing file relies on.
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// Leaves columns 0 to 2 teal, columns 3 to 5 white and the bottom-right pixel red. The teal
// bottom-left pixel is what the automatic transparent colour picks up.
void Paint(TBitmap& b) {
  b.SetSize(6, 4);
  b.Canvas()->Brush()->SetColor(clTeal);
  b.Canvas()->FillRect(Rect(0, 0, 3, 4));
  b.Canvas()->SetPixels(5, 3, clRed);
}

// An icon file holding one 32-bit 4 x 4 image: red, with a left column
// made transparent by its alpha channel.
gdi::Bytes RedIcon() {
  gdi::Bytes d;
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) d.push_back((v >> (8 * i)) & 0xFF);
  };
  // The DIB height is 8 for a 4-pixel image because an icon counts the colour rows and the mask
  // rows together.
  put32(40), put32(4), put32(8), d.push_back(1), d.push_back(0), d.push_back(32), d.push_back(0);
  // These 24 zero bytes complete the 40-byte header announced in its first field.
  for (int i = 0; i < 6; ++i) put32(0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) put32(x == 0 ? 0x00000000u : 0xFFFF0000u);  // BGRA: red, alpha
  // One bit per pixel, with each row padded to 4 bytes, makes one 32-bit zero a whole mask row.
  for (int y = 0; y < 4; ++y) put32(0);  // AND mask all opaque; alpha decides
  gdi::Bytes f = {0, 0, 1, 0, 1, 0, 4, 4, 0, 0, 1, 0, 32, 0};
  const auto n = static_cast<std::uint32_t>(d.size());
  for (int i = 0; i < 4; ++i) f.push_back((n >> (8 * i)) & 0xFF);
  // The image starts at byte 22, after the 6-byte file header and the single 16-byte directory
  // entry. With 40 + 64 + 16 bytes of image data the file is 142 bytes long.
  f.insert(f.end(), {22, 0, 0, 0});
  f.insert(f.end(), d.begin(), d.end());
  return f;
}

// An icon file with one PNG-coded image per size.
gdi::Bytes IconOfSizes(std::initializer_list<int> sides) {
  std::vector<gdi::Bytes> pngs;
  for (int side : sides) pngs.push_back(gdi::WritePng(gdi::Surface(side, side)));
  const auto count = static_cast<std::uint8_t>(pngs.size());
  gdi::Bytes f = {0, 0, 1, 0, count, 0};
  // Image data follows the whole directory: three images start at 6 + 16 * 3 = 54, and each entry
  // then advances the offset by its own PNG size.
  std::uint32_t offset = 6 + 16 * count;
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f.push_back((v >> (8 * i)) & 0xFF);
  };
  int i = 0;
  for (int side : sides) {
    // The directory stores a side in one byte, where 0 stands for 256, so masking encodes that
    // size correctly.
    f.insert(f.end(), {std::uint8_t(side & 0xFF), std::uint8_t(side & 0xFF), 0, 0, 1, 0, 32, 0});
    put32(static_cast<std::uint32_t>(pngs[i].size()));
    put32(offset);
    offset += static_cast<std::uint32_t>(pngs[i++].size());
  }
  for (const auto& p : pngs) f.insert(f.end(), p.begin(), p.end());
  return f;
}

TEST(Bitmap, ResizesKeepingPixelsAndConvertsToMonochrome) {
  TBitmap b;
  EXPECT_TRUE(b.Empty());
  Paint(b);
  b.SetSize(8, 8);
  EXPECT_EQ(b.Canvas()->Pixels(0, 0), clTeal);
  // Pixels gained by growing the bitmap come up white.
  EXPECT_EQ(b.Canvas()->Pixels(7, 7), clWhite);
  b.SetMonochrome(true);
  EXPECT_TRUE(b.Image().Mono());
  EXPECT_EQ(b.Canvas()->Pixels(0, 0), clBlack);  // teal is dark
  EXPECT_EQ(b.Canvas()->Pixels(4, 0), clWhite);
  // The refused size must leave the bitmap intact, which the width check below confirms.
  EXPECT_THROW(b.SetSize(1 << 20, 1 << 20), EOutOfResources);
  EXPECT_EQ(b.Width(), 8);
}

TEST(Bitmap, StreamsFilesAndAssignRoundTrip) {
  TBitmap b;
  Paint(b);
  int changes = 0;
  TBitmap copy;
  copy.OnChange = [&](TObject*) { ++changes; };
  TMemoryStream m;
  b.SaveToStream(m);
  // Writing leaves the position at the end, so the stream must be rewound before it is read.
  m.SetPosition(0);
  copy.LoadFromStream(m);
  EXPECT_TRUE(copy.Image() == b.Image());
  // A whole load counts as one change, however many steps it takes inside.
  EXPECT_EQ(changes, 1);
  const std::string path = TempPath("bitmap.bmp");
  b.SaveToFile(path);
  TBitmap fromFile;
  fromFile.LoadFromFile(path);
  EXPECT_TRUE(fromFile.Image() == b.Image());
  TBitmap assigned;
  assigned.Assign(&b);
  EXPECT_TRUE(assigned.Image() == b.Image());
  // Garbage leaves the bitmap as it was.
  TMemoryStream junk;
  junk.WriteBuffer("not a picture", 13);
  junk.SetPosition(0);
  EXPECT_THROW(assigned.LoadFromStream(junk), EInvalidGraphic);
  EXPECT_TRUE(assigned.Image() == b.Image());
  EXPECT_THROW(TBitmap().LoadFromFile(TempPath("missing.bmp")), EFOpenError);
}

TEST(Bitmap, TransparentColourFollowsTheMode) {
  TBitmap b;
  Paint(b);
  EXPECT_EQ(b.TransparentColor(), clTeal);  // bottom-left
  // Setting a colour also switches the mode to fixed, and the flag in the high byte is dropped
  // from the stored colour.
  b.SetTransparentColor(clRed | 0x02000000);
  EXPECT_EQ(b.TransparentMode(), tmFixed);
  EXPECT_EQ(b.TransparentColor(), clRed);
  b.SetTransparentMode(tmAuto);
  EXPECT_EQ(b.TransparentColor(), clTeal);
}

TEST(Icon, ReadsAndDrawsThroughItsMask) {
  TIcon icon;
  TMemoryStream m;
  const gdi::Bytes f = RedIcon();
  m.WriteBuffer(f.data(), static_cast<std::int64_t>(f.size()));
  m.SetPosition(0);
  icon.LoadFromStream(m);
  ASSERT_EQ(icon.Width(), 4);
  // An icon takes its size from its image data and cannot be resized.
  EXPECT_THROW(icon.SetWidth(8), EInvalidGraphicOperation);
  TBitmap dest;
  dest.SetSize(8, 8);
  dest.Canvas()->Brush()->SetColor(clLime);
  dest.Canvas()->FillRect(Rect(0, 0, 8, 8));
  // Drawn at (2, 2), the icon's transparent column 0 lands on x = 2 and its first red column on x
  // = 3.
  dest.Canvas()->Draw(2, 2, &icon);
  EXPECT_EQ(dest.Canvas()->Pixels(2, 2), clLime);  // transparent column
  EXPECT_EQ(dest.Canvas()->Pixels(3, 2), clRed);
  TMemoryStream out;
  icon.SaveToStream(out);
  EXPECT_EQ(out.Size(), static_cast<std::int64_t>(f.size()));
}

TEST(Icon, ShowsTheStandardSizeWhenTheFileHasIt) {
  const struct {
    std::initializer_list<int> sides;
    int shown;
  } cases[] = {{{16, 32, 48}, 32}, {{48, 16}, 48}, {{16}, 16}};
  for (const auto& c : cases) {
    const gdi::Bytes f = IconOfSizes(c.sides);
    TMemoryStream m;
    m.WriteBuffer(f.data(), static_cast<std::int64_t>(f.size()));
    m.SetPosition(0);
    TIcon icon;
    icon.LoadFromStream(m);
    EXPECT_EQ(icon.Width(), c.shown);
  }
}

TEST(Picture, LoadsByExtensionAndSwitchesKinds) {
  TBitmap b;
  Paint(b);
  const std::string bmpPath = TempPath("picture.bmp");
  b.SaveToFile(bmpPath);
  TPicture p;
  int changes = 0;
  p.OnChange = [&](TObject*) { ++changes; };
  p.LoadFromFile(bmpPath);
  ASSERT_NE(dynamic_cast<TBitmap*>(p.Graphic()), nullptr);
  EXPECT_EQ(p.Width(), 6);
  EXPECT_GT(changes, 0);
  p.Bitmap()->Canvas()->SetPixels(0, 0, clBlue);  // drawing on the bitmap reaches the picture
  // Taken after the pixel was drawn, so the next check sees only the notification caused by the
  // resize.
  const int before = changes;
  p.Bitmap()->SetSize(2, 2);
  EXPECT_GT(changes, before);
  // The unknown extension is reported as an invalid graphic, not as a file that cannot be opened.
  EXPECT_THROW(p.LoadFromFile(TempPath("picture.xyz")), EInvalidGraphic);
  EXPECT_EQ(p.Width(), 2);  // unchanged by the failed load
  // Asking for the icon is not a plain read: it replaces the bitmap the picture holds with an
  // empty icon.
  p.Icon();
  EXPECT_NE(dynamic_cast<TIcon*>(p.Graphic()), nullptr);
  EXPECT_TRUE(p.Graphic()->Empty());
  TBitmap target;
  TPicture q;
  q.LoadFromFile(bmpPath);
  target.Assign(&q);  // a picture assigns its graphic
  EXPECT_EQ(target.Width(), 6);
}

// A component with graphics among its published properties.
class TGraphicHolder : public TComponent {
  QK_CLASS(TGraphicHolder, TComponent)
  explicit TGraphicHolder(TComponent* owner) : TComponent(owner) {}
  static void Publish(TPublisher<TGraphicHolder>& p) {
    p.Class("Font", [](const TGraphicHolder& h) { return h.m_font.get(); });
    p.Class("Glyph", [](const TGraphicHolder& h) { return h.m_glyph.get(); });
    p.Class("Picture", [](const TGraphicHolder& h) { return h.m_picture.get(); });
  }
  std::unique_ptr<TFont> m_font = std::make_unique<TFont>();
  std::unique_ptr<TBitmap> m_glyph = std::make_unique<TBitmap>();
  std::unique_ptr<TPicture> m_picture = std::make_unique<TPicture>();
};

TEST(Picture, StreamsInsideFormFiles) {
  // Registers the class before any holder is written or read.
  RegisterClass<TGraphicHolder>();
  TGraphicHolder a(nullptr);
  a.SetName("Holder");
  a.m_font->SetStyle({fsBold});
  a.m_font->SetColor(clBtnText);
  Paint(*a.m_glyph);
  // Bitmap() on an empty picture gives it a bitmap to paint on.
  Paint(*a.m_picture->Bitmap());
  a.m_picture->Bitmap()->SetMonochrome(true);
  const std::string text = WriteComponentText(&a);
  EXPECT_NE(text.find("Font.Style = [fsBold]"), std::string::npos) << text;
  EXPECT_NE(text.find("Font.Color = clBtnText"), std::string::npos) << text;
  EXPECT_NE(text.find("Glyph.Data"), std::string::npos) << text;
  EXPECT_NE(text.find("Picture.Data"), std::string::npos) << text;
  TGraphicHolder b(nullptr);
  ReadComponentTextInto(text, &b);
  EXPECT_EQ(b.m_font->Style(), TFontStyles{fsBold});
  EXPECT_TRUE(b.m_glyph->Image() == a.m_glyph->Image());
  ASSERT_NE(dynamic_cast<TBitmap*>(b.m_picture->Graphic()), nullptr);
  EXPECT_TRUE(b.m_picture->Bitmap()->Image() == a.m_picture->Bitmap()->Image());
  // Writing the copy again must give identical text, which also covers properties not compared one
  // by one above.
  EXPECT_EQ(WriteComponentText(&b), text);
}

}  // namespace
}  // namespace qk
