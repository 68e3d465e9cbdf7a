// The sample disc's sprites and pictures: which banks exist, what each
// sprite and picture looks like.  banks.cpp and pictures.cpp write them;
// the panels' banks are panneaux_art.cpp's.
#include <algorithm>

#include "drawing_art.h"
#include "world_map.h"
#include "platform/sprites.h"

namespace art {

const std::vector<BankSpec>& FixedBanks() {
  static const std::vector<BankSpec> banks = {
      {"atlas.hif", SpriteKind::kPanel, 16, 32, 32},
      {"points.hif", SpriteKind::kSpot, 40, 9, 9},
  };
  return banks;
}

const std::vector<std::string>& IsoBanks() {
  static const std::vector<std::string> names = {"Isosol",   "Isorivage", "Isoroute", "Isorelief",
                                                 "Isoville", "Isometro",  "Isoexplo", "Isochantier"};
  return names;
}

namespace {
// Bright cube colours, different from one sprite to the next.
uint8_t BoxColour(int n) { return Cube(1 + n % 5, 1 + n / 5 % 5, 1 + n / 25 % 5); }
}  // namespace

Canvas SpriteArt(SpriteKind kind, int n, int w, int h) {
  Canvas c(w, h);
  switch (kind) {
    case SpriteKind::kPanel: {
      c.Box(0, 0, w, h, BoxColour(n));
      c.Frame(0, 0, w, h, kWhite, w >= 24 && h >= 24 ? 2 : 1);
      // Cut corners stay transparent.
      c.Set(0, 0, 0), c.Set(w - 1, 0, 0), c.Set(0, h - 1, 0), c.Set(w - 1, h - 1, 0);
      c.Label(w / 2, h / 2, std::to_string(n), kWhite, (w >= 40 && h >= 30) ? 2 : 1);
      break;
    }
    case SpriteKind::kSpot: {
      const double r = w / 2.0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          double dx = x + 0.5 - r, dy = y + 0.5 - h / 2.0, d2 = dx * dx + dy * dy;
          if (d2 <= r * r) c.Set(x, y, d2 <= (r - 1.5) * (r - 1.5) ? BoxColour(n) : uint8_t{kWhite});
        }
      break;
    }
    case SpriteKind::kIso:
      c.Diamond(w / 2, h / 2, w / 2, h / 2, BoxColour(n), kWhite);
      c.Label(w / 2, h / 2, std::to_string(n), kWhite, 2);
      break;
  }
  return c;
}

void SpriteHot(SpriteKind kind, int w, int h, int* hot_x, int* hot_y) {
  bool centred = kind != SpriteKind::kPanel;
  *hot_x = centred ? w / 2 : 0;
  *hot_y = centred ? h / 2 : 0;
}

std::vector<uint8_t> SpriteBytes(SpriteKind kind, int n, int w, int h) {
  Canvas c = SpriteArt(kind, n, w, h);
  int hx, hy;
  SpriteHot(kind, w, h, &hx, &hy);
  return kind == SpriteKind::kIso ? sprites::EncodeIsoSprite(w, h, hx, hy, c.px.data())
                                  : sprites::EncodeRunSprite(w, h, hx, hy, c.px.data());
}

namespace {
// Colour of each ground kind of the sample map (cell bits 3-6).
const uint8_t kGround[16][3] = {
    {10, 30, 110},  {25, 70, 170},  {60, 120, 210}, {90, 170, 70},  {30, 110, 40},  {140, 150, 70},
    {130, 100, 70}, {220, 200, 120}, {190, 200, 200}, {60, 130, 110}, {20, 90, 30},  {200, 80, 200},
    {200, 80, 200}, {200, 80, 200}, {200, 80, 200}, {200, 80, 200},
};
}  // namespace

images::Picture16 AtlasPicture(bool flooded) {
  // The picture follows the sample world map: two pixels per cell each way,
  // coloured by ground kind, lighter with height, with a faint texture.
  const mkdata::monde::Carte map = mkdata::monde::Generer(flooded);
  images::Picture16 p;
  p.width = images::kAtlasWidth;
  p.height = images::kAtlasHeight;
  p.pixels.resize(size_t(p.width) * p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const size_t cell = size_t(y / 2) * 720 + size_t(x / 2);
      const uint8_t* g = kGround[(map.cellules[cell] >> 3) & 15];
      const int lift = map.couche2[cell] * 6 + ((x + y) % 2) * 6;
      int r = std::min(255, g[0] + lift), gr = std::min(255, g[1] + lift), b = std::min(255, g[2] + lift);
      // Graticule every 15 degrees (60 picture pixels).
      if (x % 60 == 0 || y % 60 == 0) r = r / 2 + 100, gr = gr / 2 + 100, b = b / 2 + 100;
      p.pixels[size_t(y) * p.width + x] = sprites::To555(uint8_t(r), uint8_t(gr), uint8_t(b));
    }
  Canvas c(p.width, p.height);
  c.Label(p.width / 2, 40, flooded ? "ATLAS - MERS HAUTES" : "ATLAS", kWhite, 4);
  auto pal = Palette555();
  for (size_t i = 0; i < c.px.size(); ++i)
    if (c.px[i]) p.pixels[i] = pal[c.px[i]];
  // The loader clears the low byte of the first (bottom-left) pixel; keep it
  // clear here so that the file and the loaded picture agree.
  p.pixels[size_t(p.height - 1) * p.width] &= 0xFF00;
  return p;
}

images::Picture8 SplashPicture(int w, int h) {
  images::Picture8 p;
  p.width = w;
  p.height = h;
  p.palette = Palette();
  Canvas c(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) c.Set(x, y, Cube(0, 0, 1 + 4 * y / h));
  c.Frame(0, 0, w, h, kSand, 4);
  int big = w / 64;
  c.Label(w / 2, h / 2 - 6 * big, "KALVENOR", kSand, big);
  c.Label(w / 2, h / 2 + 6 * big, std::to_string(w) + " X " + std::to_string(h), kWhite, big / 2);
  p.pixels = c.px;
  return p;
}

images::Picture8 CreditsPicture() {
  images::Picture8 p;
  p.width = 640;
  p.height = 480;
  p.palette = Palette();
  Canvas c(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) c.Set(x, y, GreyLevel(2 + y * 8 / 480));
  c.Frame(8, 8, 624, 464, kOrange, 2);
  c.Label(320, 60, "CR\xE9""DITS", kWhite, 8);
  c.Label(320, 400, "KALVENOR", kSand, 4);
  p.pixels = c.px;
  return p;
}

}  // namespace art
