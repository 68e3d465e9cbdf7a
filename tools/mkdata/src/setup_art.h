// Pictures of the disc's menu and demo browser: 16-bit (RGB555) surfaces
// drawn with the platform layer's GDI, written as TGA files whose origin
// fields place a button in its background.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <compat/win32.h>

#include "platform/images.h"

namespace setup_art {

class Surface {
 public:
  Surface(int w, int h);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  int width() const { return w_; }
  int height() const { return h_; }
  HDC dc() const { return dc_; }
  uint16_t& at(int x, int y) { return px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)]; }
  void set(int x, int y, int r, int g, int b);
  // Mixes a colour in with weight a (0..1).
  void blend(int x, int y, int r, int g, int b, double a);
  void vertical_gradient(int r0, int g0, int b0, int r1, int g1, int b1);
  void fill(int x, int y, int w, int h, int r, int g, int b, double a = 1.0);
  // Text centred in a rectangle (DT_CENTER | DT_VCENTER | DT_SINGLELINE),
  // or from its upper-left corner with wrap.
  void text(const RECT& r, const std::string& text, int height, int weight, COLORREF colour,
            const char* face = "Arial", bool centred = true, bool italic = false);
  // A TGA of a part of the surface (type 2, 16 bits, rows top-down), with
  // (x, y) in its origin fields.
  std::vector<uint8_t> tga(int x, int y, int w, int h) const;
  std::vector<uint8_t> tga() const { return tga(0, 0, w_, h_); }

 private:
  int w_, h_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  uint16_t* px_ = nullptr;
};

// A button's plate in one of its three looks.
enum class Look { kIdle, kHover, kPressed };
struct Button {
  RECT r;
  std::string label;
};
void draw_button(Surface& s, const Button& b, Look look, int text_height);

// Pictures of the disc.
void draw_menu_background(Surface& s);
// The game's icon: the globe on a transparent square, RGBA rows top-down.
std::vector<uint8_t> game_icon(int size);
void draw_demo_background(Surface& s, int demo);
// A picture scaled into the rectangle (x, y, w, h).
void draw_picture(Surface& s, const images::Picture16& p, int x, int y, int w, int h);
// A left- or right-pointing triangle, or a square, as a button sign.
void draw_sign(Surface& s, int cx, int cy, int size, int kind, COLORREF colour);

}  // namespace setup_art
