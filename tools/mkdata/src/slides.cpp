// The demos' slide show, Demos/Diapo01.tga to Diapo06.tga: six 640 x 480
// promotional slides of the game.  Each scene is drawn pixel by pixel
// (skies, a globe, a palace, charts, a world of trade routes, the
// advisers' portraits), then its captions are set with the platform
// layer's fonts through a memory DC.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include <compat/win32.h>

#include "mkdata/mkdata.h"
#include "mkdata/slides.h"

namespace {

// All scenes and captions assume this 640 x 480 grid.
constexpr int W = 640, H = 480;
constexpr double kPi = 3.14159265358979;

struct Rgb {
  double r, g, b;
};

// t is clamped, so callers may pass ramps that overrun 0..1.
Rgb mix(Rgb a, Rgb b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb scale(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }

// RGB555 with an ordered dither, so that skies do not band.
uint16_t rgb555(Rgb c, int x, int y) {
  // A 4 x 4 Bayer matrix whose ranks 0..15 differ between neighbouring pixels.
  static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // The offset spans -3.75..3.75, nearly the 8-level step of a 5-bit channel: a value of 102
  // becomes 13 where the rank is 15 and 12 where it is 0.
  const double d = (kBayer[y & 3][x & 3] - 7.5) * 0.5;
  auto q = [d](double v) { return static_cast<uint16_t>(std::clamp(static_cast<int>(std::lround(v + d)), 0, 255) >> 3); };
  // Red goes in bits 10-14, green in 5-9, blue in 0-4.
  return static_cast<uint16_t>(q(c.r) << 10 | q(c.g) << 5 | q(c.b));
}

// A smooth pseudo-random field in -1..1 (sums of sines).
double field(double x, double y) {
  // The weights 0.5, 0.3 and 0.2 sum to 1, bounding the result to -1..1.
  return 0.5 * std::sin(x * 1.7 + std::sin(y * 1.3)) * std::cos(y * 1.9 - 0.4) +
         0.3 * std::sin(x * 3.1 - y * 2.3 + 1.1) + 0.2 * std::sin(x * 5.3 + y * 4.7);
}
// Land where the field is high: continents in map coordinates 0..1.
bool land(double u, double v) {
  // The cubic term subtracts up to 0.25 at v = 0 or 1, thinning land towards the top and bottom.
  const double f = field(u * 7.0, v * 5.0) - 0.25 * std::pow(std::abs(v - 0.5) * 2, 3);
  return f > 0.18;
}
// A star field: sparse points of varying brightness.
double star(int x, int y) {
  const uint32_t h = static_cast<uint32_t>(x * 73856093u ^ y * 19349663u) * 2654435761u;
  // Only a top byte of 253..255 lights a star, about 3 pixels in 256; another byte of the hash
  // gives its brightness.
  return (h >> 24) > 252 ? ((h >> 8) & 0xFF) / 255.0 : 0.0;
}

using Scene = std::function<Rgb(int, int)>;

// 1. The title: a night sky over a lit globe.
Rgb title_scene(int x, int y) {
  Rgb c = mix({4, 6, 24}, {18, 30, 80}, y / double(H));
  c = mix(c, {255, 255, 240}, star(x, y));
  // The centre lies below the picture (610 > 480), so only the top cap shows, rising to y = 280.
  const double cx = 320, cy = 610, r = 330;
  const double dx = (x - cx) / r, dy = (y - cy) / r, d2 = dx * dx + dy * dy;
  if (d2 < 1) {
    // dz completes the unit sphere's normal; light is its dot product with a fixed direction,
    // clamped to 0.1..1.
    const double dz = std::sqrt(1 - d2);
    const double light = std::clamp(0.25 + 0.75 * (-0.3 * dx - 0.7 * dy + 0.6 * dz), 0.1, 1.0);
    // u maps longitude from atan2 onto 0..1 and v maps dy onto 0..1.
    const double u = std::atan2(dx, dz) / kPi + 0.5, v = 0.5 + dy * 0.5;
    const Rgb ground = land(u + 0.2, v) ? Rgb{60, 130, 70} : Rgb{20, 60, 140};
    c = scale(ground, light);
    // City lights appear only on land in the darker parts, where light is below 0.45.
    if (land(u + 0.2, v) && field(u * 40, v * 40) > 0.55 && light < 0.45) c = {250, 210, 120};  // city lights
  } else if (d2 < 1.06) {
    // Within the ring from d2 = 1 to 1.06, the blend fades from full rim colour at the edge to
    // none outside.
    c = mix(c, {90, 160, 255}, (1.06 - d2) / 0.06);  // the atmosphere's rim
  }
  return c;
}

// 2. Govern: a domed palace against the dusk.
Rgb palace_scene(int x, int y) {
  // The sky runs to y = 300; the dark ground fills the rows below.
  Rgb c = y < 300 ? mix({40, 30, 90}, {250, 150, 90}, y / 300.0) : mix({60, 50, 60}, {30, 25, 35}, (y - 300) / 180.0);
  const double sx = x - 470, sy = y - 170;
  // The sun at (470, 170) with radius 34 is brightest at its centre and 60% sky at its rim.
  if (sx * sx + sy * sy < 34 * 34) c = mix({255, 240, 180}, c, std::sqrt(sx * sx + sy * sy) / 34.0 * 0.6);
  const Rgb stone{70, 50, 60};
  const int base = 330;
  bool solid = false;
  if (y >= 250 && y < base && x >= 150 && x < 490) solid = true;                      // the body
  if (y >= 230 && y < 250 && x >= 140 && x < 500) solid = true;                       // the cornice
  if (y >= 190 && y < 230 && x >= 260 && x < 380) solid = true;                       // the drum
  // The factor 2.2 squashes the circle: the dome's height is 62 / sqrt(2.2), about 42 px, above y
  // = 190.
  if (y < 190 && (x - 320) * (x - 320) + (y - 190) * (y - 190) * 2.2 < 62 * 62) solid = true;  // the dome
  if (x >= 318 && x < 322 && y >= 80 && y < 140) solid = true;                        // the mast
  if (x >= 322 && x < 352 && y >= 80 && y < 100) {                                    // the flag
    const double wave = std::sin((x - 322) * 0.3) * 2;
    // Returning here keeps the walls and steps from covering the flag; its three 6 px stripes
    // follow the wave.
    if (y - 80 > wave && y - 80 < 18 + wave) return y - 80 < 6 + wave ? Rgb{30, 110, 70} : y - 80 < 12 + wave ? Rgb{240, 240, 240} : Rgb{220, 170, 40};
  }
  if (solid) {
    c = stone;
    // Lit windows between the columns.
    if (y >= 265 && y < 315 && x >= 160 && x < 480 && (x - 160) % 40 >= 14 && (x - 160) % 40 < 26)
      c = (y - 265) % 25 < 18 ? Rgb{250, 200, 110} : stone;
    if (y >= 250 && y < base && (x - 160) % 40 < 6 && x < 480) c = {95, 75, 85};  // the columns
  }
  if (y >= base && y < base + 8 && x >= 120 && x < 520) c = {90, 70, 80};  // the steps
  return c;
}

// 3. Build an economy: rising bars and a curve over a skyline of works.
Rgb economy_scene(int x, int y) {
  Rgb c = mix({235, 240, 245}, {170, 190, 210}, y / double(H));
  if ((x % 40 == 0 || y % 40 == 0) && y < 340) c = mix(c, {120, 140, 170}, 0.35);  // the grid
  static const double bars[8] = {0.22, 0.30, 0.28, 0.41, 0.47, 0.55, 0.66, 0.78};
  static const Rgb colours[4] = {{40, 90, 170}, {60, 150, 90}, {210, 150, 40}, {190, 60, 50}};
  for (int i = 0; i < 8; ++i) {
    // Bars stand on y = 340 at a 62 px pitch: bar 7 starts at x = 504 and rises to y = 106.
    const int left = 70 + i * 62, top = 340 - static_cast<int>(bars[i] * 300);
    if (x >= left && x < left + 40 && y >= top && y < 340)
      c = mix(colours[i % 4], {255, 255, 255}, x < left + 8 ? 0.3 : 0.0);
  }
  // The trend: a thick curve over the bars.
  const double t = (x - 90) / 434.0;
  // t runs 0..1 over x = 90..523; the curve rises quadratically with a small ripple.
  const double curve = 340 - 300 * (0.18 + 0.62 * t * t + 0.04 * std::sin(t * 9));
  if (x >= 90 && x < 524 && std::abs(y - curve) < 3) c = {30, 30, 40};
  // The skyline of works, with chimneys and their smoke.
  const int lot = x / 37;
  // A hash of the lot number fixes each building's roof; every third lot is 14 px taller.
  const uint32_t h = static_cast<uint32_t>(lot * 2654435761u) >> 20;
  const int roof = 392 - static_cast<int>(h % 36) - (lot % 3 == 0 ? 14 : 0);
  if (y > roof) c = (x % 37 < 2) ? Rgb{40, 44, 58} : Rgb{55, 60, 76};
  if (y > roof + 8 && y < 400 && x % 37 >= 8 && x % 37 < 14 && (y - roof) % 12 < 6) c = {240, 200, 110};
  for (int chimney : {112, 298, 482}) {
    if (x >= chimney && x < chimney + 10 && y > 344 && y <= 400) c = {75, 62, 60};
    for (int puff = 0; puff < 3; ++puff) {
      // Successive puffs drift right and up, grow by 3 px and fade.
      const double px = chimney + 5 + puff * 11, py = 336 - puff * 13, rr = 7 + puff * 3;
      const double dx = x - px, dy = y - py;
      if (dx * dx + dy * dy < rr * rr) c = mix(c, {215, 215, 220}, 0.55 - puff * 0.12);
    }
  }
  return c;
}

// 4. Negotiate or fight: a world map crossed by routes between capitals.
Rgb world_scene(int x, int y) {
  const double u = x / double(W), v = y / double(H);
  Rgb c = land(u, v) ? mix({110, 150, 80}, {170, 160, 110}, (field(u * 30, v * 30) + 1) / 2)
                     : mix({20, 50, 110}, {40, 90, 160}, (field(u * 12, v * 9) + 1) / 2);
  if (x % 64 == 0 || y % 60 == 0) c = mix(c, {230, 230, 240}, 0.2);  // meridians and parallels
  static const int cities[6][2] = {{110, 140}, {250, 110}, {390, 170}, {520, 130}, {460, 300}, {200, 290}};
  // Routes are pairs of indices into cities.
  static const int routes[6][2] = {{0, 1}, {1, 2}, {2, 3}, {2, 4}, {5, 2}, {5, 0}};
  for (const auto& r : routes) {
    const double x0 = cities[r[0]][0], y0 = cities[r[0]][1], x1 = cities[r[1]][0], y1 = cities[r[1]][1];
    // A bowed arc: points of the quadratic curve near (x, y).
    const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2 - 40;
    // 61 samples along the curve; a pixel within 1.6 px of one is painted, the colour switching
    // every 6 samples and offset by the start city.
    for (int k = 0; k <= 60; ++k) {
      const double t = k / 60.0;
      const double px = (1 - t) * (1 - t) * x0 + 2 * (1 - t) * t * mx + t * t * x1;
      const double py = (1 - t) * (1 - t) * y0 + 2 * (1 - t) * t * my + t * t * y1;
      if (std::abs(px - x) < 1.6 && std::abs(py - y) < 1.6) c = (r[0] + k / 6) % 2 ? Rgb{250, 220, 80} : Rgb{240, 80, 60};
    }
  }
  for (const auto& city : cities) {
    const double dx = x - city[0], dy = y - city[1], d2 = dx * dx + dy * dy;
    // A white dot of radius 4 inside a red ring out to 7.
    if (d2 < 49) c = d2 < 16 ? Rgb{255, 255, 255} : Rgb{180, 30, 30};
  }
  return c;
}

// 5. The advisers: six portraits in frames on a panelled wall.
Rgb advisers_scene(int x, int y) {
  Rgb c = mix({70, 40, 30}, {40, 22, 16}, y / double(H));
  if (x % 106 < 3) c = scale(c, 0.7);  // the panels
  for (int i = 0; i < 6; ++i) {
    // Frames of 120 x 140 in a 3 x 2 grid on a 190 x 175 pitch.
    const int fx = 70 + (i % 3) * 190, fy = 30 + (i / 3) * 175;
    if (x >= fx && x < fx + 120 && y >= fy && y < fy + 140) {
      const bool frame = x < fx + 8 || x >= fx + 112 || y < fy + 8 || y >= fy + 132;
      if (frame) return mix({200, 160, 60}, {120, 90, 30}, ((x + y) % 9) / 9.0);
      Rgb back = mix({60, 80, 120}, {150, 170, 200}, (y - fy) / 140.0);
      const double hx = x - (fx + 60), hy = y - (fy + 55);
      const Rgb skin = i % 2 ? Rgb{230, 190, 160} : Rgb{180, 130, 100};
      // An ellipse with half-axes 20 and about 26 px; checks go in order hair, eyes, mouth, then
      // shaded skin.
      if (hx * hx / 400.0 + hy * hy / 700.0 < 1) {  // the head: hair, eyes, mouth
        const Rgb hair = i % 3 == 0 ? Rgb{40, 30, 25} : i % 3 == 1 ? Rgb{120, 80, 40} : Rgb{150, 150, 150};
        if (hy < -13 - 6 * std::cos(hx / 20.0)) return hair;
        if (std::abs(hy + 2) < 2.2 && std::abs(std::abs(hx) - 7) < 2.2) return {30, 25, 25};
        if (std::abs(hy - 13) < 1.2 && std::abs(hx) < 6) return scale(skin, 0.55);
        return mix(skin, scale(skin, 0.7), (hx + 20) / 50.0);
      }
      // The shoulders are the top of an ellipse centred at the frame's lower edge.
      if (y > fy + 88 && hx * hx / 2500.0 + (y - fy - 140) * (y - fy - 140) / 2800.0 < 1) {
        const Rgb suit = i % 3 == 0 ? Rgb{40, 40, 60} : i % 3 == 1 ? Rgb{90, 30, 30} : Rgb{40, 70, 50};
        return std::abs(hx) < 5 && y < fy + 115 ? Rgb{235, 235, 235} : suit;  // the shoulders, a shirt
      }
      return back;
    }
  }
  return c;
}

// 6. The last slide: the globe by day and the title again.
Rgb closing_scene(int x, int y) {
  Rgb c = mix({10, 30, 70}, {70, 130, 200}, y / double(H));
  const double cx = 500, cy = 300, r = 130;
  const double dx = (x - cx) / r, dy = (y - cy) / r, d2 = dx * dx + dy * dy;
  if (d2 < 1) {
    const double dz = std::sqrt(1 - d2);
    const double light = std::clamp(0.3 + 0.7 * (-0.6 * dx - 0.4 * dy + 0.7 * dz), 0.15, 1.0);
    // The offset 0.8 turns the globe to other longitudes than the title's 0.2.
    const double u = std::atan2(dx, dz) / kPi + 0.8, v = 0.5 + dy * 0.5;
    c = scale(land(u, v) ? Rgb{80, 160, 80} : Rgb{30, 90, 190}, light);
    if (field(u * 9 + 2, v * 4) > 0.62) c = mix(c, {250, 250, 250}, 0.6);  // clouds
  }
  return c;
}

// Darkens a band for the captions.
void shade(std::vector<uint16_t>& px, int top, int bottom, double keep) {
  // The band is clamped to the picture, so any top and bottom are accepted.
  for (int y = std::max(0, top); y < std::min(H, bottom); ++y)
    for (int x = 0; x < W; ++x) {
      uint16_t& p = px[static_cast<size_t>(y) * W + x];
      // Each 5-bit channel is scaled and truncated: 31 at keep 0.35 gives 10.
      const int r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
      p = static_cast<uint16_t>(static_cast<int>(r * keep) << 10 | static_cast<int>(g * keep) << 5 |
                                static_cast<int>(b * keep));
    }
}

struct Line {
  int x, y;  // anchor (TA_CENTER when centred)
  const char* text;
  int height;
  int weight;
  bool italic;
  const char* face;
  COLORREF colour;
  bool centred = true;
};

struct Slide {
  const char* file;
  Scene scene;
  int band_top, band_bottom;  // a darkened band behind the text (none when equal)
  std::vector<Line> lines;
};

// Built once on first call; the index here is the slide's number for slide_picture.
const std::vector<Slide>& slides() {
  static const COLORREF gold = RGB(250, 210, 90), white = RGB(250, 250, 250), ink = RGB(25, 30, 50);
  static const std::vector<Slide> all = {
      {"Demos/Diapo01.tga", title_scene, 0, 0,
       {{320, 80, "KALVENOR", 96, FW_BOLD, false, "Times New Roman", gold},
        {320, 190, "Le destin du monde est entre vos mains", 30, FW_NORMAL, true, "Times New Roman", white},
        {320, 232, "Une simulation géopolitique et économique", 22, FW_NORMAL, false, "Arial", RGB(190, 210, 250)}}},
      {"Demos/Diapo02.tga", palace_scene, 370, 480,
       {{320, 380, "Gouvernez votre nation", 42, FW_BOLD, false, "Times New Roman", gold},
        {320, 430, "Lois, budget, impôts et élections : chaque décision engage votre pays.", 19, FW_NORMAL, false,
         "Arial", white}}},
      {"Demos/Diapo03.tga", economy_scene, 400, 480,
       {{320, 25, "Bâtissez une économie", 42, FW_BOLD, false, "Times New Roman", ink},
        {320, 412, "Usines, mines, récoltes et marchés mondiaux :", 20, FW_NORMAL, false, "Arial", white},
        {320, 442, "faites prospérer vos régions, du village à la capitale.", 20, FW_NORMAL, false, "Arial", white}}},
      {"Demos/Diapo04.tga", world_scene, 370, 480,
       {{320, 380, "Négociez... ou combattez", 42, FW_BOLD, false, "Times New Roman", gold},
        {320, 430, "Alliances, traités, embargos : le monde entier réagit à vos choix.", 19, FW_NORMAL, false, "Arial",
         white}}},
      {"Demos/Diapo05.tga", advisers_scene, 385, 480,
       {{320, 392, "Écoutez vos conseillers", 42, FW_BOLD, false, "Times New Roman", gold},
        {320, 442, "Ils vous parlent, vous conseillent... et ne sont pas toujours d'accord.", 19, FW_NORMAL, true,
         "Arial", white}}},
      {"Demos/Diapo06.tga", closing_scene, 0, 0,
       {{36, 110, "KALVENOR", 72, FW_BOLD, false, "Times New Roman", gold, false},
        {40, 215, "Le monde de demain", 30, FW_NORMAL, true, "Times New Roman", white, false},
        {40, 260, "commence aujourd'hui.", 30, FW_NORMAL, true, "Times New Roman", white, false},
        {320, 420, "Sur CD-ROM, en version française intégrale", 22, FW_BOLD, false, "Arial", white}}},
  };
  return all;
}

// Sets the captions on the pixels through a 16-bit DIB section.
void set_captions(std::vector<uint16_t>& px, const std::vector<Line>& lines) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = W;
  // A negative height makes the DIB top-down, matching px's row order so the copies need no flip.
  info.bmiHeader.biHeight = -H;
  info.bmiHeader.biPlanes = 1;
  // 16 bits with BI_RGB is the 5-5-5 layout, the same as rgb555.
  info.bmiHeader.biBitCount = 16;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // If GDI fails, the pixels are returned without captions.
  if (!dc || !bitmap || !bits) {
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
    return;
  }
  std::memcpy(bits, px.data(), px.size() * 2);
  HGDIOBJ old = SelectObject(dc, bitmap);
  SetBkMode(dc, TRANSPARENT);
  for (const Line& l : lines) {
    // A negative height asks for that character height in pixels.
    HFONT font = CreateFontA(-l.height, 0, 0, 0, l.weight, l.italic, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, l.face);
    HGDIOBJ old_font = SelectObject(dc, font);
    SetTextAlign(dc, (l.centred ? TA_CENTER : TA_LEFT) | TA_TOP);
    // The shadow offset is height / 24, at least 1: 4 px for 96, 1 px for 19.
    const int shadow = std::max(1, l.height / 24);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutA(dc, l.x + shadow, l.y + shadow, l.text, static_cast<int>(std::strlen(l.text)));
    SetTextColor(dc, l.colour);
    TextOutA(dc, l.x, l.y, l.text, static_cast<int>(std::strlen(l.text)));
    SelectObject(dc, old_font);
    DeleteObject(font);
  }
  // Pending drawing must finish before the bits are read back.
  GdiFlush();
  std::memcpy(px.data(), bits, px.size() * 2);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace

std::vector<std::string> mkdata::slide_names() {
  std::vector<std::string> names;
  for (const Slide& s : slides()) names.push_back(s.file);
  return names;
}

images::Picture16 mkdata::slide_picture(size_t index) {
  images::Picture16 pic;
  // An index past the last slide gives an empty picture.
  if (index >= slides().size()) return pic;
  const Slide& s = slides()[index];
  pic.width = W;
  pic.height = H;
  pic.pixels.resize(static_cast<size_t>(W) * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) pic.pixels[static_cast<size_t>(y) * W + x] = rgb555(s.scene(x, y), x, y);
  // Rows of the band keep 35% of their brightness.
  if (s.band_bottom > s.band_top) shade(pic.pixels, s.band_top, s.band_bottom, 0.35);
  set_captions(pic.pixels, s.lines);
  return pic;
}

namespace {

// Each slide is rendered and written as a TGA under the name slides() gives it.
mkdata::Step slides_step("75-slides", [](const mkdata::Context& c) {
  const auto names = mkdata::slide_names();
  for (size_t i = 0; i < names.size(); ++i)
    if (!c.write(c.disc + "/" + names[i], images::EncodeTGA(mkdata::slide_picture(i)))) return false;
  return true;
});

}  // namespace
