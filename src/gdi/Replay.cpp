// Drawing-script replayer. Sections: word reading, the replay state
// (canvas, bitmap and region slots), the operation table, PPM coding.
#include "quorvelkit/gdi/Replay.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "quorvelkit/gdi/Dc.h"
#include "quorvelkit/gdi/Region.h"
#include "quorvelkit/rtl/Exceptions.h"

namespace qk::gdi {

namespace {

// --- word reading ------------------------------------------------------------

bool IsColourWord(std::string_view w) {
  // Exactly '#' and six hex digits. SplitWords applies this same test to tell a colour from a
  // comment, so the two places agree on what a colour is.
  if (w.size() != 7 || w[0] != '#') return false;
  for (char c : w.substr(1)) {
    // The cast matters because isxdigit is undefined for negative values, which a script byte
    // above 0x7F gives where char is signed.
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// A cursor over the words of one script line. Each reader consumes words from the left and reports
// a bad or absent one through Fail, so an operation reads its arguments in the order they are
// written. The words are views into the script text, which must outlive the Line.
class Line {
 public:
  Line(int number, std::vector<std::string_view> words) : m_no(number), m_words(std::move(words)) {}

  // Raises EConvertError with the line number already in the message; ReplayScript relies on that
  // and passes it on unchanged.
  [[noreturn]] void Fail(const std::string& what) const {
    throw EConvertError("line " + std::to_string(m_no) + ": " + what);
  }
  // Needs at least one word; ReplayScript skips blank and comment lines before it builds a Line.
  const std::string_view& Op() const { return m_words[0]; }
  // Cannot wrap below zero: the cursor starts at 1 on a non-empty list and moves only after a
  // check that a word is there.
  std::size_t Remaining() const { return m_words.size() - m_at; }
  // Consumes the next word when it is `w`.
  bool TakeIf(std::string_view w) {
    // A word that does not match stays unread, so the caller can go on to read it as something
    // else, as `select` does with a slot number.
    if (m_at < m_words.size() && m_words[m_at] == w) {
      ++m_at;
      return true;
    }
    return false;
  }
  // Operations call this after their last argument and before they act, so a line with a surplus
  // word is refused before it draws or changes a slot.
  void Done() const {
    if (m_at < m_words.size()) Fail("unexpected word '" + std::string(m_words[m_at]) + "'");
  }
  std::string_view Word(const char* expected) {
    if (m_at >= m_words.size()) Fail(std::string("expected ") + expected);
    return m_words[m_at++];
  }
  // Limits are inclusive, and the defaults bound coordinates on both sides of zero.
  int Int(const char* expected, int lo = -kReplayMaxCoord, int hi = kReplayMaxCoord) {
    const std::string_view w = Word(expected);
    int v = 0;
    const auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    // The whole word must be used: "12x" stops at the x and is refused. A leading '+' is refused
    // too, and a number too large for int sets ec and gets this same message.
    if (ec != std::errc() || p != w.data() + w.size()) {
      Fail(std::string("expected ") + expected + " (an integer), got '" + std::string(w) + "'");
    }
    if (v < lo || v > hi) {
      Fail(std::string(expected) + " " + std::to_string(v) + " is outside " + std::to_string(lo) +
           " to " + std::to_string(hi));
    }
    return v;
  }
  ColorRef Colour(const char* expected = "a colour #RRGGBB") {
    const std::string_view w = Word(expected);
    if (!IsColourWord(w))
      Fail(std::string("expected ") + expected + ", got '" + std::string(w) + "'");
    // stoul cannot fail here, as IsColourWord has just vouched for six hex digits. For example
    // #FF8000 is read as 0xFF8000 and returned as 0x000080FF.
    const unsigned rgb = static_cast<unsigned>(std::stoul(std::string(w.substr(1)), nullptr, 16));
    return ColorRefFromPixel(rgb);  // #RRGGBB is a pixel; the device takes 0x00BBGGRR
  }
  std::uint32_t Rop() {
    const std::string_view w = Word("a raster operation (six hex digits)");
    std::uint32_t v = 0;
    const auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v, 16);
    // The length test refuses short forms such as "42" and keeps the value within 24 bits, which
    // the hex buffer in `patblt` counts on.
    if (w.size() != 6 || ec != std::errc() || p != w.data() + w.size()) {
      Fail("expected a raster operation (six hex digits), got '" + std::string(w) + "'");
    }
    return v;
  }
  // Picks one of `names`; returns its index.
  template <std::size_t N>
  int Choice(const char* expected, const std::array<const char*, N>& names) {
    // The result is a position in the table, and callers turn it straight into an enum value or
    // array index. Reordering a table therefore changes what its words mean.
    const std::string_view w = Word(expected);
    for (std::size_t i = 0; i < N; ++i) {
      if (w == names[i]) return static_cast<int>(i);
    }
    std::string all;
    for (const char* n : names) all += std::string(all.empty() ? "" : ", ") + n;
    Fail(std::string("expected ") + expected + " (" + all + "), got '" + std::string(w) + "'");
  }
  // Takes every word left on the line, so callers need no Done afterwards. The parity check comes
  // first so that the loop cannot run out between an x and its y.
  std::vector<TPoint> Points(std::size_t minimum) {
    if (Remaining() % 2 != 0) Fail("expected an even number of coordinates");
    std::vector<TPoint> pts;
    while (Remaining() > 0) {
      const int x = Int("x");
      const int y = Int("y");
      pts.push_back({x, y});
    }
    if (pts.size() < minimum) Fail("expected at least " + std::to_string(minimum) + " points");
    return pts;
  }
  TRect RectArgs() {
    // Separate declarators are initialised from left to right, which keeps the reads in script
    // order. As arguments of one function call their order would be unspecified.
    const int l = Int("left"), t = Int("top"), r = Int("right"), b = Int("bottom");
    return {l, t, r, b};
  }

 private:
  int m_no;
  std::vector<std::string_view> m_words;
  // Word 0 is the operation itself, read through Op, so arguments begin at 1.
  std::size_t m_at = 1;
};

// Cuts a line at spaces, tabs and carriage returns, so scripts with CRLF line ends work too. The
// views returned point into `text`.
std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '\r') ++j;
    // Equal positions mean only trailing blanks were left, which add no word.
    if (j > i) {
      const std::string_view w = text.substr(i, j - i);
      // `pen solid 1 #FF0000 # thin` gives four words, the lone '#' ending the line. A '#' inside
      // a word starts no comment, and a comment whose first word looks like #FACADE is taken for a
      // colour.
      if (w[0] == '#' && !IsColourWord(w)) break;  // a comment runs to the end of the line
      words.push_back(w);
    }
    i = j;
  }
  return words;
}

