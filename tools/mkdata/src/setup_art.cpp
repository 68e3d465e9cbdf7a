/*
 * Draws procedural art into a 16-bit 5-5-5 top-down GDI DIB section. Surface owns the memory DC
 * and bitmap, writes pixels directly through the DIB pointer with clipping, and draws text through
 * GDI on the same bitmap. The helpers (value noise, stars, globe, title, frame) compose the menu
 * and demo backgrounds; draw_button, draw_picture and draw_sign draw smaller elements. game_icon
 * renders a globe and converts it to RGBA with a halo. Every random source has a fixed seed, so
 * each run produces identical pictures.
 */
#include "setup_art.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "mkdata/slides.h"

namespace setup_art {
namespace {

// Each channel is clamped to 0..255, then truncated to 5 bits, with red in bits 10-14. For
// example, (255,128,0) gives 31<<10 | 16<<5 = 0x7E00.
uint16_t rgb555(int r, int g, int b) {
  auto c = [](int v) { return static_cast<uint16_t>(std::clamp(v, 0, 255) >> 3); };
  return static_cast<uint16_t>((c(r) << 10) | (c(g) << 5) | c(b));
}
// Scales 0..31 back to 0..255, so 31 becomes 255 and 16 becomes 131; a round trip of 128 comes
// back as 131.
void unpack(uint16_t p, int& r, int& g, int& b) {
  r = ((p >> 10) & 31) * 255 / 31;
  g = ((p >> 5) & 31) * 255 / 31;
  b = (p & 31) * 255 / 31;
}

// A small fixed generator: the same pictures on every run.
struct Random {
  uint32_t s;
  // Returns 0..n-1 from bits 16-30 of the state; n must be positive.
  int next(int n) {
    s = s * 214013u + 2531011u;
    return static_cast<int>((s >> 16) & 0x7FFF) % n;
  }
};

// Smooth value noise on a 2D lattice, 0..1.
double lattice(int x, int y) {
  // Hashes integer lattice coordinates to 0..1 at 16-bit resolution; the same point always gives
  // the same value.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<double>((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}
double noise(double x, double y) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  double fx = x - x0, fy = y - y0;
  // The smoothstep weights 3f²-2f³ make the blend ease in and out at lattice points while staying
  // 0 at f=0 and 1 at f=1.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  double a = lattice(x0, y0), b = lattice(x0 + 1, y0), c = lattice(x0, y0 + 1), d = lattice(x0 + 1, y0 + 1);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}
double fractal(double x, double y) {
  // The weights sum to 1.0, so the result stays in 0..1; the offsets keep the three octaves from
  // lining up.
  return 0.55 * noise(x, y) + 0.3 * noise(2.1 * x + 7, 2.1 * y + 3) + 0.15 * noise(4.3 * x + 1, 4.3 * y + 9);
}

void stars(Surface& s, uint32_t seed, int count, int max_y) {
  Random rnd{seed};
  for (int i = 0; i < count; ++i) {
    // Stars land in rows 0..max_y-1 with brightness 120..255, and blue is raised by up to 30.
    int x = rnd.next(s.width()), y = rnd.next(max_y), v = 120 + rnd.next(136);
    s.blend(x, y, v, v, std::min(255, v + 30), 0.9);
    // About one star in nine gets a dimmer four-neighbour halo; blend clips any of it that falls
    // off the surface.
    if (rnd.next(9) == 0) {
      s.blend(x + 1, y, v, v, v, 0.4);
      s.blend(x - 1, y, v, v, v, 0.4);
      s.blend(x, y + 1, v, v, v, 0.4);
      s.blend(x, y - 1, v, v, v, 0.4);
    }
  }
}

// A lit globe with continents, turned by `turn` (radians).
void globe(Surface& s, int cx, int cy, int radius, double turn) {
  // Scans the globe's bounding box padded by 12 pixels, so the glow outside the disc is covered
  // too.
  for (int y = cy - radius - 12; y <= cy + radius + 12; ++y) {
    for (int x = cx - radius - 12; x <= cx + radius + 12; ++x) {
      if (x < 0 || y < 0 || x >= s.width() || y >= s.height()) continue;
      double dx = static_cast<double>(x - cx) / radius, dy = static_cast<double>(y - cy) / radius;
      double d2 = dx * dx + dy * dy;
      if (d2 > 1.0) {
        double d = std::sqrt(d2);
        // The glow falls linearly from 1 at the rim to 0 twelve pixels out, and is squared when
        // blended.
        double glow = std::max(0.0, 1.0 - (d - 1.0) * radius / 12.0);
        if (glow > 0) s.blend(x, y, 90, 150, 255, 0.45 * glow * glow);
        continue;
      }
      double dz = std::sqrt(1.0 - d2);
      // Inverts an orthographic projection: dz is the depth towards the viewer, lat is taken from
      // -dy so that up is positive, and turn rotates the longitude.
      double lat = std::asin(-dy), lon = std::atan2(dx, dz) + turn;
      double n = fractal(lon * 2.2 + 10, lat * 2.6 + 4);
      // Light comes from the upper-left front. The clamp keeps the dark side above black and lets
      // the lit side exceed the base colour.
      double light = std::clamp(0.25 + 0.85 * (-0.55 * dx - 0.45 * dy + 0.7 * dz), 0.08, 1.1);
      int r, g, b;
      // Latitudes beyond 1.25 radians are ice. Noise above 0.56 is land, shaded by height;
      // anything lower is sea that darkens with depth.
      if (std::fabs(lat) > 1.25) {
        r = g = b = 235;
      } else if (n > 0.56) {
        double h = std::min(1.0, (n - 0.56) * 5);
        r = static_cast<int>(70 + 90 * h);
        g = static_cast<int>(130 - 10 * h);
        b = static_cast<int>(60 + 10 * h);
      } else {
        double depth = std::min(1.0, (0.56 - n) * 4);
        r = static_cast<int>(20 + 20 * (1 - depth));
        g = static_cast<int>(70 + 50 * (1 - depth));
        b = static_cast<int>(140 + 40 * (1 - depth));
      }
      // The rim term (1-dz)^3 adds a bluish haze near the edge; sums above 255 are clamped by
      // rgb555 inside set.
      double rim = std::pow(1.0 - dz, 3);
      s.set(x, y, static_cast<int>(r * light + 80 * rim), static_cast<int>(g * light + 120 * rim),
            static_cast<int>(b * light + 200 * rim));
    }
  }
}

// A gold title with a dark shadow.
void title(Surface& s, const RECT& r, const std::string& text, int height) {
  // The shadow is offset by 3 pixels and drawn first, so the gold text covers it.
  RECT shadow{r.left + 3, r.top + 3, r.right + 3, r.bottom + 3};
  s.text(shadow, text, height, 700, RGB(10, 10, 20), "Times New Roman");
  s.text(r, text, height, 700, RGB(232, 196, 96), "Times New Roman");
}

// A 2-pixel border drawn inside the given rectangle.
void frame(Surface& s, int x, int y, int w, int h, int r, int g, int b) {
  s.fill(x, y, w, 2, r, g, b);
  s.fill(x, y + h - 2, w, 2, r, g, b);
  s.fill(x, y, 2, h, r, g, b);
  s.fill(x + w - 2, y, 2, h, r, g, b);
}

}  // namespace

Surface::Surface(int w, int h) : w_(w), h_(h) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  // A negative height makes the DIB top-down, so px_ row 0 is the top row, as tga indexes it.
  // Selecting the bitmap into the DC lets GDI text land in the same pixels.
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 16;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  dc_ = CreateCompatibleDC(nullptr);
  bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  px_ = static_cast<uint16_t*>(bits);
  old_ = SelectObject(dc_, bitmap_);
}

Surface::~Surface() {
  // Restores the original object before deleting, so the bitmap is no longer selected into the DC
  // when DeleteObject runs.
  SelectObject(dc_, old_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

void Surface::set(int x, int y, int r, int g, int b) {
  if (x >= 0 && y >= 0 && x < w_ && y < h_) at(x, y) = rgb555(r, g, b);
}

void Surface::blend(int x, int y, int r, int g, int b, double a) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  int r0, g0, b0;
  unpack(at(x, y), r0, g0, b0);
  // a is clamped, and the result is a linear mix with the pixel's current, already quantised
  // colour.
  a = std::clamp(a, 0.0, 1.0);
  at(x, y) = rgb555(static_cast<int>(r0 + (r - r0) * a), static_cast<int>(g0 + (g - g0) * a),
                    static_cast<int>(b0 + (b - b0) * a));
}

void Surface::vertical_gradient(int r0, int g0, int b0, int r1, int g1, int b1) {
  for (int y = 0; y < h_; ++y) {
    // t runs from 0 on the top row to 1 on the bottom row; a one-row surface uses t=0.
    double t = h_ > 1 ? static_cast<double>(y) / (h_ - 1) : 0;
    uint16_t c = rgb555(static_cast<int>(r0 + (r1 - r0) * t), static_cast<int>(g0 + (g1 - g0) * t),
                        static_cast<int>(b0 + (b1 - b0) * t));
    for (int x = 0; x < w_; ++x) at(x, y) = c;
  }
}

void Surface::fill(int x, int y, int w, int h, int r, int g, int b, double a) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      // Full opacity overwrites the pixel and lower opacity blends it; both paths clip to the
      // surface.
      if (a >= 1.0) set(i, j, r, g, b);
      else blend(i, j, r, g, b, a);
    }
}

