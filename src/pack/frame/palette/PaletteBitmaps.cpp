// The palette bitmaps of the display and timer classes, drawn as text: one
// character per pixel, rows top to bottom. The bitmaps are encoded into
// their 392-byte form once, at start-up, from these pictures.
#include "quorvelkit/pack/frame/PaletteBitmaps.h"

#include <map>
#include <string_view>

#include "quorvelkit/rtl/SysUtils.h"

namespace qk {

namespace {

// Width and height in pixels of each picture. Encode reads exactly this many rows, and the same
// number of characters from each.
constexpr int kSide = 24;
// At 4 bits a pixel, 24 pixels take 12 bytes. That is already a multiple of four, as rows of a
// device-independent bitmap must be, so no padding is written. A different side needs this value
// worked out again and rounded up to four.
constexpr int kRowBytes = 12;

// The 16 colours of the palette, as RGB, and the character that stands for
// each in the pictures below.
struct PaletteEntry {
  // Keys must differ from one another, because IndexOf stops at the first match.
  char key;
  // Held in red, green, blue order. Encode turns them round, since the bitmap's colour table
  // starts with blue.
  std::uint8_t r, g, b;
};
// The position of an entry is the pixel value stored in the bitmap: 'k' is 0, '.' is 7, 'w' is 15.
// Reordering the entries changes the encoded bytes and also moves the ground colour away from the
// fixed 7 in IndexOf. There can be no more than 16, since a pixel has only four bits.
constexpr PaletteEntry kPalette[16] = {
    {'k', 0x00, 0x00, 0x00}, {'m', 0x80, 0x00, 0x00}, {'g', 0x00, 0x80, 0x00},
    {'o', 0x80, 0x80, 0x00}, {'n', 0x00, 0x00, 0x80}, {'p', 0x80, 0x00, 0x80},
    {'t', 0x00, 0x80, 0x80}, {'.', 0xC0, 0xC0, 0xC0}, {'d', 0x80, 0x80, 0x80},
    {'r', 0xFF, 0x00, 0x00}, {'l', 0x00, 0xFF, 0x00}, {'y', 0xFF, 0xFF, 0x00},
    {'b', 0x00, 0x00, 0xFF}, {'f', 0xFF, 0x00, 0xFF}, {'a', 0x00, 0xFF, 0xFF},
    {'w', 0xFF, 0xFF, 0xFF},
};

// One picture as string literals, which live as long as the program, so plain pointers are enough.
struct Picture {
  // Must be written in upper case, because FindPaletteBitmap converts the requested name before it
  // searches.
  const char* name;
  // All 24 rows must be given. A left-out row would be a null pointer, from which Encode cannot
  // build its string_view. A row that is merely too short is allowed and is filled up on the
  // right.
  const char* rows[kSide];
};

// clang-format off
constexpr Picture kPictures[] = {
    {"TQLED",
     {
         "........................",
         "........kkkkkkkk........",
         "......kkk..ww..kkk......",
         "....kkk.wwwwwwww.kkk....",
         "...kk.ww........w..kk...",
         "...k.ww.kkkkkkkk....k...",
         "..kkww.kkrwwrrrkk...kk..",
         "..k.w.krwwrrrrrrrk.d.k..",
         ".kkw.kkrwwrrrrrrrkk.dkk.",
         ".k.w.krwrrrrrrrrrrk.d.k.",
         ".k.w.krrrrrrrrrrrrk.d.k.",
         ".kww.krrrrrrrrrrrrk.ddk.",
         ".kww.krrrrrrrrrrrrk.ddk.",
         ".k.w.krrrrrrrrrrrrk.d.k.",
         ".k.w.krrrrrrrrrrrrk.d.k.",
         ".kkw.kkrrrrrrrrrrkk.dkk.",
         "..k.w.krrrrrrrrrrk.d.k..",
         "..kk...kkrrrrrrkk.ddkk..",
         "...k....kkkkkkkk.dd.k...",
         "...kk..d........dd.kk...",
         "....kkk.dddddddd.kkk....",
         "......kkk..dd..kkk......",
         "........kkkkkkkk........",
         "........................",
     }},
    {"TQSEGMENT",
     {
         "........................",
         "....dddddddddddddddd....",
         "....dkkkkkkkkkkkkkkd....",
         "....dkkklllllllkkkkd....",
         "....dkkklllllllkkkkd....",
         "....dkllkkkgkkkllkkd....",
         "....dkllkkkgkkkllkkd....",
         "....dkllkkkgkkkllkkd....",
         "....dkllkkkgkkkllkkd....",
         "....dkllkkkgkkkllkkd....",
         "....dkllkkkgkkkllkkd....",
         "....dkkklllllllkkkkd....",
         "....dkkklllllllkkkkd....",
         "....dkllkkkgkkkllkkd....",
         "....dkllkkkgkkkllkkd....",
         "....dkllkkkgkkkllkkd....",
         "....dkllkkkgkkkllkkd....",
         "....dkllkkkgkkkllkkd....",
         "....dkllkkkgkkkllkkd....",
         "....dkkklllllllkkkld....",
         "....dkkklllllllkkkld....",
         "....dkkkkkkkkkkkkkkd....",
         "....dddddddddddddddd....",
         "........................",
     }},
    {"TQSEGMENTLABEL",
     {
         "........................",
         "........................",
         "........................",
         "........................",
         "........................",
         "dddddddddddddddddddddddd",
         "dkkkkkkkkkkkkkkkkkkkkkkd",
         "dkkkkkkkkklllkkkklllkkkd",
         "dkkkkklkkkkkklkklkkkkkkd",
         "dkkkkklkkkkkklkklkkkkkkd",
         "dkkkkklkkkkkklkklkkkkkkd",
         "dkkkkkkkkklllkkkklllkkkd",
         "dkkkkklkklkkkkkkkkkklkkd",
         "dkkkkklkklkkkkkkkkkklkkd",
         "dkkkkklkklkkkkkkkkkklkkd",
         "dkkkkkkkkklllkklklllkkkd",
         "dkkkkkkkkkkkkkkkkkkkkkkd",
         "dkkkkkkkkkkkkkkkkkkkkkkd",
         "dddddddddddddddddddddddd",
         "........................",
         "........................",
         "........................",
         "........................",
         "........................",
     }},
    {"TQSEGMENTCLOCK",
     {
         ".................kkkk...",
         "................kwwwwk..",
         "................kwkwwk..",
         "...............kwwkkwwk.",
         "................kwwwwk..",
         "................kwwwwk..",
         ".................kkkk...",
         "dddddddddddddddddddddddd",
         "dkkkkkkkkkkkkkkkkkkkkkkd",
         "dkkkkkkkklllkkkkklllkkkd",
         "dkkkkklkkkkklkkkkkkklkkd",
         "dkkkkklkkkkklklkkkkklkkd",
         "dkkkkklkkkkklkkkkkkklkkd",
         "dkkkkkkkklllkkkkklllkkkd",
         "dkkkkklklkkkkkkkkkkklkkd",
         "dkkkkklklkkkkklkkkkklkkd",
         "dkkkkklklkkkkkkkkkkklkkd",
         "dkkkkkkkklllkkkkklllkkkd",
         "dkkkkkkkkkkkkkkkkkkkkkkd",
         "dkkkkkkkkkkkkkkkkkkkkkkd",
         "dddddddddddddddddddddddd",
         "........................",
         "........................",
         "........................",
     }},
    {"TQKDOTSEGMENT",
     {
         "........................",
         "........................",
         ".....dddddddddddddd.....",
         ".....dkkkkkkkkkkkkd.....",
         ".....dkkkkkkkkkkkkd.....",
         ".....dkmkrkrkrkmkkd.....",
         ".....dkkkkkkkkkkkkd.....",
         ".....dkrkmkmkmkrkkd.....",
         ".....dkkkkkkkkkkkkd.....",
         ".....dkrkmkmkmkrkkd.....",
         ".....dkkkkkkkkkkkkd.....",
         ".....dkrkrkrkrkrkkd.....",
         ".....dkkkkkkkkkkkkd.....",
         ".....dkrkmkmkmkrkkd.....",
         ".....dkkkkkkkkkkkkd.....",
         ".....dkrkmkmkmkrkkd.....",
         ".....dkkkkkkkkkkkkd.....",
         ".....dkrkmkmkmkrkkd.....",
         ".....dkkkkkkkkkkkkd.....",
         ".....dkkkkkkkkkkkkd.....",
         ".....dkkkkkkkkkkkkd.....",
         ".....dddddddddddddd.....",
         "........................",
         "........................",
     }},
    {"TQKDOTLABEL",
     {
         "........................",
         "........................",
         "........................",
         "dddddddddddddddddddddddd",
         "dkkkkkkkkkkkkkkkkkkkkkkd",
         "dkmkmkrkmkmkkmkrkrkrkmkd",
         "dkkkkkkkkkkkkkkkkkkkkkkd",
         "dkmkrkrkmkmkkrkmkmkmkrkd",
         "dkkkkkkkkkkkkkkkkkkkkkkd",
         "dkmkmkrkmkmkkmkmkmkmkrkd",
         "dkkkkkkkkkkkkkkkkkkkkkkd",
         "dkmkmkrkmkmkkmkmkrkrkmkd",
         "dkkkkkkkkkkkkkkkkkkkkkkd",
         "dkmkmkrkmkmkkmkrkmkmkmkd",
         "dkkkkkkkkkkkkkkkkkkkkkkd",
         "dkmkmkrkmkmkkrkmkmkmkmkd",
         "dkkkkkkkkkkkkkkkkkkkkkkd",
         "dkmkrkrkrkmkkrkrkrkrkrkd",
         "dkkkkkkkkkkkkkkkkkkkkkkd",
         "dkkkkkkkkkkkkkkkkkkkkkkd",
         "dddddddddddddddddddddddd",
         "........................",
         "........................",
         "........................",
     }},
    {"TQKDOTCLOCK",
     {
         ".................kkkk...",
         "................kwwwwk..",
         "................kwkwwk..",
         "...............kwwkkwwk.",
         "................kwwwwk..",
         "................kwwwwk..",
         ".................kkkk...",
         "dddddddddddddddddddddddd",
         "dkkkkkkkkkkkkkkkkkkkkkkd",
         "dkokokykokokkkokykykykod",
         "dkkkkkkkkkkkkkkkkkkkkkkd",
         "dkokykykokokykykokokokyd",
         "dkkkkkkkkkkkkkkkkkkkkkkd",
         "dkokokykokokkkykokokykyd",
         "dkkkkkkkkkkkkkkkkkkkkkkd",
         "dkokokykokokkkykokykokyd",
         "dkkkkkkkkkkkkkkkkkkkkkkd",
         "dkokokykokokykykykokokyd",
         "dkkkkkkkkkkkkkkkkkkkkkkd",
         "dkokokykokokkkykokokokyd",
         "dkkkkkkkkkkkkkkkkkkkkkkd",
         "dkokykykykokkkokykykykod",
         "dddddddddddddddddddddddd",
         "........................",
     }},
    {"TQKPEAKOMETER",
     {
         "........................",
         "...dddddddddddddddddd...",
         "...dkmmkmmkmmkrrkmmkd...",
         "...dkkkkkkkkkkkkkkkkd...",
         "...dkmmkrrkmmkrrkmmkd...",
         "...dkkkkkkkkkkkkkkkkd...",
         "...dkookyykookyykookd...",
         "...dkkkkkkkkkkkkkkkkd...",
         "...dkyykyykookyykookd...",
         "...dkkkkkkkkkkkkkkkkd...",
         "...dkllkllkggkllkllkd...",
         "...dkkkkkkkkkkkkkkkkd...",
         "...dkllkllkllkllkllkd...",
         "...dkkkkkkkkkkkkkkkkd...",
         "...dkllkllkllkllkllkd...",
         "...dkkkkkkkkkkkkkkkkd...",
         "...dkllkllkllkllkllkd...",
         "...dkkkkkkkkkkkkkkkkd...",
         "...dkllkllkllkllkllkd...",
         "...dkkkkkkkkkkkkkkkkd...",
         "...dkllkllkllkllkllkd...",
         "...dkkkkkkkkkkkkkkkkd...",
         "...dddddddddddddddddd...",
         "........................",
     }},
    {"TQKTIMER",
     {
         "........................",
         "..........kkkk..........",
         "..........kkkk..........",
         "...........kk......kk...",
         "........kkkkkkkk...kk...",
         "......kkkwwwwwwkkk......",
         ".....kkwwwwwdwwwwkk.....",
         "....kkwwdwwwkwwdwwkk....",
         "...kkwwwwwwwkwwwwwwkk...",
         "...kwdwwwwwwkwwwwwdwk...",
         "..kkwwwwwwwwkwwwwwwwkk..",
         "..kkwwwwwwwwkwwwwwwwkk..",
         "..kwwwwwwwwwkwwwwwwwwk..",
         "..kwdwwwwwwwkrrrrwwdwk..",
         "..kwwwwwwwwwwwwwwwwwwk..",
         "..kkwwwwwwwwwwwwwwwwkk..",
         "..kkwwwwwwwwwwwwwwwwkk..",
         "...kwdwwwwwwwwwwwwdwk...",
         "...kkwwwwwwwwwwwwwwkk...",
         "....kkwwdwwwwwwdwwkk....",
         ".....kkwwwwwdwwwwkk.....",
         "......kkkwwwwwwkkk......",
         "........kkkkkkkk........",
         "........................",
     }},
};
// clang-format on

constexpr std::uint8_t IndexOf(char key) {
  // The result is always 0 to 15, so it fits the half byte that Encode gives it.
  for (std::uint8_t i = 0; i < 16; ++i) {
    if (kPalette[i].key == key) return i;
  }
  // This number has to stay in step with the place of '.' in kPalette.
  return 7;  // an unknown character reads as the silver ground
}

// Writes the lowest byte first by shifting, so the result does not depend on the byte order of the
// machine. For example, 288 (0x120) in four bytes becomes 20 01 00 00. There is no range check:
// the caller keeps at + bytes inside the array.
void PutLE(TPaletteBitmap& out, std::size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Lays out a 4-bit bitmap in three parts: a 40-byte header, 16 colours of four bytes from offset
// 40, and 288 bytes of pixels from offset 104. Together they make the 392 bytes. The offsets below
// are written out as numbers, so a change to the size of one part moves those after it.
TPaletteBitmap Encode(const Picture& picture) {
  // Zeroing matters: the header fields at 24, 28 and 36 and the fourth byte of each colour are not
  // written later and have to be 0.
  TPaletteBitmap out{};
  PutLE(out, 0, 40, 4);                          // biSize
  PutLE(out, 4, kSide, 4);                       // biWidth
  PutLE(out, 8, kSide, 4);                       // biHeight: positive, rows bottom-up
  PutLE(out, 12, 1, 2);                          // biPlanes
  PutLE(out, 14, 4, 2);                          // biBitCount
  PutLE(out, 16, 0, 4);                          // biCompression: BI_RGB
  // 24 rows of 12 bytes, 288 in all.
  PutLE(out, 20, kSide * kRowBytes, 4);          // biSizeImage
  PutLE(out, 32, 16, 4);                         // biClrUsed
  // Each colour is stored as blue, green, red and a reserved zero. Entry 1, 'm', therefore goes to
  // offset 44 as 00 00 80 00.
  for (int i = 0; i < 16; ++i) {
    const std::size_t at = 40 + 4 * static_cast<std::size_t>(i);
    out[at] = kPalette[i].b;
    out[at + 1] = kPalette[i].g;
    out[at + 2] = kPalette[i].r;
  }
  for (int y = 0; y < kSide; ++y) {
    const std::string_view row = picture.rows[y];
    // Turns the picture upside down, as the positive height demands. The top row, y = 0, starts at
    // 104 + 23 * 12 = 380 and ends with the last byte of the array; the bottom row starts at 104.
    const std::size_t base = 104 + static_cast<std::size_t>(kSide - 1 - y) * kRowBytes;
    // Two pixels go into each byte, so x moves in steps of two and x / 2 is the byte within the
    // row. This relies on an even kSide.
    for (int x = 0; x < kSide; x += 2) {
      // Past the end of a short row the ground colour is used, so the string is not read beyond
      // its length.
      const char left = x < static_cast<int>(row.size()) ? row[x] : '.';
      const char right = x + 1 < static_cast<int>(row.size()) ? row[x + 1] : '.';
      // The left pixel takes the high four bits, as the format requires. The pair "kr" gives 0x09
      // and "rk" gives 0x90.
      out[base + x / 2] = static_cast<std::uint8_t>(IndexOf(left) << 4 | IndexOf(right));
    }
  }
  return out;
}

// Holds the encoded bitmaps together with a separate list of names, because the map sorts its keys
// and would lose the order of kPictures.
struct Store {
  std::vector<std::string> names;
  // The nodes of a std::map do not move, so a pointer to a value stays good while the store
  // exists.
  std::map<std::string, TPaletteBitmap> bitmaps;  // keyed by the upper-case name
};

// The first call encodes all the pictures and later calls return the same object. The language
// makes this initialisation happen once even when several threads arrive together, and since the
// store is const afterwards, readers need no lock.
const Store& TheStore() {
  static const Store store = [] {
    Store s;
    for (const Picture& p : kPictures) {
      s.names.emplace_back(p.name);
      // emplace keeps the first entry for a repeated name, while names would list it twice, so
      // picture names have to be unique.
      s.bitmaps.emplace(p.name, Encode(p));
    }
    return s;
  }();
  return store;
}

}  // namespace

// Finds a bitmap by class name in any letter case: "TqLed" is looked up as "TQLED". An unknown or
// empty name gives null. The pointer leads into the store, so the caller must not free it, and it
// remains valid until static objects are destroyed at exit.
const TPaletteBitmap* FindPaletteBitmap(std::string_view className) {
  const Store& store = TheStore();
  auto it = store.bitmaps.find(UpperCase(std::string(className)));
  return it == store.bitmaps.end() ? nullptr : &it->second;
}

// Returns a copy that the caller may change freely. The names are in upper case and in picture
// order, and each can be passed to FindPaletteBitmap.
std::vector<std::string> PaletteBitmapNames() { return TheStore().names; }

}  // namespace qk
