// Sample pictures: the world atlas and its flooded version (1440 x 720
// 16-bit TGA), the credits background (640 x 480 PCX) and the splash
// pictures for the three screen sizes (8-bit BMP).
#include <cmath>
#include <string>

#include "drawing_art.h"
#include "mkdata/mkdata.h"
#include "platform/images.h"
#include "platform/sprites.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Height of the land at picture pixel (x, y): smooth, periodic across the
// map's width so that it wraps without a seam.
double Relief(int x, int y) {
  double u = 2 * kPi * x / images::kAtlasWidth, v = kPi * y / images::kAtlasHeight;
  return std::sin(3 * u) * std::sin(2 * v) + 0.6 * std::sin(5 * u + 1.3) * std::cos(3 * v) +
         0.3 * std::cos(11 * u + 0.7) * std::sin(7 * v + 0.4) - 0.25 * std::cos(2 * v);
}

images::Picture16 Atlas(double sea_level, const std::string& label) {
  images::Picture16 p;
  p.width = images::kAtlasWidth;
  p.height = images::kAtlasHeight;
  p.pixels.resize(size_t(p.width) * p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      double e = Relief(x, y) - sea_level;
      uint8_t r, g, b;
      if (e < 0) {
        double d = std::min(1.0, -e);
        r = uint8_t(30 - 20 * d), g = uint8_t(110 - 70 * d), b = uint8_t(220 - 80 * d);
      } else if (e < 0.6) {
        r = uint8_t(60 + 150 * e), g = uint8_t(160 - 20 * e), b = uint8_t(60);
      } else {
        double t = std::min(1.0, (e - 0.6) * 2);
        r = uint8_t(150 + 100 * t), g = uint8_t(130 + 120 * t), b = uint8_t(60 + 190 * t);
      }
      // Graticule every 15 degrees (60 picture pixels).
      if (x % 60 == 0 || y % 60 == 0) r = uint8_t(r / 2 + 100), g = uint8_t(g / 2 + 100), b = uint8_t(b / 2 + 100);
      p.pixels[size_t(y) * p.width + x] = sprites::To555(r, g, b);
    }
  // The label in the palette's white, drawn through a canvas.
  art::Canvas c(p.width, p.height);
  c.Label(p.width / 2, 40, label, art::kWhite, 4);
  auto pal = art::Palette555();
  for (size_t i = 0; i < c.px.size(); ++i)
    if (c.px[i]) p.pixels[i] = pal[c.px[i]];
  return p;
}

images::Picture8 Splash(int w, int h, const std::string& subtitle) {
  images::Picture8 p;
  p.width = w;
  p.height = h;
  p.palette = art::Palette();
  art::Canvas c(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) c.Set(x, y, art::Cube(0, 0, 1 + 4 * y / h));
  c.Frame(0, 0, w, h, art::kSand, 4);
  int big = w / 64;
  c.Label(w / 2, h / 2 - 6 * big, "KALVENOR", art::kSand, big);
  c.Label(w / 2, h / 2 + 6 * big, subtitle, art::kWhite, big / 2);
  p.pixels = c.px;
  return p;
}

images::Picture8 Credits() {
  images::Picture8 p;
  p.width = 640;
  p.height = 480;
  p.palette = art::Palette();
  art::Canvas c(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) c.Set(x, y, art::GreyLevel(2 + y * 8 / 480));
  c.Frame(8, 8, 624, 464, art::kOrange, 2);
  c.Label(320, 60, "CR\xE9""DITS", art::kWhite, 8);
  c.Label(320, 400, "KALVENOR", art::kSand, 4);
  p.pixels = c.px;
  return p;
}

}  // namespace

static mkdata::Step pictures("21-pictures", [](const mkdata::Context& ctx) {
  const std::string d = ctx.disc + "/";
  return ctx.write(d + "atlasgui.tga", images::EncodeTGA(Atlas(0.0, "ATLAS"))) &&
         ctx.write(d + "atlasgui2.tga", images::EncodeTGA(Atlas(0.35, "ATLAS - MERS HAUTES"))) &&
         ctx.write(d + "credits.pcx", images::EncodePCX(Credits())) &&
         ctx.write(d + "kvF1024.bmp", images::EncodeBMP(Splash(1024, 768, "1024 X 768"))) &&
         ctx.write(d + "kvF800.bmp", images::EncodeBMP(Splash(800, 600, "800 X 600"))) &&
         ctx.write(d + "kvF640.bmp", images::EncodeBMP(Splash(640, 480, "640 X 480")));
});