void Surface::text(const RECT& r, const std::string& text, int height, int weight, COLORREF colour, const char* face,
                   bool centred, bool italic) {
  // A font is created for each call and deleted after the previous one is restored. Centred text
  // is a single line centred both ways; otherwise it word-wraps inside the rectangle.
  HFONT font = CreateFontA(height, 0, 0, 0, weight, italic ? 1 : 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY,
                           0, face);
  HGDIOBJ old = SelectObject(dc_, font);
  SetBkMode(dc_, TRANSPARENT);
  SetTextColor(dc_, colour);
  RECT rr = r;
  DrawTextA(dc_, text.c_str(), -1, &rr, centred ? DT_CENTER | DT_VCENTER | DT_SINGLELINE : DT_WORDBREAK);
  SelectObject(dc_, old);
  DeleteObject(font);
}

std::vector<uint8_t> Surface::tga(int x, int y, int w, int h) const {
  // Builds an 18-byte header: image type 2 (uncompressed true colour), the region's origin and
  // size as little-endian 16-bit fields, 16 bits per pixel, and descriptor 0x20 for top-left
  // origin. The region must lie inside the surface, since pixels are read from px_ unchecked.
  std::vector<uint8_t> out(18, 0);
  out[2] = 2;  // true colour
  auto put16 = [&](size_t at, int v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  put16(8, x);
  put16(10, y);
  put16(12, w);
  put16(14, h);
  out[16] = 16;
  out[17] = 0x20;  // rows top-down
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) {
      uint16_t p = px_[static_cast<size_t>(j) * static_cast<size_t>(w_) + static_cast<size_t>(i)];
      out.push_back(static_cast<uint8_t>(p));
      out.push_back(static_cast<uint8_t>(p >> 8));
    }
  }
  return out;
}