// --- replay state ------------------------------------------------------------

constexpr int kSlots = 10;

void CheckPixels(Line& l, int w, int h) {
  // The product is formed in 64 bits because two permitted sides may multiply past the range of
  // int. Callers check here before the surface is allocated.
  if (static_cast<long long>(w) * h > kReplayMaxPixels) {
    l.Fail(std::to_string(w) + " x " + std::to_string(h) +
           " pixels is more than a script may use (" + std::to_string(kReplayMaxPixels) + ")");
  }
}

// A surface with the `dc` that draws on it. `dc` is given the address of `surface`, so a Target is
// kept on the heap and not moved; being declared second, `dc` is destroyed first.
struct Target {
  Surface surface;
  Dc dc;
};

// Carries the state that lasts from one script line to the next: the canvas, the numbered slots
// and the target being drawn on. Run is called once per line, `size` must come first, and
// TakeCanvas ends the object's use.
class Replayer {
 public:
  void Run(Line& line);
  // Requires Started() and must be the last call, since it moves the pixels out while the canvas
  // `dc` still refers to that surface.
  Surface TakeCanvas() { return std::move(m_canvas->surface); }
  bool Started() const { return m_canvas != nullptr; }

 private:
  // m_current is null until `size` has run; Run turns away other operations before that, so no
  // check is repeated here.
  Dc& Cur() { return m_current->dc; }
  int Slot(Line& l, const char* what) { return l.Int(what, 0, kSlots - 1); }
  // Returns a reference into the slot, good until the slot is assigned again. An empty slot is an
  // error, unlike a slot holding a region without area.
  const Region& Rgn(Line& l) {
    const int n = Slot(l, "a region slot (0 to 9)");
    if (!m_regions[static_cast<std::size_t>(n)])
      l.Fail("region slot " + std::to_string(n) + " is empty");
    return *m_regions[static_cast<std::size_t>(n)];
  }
  Target& Bmp(Line& l) {
    const int n = Slot(l, "a bitmap slot (0 to 9)");
    if (!m_bitmaps[static_cast<std::size_t>(n)])
      l.Fail("bitmap slot " + std::to_string(n) + " is empty");
    return *m_bitmaps[static_cast<std::size_t>(n)];
  }
  // For operations that write to m_canvas->surface directly and so would ignore a selected bitmap.
  void RequireCanvas(Line& l, const char* op) {
    if (m_current != m_canvas.get()) l.Fail(std::string(op) + " needs the canvas selected");
  }
  void Size(Line& l);
  void Shape(Line& l, std::string_view op);
  void RegionOp(Line& l, std::string_view op);
  void Bitmap(Line& l, std::string_view op);

