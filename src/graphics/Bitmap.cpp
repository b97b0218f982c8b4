/*
 * Keeps a picture in one gdi::Surface with a device context bound to it, so that it can be painted
 * on, drawn elsewhere and streamed. Size and colour-depth changes build a complete new surface,
 * move it into m_image and then call Changed, which marks the graphic modified and tells
 * listeners. Painting through the bitmap's own canvas reaches the same Changed by way of that
 * canvas's OnChange. Loading ends in SetImage, and the form-file data is the plain BMP stream
 * behind a length prefix.
 */
#include "quorvelkit/graphics/Bitmap.h"

#include <algorithm>

#include "StreamBytes.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk {

namespace {

// The canvas of a bitmap draws on the bitmap's own context.
class TBitmapCanvas : public TCanvas {
 public:
  // The context is borrowed from the TBitmap, so it must outlive this canvas.
  explicit TBitmapCanvas(gdi::Dc* dc) : m_bitmapDc(dc) {}

 protected:
  void CreateHandle() override { SetHandle(m_bitmapDc); }

 private:
  gdi::Dc* m_bitmapDc;
};

}  // namespace

// The context holds the address of m_image, so later code assigns new surfaces into that same
// member and the context stays bound.
TBitmap::TBitmap() : m_dc(std::make_unique<gdi::Dc>(&m_image)) {}

TBitmap::~TBitmap() = default;

TCanvas* TBitmap::Canvas() {
  if (!m_canvas) {
    m_canvas = std::make_unique<TBitmapCanvas>(m_dc.get());
    m_canvas->OnChange = [this](TObject*) { Changed(); };
  }
  return m_canvas.get();
}

void TBitmap::SetSize(int width, int height) {
  if (width == Width() && height == Height()) return;
  gdi::Surface next(width, height, m_image.Kind(), 0xFFFFFF);
  const int w = std::min(width, Width()), h = std::min(height, Height());
  // The shared top-left part survives: going from 10x4 to 6x8 copies 6 pixels of 4 rows, and rows
  // 4 to 7 stay white.
  for (int y = 0; y < h; ++y) std::copy(m_image.Row(y), m_image.Row(y) + w, next.Row(y));
  m_image = std::move(next);
  Changed();
}

void TBitmap::SetMonochrome(bool v) {
  if (v == Monochrome()) return;
  gdi::Surface next(Width(), Height(), v ? gdi::SurfaceKind::Mono : gdi::SurfaceKind::Color, 0);
  for (int y = 0; y < Height(); ++y)
    for (int x = 0; x < Width(); ++x)
      next.Set(x, y, v ? gdi::Surface::ToMono(m_image.At(x, y)) : m_image.At(x, y));
  m_image = std::move(next);
  Changed();
}

void TBitmap::SetImage(gdi::Surface image) {
  m_image = std::move(image);
  Changed();
}

TColor TBitmap::TransparentColor() const {
  if (m_transparentMode == tmFixed) return m_transparentColor;
  if (Empty()) return clDefault;
  // The bottom-left pixel, as a plain RGB colour (the class library marks
  // it palette-relative; that flag is stripped here like everywhere else).
  return static_cast<TColor>(gdi::ColorRefFromPixel(m_image.At(0, Height() - 1)));
}

void TBitmap::SetTransparentColor(TColor v) {
  v = StripPaletteFlag(v);
  if (v == m_transparentColor && m_transparentMode == tmFixed) return;
  m_transparentColor = v;
  // Choosing clDefault hands the choice back to the bottom-left pixel.
  m_transparentMode = v == clDefault ? tmAuto : tmFixed;
  Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode v) {
  if (v == m_transparentMode) return;
  if (v == tmAuto) {
    m_transparentColor = clDefault;
  } else {
    // This must run before the mode is switched: while the mode is tmAuto, the call reads the
    // bottom-left pixel, which is then frozen as the fixed colour.
    m_transparentColor = TransparentColor();
  }
  m_transparentMode = v;
  Changed();
}

