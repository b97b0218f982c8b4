#include "quorvelkit/graphics/Icon.h"

#include <tuple>

#include "StreamBytes.h"
#include "quorvelkit/graphics/Canvas.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk {

void TIcon::SetWidth(int) {
  throw EInvalidGraphicOperation("Cannot change the size of an icon");
}
void TIcon::SetHeight(int) {
  throw EInvalidGraphicOperation("Cannot change the size of an icon");
}

void TIcon::LoadFromStream(TStream& stream) {
  gdi::Bytes data = ReadRest(stream);
  std::vector<gdi::IconImage> images = gdi::ReadIco(data);
  // The image the classic DrawIcon shows: the standard 32 x 32 size when
  // the file has it, else the largest; more colours win among equals.
  auto rank = [](const gdi::IconImage& i) {
    const bool standard = i.image.Width() == 32 && i.image.Height() == 32;
    return std::make_tuple(standard, std::int64_t{i.image.Width()} * i.image.Height(),
                           i.bitsPerPixel);
  };
  std::size_t best = 0;
  for (std::size_t i = 1; i < images.size(); ++i) {
    if (rank(images[i]) > rank(images[best])) best = i;
  }
  gdi::IconImage& pick = images[best];
  // Black under the transparent parts, so that AND-then-XOR drawing shows
  // the destination there.
  for (int y = 0; y < pick.image.Height(); ++y)
    for (int x = 0; x < pick.image.Width(); ++x)
      if (pick.mask.At(x, y)) pick.image.Set(x, y, 0);
  m_data = std::move(data);
  m_image = std::move(pick.image);
  m_mask = std::move(pick.mask);
  Changed();
}

void TIcon::SaveToStream(TStream& stream) {
  WriteAll(stream, m_data);
}

void TIcon::Draw(TCanvas& canvas, const TRect& r) {
  if (Empty()) return;
  gdi::Dc* dc = canvas.Handle();
  const int saved = dc->SaveDC();
  dc->SetTextColor(0);
  dc->SetBkColor(0xFFFFFF);
  // The context only reads its surface when it is a blit's source.
  gdi::Dc maskDc(const_cast<gdi::Surface*>(&m_mask)), imageDc(const_cast<gdi::Surface*>(&m_image));
  dc->StretchBlt(r.Left, r.Top, r.Width(), r.Height(), &maskDc, 0, 0, Width(), Height(),
                 gdi::SRCAND);
  dc->StretchBlt(r.Left, r.Top, r.Width(), r.Height(), &imageDc, 0, 0, Width(), Height(),
                 gdi::SRCINVERT);
  dc->RestoreDC(saved);
}

void TIcon::Assign(const TPersistent* Source) {
  if (auto* i = dynamic_cast<const TIcon*>(Source)) {
    if (i == this) return;
    m_data = i->m_data;
    m_image = i->m_image;
    m_mask = i->m_mask;
    Changed();
    return;
  }
  if (!Source) {
    m_data.clear();
    m_image = gdi::Surface();
    m_mask = gdi::Surface();
    Changed();
    return;
  }
  inherited::Assign(Source);
}

}  // namespace qk