  std::unique_ptr<Target> m_canvas;
  // Not owning: points at the canvas or at a Target in m_bitmaps, so neither may be destroyed
  // while selected.
  Target* m_current = nullptr;
  std::array<std::unique_ptr<Target>, kSlots> m_bitmaps;
  std::array<std::optional<Region>, kSlots> m_regions;
};

void Replayer::Size(Line& l) {
  if (m_canvas) l.Fail("'size' may appear only once");
  // Zero is allowed for either side; such a canvas still counts as started.
  const int w = l.Int("width", 0, kReplayMaxCoord), h = l.Int("height", 0, kReplayMaxCoord);
  l.Done();
  CheckPixels(l, w, h);
  m_canvas = std::make_unique<Target>();
  m_canvas->surface = Surface(w, h);
  m_canvas->dc.SelectSurface(&m_canvas->surface);
  m_current = m_canvas.get();
}

void Replayer::Shape(Line& l, std::string_view op) {
  if (op == "rectangle" || op == "ellipse") {
    const TRect r = l.RectArgs();
    l.Done();
    if (op == "rectangle")
      Cur().Rectangle(r.Left, r.Top, r.Right, r.Bottom);
    else
      Cur().Ellipse(r.Left, r.Top, r.Right, r.Bottom);
  } else if (op == "roundrect") {
    const TRect r = l.RectArgs();
    const int w = l.Int("corner width"), h = l.Int("corner height");
    l.Done();
    Cur().RoundRect(r.Left, r.Top, r.Right, r.Bottom, w, h);
  } else {
    // Run passes only six names, so what is left here is arc, pie or chord, which share one
    // argument list: the box, then two points.
    const TRect r = l.RectArgs();
    const int x3 = l.Int("x3"), y3 = l.Int("y3"), x4 = l.Int("x4"), y4 = l.Int("y4");
    l.Done();
    if (op == "arc")
      Cur().Arc(r.Left, r.Top, r.Right, r.Bottom, x3, y3, x4, y4);
    else if (op == "pie")
      Cur().Pie(r.Left, r.Top, r.Right, r.Bottom, x3, y3, x4, y4);
    else
      Cur().Chord(r.Left, r.Top, r.Right, r.Bottom, x3, y3, x4, y4);
  }
}

