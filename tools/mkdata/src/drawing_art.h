// Generated art for the sample sprite banks and pictures: a 256-colour
// palette, an 8-bit canvas with boxes, frames, diamonds and a small block
// font (digits, capitals and a few accented letters), so that a screenshot
// shows which sprite or picture is which.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/images.h"

namespace art {

// Palette indices: 0 black (transparent in sprites), 1 white, 2-15 named
// colours, 16-231 a 6 x 6 x 6 colour cube, 232-255 greys.
enum : uint8_t {
  kBlack = 0, kWhite = 1, kRed = 2, kGreen = 3, kBlue = 4, kYellow = 5, kCyan = 6, kMagenta = 7,
  kOrange = 8, kBrown = 9, kDarkGrey = 10, kGrey = 11, kLightGrey = 12, kDarkBlue = 13,
  kDarkGreen = 14, kSand = 15,
};
uint8_t Cube(int r, int g, int b);  // each 0..5
uint8_t GreyLevel(int level);       // 0..23

// RGBQUAD[256] (blue, green, red, 0).
std::vector<uint8_t> Palette();
// RGB555 of every palette entry, and the same at half intensity.
std::vector<uint16_t> Palette555();
std::vector<uint16_t> Palette555Dark();

struct Canvas {
  int w, h;
  std::vector<uint8_t> px;  // top row first
  Canvas(int w_, int h_, uint8_t fill = 0) : w(w_), h(h_), px(size_t(w_) * h_, fill) {}
  void Set(int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * w + x] = c;
  }
  void Box(int x, int y, int bw, int bh, uint8_t c);
  void Frame(int x, int y, int bw, int bh, uint8_t c, int thick = 1);
  void Diamond(int cx, int cy, int half_w, int half_h, uint8_t fill, uint8_t edge);
  // Text in a 3 x 5 block font scaled by `scale`, upper-left at (x, y);
  // accents are drawn on the rows above (a cedilla on the row below).
  void Text(int x, int y, const std::string& text, uint8_t c, int scale = 1);
  static int TextWidth(const std::string& text, int scale = 1);
  // Text centred on (cx, cy) with a one-pixel dark outline.
  void Label(int cx, int cy, const std::string& text, uint8_t c, int scale = 1);
};

// ---- what the sample disc holds ----
enum class SpriteKind { kPanel, kSpot, kIso };
struct BankSpec {
  const char* file;  // name on the disc (the game adds the location code "C")
  SpriteKind kind;
  int count, w, h;
};
// The fixed banks of the world map (the panels' are panneaux_art.h's).
const std::vector<BankSpec>& FixedBanks();
// The map's banks (isometric and flat) are in drawing_iso.h.

// Pixels of sprite `number` of a bank of that kind, and its hot spot.
Canvas SpriteArt(SpriteKind kind, int number, int w, int h);
void SpriteHot(SpriteKind kind, int w, int h, int* hot_x, int* hot_y);
// The encoded sprite (run encoding, isometric encoding for kIso).
std::vector<uint8_t> SpriteBytes(SpriteKind kind, int number, int w, int h);

images::Picture16 AtlasPicture(bool flooded);
images::Picture8 SplashPicture(int w, int h);
images::Picture8 CreditsPicture();

}  // namespace art
