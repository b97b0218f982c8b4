// Font realisation: face mapping and matching through fontconfig, FreeType
// faces, metrics in the classic device's terms, and the glyph cache.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BITMAP_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <unordered_map>

#include "FontLock.h"
#include "quorvelkit/gdi/Text.h"
#include "quorvelkit/rtl/CodePage.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk::gdi {

namespace {

// FreeType lives for the process (faces in the font cache may close as
// late as static destruction); the fontconfig configuration is our own, so
// that it can be released at exit.
struct FtLibrary {
  FT_Library lib = nullptr;
  FcConfig* config = nullptr;
  FtLibrary() {
    if (FT_Init_FreeType(&lib) != 0) throw EOutOfResources("Cannot initialise FreeType");
    config = FcInitLoadConfigAndFonts();
    if (!config) throw EOutOfResources("Cannot load the fontconfig configuration");
  }
  ~FtLibrary() { FcConfigDestroy(config); }
};

FtLibrary& Ft() {
  static FtLibrary ft;
  return ft;
}

FT_Library Library() {
  return Ft().lib;
}

std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

struct Match {
  std::string file;
  int index = 0;
  std::string family;
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
  bool familyMatched = false;
};

// Asks fontconfig for the best face of `family`; familyMatched says
// whether fontconfig found that family or substituted another.
Match FcLookup(const std::string& family, bool bold, bool italic) {
  Match m;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcConfig* config = Ft().config;
  FcConfigSubstitute(config, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(config, pat, &result);
  FcPatternDestroy(pat);
  if (!found) return m;
  FcChar8* s = nullptr;
  if (FcPatternGetString(found, FC_FILE, 0, &s) == FcResultMatch)
    m.file = reinterpret_cast<char*>(s);
  FcPatternGetInteger(found, FC_INDEX, 0, &m.index);
  FcPatternGetInteger(found, FC_WEIGHT, 0, &m.weight);
  FcPatternGetInteger(found, FC_SLANT, 0, &m.slant);
  const std::string want = Lower(family);
  for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &s) == FcResultMatch; ++i) {
    if (i == 0) m.family = reinterpret_cast<char*>(s);
    if (Lower(reinterpret_cast<char*>(s)) == want) {
      m.familyMatched = true;
      m.family = reinterpret_cast<char*>(s);
    }
  }
  FcPatternDestroy(found);
  return m;
}

// Matching is far slower than opening a face, and a rotating label asks
// for the same face at many angles: remember each answer.
Match CachedLookup(const std::string& family, bool bold, bool italic) {
  static std::map<std::string, Match> cache;
  const std::string key = Lower(family) + (bold ? "|b" : "|") + (italic ? "i" : "");
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  if (cache.size() >= 256) cache.clear();
  return cache.emplace(key, FcLookup(family, bold, italic)).first->second;
}

std::int32_t Round26(double v) {
  return static_cast<std::int32_t>(std::lround(v * 64.0));
}

}  // namespace

std::string MapFaceName(std::string_view face) {
  static const std::map<std::string, std::string> kMap = {
      {"ms sans serif", "Liberation Sans"}, {"arial", "Liberation Sans"},
      {"helvetica", "Liberation Sans"},     {"system", "Liberation Sans"},
      {"ms shell dlg", "Liberation Sans"},  {"times new roman", "Liberation Serif"},
      {"ms serif", "Liberation Serif"},     {"times", "Liberation Serif"},
      {"courier new", "Liberation Mono"},   {"courier", "Liberation Mono"},
      {"fixedsys", "Liberation Mono"},      {"", "Liberation Sans"},
  };
  auto it = kMap.find(Lower(face));
  return it != kMap.end() ? it->second : std::string(face);
}

int PointsToHeight(int points, int dpi) {
  const std::int64_t n = std::int64_t{points} * dpi;
  const std::int64_t h = (n >= 0 ? n + 36 : n - 36) / 72;  // MulDiv: halves away from zero
  return static_cast<int>(-h);
}

int HeightToPoints(int height, int dpi) {
  if (dpi <= 0) return 0;
  const std::int64_t n = -std::int64_t{height} * 72;
  const std::int64_t h = (n >= 0 ? n + dpi / 2 : n - dpi / 2) / dpi;
  return static_cast<int>(h);
}

struct Font::Impl {
  FT_Face face = nullptr;
  bool mono = true;
  bool fakeBold = false;
  FT_Pos boldStrength = 0;
  // A bold face whose hinted stems come out as thin as the regular's
  // (small sizes): its bitmaps are widened by one pixel.
  bool thinBold = false;
  bool transformed = false;
  FT_Matrix matrix{0x10000, 0, 0, 0x10000};
  double cosA = 1, sinA = 0;
  std::unordered_map<char32_t, GlyphBitmap> glyphs;
  // Glyphs of the first 256 code points, readable without the lock: an
  // entry is published once and its map node never moves.
  std::atomic<const GlyphBitmap*> latin[256] = {};
};