void Replayer::RegionOp(Line& l, std::string_view op) {
  static constexpr std::array<const char*, 2> kModes{"alternate", "winding"};
  if (op == "rgn_combine") {
    const int n = Slot(l, "a region slot (0 to 9)");
    // The result is built apart and stored last, so the destination may also be an input:
    // `rgn_combine 1 1 2 or` adds slot 2 to slot 1.
    const Region a = Rgn(l);
    const Region b = Rgn(l);
    static constexpr std::array<const char*, 4> kOps{"and", "or", "xor", "diff"};
    const int k = l.Choice("a combine operation", kOps);
    l.Done();
    // Must stay in step with kOps: "xor" is index 2 there and RGN_XOR is entry 2 here.
    static constexpr CombineMode kModesC[] = {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF};
    Region out;
    out.Combine(a, b, kModesC[k]);
    m_regions[static_cast<std::size_t>(n)] = std::move(out);
    return;
  }
  if (op == "rgn_offset") {
    const int n = Slot(l, "a region slot (0 to 9)");
    auto& slot = m_regions[static_cast<std::size_t>(n)];
    if (!slot) l.Fail("region slot " + std::to_string(n) + " is empty");
    const int dx = l.Int("dx"), dy = l.Int("dy");
    l.Done();
    // Changes the stored region in place, so later lines that name this slot see the moved one.
    slot->Offset(dx, dy);
    return;
  }
  // The destination comes first in the script but is filled only at the end, after the arguments
  // have been checked and the region made.
  const int n = Slot(l, "a region slot (0 to 9)");
  Region made;
  if (op == "rgn_rect") {
    const TRect r = l.RectArgs();
    l.Done();
    made = Region::CreateRectRgn(r);
  } else if (op == "rgn_ellipse") {
    const TRect r = l.RectArgs();
    l.Done();
    made = Region::CreateEllipticRgn(r.Left, r.Top, r.Right, r.Bottom);
  } else if (op == "rgn_roundrect") {
    const TRect r = l.RectArgs();
    const int w = l.Int("corner width"), h = l.Int("corner height");
    l.Done();
    made = Region::CreateRoundRectRgn(r.Left, r.Top, r.Right, r.Bottom, w, h);
  } else if (op == "rgn_polygon") {
    const int mode = l.Choice("a fill mode", kModes);
    const std::vector<TPoint> pts = l.Points(1);
    made = Region::CreatePolygonRgn(pts, mode == 0 ? ALTERNATE : WINDING);
  } else {  // rgn_polypolygon
    const int mode = l.Choice("a fill mode", kModes);
    const int k = l.Int("a polygon count", 1, 1000);
    std::vector<int> counts;
    std::size_t total = 0;
    // The point counts precede the coordinates: `winding 2 3 4` announces a triangle and a
    // quadrilateral, so 7 points or 14 numbers must follow.
    for (int i = 0; i < k; ++i) {
      counts.push_back(l.Int("a point count", 1, kReplayMaxCoord));
      total += static_cast<std::size_t>(counts.back());
    }
    const std::vector<TPoint> pts = l.Points(1);
    // The counts must use up the points exactly, because the region code walks the point list by
    // them.
    if (pts.size() != total) {
      l.Fail("expected " + std::to_string(total) + " points, got " + std::to_string(pts.size()));
    }
    made = Region::CreatePolyPolygonRgn(pts, counts, mode == 0 ? ALTERNATE : WINDING);
  }
  m_regions[static_cast<std::size_t>(n)] = std::move(made);
}

