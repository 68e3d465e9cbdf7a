// Stand-in for the virtual desktop until the window manager provides it:
// a 1024 x 768 RGB555 framebuffer in memory and no windows.  Weak, so the
// real definitions replace these at link time.
#include <cstring>

#include "compat/detail/desktop.h"

namespace compat::desktop {
namespace {
struct Pending {
  std::vector<uint8_t> bits;
  uint32_t palette[256] = {};
  int width = 0, height = 0, bpp = 0;
};
Pending& pending() {
  static Pending p;
  if (p.width == 0) {
    p.width = 1024;
    p.height = 768;
    p.bpp = 16;
    p.bits.assign(1024 * 768 * 2, 0);
  }
  return p;
}
}  // namespace

__attribute__((weak)) std::recursive_mutex& mutex() {
  static std::recursive_mutex m;
  return m;
}

__attribute__((weak)) Framebuffer framebuffer() {
  Pending& p = pending();
  Framebuffer fb;
  fb.bits = p.bits.data();
  fb.width = p.width;
  fb.height = p.height;
  fb.pitch = p.width * (p.bpp / 8);
  fb.bpp = p.bpp;
  fb.palette = p.bpp == 8 ? p.palette : nullptr;
  return fb;
}

__attribute__((weak)) bool set_mode(int width, int height, int bpp) {
  if (width <= 0 || height <= 0 || (bpp != 8 && bpp != 16 && bpp != 32)) return false;
  Pending& p = pending();
  p.width = width;
  p.height = height;
  p.bpp = bpp;
  p.bits.assign(static_cast<size_t>(width) * height * (bpp / 8), 0);
  return true;
}

__attribute__((weak)) void set_palette(int first, int count, const uint32_t* rgb) {
  Pending& p = pending();
  for (int i = 0; i < count && first + i < 256; ++i) p.palette[first + i] = rgb[i];
}

__attribute__((weak)) void mark_dirty(const RECT&) {}

__attribute__((weak)) bool dc_geometry(HWND, bool, POINT*, std::vector<RECT>*) { return false; }

}  // namespace compat::desktop