void TBitmap::Draw(TCanvas& canvas, const TRect& r) {
  gdi::Dc* dc = canvas.Handle();
  // The canvas caches which colours it has set in this context, so the changes below must be
  // undone or its valid flags would be wrong.
  const int saved = dc->SaveDC();
  if (Monochrome()) {
    // A monochrome bitmap shows black and white whatever the colours.
    dc->SetTextColor(0);
    dc->SetBkColor(0xFFFFFF);
  }
  if (!Transparent()) {
    dc->StretchBlt(r.Left, r.Top, r.Width(), r.Height(), m_dc.get(), 0, 0, Width(), Height(),
                   canvas.CopyMode());
    dc->RestoreDC(saved);
    return;
  }
  // Transparent: the destination survives where the mask is white (AND),
  // then the image with its transparent pixels blackened is ORed in.
  const gdi::Pixel key =
      m_image.Mono() ? gdi::Surface::ToMono(gdi::PixelFromColorRef(ColorToRGB(TransparentColor())))
                     : gdi::PixelFromColorRef(ColorToRGB(TransparentColor()) & 0xFFFFFF);
  gdi::Surface mask(Width(), Height(), gdi::SurfaceKind::Mono, 0);
  gdi::Surface ink(Width(), Height(), gdi::SurfaceKind::Color, 0);
  for (int y = 0; y < Height(); ++y)
    for (int x = 0; x < Width(); ++x) {
      if (m_image.At(x, y) == key)
        mask.Set(x, y, 0xFFFFFF);
      else
        ink.Set(x, y, m_image.At(x, y));
    }
  gdi::Dc maskDc(&mask), inkDc(&ink);
  dc->SetTextColor(0);
  dc->SetBkColor(0xFFFFFF);
  // Over a destination of 0x123456, a transparent pixel gives (0x123456 & 0xFFFFFF) | 0 =
  // 0x123456, and an opaque red one gives (0x123456 & 0) | 0x0000FF = 0x0000FF.
  dc->StretchBlt(r.Left, r.Top, r.Width(), r.Height(), &maskDc, 0, 0, Width(), Height(),
                 gdi::SRCAND);
  dc->StretchBlt(r.Left, r.Top, r.Width(), r.Height(), &inkDc, 0, 0, Width(), Height(),
                 gdi::SRCPAINT);
  dc->RestoreDC(saved);
}

void TBitmap::Assign(const TPersistent* Source) {
  if (!Source) {
    SetImage(gdi::Surface());
    return;
  }
  if (auto* b = dynamic_cast<const TBitmap*>(Source)) {
    if (b == this) return;
    m_transparentColor = b->m_transparentColor;
    m_transparentMode = b->m_transparentMode;
    SetTransparent(b->Transparent());
    SetImage(b->m_image);
    return;
  }
  inherited::Assign(Source);
}

void TBitmap::LoadFromStream(TStream& stream) {
  // Consumes the stream to its end. Decoding finishes before SetImage runs, so a failed load
  // leaves the current image in place.
  const gdi::Bytes data = ReadRest(stream);
  switch (gdi::SniffImage(data)) {
    case gdi::ImageFormat::Bmp:
      SetImage(gdi::ReadBmp(data).surface);
      return;
    case gdi::ImageFormat::Png:
      SetImage(gdi::ReadPng(data));
      return;
    default:
      throw EInvalidGraphic("Bitmap image is not valid");
  }
}

void TBitmap::SaveToStream(TStream& stream) {
  WriteAll(stream, gdi::WriteBmp(m_image));
}

void TBitmap::ReadData(TStream& stream) {
  std::uint8_t head[4];
  stream.ReadBuffer(head, 4);
  // Little-endian length: 36 01 00 00 in hex is 0x136, or 310 bytes. The top byte is widened first
  // because shifting it as an int could overflow.
  const std::uint32_t size =
      head[0] | (head[1] << 8) | (head[2] << 16) | (std::uint32_t{head[3]} << 24);
  if (std::int64_t{size} > stream.Size() - stream.Position()) {
    throw EReadError("Bitmap data claims " + std::to_string(size) +
                     " bytes, more than the stream holds");
  }
  gdi::Bytes data(size);
  if (size) stream.ReadBuffer(data.data(), size);
  // LoadFromStream reads to the end of its stream, so the block gets a stream of its own and
  // whatever follows it stays unread.
  TMemoryStream m;
  WriteAll(m, data);
  m.SetPosition(0);
  LoadFromStream(m);
}

void TBitmap::WriteData(TStream& stream) {
  const gdi::Bytes data = gdi::WriteBmp(m_image);
  const auto n = static_cast<std::uint32_t>(data.size());
  const std::uint8_t head[4] = {std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(n >> 16),
                                std::uint8_t(n >> 24)};
  stream.WriteBuffer(head, 4);
  WriteAll(stream, data);
}

}  // namespace qk