void Replayer::Bitmap(Line& l, std::string_view op) {
  if (op == "bmp_new") {
    const int n = Slot(l, "a bitmap slot (0 to 9)");
    const int w = l.Int("width", 0, kReplayMaxCoord), h = l.Int("height", 0, kReplayMaxCoord);
    static constexpr std::array<const char*, 2> kKinds{"color", "mono"};
    const int kind = l.Choice("a bitmap kind", kKinds);
    l.Done();
    CheckPixels(l, w, h);
    auto& slot = m_bitmaps[static_cast<std::size_t>(n)];
    // Replacing the slot destroys its old Target, which would leave m_current dangling if that one
    // were selected.
    if (slot && m_current == slot.get())
      l.Fail("bitmap slot " + std::to_string(n) + " is selected");
    // Allocated before the surface is selected, so the address handed to `dc` stays the same when
    // the pointer moves into the slot.
    auto t = std::make_unique<Target>();
    t->surface = Surface(w, h, kind == 0 ? SurfaceKind::Color : SurfaceKind::Mono);
    t->dc.SelectSurface(&t->surface);
    slot = std::move(t);
  } else if (op == "select") {
    // The word "canvas" is tried first; otherwise a slot number is expected.
    if (l.TakeIf("canvas")) {
      l.Done();
      m_current = m_canvas.get();
      return;
    }
    Target& t = Bmp(l);
    l.Done();
    // Pen, brush, mix mode and clip calls go to the `dc` of the selected target, so those made for
    // the canvas are not repeated for a bitmap selected later.
    m_current = &t;
  } else {  // bitblt
    const int dx = l.Int("dx"), dy = l.Int("dy"), w = l.Int("width"), h = l.Int("height");
    // The source is looked up among the bitmap slots only, so the canvas can be a destination but
    // not a source.
    Target& src = Bmp(l);
    const int sx = l.Int("sx"), sy = l.Int("sy");
    const std::uint32_t rop = l.Rop();
    l.Done();
    Cur().BitBlt(dx, dy, w, h, &src.dc, sx, sy, rop);
  }
}

