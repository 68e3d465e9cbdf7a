// The sample disc's sprites and pictures: which banks exist, what each
// sprite and picture looks like.  banks.cpp and pictures.cpp write them;
// the panels' banks are panneaux_art.cpp's.
#include <algorithm>

#include "drawing_art.h"
#include "world_map.h"
#include "platform/sprites.h"
#include "shell/credits.h"

namespace art {

const std::vector<BankSpec>& FixedBanks() {
  static const std::vector<BankSpec> banks = {
      {"atlas.hif", SpriteKind::kPanel, 16, 32, 32},
  };
  return banks;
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
// Colour of each ground kind of the sample map (cell bits 3-6), as a map
// maker would paint it.
const uint8_t kGround[16][3] = {
    {18, 42, 104},  {30, 72, 150},   {60, 120, 186},  {88, 132, 112}, {230, 206, 140}, {196, 160, 110},
    {176, 172, 100}, {140, 186, 90}, {124, 170, 80},  {96, 150, 70},  {150, 152, 92},  {52, 116, 56},
    {34, 96, 44},   {160, 140, 110}, {138, 116, 92},  {222, 230, 236},
};
}  // namespace

images::Picture16 AtlasPicture(bool flooded) {
  // The picture follows the sample world map: two pixels per cell each way,
  // coloured by ground kind, shaded by the relief (light from the north
  // west), the sea darker offshore, roads as thin tracks, a faint graticule
  // every 30 degrees.
  const mkdata::monde::Carte map = mkdata::monde::Generer(flooded);
  images::Picture16 p;
  p.width = images::kAtlasWidth;
  p.height = images::kAtlasHeight;
  p.pixels.resize(size_t(p.width) * p.height);
  auto relief = [&](int cx, int cy) {
    cx = (cx + 720) % 720;
    cy = std::clamp(cy, 0, 359);
    return static_cast<int>(map.relief[size_t(cy) * 720 + cx]);
  };
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const int cx = x / 2, cy = y / 2;
      const size_t cell = size_t(cy) * 720 + size_t(cx);
      const uint16_t c = map.cellules[cell];
      const uint8_t* g = kGround[(c >> 3) & 15];
      int r = g[0], gr = g[1], b = g[2];
      if (map.relief[cell]) {
        // Hill shading from the slope, and a lighter tone with height.
        const int pente = relief(cx - 1, cy - 1) - relief(cx + 1, cy + 1);
        const int l = std::clamp(pente / 3 + map.relief[cell] / 24, -40, 50);
        r += l, gr += l, b += l;
        if (c & 0x80) r = 150, gr = 126, b = 96;  // a road
      }
      const int grain = static_cast<int>(((x * 7 + y * 13) ^ (x * y)) % 7) - 3;
      r += grain, gr += grain, b += grain;
      if (x % 120 == 0 || y % 120 == 0) r = (r * 3 + 200) / 4, gr = (gr * 3 + 200) / 4, b = (b * 3 + 220) / 4;
      auto k = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
      p.pixels[size_t(y) * p.width + x] = sprites::To555(k(r), k(gr), k(b));
    }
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
  // The logos' column, framed, right of the lines (they scroll from x 10
  // and end before x 512).
  const int x = X_COLONNE_CREDITS + 4, largeur = 640 - CADRE_CREDITS - x;
  c.Frame(x, CADRE_CREDITS, largeur, 480 - 2 * CADRE_CREDITS, kOrange, EPAISSEUR_CADRE_CREDITS);
  c.Label(x + largeur / 2, 60, "CR\xE9""DITS", kWhite, 3);
  c.Label(x + largeur / 2, 400, "KALVENOR", kSand, 3);
  p.pixels = c.px;
  return p;
}

}  // namespace art
