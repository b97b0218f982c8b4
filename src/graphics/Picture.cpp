/*
 * Holds at most one graphic, a bitmap or an icon, and reports every replacement or edit of it
 * through one change event. A graphic that is copied, loaded from a file or read from a stream is
 * completed first and only then handed to Adopt, which links its change event to the picture and
 * fires the picture's own. The class name ties copying and streaming together, as it selects the
 * class to create in both.
 */
#include "quorvelkit/graphics/Picture.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "quorvelkit/classes/Filer.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk {

namespace {

std::unique_ptr<TGraphic> NewGraphicNamed(std::string_view name) {
  if (name == "TBitmap") return std::make_unique<TBitmap>();
  if (name == "TIcon") return std::make_unique<TIcon>();
  throw EInvalidGraphic("Unknown picture class " + std::string(name));
}

std::unique_ptr<TGraphic> CopyOf(const TGraphic* g) {
  // The copy is made by class name, so a graphic of another class throws here, before the picture
  // has changed.
  std::unique_ptr<TGraphic> copy = NewGraphicNamed(g->ClassName());
  copy->Assign(g);
  return copy;
}

}  // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed() {
  FireEvent(this, OnChange, this);
}

void TPicture::Adopt(std::unique_ptr<TGraphic> g) {
  // The handler is set before the graphic is stored, so later edits of the graphic itself also
  // reach the picture's OnChange.
  if (g) g->OnChange = [this](TObject*) { Changed(); };
  m_graphic = std::move(g);
  Changed();
}

void TPicture::SetGraphic(const TGraphic* v) {
  if (v == m_graphic.get()) return;
  Adopt(v ? CopyOf(v) : nullptr);
}

TBitmap* TPicture::Bitmap() {
  // Not a plain getter: if the picture holds an icon or nothing, that is replaced by an empty
  // bitmap and a change is fired. The cast below relies on this.
  if (!dynamic_cast<TBitmap*>(m_graphic.get())) Adopt(std::make_unique<TBitmap>());
  return static_cast<TBitmap*>(m_graphic.get());
}

TIcon* TPicture::Icon() {
  if (!dynamic_cast<TIcon*>(m_graphic.get())) Adopt(std::make_unique<TIcon>());
  return static_cast<TIcon*>(m_graphic.get());
}

void TPicture::LoadFromFile(const std::string& fileName) {
  std::string ext = std::filesystem::path(fileName).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  std::unique_ptr<TGraphic> g;
  if (ext == ".bmp" || ext == ".dib" || ext == ".png")
    g = std::make_unique<TBitmap>();
  else if (ext == ".ico")
    g = std::make_unique<TIcon>();
  else
    throw EInvalidGraphic("Unknown picture file extension (" + ext + ")");
  // Loading comes before Adopt, so a file that fails to load leaves the current graphic in place.
  g->LoadFromFile(fileName);
  Adopt(std::move(g));
}

void TPicture::SaveToFile(const std::string& fileName) {
  if (m_graphic) m_graphic->SaveToFile(fileName);
}

void TPicture::Assign(const TPersistent* Source) {
  if (!Source) {
    SetGraphic(nullptr);
  } else if (auto* p = dynamic_cast<const TPicture*>(Source)) {
    if (p != this) SetGraphic(p->Graphic());
  } else if (auto* g = dynamic_cast<const TGraphic*>(Source)) {
    SetGraphic(g);
  } else {
    inherited::Assign(Source);
  }
}

void TPicture::AssignTo(TPersistent* Dest) const {
  if (m_graphic && dynamic_cast<TGraphic*>(Dest)) {
    Dest->Assign(m_graphic.get());
    return;
  }
  inherited::AssignTo(Dest);
}

void TPicture::DefineProperties(TFiler& Filer) {
  Filer.DefineBinaryProperty(
      "Data",
      [this](TStream& s) {
        // The data starts with one length byte and the class name: for TIcon a 5, then five
        // characters, then the graphic's own bytes.
        std::uint8_t len = 0;
        s.ReadBuffer(&len, 1);
        std::string name(len, '\0');
        if (len) s.ReadBuffer(name.data(), len);
        std::unique_ptr<TGraphic> g = NewGraphicNamed(name);
        g->ReadData(s);
        Adopt(std::move(g));
      },
      [this](TStream& s) {
        const std::string& name = m_graphic->ClassName();
        const auto len = static_cast<std::uint8_t>(name.size());
        s.WriteBuffer(&len, 1);
        s.WriteBuffer(name.data(), len);
        m_graphic->WriteData(s);
      },
      m_graphic && !m_graphic->Empty());
}

}  // namespace qk