Font::Font(const LogFont& lf) : m_lf(lf), m_impl(std::make_unique<Impl>()) {
  FontLock lock;
  FT_Library lib = Library();
  const bool bold = lf.Weight >= 600;
  Match m = CachedLookup(MapFaceName(lf.FaceName), bold, lf.Italic);
  for (const char* fallback : {"Liberation Sans", "DejaVu Sans"}) {
    if (m.familyMatched && !m.file.empty()) break;
    Match f = CachedLookup(fallback, bold, lf.Italic);
    if (f.familyMatched && !f.file.empty()) m = f;
  }
  if (m.file.empty())
    throw EOutOfResources("No font face is installed for \"" + lf.FaceName + "\"");
  if (FT_New_Face(lib, m.file.c_str(), m.index, &m_impl->face) != 0) {
    throw EOutOfResources("Cannot open the font file \"" + m.file + "\"");
  }
  m_file = m.file;
  m_family = m.family;
  FT_Face face = m_impl->face;
  m_impl->mono = !lf.Antialias;

  // Em size from the description: a cell height converts through the
  // face's Windows ascent and descent, as the classic device does.
  const TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const double upem = face->units_per_EM ? face->units_per_EM : 2048;
  double winAsc = os2 ? os2->usWinAscent : face->ascender;
  double winDesc = os2 ? os2->usWinDescent : -face->descender;
  if (winAsc + winDesc <= 0) winAsc = upem * 0.8, winDesc = upem * 0.2;
  int height = lf.Height == 0 ? 13 : lf.Height;
  double ppem = height < 0 ? -double(height) : height * upem / (winAsc + winDesc);
  ppem = std::clamp(std::round(ppem), 1.0, double(kMaxFontPixels));
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem));
  const double scale = ppem / upem;

  m_tm.Ascent = static_cast<int>(std::ceil(winAsc * scale - 0.01));
  m_tm.Descent = static_cast<int>(std::ceil(winDesc * scale - 0.01));
  m_tm.Height = m_tm.Ascent + m_tm.Descent;
  m_tm.InternalLeading = std::max(0, m_tm.Height - static_cast<int>(ppem));
  const double hheaLine = face->height;  // ascender - descender + line gap
  m_tm.ExternalLeading =
      std::max(0, static_cast<int>(std::lround((hheaLine - (winAsc + winDesc)) * scale)));
  m_tm.Weight = bold ? FW_BOLD : FW_NORMAL;
  m_tm.Italic = lf.Italic;
  m_tm.MaxCharWidth = static_cast<int>(std::lround(face->max_advance_width * scale));

  m_impl->fakeBold = bold && m.weight < FC_WEIGHT_DEMIBOLD;
  m_impl->boldStrength = std::max<FT_Pos>(64, static_cast<FT_Pos>(ppem * 64 / 24));
  const bool fakeItalic = lf.Italic && m.slant == FC_SLANT_ROMAN;

  // Rotation by the escapement (anticlockwise on screen; FreeType's axes
  // point up, so the matrix is the plain rotation), after any shear that
  // stands in for a missing italic face.
  const double a = (lf.Escapement % 3600) * std::numbers::pi / 1800.0;
  m_impl->cosA = std::cos(a), m_impl->sinA = std::sin(a);
  if (lf.Escapement % 3600 == 0) m_impl->cosA = 1, m_impl->sinA = 0;
  const double sh = fakeItalic ? 0.2 : 0.0;
  const double xx = m_impl->cosA, xy = m_impl->cosA * sh - m_impl->sinA;
  const double yx = m_impl->sinA, yy = m_impl->sinA * sh + m_impl->cosA;
  m_impl->transformed = m_impl->sinA != 0 || sh != 0;
  if (m_impl->transformed) {
    m_impl->matrix = {static_cast<FT_Fixed>(std::lround(xx * 65536)),
                      static_cast<FT_Fixed>(std::lround(xy * 65536)),
                      static_cast<FT_Fixed>(std::lround(yx * 65536)),
                      static_cast<FT_Fixed>(std::lround(yy * 65536))};
    FT_Set_Transform(face, &m_impl->matrix, nullptr);
  }

  // Bars under and through the text.
  if (face->underline_thickness > 0) {
    m_underThick = std::max(1, static_cast<int>(std::lround(face->underline_thickness * scale)));
    m_underPos = std::max(1, static_cast<int>(std::lround(-face->underline_position * scale)));
  }
  m_underPos = std::min(m_underPos, std::max(0, m_tm.Descent - m_underThick));
  if (os2 && os2->yStrikeoutSize > 0) {
    m_strikeThick = std::max(1, static_cast<int>(std::lround(os2->yStrikeoutSize * scale)));
    m_strikePos = -static_cast<int>(std::lround(os2->yStrikeoutPosition * scale));
  } else {
    m_strikePos = -m_tm.Ascent / 3;
  }

  m_tm.AveCharWidth =
      os2 && os2->xAvgCharWidth > 0 ? static_cast<int>(std::lround(os2->xAvgCharWidth * scale)) : 0;

  // At the classic UI sizes a bold face hints its stems to one pixel, the
  // same as the regular face: measure the stem of 'l' and, when it is that
  // thin, widen every glyph's bitmap by a pixel (as the classic device's
  // synthetic bold does), so that bold reads as bold.
  if (bold && !m_impl->fakeBold && !m_impl->transformed && m_impl->mono) {
    FT_UInt l = FT_Get_Char_Index(face, 'l');
    if (l && FT_Load_Glyph(face, l, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) == 0 &&
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) == 0) {
      m_impl->thinBold = face->glyph->bitmap.width <= 1;
    }
  }
}