// Runs one line by comparing its first word with the known operations. Branches read their
// arguments completely before they draw, and helpers take the larger groups.
void Replayer::Run(Line& l) {
  const std::string_view op = l.Op();
  if (op == "size") return Size(l);
  // Past this point m_canvas and m_current are both set, which the branches below rely on.
  if (!m_canvas) l.Fail("expected 'size W H' before '" + std::string(op) + "'");
  // The index is cast to PenStyle, so the order must be that of the enum; kBrushes has the same
  // tie to BrushStyle.
  static constexpr std::array<const char*, 7> kPens{"solid",      "dash",  "dot",        "dashdot",
                                                    "dashdotdot", "clear", "insideframe"};
  static constexpr std::array<const char*, 8> kBrushes{
      "solid", "clear", "horizontal", "vertical", "fdiagonal", "bdiagonal", "cross", "diagcross"};
  // The index is added to R2_BLACK, so the table follows the numeric order of the mix modes:
  // "copypen" is entry 12 and selects R2_BLACK + 12.
  static constexpr std::array<const char*, 16> kRop2{
      "black",   "notmergepen", "masknotpen", "notcopypen", "maskpennot", "not",
      "xorpen",  "notmaskpen",  "maskpen",    "notxorpen",  "nop",        "mergenotpen",
      "copypen", "mergepennot", "mergepen",   "white"};
  if (op == "clear") {
    const ColorRef c = l.Colour();
    l.Done();
    RequireCanvas(l, "'clear'");
    // Fills the surface itself, not through `dc`, so the colour is turned back from 0x00BBGGRR
    // into a pixel.
    m_canvas->surface.Fill(PixelFromColorRef(c));
  } else if (op == "pen") {
    const int style = l.Choice("a pen style", kPens);
    const int width = l.Int("a pen width", 0, 1000);
    const ColorRef c = l.Colour();
    l.Done();
    Cur().SelectPen({static_cast<PenStyle>(style), width, c});
  } else if (op == "brush") {
    const int style = l.Choice("a brush style", kBrushes);
    const ColorRef c = l.Colour();
    l.Done();
    Cur().SelectBrush({static_cast<BrushStyle>(style), c, nullptr});
  } else if (op == "brushpattern") {
    static constexpr std::array<const char*, 1> kPatterns{"steel"};
    l.Choice("a pattern name", kPatterns);
    l.Done();
    // An 8 by 8 tile of grey with white where x and y are both odd, 16 pixels of the 64. The
    // shared pointer lets the brush keep the tile after this branch ends.
    auto steel = std::make_shared<Surface>(8, 8, SurfaceKind::Color, 0xC0C0C0);
    for (int y = 1; y < 8; y += 2) {
      for (int x = 1; x < 8; x += 2) steel->Set(x, y, 0xFFFFFF);
    }
    Cur().SelectBrush({BrushStyle::Pattern, 0, steel});
  } else if (op == "brushorg") {
    const int x = l.Int("x"), y = l.Int("y");
    l.Done();
    Cur().SetBrushOrg(x, y);
  } else if (op == "bkcolor") {
    const ColorRef c = l.Colour();
    l.Done();
    Cur().SetBkColor(c);
  } else if (op == "textcolor") {
    const ColorRef c = l.Colour();
    l.Done();
    Cur().SetTextColor(c);
  } else if (op == "bkmode") {
    static constexpr std::array<const char*, 2> kModes{"opaque", "transparent"};
    const int m = l.Choice("a background mode", kModes);
    l.Done();
    Cur().SetBkMode(m == 0 ? OPAQUE : TRANSPARENT);
  } else if (op == "rop2") {
    const int m = l.Choice("a mix mode", kRop2);
    l.Done();
    Cur().SetROP2(R2_BLACK + m);
  } else if (op == "fillmode") {
    static constexpr std::array<const char*, 2> kModes{"alternate", "winding"};
    const int m = l.Choice("a fill mode", kModes);
    l.Done();
    Cur().SetPolyFillMode(m == 0 ? ALTERNATE : WINDING);
  } else if (op == "moveto" || op == "lineto") {
    const int x = l.Int("x"), y = l.Int("y");
    l.Done();
    if (op == "moveto")
      Cur().MoveTo(x, y);
    else
      Cur().LineTo(x, y);
  } else if (op == "polyline") {
    // Points consumes the rest of the line, so there is no Done here or for `polygon`.
    Cur().Polyline(l.Points(2));
  } else if (op == "polygon") {
    Cur().Polygon(l.Points(2));
  } else if (op == "rectangle" || op == "ellipse" || op == "roundrect" || op == "arc" ||
             op == "pie" || op == "chord") {
    Shape(l, op);
  } else if (op == "fillrect" || op == "framerect" || op == "focusrect" || op == "invertrect") {
    const TRect r = l.RectArgs();
    l.Done();
    if (op == "fillrect")
      Cur().FillRect(r, Cur().GetBrush());
    else if (op == "framerect")
      Cur().FrameRect(r, Cur().GetBrush());
    else if (op == "focusrect")
      Cur().DrawFocusRect(r);
    else
      Cur().InvertRect(r);
  } else if (op == "patblt") {
    const int x = l.Int("left"), y = l.Int("top"), w = l.Int("width"), h = l.Int("height");
    const std::uint32_t rop = l.Rop();
    l.Done();
    if (!Cur().PatBlt(x, y, w, h, rop)) {
      // Six digits and the terminator take 7 of the 8 bytes, as Rop admits no value above
      // 0xFFFFFF.
      char hex[8];
      std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(rop));
      l.Fail(std::string("raster operation ") + hex +
             " reads a source; 'patblt' takes pattern and destination operations only");
    }
  } else if (op == "setpixel") {
    const int x = l.Int("x"), y = l.Int("y");
    const ColorRef c = l.Colour();
    l.Done();
    Cur().SetPixel(x, y, c);
  } else if (op.starts_with("rgn_")) {
    // Names are checked here because RegionOp treats whatever it does not recognise as
    // rgn_polypolygon.
    if (op != "rgn_rect" && op != "rgn_ellipse" && op != "rgn_roundrect" && op != "rgn_polygon" &&
        op != "rgn_polypolygon" && op != "rgn_combine" && op != "rgn_offset") {
      l.Fail("unknown operation '" + std::string(op) + "'");
    }
    RegionOp(l, op);
  } else if (op == "fillrgn" || op == "paintrgn" || op == "invertrgn") {
    const Region& r = Rgn(l);
    l.Done();
    if (op == "fillrgn")
      Cur().FillRgn(r, Cur().GetBrush());
    else if (op == "paintrgn")
      Cur().PaintRgn(r);
    else
      Cur().InvertRgn(r);
  } else if (op == "framergn") {
    const Region& r = Rgn(l);
    const int w = l.Int("frame width", 0, kReplayMaxCoord),
              h = l.Int("frame height", 0, kReplayMaxCoord);
    l.Done();
    Cur().FrameRgn(r, Cur().GetBrush(), w, h);
  } else if (op == "cliprgn") {
    // "none" is tried before a slot number and passes a null region instead of a stored one.
    if (l.TakeIf("none")) {
      l.Done();
      Cur().SelectClipRgn(nullptr);
      return;
    }
    const Region& r = Rgn(l);
    l.Done();
    Cur().SelectClipRgn(&r);
  } else if (op == "ptinregion") {
    const Region& r = Rgn(l);
    l.Done();
    RequireCanvas(l, "'ptinregion'");
    Surface& s = m_canvas->surface;
    // Tests every canvas pixel against the region and overwrites it, black inside and white
    // outside. Earlier drawing is lost, and region coordinates are taken as canvas pixels.
    for (int y = 0; y < s.Height(); ++y) {
      for (int x = 0; x < s.Width(); ++x) s.Set(x, y, r.PtInRegion(x, y) ? 0u : 0xFFFFFFu);
    }
  } else if (op == "bmp_new" || op == "select" || op == "bitblt") {
    Bitmap(l, op);
  } else {
    l.Fail("unknown operation '" + std::string(op) + "'");
  }
}

}  // namespace