void draw_button(Surface& s, const Button& b, Look look, int text_height) {
  const int x = b.r.left, y = b.r.top, w = b.r.right - b.r.left, h = b.r.bottom - b.r.top;
  // Plate: bronze, lit gold on hover, darker and sunk when pressed.
  for (int j = 0; j < h; ++j) {
    double t = static_cast<double>(j) / std::max(1, h - 1);
    int r, g, bl;
    switch (look) {
      case Look::kIdle: r = 70 - static_cast<int>(30 * t), g = 52 - static_cast<int>(22 * t), bl = 30 - static_cast<int>(12 * t); break;
      case Look::kHover: r = 200 - static_cast<int>(70 * t), g = 150 - static_cast<int>(60 * t), bl = 60 - static_cast<int>(30 * t); break;
      default: r = 40 + static_cast<int>(20 * t), g = 28 + static_cast<int>(14 * t), bl = 16 + static_cast<int>(8 * t); break;
    }
    for (int i = 0; i < w; ++i) {
      // Rounded corners: the corner pixels keep the background.
      int cx = std::min(i, w - 1 - i), cy = std::min(j, h - 1 - j);
      if (cx + cy < 3) continue;
      s.set(x + i, y + j, r, g, bl);
    }
  }
  const bool sunk = look == Look::kPressed;
  // The top and left edges are light and the bottom and right edges dark; sunk swaps them so a
  // pressed button looks recessed.
  int light = look == Look::kHover ? 255 : 180, dark = 20;
  for (int i = 3; i < w - 3; ++i) {
    s.blend(x + i, y, sunk ? dark : light, sunk ? dark : light - 40, sunk ? dark : 90, 0.8);
    s.blend(x + i, y + h - 1, sunk ? light : dark, sunk ? light - 40 : dark, sunk ? 90 : dark, 0.8);
  }
  for (int j = 3; j < h - 3; ++j) {
    s.blend(x, y + j, sunk ? dark : light, sunk ? dark : light - 40, sunk ? dark : 90, 0.8);
    s.blend(x + w - 1, y + j, sunk ? light : dark, sunk ? light - 40 : dark, sunk ? 90 : dark, 0.8);
  }
  COLORREF colour = look == Look::kHover ? RGB(255, 250, 230) : look == Look::kPressed ? RGB(200, 170, 110)
                                                                                       : RGB(232, 196, 96);
  RECT tr = b.r;
  // Pressed text moves one pixel down-right, and the shadow sits one pixel further.
  if (sunk) OffsetRect(&tr, 1, 1);
  RECT sh = tr;
  OffsetRect(&sh, 1, 1);
  s.text(sh, b.label, text_height, 700, RGB(15, 10, 5));
  s.text(tr, b.label, text_height, 700, colour);
}

