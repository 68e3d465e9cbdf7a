// Generated art: palette, canvas shapes and the block font.
#include "drawing_art.h"

#include <cstdlib>
#include <map>

#include "platform/sprites.h"

namespace art {

namespace {
struct Rgb {
  uint8_t r, g, b;
};
// Entries 0..15, in the same order as the named indices kBlack..kSand.
const Rgb kNamed[16] = {
    {0, 0, 0},       {255, 255, 255}, {220, 40, 40},   {40, 180, 60},  {50, 80, 220},   {240, 220, 40},
    {40, 210, 220},  {200, 60, 200},  {240, 140, 30},  {130, 80, 40},  {64, 64, 64},    {128, 128, 128},
    {192, 192, 192}, {20, 30, 100},   {20, 90, 30},    {220, 200, 150},
};
// From 16 to 231, k = i - 16 splits into red k/36, green k/6%6 and blue k%6, each scaled by 51 so
// 5 gives 255. For example, i = 196 is k = 180, which gives (255, 0, 0). From 232 up, greys step
// by 10 from 8, so 255 gives 238.
Rgb Entry(int i) {
  if (i < 16) return kNamed[i];
  if (i < 232) {
    int k = i - 16;
    auto v = [](int n) { return static_cast<uint8_t>(n * 51); };
    return {v(k / 36), v(k / 6 % 6), v(k % 6)};
  }
  uint8_t g = static_cast<uint8_t>(8 + (i - 232) * 10);
  return {g, g, g};
}

// 3 x 5 glyphs, rows top to bottom, '#' lit.
const std::map<char, const char*>& Font() {
  // Built once, on first call. Each glyph is 15 characters, read row by row in threes. A character
  // missing from the map draws nothing, but Text still advances past it.
  static const std::map<char, const char*> f = {
      {'0', "###"
            "# #"
            "# #"
            "# #"
            "###"},
      {'1', " # "
            "## "
            " # "
            " # "
            "###"},
      {'2', "###"
            "  #"
            "###"
            "#  "
            "###"},
      {'3', "###"
            "  #"
            " ##"
            "  #"
            "###"},
      {'4', "# #"
            "# #"
            "###"
            "  #"
            "  #"},
      {'5', "###"
            "#  "
            "###"
            "  #"
            "###"},
      {'6', "###"
            "#  "
            "###"
            "# #"
            "###"},
      {'7', "###"
            "  #"
            " # "
            " # "
            " # "},
      {'8', "###"
            "# #"
            "###"
            "# #"
            "###"},
      {'9', "###"
            "# #"
            "###"
            "  #"
            "###"},
      {'A', " # "
            "# #"
            "###"
            "# #"
            "# #"},
      {'B', "## "
            "# #"
            "## "
            "# #"
            "## "},
      {'C', "###"
            "#  "
            "#  "
            "#  "
            "###"},
      {'D', "## "
            "# #"
            "# #"
            "# #"
            "## "},
      {'E', "###"
            "#  "
            "## "
            "#  "
            "###"},
      {'F', "###"
            "#  "
            "## "
            "#  "
            "#  "},
      {'G', "###"
            "#  "
            "# #"
            "# #"
            "###"},
      {'H', "# #"
            "# #"
            "###"
            "# #"
            "# #"},
      {'I', "###"
            " # "
            " # "
            " # "
            "###"},
      {'J', "  #"
            "  #"
            "  #"
            "# #"
            "###"},
      {'K', "# #"
            "# #"
            "## "
            "# #"
            "# #"},
      {'L', "#  "
            "#  "
            "#  "
            "#  "
            "###"},
      {'M', "# #"
            "###"
            "###"
            "# #"
            "# #"},
      {'N', "## "
            "# #"
            "# #"
            "# #"
            "# #"},
      {'O', "###"
            "# #"
            "# #"
            "# #"
            "###"},
      {'P', "###"
            "# #"
            "###"
            "#  "
            "#  "},
      {'Q', "###"
            "# #"
            "# #"
            "###"
            "  #"},
      {'R', "## "
            "# #"
            "## "
            "# #"
            "# #"},
      {'S', "###"
            "#  "
            "###"
            "  #"
            "###"},
      {'T', "###"
            " # "
            " # "
            " # "
            " # "},
      {'U', "# #"
            "# #"
            "# #"
            "# #"
            "###"},
      {'V', "# #"
            "# #"
            "# #"
            "# #"
            " # "},
      {'W', "# #"
            "# #"
            "###"
            "###"
            "# #"},
      {'X', "# #"
            "# #"
            " # "
            "# #"
            "# #"},
      {'Y', "# #"
            "# #"
            " # "
            " # "
            " # "},
      {'Z', "###"
            "  #"
            " # "
            "#  "
            "###"},
      {'-', "   "
            "   "
            "###"
            "   "
            "   "},
      {'.', "   "
            "   "
            "   "
            "   "
            " # "},
      {'!', " # "
            " # "
            " # "
            "   "
            " # "},
      {'\'', " # "
             " # "
             "   "
             "   "
             "   "},
      {'?', "###"
            "  #"
            " # "
            "   "
            " # "},
      {':', "   "
            " # "
            "   "
            " # "
            "   "},
      {',', "   "
            "   "
            "   "
            " # "
            "#  "},
  };
  return f;
}
}  // namespace

// Inverse of Entry's cube mapping. Arguments are not clamped, so each must already be 0..5; for
// example, (5, 0, 0) gives 196.
uint8_t Cube(int r, int g, int b) { return static_cast<uint8_t>(16 + r * 36 + g * 6 + b); }
// The level is clamped, so -3 gives 232 and 40 gives 255.
uint8_t GreyLevel(int level) { return static_cast<uint8_t>(232 + (level < 0 ? 0 : level > 23 ? 23 : level)); }

// 256 four-byte entries in blue, green, red order, with the fourth byte left 0.
std::vector<uint8_t> Palette() {
  std::vector<uint8_t> out(1024, 0);
  for (int i = 0; i < 256; ++i) {
    Rgb c = Entry(i);
    out[4 * i] = c.b, out[4 * i + 1] = c.g, out[4 * i + 2] = c.r;
  }
  return out;
}

std::vector<uint16_t> Palette555() {
  std::vector<uint16_t> out(256);
  for (int i = 0; i < 256; ++i) {
    Rgb c = Entry(i);
    out[i] = sprites::To555(c.r, c.g, c.b);
  }
  return out;
}

// Shifting the 15-bit value right by one moves each channel's low bit into the top bit of the
// channel below it. The mask clears bits 4, 9 and 14 (and 15), so each 5-bit channel is halved on
// its own. White 0x7FFF becomes 0x3DEF, which is 15 in every channel.
std::vector<uint16_t> Palette555Dark() {
  auto t = Palette555();
  for (auto& c : t) c = static_cast<uint16_t>((c >> 1) & 0x3DEF);
  return t;
}

// Every pixel goes through Set, so parts off the canvas are clipped, and a zero or negative size
// draws nothing.
void Canvas::Box(int x, int y, int bw, int bh, uint8_t c) {
  for (int j = 0; j < bh; ++j)
    for (int i = 0; i < bw; ++i) Set(x + i, y + j, c);
}

// Ring t is inset by t on every side, so thick rings grow inward. Corner pixels are set twice.
// Once t reaches half the width or height, its loops run empty.
void Canvas::Frame(int x, int y, int bw, int bh, uint8_t c, int thick) {
  for (int t = 0; t < thick; ++t) {
    for (int i = t; i < bw - t; ++i) Set(x + i, y + t, c), Set(x + i, y + bh - 1 - t, c);
    for (int j = t; j < bh - t; ++j) Set(x + t, y + j, c), Set(x + bw - 1 - t, y + j, c);
  }
}

// t is measured at each row's centre, so the width rises from almost nothing to hw and falls back
// symmetrically. For hw = 10, hh = 4: row -4 gives t = 0.125 and half 1; rows -1 and 0 both give
// half 9. The first and last pixel of each row take the edge colour. hh = 0 draws no rows.
void Canvas::Diamond(int cx, int cy, int hw, int hh, uint8_t fill, uint8_t edge) {
  for (int y = -hh; y < hh; ++y) {
    // Half width of the diamond at this row (rows -hh..hh-1).
    double t = (y < 0 ? (y + hh + 0.5) : (hh - y - 0.5)) / hh;
    int half = static_cast<int>(t * hw + 0.5);
    for (int x = -half; x < half; ++x) Set(cx + x, cy + y, (x == -half || x == half - 1) ? edge : fill);
  }
}

// Each character takes 3 columns plus a one-column gap, so 4 × scale; the last gap is dropped. For
// example, "AB" at scale 2 is 2 × 8 - 2 = 14.
int Canvas::TextWidth(const std::string& text, int scale) {
  return text.empty() ? 0 : static_cast<int>(text.size()) * 4 * scale - scale;
}

namespace {

// An accented capital: its letter and its mark, drawn above the letter's
// top with a row between them (a cedilla on the row below).
struct Accented {
  // The capital whose glyph is drawn under the mark.
  char letter;
  const char* mark;  // 3 columns a row
  int row;           // of the mark's top, from the letter's top
};

// Maps an upper-case CP1252 byte to its letter and mark. Two-row marks start at row -3, leaving
// row -1 empty above the letter. One-row marks sit at row -2. The cedilla goes at row 5, just
// under the five-row glyph. Any other byte returns false and leaves *a as it was.
bool AccentOf(unsigned char b, Accented* a) {
  static const char* const kGrave = "#   # ";  // two rows
  static const char* const kAcute = "  # # ";  // two rows
  static const char* const kCirc = " # # #";  // two rows
  static const char* const kDiaeresis = "# #";
  static const char* const kCedilla = " # ";
  switch (b) {
    case 0xC0: *a = {'A', kGrave, -3}; return true;
    case 0xC2: *a = {'A', kCirc, -3}; return true;
    case 0xC4: *a = {'A', kDiaeresis, -2}; return true;
    case 0xC7: *a = {'C', kCedilla, 5}; return true;
    case 0xC8: *a = {'E', kGrave, -3}; return true;
    case 0xC9: *a = {'E', kAcute, -3}; return true;
    case 0xCA: *a = {'E', kCirc, -3}; return true;
    case 0xCB: *a = {'E', kDiaeresis, -2}; return true;
    case 0xCE: *a = {'I', kCirc, -3}; return true;
    case 0xCF: *a = {'I', kDiaeresis, -2}; return true;
    case 0xD4: *a = {'O', kCirc, -3}; return true;
    case 0xD6: *a = {'O', kDiaeresis, -2}; return true;
    case 0xD9: *a = {'U', kGrave, -3}; return true;
    case 0xDB: *a = {'U', kCirc, -3}; return true;
    case 0xDC: *a = {'U', kDiaeresis, -2}; return true;
    default: return false;
  }
}

}  // namespace

// Lower-case ASCII, and CP1252 0xE0..0xFE except 0xF7, drop by 32 to the matching capital. Mark
// character i lands at column i % 3, row a.row + i / 3. For example, É at scale 2 puts the acute's
// two pixels 6 and 4 pixels above y. Unknown characters still advance by 4 × scale.
void Canvas::Text(int x, int y, const std::string& text, uint8_t c, int scale) {
  const auto& f = Font();
  for (char ch : text) {
    // Small letters are drawn as capitals, accented ones too (CP1252).
    auto b = static_cast<unsigned char>(ch);
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7)) b = static_cast<unsigned char>(b - 32);
    Accented a{};
    const bool accented = AccentOf(b, &a);
    auto it = f.find(accented ? a.letter : static_cast<char>(b));
    if (it != f.end())
      for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 3; ++i)
          if (it->second[j * 3 + i] == '#') Box(x + i * scale, y + j * scale, scale, scale, c);
    if (accented)
      for (int i = 0; a.mark[i]; ++i)
        if (a.mark[i] == '#') Box(x + i % 3 * scale, y + (a.row + i / 3) * scale, scale, scale, c);
    x += 4 * scale;
  }
}

// The origin is moved back by half the width and half of the 5 rows. The text is then drawn at all
// eight one-pixel offsets in kDarkGrey before the final pass in c. This order keeps the outline
// under the letters, and the outline stays one pixel at any scale.
void Canvas::Label(int cx, int cy, const std::string& text, uint8_t c, int scale) {
  int x = cx - TextWidth(text, scale) / 2, y = cy - 5 * scale / 2;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (dx || dy) Text(x + dx, y + dy, text, kDarkGrey, scale);
  Text(x, y, text, c, scale);
}

}  // namespace art