// Feeds the script to one Replayer line by line and returns the canvas. The first error ends the
// replay, with no partial picture returned.
Surface ReplayScript(std::string_view script) {
  if (script.size() > kReplayMaxScriptBytes) {
    throw EConvertError("a script of " + std::to_string(script.size()) +
                        " bytes is larger than the limit of " +
                        std::to_string(kReplayMaxScriptBytes));
  }
  Replayer r;
  int number = 0;
  std::size_t at = 0;
  while (at <= script.size()) {
    // find gives npos on a last line without a newline; the minimum turns that into the end of the
    // script.
    const std::size_t end = std::min(script.find('\n', at), script.size());
    const std::string_view text = script.substr(at, end - at);
    at = end + 1;
    ++number;
    std::vector<std::string_view> words = SplitWords(text);
    if (words.empty()) continue;
    Line line(number, std::move(words));
    // Errors from Fail already name their line and pass through unchanged. Others, such as a
    // region with too many rectangles, get the line number added and become EConvertError.
    try {
      r.Run(line);
    } catch (const EConvertError&) {
      throw;
    } catch (const Exception& e) {
      throw EConvertError("line " + std::to_string(number) + ": " + e.Message());
    }
  }
  if (!r.Started()) throw EConvertError("line " + std::to_string(number) + ": expected 'size W H'");
  return r.TakeCanvas();
}

Surface ReplayFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EFOpenError("Cannot open file \"" + path + "\"");
  // Read in blocks up to the limit, then look for one byte more: the file
  // may be a pipe or a device whose size is not known (or endless). The
  // buffer grows by doubling, to the limit at most.
  constexpr std::size_t kBlock = 1 << 16;
  std::vector<char> text;
  std::size_t size = 0;
  while (in && size < kReplayMaxScriptBytes) {
    if (size == text.size()) {
      // The first pass allocates one block of 65536 bytes, then 131072 and so on; the outer
      // minimum stops the growth at the limit. Reserving first leaves resize nothing to allocate.
      const std::size_t grown = std::min(std::max(2 * size, kBlock), kReplayMaxScriptBytes);
      text.reserve(grown);
      text.resize(grown);
    }
    // Asks for no more than the room left in the buffer. A short last read sets the fail state and
    // ends the loop, but gcount still reports the bytes it delivered.
    in.read(text.data() + size, static_cast<std::streamsize>(std::min(kBlock, text.size() - size)));
    size += static_cast<std::size_t>(in.gcount());
  }
  // Only bad() means a read error here; eof and fail are also set by an ordinary end of file.
  if (in.bad()) throw EReadError("Cannot read file \"" + path + "\"");
  // A file of exactly the limit is accepted: the loop stopped on size, and the peek finds nothing
  // further.
  if (size == kReplayMaxScriptBytes && in.peek() != std::ifstream::traits_type::eof()) {
    throw EReadError("Script \"" + path + "\" is larger than " +
                     std::to_string(kReplayMaxScriptBytes) + " bytes");
  }
  return ReplayScript(std::string_view(text.data(), size));
}