Font::~Font() {
  FontLock lock;
  if (m_impl && m_impl->face) FT_Done_Face(m_impl->face);
}

std::shared_ptr<const Font> Font::Create(const LogFont& lf) {
  FontLock lock;
  static std::vector<std::shared_ptr<const Font>> cache;
  for (const auto& f : cache) {
    if (f->m_lf == lf) return f;
  }
  if (cache.size() >= 64) cache.erase(cache.begin());  // oldest first; holders keep theirs
  std::shared_ptr<const Font> f(new Font(lf));
  if (f->m_tm.AveCharWidth == 0)
    const_cast<Font&>(*f).m_tm.AveCharWidth = std::max(1, f->CharWidth('x'));
  cache.push_back(f);
  return f;
}

const GlyphBitmap& Font::Glyph(char32_t c) const {
  if (c < 256) {
    if (const GlyphBitmap* g = m_impl->latin[c].load(std::memory_order_acquire)) return *g;
  }
  FontLock lock;
  auto it = m_impl->glyphs.find(c);
  if (it != m_impl->glyphs.end()) return it->second;
  GlyphBitmap g;
  FT_Face face = m_impl->face;
  const FT_UInt index = FT_Get_Char_Index(face, c);
  const FT_Int32 flags =
      FT_LOAD_NO_BITMAP | (m_impl->mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
  if (FT_Load_Glyph(face, index, flags) == 0) {
    FT_GlyphSlot slot = face->glyph;
    g.advance = static_cast<std::int32_t>(slot->metrics.horiAdvance);
    FT_Vector adv = slot->advance;
    if (m_impl->fakeBold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      FT_Outline_Embolden(&slot->outline, m_impl->boldStrength);
      g.advance += 64;
      adv.x += Round26(m_impl->cosA), adv.y += Round26(m_impl->sinA);
    }
    if (!m_impl->transformed) adv = {g.advance, 0};
    g.advanceX = static_cast<std::int32_t>(adv.x);
    g.advanceY = static_cast<std::int32_t>(-adv.y);
    // The face's own advance, unhinted, less one pixel per synthetic widening.
    double linear = slot->linearHoriAdvance / 65536.0;
    if (FT_Render_Glyph(slot, m_impl->mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0) {
      if (m_impl->thinBold && slot->bitmap.width > 0 && FT_GlyphSlot_Own_Bitmap(slot) == 0 &&
          FT_Bitmap_Embolden(Library(), &slot->bitmap, 64, 0) == 0) {
        g.advance += 64;
        adv.x += 64;
        linear += 1;
      }
      const FT_Bitmap& bm = slot->bitmap;
      g.left = slot->bitmap_left;
      g.top = slot->bitmap_top;
      g.width = static_cast<int>(bm.width);
      g.rows = static_cast<int>(bm.rows);
      g.bits.assign(std::size_t(g.width) * g.rows, 0);
      for (int y = 0; y < g.rows; ++y) {
        const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
        for (int x = 0; x < g.width; ++x) {
          std::uint8_t v = 0;
          if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
            v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
          } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            v = row[x];
          }
          g.bits[std::size_t(y) * g.width + x] = v;
        }
        for (int x = 0; x < g.width;) {
          if (!g.bits[std::size_t(y) * g.width + x]) {
            ++x;
            continue;
          }
          const int start = x;
          while (x < g.width && g.bits[std::size_t(y) * g.width + x]) ++x;
          g.runs.push_back({y, start, x});
        }
      }
      // Hinting may round an advance down onto the glyph's last column
      // (an 'I' of one stem then meets whatever follows). Where the face
      // intends a gap of at least half a pixel there, keep one blank column.
      if (!m_impl->transformed && g.width > 0) {
        const int inkRight = g.left + g.width;
        const int advance = (g.advance + 32) >> 6;
        if (inkRight >= advance && linear - inkRight >= 0.5) {
          g.advance = inkRight * 64 + 64;
          g.advanceX = g.advance;
        }
      }
    }
  }
  const GlyphBitmap& stored = m_impl->glyphs.emplace(c, std::move(g)).first->second;
  if (c < 256) m_impl->latin[c].store(&stored, std::memory_order_release);
  return stored;
}

int Font::CharWidth(char32_t c) const {
  return (Glyph(c).advance + 32) >> 6;
}

TSize Font::TextExtent(std::string_view text) const {
  std::int64_t w = 0;
  for (std::size_t pos = 0; pos < text.size();) w += Glyph(DecodeUtf8(text, pos)).advance;
  return {static_cast<int>((w + 32) >> 6), m_tm.Height};
}

}  // namespace qk::gdi

namespace qk::gdi {

std::recursive_mutex& FontMutex() {
  static std::recursive_mutex m;
  return m;
}

}  // namespace qk::gdi