std::vector<uint8_t> game_icon(int size) {
  Surface s(size, size);
  // For example, size 32 gives radius 12, centre 16 and a ring of about 2.3 pixels.
  const int radius = size * 2 / 5, c = size / 2;
  globe(s, c, c, radius, 0.4);
  // The globe opaque, a thin blue halo fading out, the rest transparent.
  const double ring = std::max(2.0, size / 14.0);
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
      const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
      if (d <= radius) {
        int r, g, b;
        unpack(s.at(x, y), r, g, b);
        p[0] = static_cast<uint8_t>(r);
        p[1] = static_cast<uint8_t>(g);
        p[2] = static_cast<uint8_t>(b);
        p[3] = static_cast<uint8_t>(std::clamp(radius + 1 - d, 0.0, 1.0) * 255);  // a smooth edge
        if (p[3] < 255) p[3] = static_cast<uint8_t>(std::max<int>(p[3], 160));
      } else if (d <= radius + ring) {
        // The halo fades from alpha 200 at the globe's edge to 0 at radius+ring, squared. Pixels
        // beyond it stay fully transparent, with every byte at 0.
        const double glow = 1.0 - (d - radius) / ring;
        p[0] = 110, p[1] = 165, p[2] = 255;
        p[3] = static_cast<uint8_t>(200 * glow * glow);
      }
    }
  }
  return rgba;
}

