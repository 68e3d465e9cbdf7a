// The program's resource tables.
#include "shell/resources.h"

#include <compat/bytes.h>
#include <compat/resources.h>

#include <cstdint>
#include <vector>

namespace {

// Keys of the keyboard shortcuts, in their order of testing.
constexpr WORD kRaccourcis[] = {
    VK_ESCAPE, VK_DELETE, 'J',    'N',   'U',     'E',      VK_INSERT, 'S',
    VK_F1,     VK_F5,     VK_F6,  VK_F7, VK_F8,   VK_F9,    VK_F10,    VK_F11,
    VK_F12,    VK_RETURN, VK_TAB, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT,
};

std::vector<ACCEL> clav() {
  std::vector<ACCEL> t;
  WORD cmd = kCmdRaccourci;
  for (WORD key : kRaccourcis) t.push_back(ACCEL{FVIRTKEY | FNOINVERT, key, cmd++});
  return t;
}

// A 32 x 32, 24-bit BMP of the game's emblem (a gold disc on night blue).
std::vector<uint8_t> bmp_init() {
  constexpr int n = 32;
  constexpr int row = n * 3;  // already a multiple of 4
  compat::ByteWriter w(54 + row * n);
  w.u8('B'), w.u8('M'), w.u32(54 + row * n), w.u32(0), w.u32(54);
  w.u32(40), w.u32(n), w.u32(n), w.u16(1), w.u16(24), w.u32(0), w.u32(row * n), w.u32(2835), w.u32(2835),
      w.u32(0), w.u32(0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const int dx = 2 * x - n + 1, dy = 2 * y - n + 1;
      const bool disc = dx * dx + dy * dy <= (n - 6) * (n - 6);
      w.u8(disc ? 0x20 : 0x50), w.u8(disc ? 0xB0 : 0x20), w.u8(disc ? 0xE0 : 0x10);  // blue, green, red
    }
  return w.take();
}

compat::resources::Image icone() {
  compat::resources::Image im;
  im.width = im.height = 32;
  im.argb.resize(32 * 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const int dx = 2 * x - 31, dy = 2 * y - 31;
      const int d2 = dx * dx + dy * dy;
      im.argb[y * 32 + x] = d2 <= 26 * 26 ? 0xFFE0B020u : d2 <= 31 * 31 ? 0xFF102050u : 0x00000000u;
    }
  return im;
}

// Cursors, 32 x 32, drawn from a small text picture: 'X' black, 'o' white,
// 'y' gold, anything else transparent.
compat::resources::Image curseur(const char* const* lignes, int n, int hot_x, int hot_y) {
  compat::resources::Image im;
  im.width = im.height = 32;
  im.hot_x = hot_x;
  im.hot_y = hot_y;
  im.argb.assign(32 * 32, 0);
  for (int y = 0; y < n && y < 32; ++y)
    for (int x = 0; lignes[y][x] && x < 32; ++x) {
      const char c = lignes[y][x];
      im.argb[y * 32 + x] = c == 'X' ? 0xFF000000u : c == 'o' ? 0xFFFFFFFFu : c == 'y' ? 0xFFE8B830u : 0u;
    }
  return im;
}

// A magnifying glass with a plus: zooming into the map.
constexpr const char* kLoupe[] = {
    "    XXXXX       ", "  XXoooooXX     ", " XooooXooooX    ", " XooooXooooX    ", "XooooXXXooooX   ",
    "XoXXXXXXXXXoX   ", "XooooXXXooooX   ", " XooooXooooX    ", " XooooXooooX    ", "  XXoooooXXX    ",
    "    XXXXXXyyX   ", "          XyyyX  ", "           XyyyX ", "            XyyyX", "             XyX ",
    "              X  ",
};
// A pointing finger: choosing on the map.
constexpr const char* kPoint[] = {
    "     XX         ", "    XooX        ", "    XooX        ", "    XooX        ", "    XooXXX      ",
    "    XooXooXXX   ", " XX XooXooXooXX ", "XooXXooXooXooXoX", "XoooXooooooooooX", " XooXooooooooooX",
    "  XoooooooooooX ", "  XoooooooooooX ", "   XooooooooooX ", "   XoooooooooX  ", "    XooooooooX  ",
    "    XXXXXXXXXX  ",
};
// Arrows of the edge scrolling, pointing up; the others turn it.
constexpr const char* kFleche[] = {
    "       XX       ", "      XyyX      ", "     XyyyyX     ", "    XyyyyyyX    ", "   XyyyyyyyyX   ",
    "  XyyyyyyyyyyX  ", " XXXXXyyyyXXXXX ", "     XyyyyX     ", "     XyyyyX     ", "     XyyyyX     ",
    "     XyyyyX     ", "     XXXXXX     ",
};

compat::resources::Image fleche(int quart) {
  compat::resources::Image haut = curseur(kFleche, 12, 7, 0);
  if (quart == 0) return haut;
  compat::resources::Image im = haut;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      int sx = x, sy = y;  // the pixel of the upward arrow that lands here
      if (quart == 1) sx = x, sy = 15 - y;        // down
      else if (quart == 2) sx = y, sy = x;        // left
      else sx = y, sy = 15 - x;                   // right
      im.argb[y * 32 + x] = haut.argb[sy * 32 + sx];
    }
  im.hot_x = quart == 1 ? 7 : quart == 2 ? 0 : quart == 3 ? 15 : 7;
  im.hot_y = quart == 1 ? 15 : quart == 0 ? 0 : 7;
  return im;
}

}  // namespace

void EnregistrerRessources() {
  namespace r = compat::resources;
  r::add_accelerators("Clav", clav());
  using Item = r::MenuItem;
  r::add_menu("Menu",
              {
                  Item{0, "&Jeu", MF_POPUP, {Item{1001, "&Quitter", 0, {}}}},
                  Item{0,
                       "&Débogage",
                       MF_POPUP,
                       {Item{1101, "Avancer d'un &jour", 0, {}}, Item{1102, "Avancer d'un &mois", 0, {}},
                        Item{1103, "Avancer d'une &année", 0, {}}}},
              });
  r::add_bitmap("Init", r::Bitmap{bmp_init()});
  r::add_icon(MAKEINTRESOURCEA(1), icone());
  r::add_cursor("CursorZoomPlus", curseur(kLoupe, 16, 5, 5));
  r::add_cursor("CursorPoint", curseur(kPoint, 16, 5, 0));
  r::add_cursor("CursorHau", fleche(0));
  r::add_cursor("CursorBas", fleche(1));
  r::add_cursor("CursorGau", fleche(2));
  r::add_cursor("CursorDro", fleche(3));
}