// --- PPM coding --------------------------------------------------------------

std::string EncodePpm(const Surface& s) {
  std::string out =
      "P6\n" + std::to_string(s.Width()) + " " + std::to_string(s.Height()) + "\n255\n";
  // The cast comes first so that the product is formed in size_t. A 4 x 2 image takes an 11-byte
  // header and 24 bytes of pixels.
  out.reserve(out.size() + static_cast<std::size_t>(s.Width()) * s.Height() * 3);
  for (int y = 0; y < s.Height(); ++y) {
    const Pixel* row = s.Row(y);
    for (int x = 0; x < s.Width(); ++x) {
      // Channels go out as red, green, blue; bits above the low 24 of a pixel are dropped.
      out.push_back(static_cast<char>((row[x] >> 16) & 0xFF));
      out.push_back(static_cast<char>((row[x] >> 8) & 0xFF));
      out.push_back(static_cast<char>(row[x] & 0xFF));
    }
  }
  return out;
}

Surface DecodePpm(std::string_view data) {
  // Header: "P6", width, height, maxval 255, each separated by whitespace
  // (comments are not used by our files and are rejected), one whitespace byte.
  std::size_t at = 0;
  // Stops on the whitespace that ends the token without consuming it, and returns an empty view at
  // the end of the data, which both callers refuse.
  auto token = [&]() -> std::string_view {
    while (at < data.size() && std::isspace(static_cast<unsigned char>(data[at]))) ++at;
    const std::size_t start = at;
    while (at < data.size() && !std::isspace(static_cast<unsigned char>(data[at]))) ++at;
    return data.substr(start, at - start);
  };
  auto number = [&](const char* what) {
    const std::string_view t = token();
    int v = -1;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size() || v < 0) {
      throw EConvertError(std::string("PPM: bad ") + what);
    }
    return v;
  };
  if (token() != "P6") throw EConvertError("PPM: not a binary PPM (P6)");
  const int w = number("width"), h = number("height");
  if (number("maximum value") != 255) throw EConvertError("PPM: only 8-bit channels are supported");
  // Exactly one byte is skipped, since the first pixel byte may itself have the value of a space
  // or newline.
  ++at;  // the single whitespace byte before the pixels
  if (w > Surface::kMaxSide || h > Surface::kMaxSide) throw EConvertError("PPM: image too large");
  const std::size_t need = static_cast<std::size_t>(w) * h * 3;
  // If the data ends right after "255", `at` is now one past the size; testing that first keeps
  // the unsigned subtraction from wrapping. Bytes beyond the needed ones are ignored.
  if (at > data.size() || data.size() - at < need)
    throw EConvertError("PPM: pixel data ends early");
  Surface s(w, h);
  // Unsigned bytes, so that values above 0x7F are not sign-extended into the other channels.
  const auto* p = reinterpret_cast<const unsigned char*>(data.data() + at);
  for (int y = 0; y < h; ++y) {
    Pixel* row = s.Row(y);
    // The source pointer runs on from row to row because PPM rows have no padding.
    for (int x = 0; x < w; ++x, p += 3) row[x] = (Pixel{p[0]} << 16) | (Pixel{p[1]} << 8) | p[2];
  }
  return s;
}

}  // namespace qk::gdi