void draw_menu_background(Surface& s) {
  s.vertical_gradient(6, 10, 40, 0, 0, 8);
  // All positions are fixed pixel coordinates; the dark band under the buttons spans rows
  // 396..459.
  stars(s, 7, 260, s.height());
  globe(s, 190, 235, 150, 0.4);
  title(s, RECT{330, 22, 630, 92}, "KALVENOR", 58);
  s.text(RECT{330, 88, 630, 116}, "Le monde entre vos mains", 20, 400, RGB(200, 210, 235), "Times New Roman", true,
         true);
  // The bottom band under the buttons.
  s.fill(0, 396, s.width(), 64, 0, 0, 0, 0.55);
  s.fill(0, 396, s.width(), 1, 150, 120, 60);
  s.text(RECT{0, 458, 636, 478}, "Vorn Interactive - tous droits réservés", 12, 400, RGB(120, 120, 140), "Arial",
         true);
}

void draw_demo_background(Surface& s, int demo) {
  s.vertical_gradient(8, 8, 24, 0, 0, 0);
  stars(s, 31 + static_cast<uint32_t>(demo), 140, 300);
  // Left: the texts' black panel; right: the demo's picture in a frame.
  s.fill(8, 16, 340, 290, 0, 0, 0, 0.85);
  frame(s, 366, 30, 262, 212, 150, 120, 60);
  // Demo 1 shows slides 1-4 as a 2x2 grid of 124x96 tiles at a 126x100 pitch inside the frame;
  // other demos show a starfield and a globe.
  if (demo == 1) {
    // The slide show: four of its slides, small.
    for (int i = 0; i < 4; ++i) {
      int x = 372 + (i % 2) * 126, y = 36 + (i / 2) * 100;
      draw_picture(s, mkdata::slide_picture(static_cast<size_t>(i) + 1), x, y, 124, 96);
    }
  } else {
    s.fill(368, 32, 258, 208, 2, 6, 24);
    stars(s, 5 + static_cast<uint32_t>(demo), 40, 240);
    globe(s, 497, 136, demo == 0 ? 86 : 70, demo == 0 ? 2.1 : 4.0);
    if (demo == 0) title(s, RECT{368, 196, 626, 236}, "KALVENOR", 30);
  }
  static const char* const kCaptions[] = {"Film de présentation", "Visite guidée", "La planète vue du ciel"};
  // The caption is chosen by demo % 3.
  s.text(RECT{366, 246, 628, 272}, kCaptions[demo % 3], 17, 700, RGB(232, 196, 96), "Times New Roman", true, true);
  s.fill(0, 308, s.width(), 172, 0, 0, 0, 0.6);
  s.fill(0, 308, s.width(), 1, 150, 120, 60);
  s.text(RECT{0, 458, 636, 478}, "KALVENOR - les démonstrations", 12, 400, RGB(120, 120, 140), "Arial", true);
}

void draw_picture(Surface& s, const images::Picture16& p, int x, int y, int w, int h) {
  if (p.width <= 0 || p.height <= 0) return;
  // Nearest-neighbour scaling: target pixel (k,j) reads source (k*width/w, j*height/h). The mask
  // clears the top bit. Pixels are written through at() rather than set(), so nothing here clips
  // to the surface.
  for (int j = 0; j < h; ++j)
    for (int k = 0; k < w; ++k)
      s.at(x + k, y + j) = p.pixels[static_cast<size_t>(j * p.height / h) * static_cast<size_t>(p.width) +
                                    static_cast<size_t>(k * p.width / w)] &
                           0x7FFF;
}

void draw_sign(Surface& s, int cx, int cy, int size, int kind, COLORREF colour) {
  int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
  for (int j = -size; j <= size; ++j) {
    // Each row spans size-|j| pixels. kind<0 draws a left-pointing triangle whose flat side is at
    // cx+size/2, and kind>0 draws its mirror. kind 0 draws a square spanning -(size-2)..size-2
    // both ways.
    int half = size - std::abs(j);
    for (int i = 0; i <= half; ++i) {
      if (kind < 0) s.set(cx + size / 2 - i, cy + j, r, g, b);
      else if (kind > 0) s.set(cx - size / 2 + i, cy + j, r, g, b);
    }
    if (kind == 0)
      for (int i = -size + 2; i <= size - 2; ++i)
        if (std::abs(j) <= size - 2) s.set(cx + i, cy + j, r, g, b);
  }
}

}  // namespace setup_art
