// The virtual desktop framebuffer (compat/detail/desktop.h): one block of
// pixels that every window DC draws into and the host presents.
#include "compat/detail/desktop.h"

#include <algorithm>
#include <cstring>

#include "user/desktop_state.h"
#include "user/wm.h"
#include "zeroed_pixels.h"

namespace compat::desktop {
namespace {

// All of the desktop's state, in the one instance that state() returns; every function below reads
// or changes it under mutex().
struct State {
  ZeroedPixels pixels;
  int width = 0;
  int height = 0;
  // Bytes per row, rounded up to a multiple of 4.
  int pitch = 0;
  int bpp = 0;
  // Only the low 24 bits of each entry are kept; framebuffer hands the table out only in 8 bpp.
  uint32_t palette[256] = {};
  // Empty whenever left >= right or top >= bottom; mark_dirty grows it and take_dirty empties it.
  RECT dirty{0, 0, 0, 0};
  // Counts successful allocations, that is, every mode taken.
  uint64_t mode_serial = 0;
  uint64_t drawings = 0;  // the program's (mark_dirty with `drawn`)
};

State& state() {
  static State s;
  return s;
}

// A rejected size or depth returns false before any field changes, so the old mode and pixels
// stay.
bool allocate(State& s, int width, int height, int bpp) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
  if (bpp != 8 && bpp != 16 && bpp != 32) return false;
  s.width = width;
  s.height = height;
  s.bpp = bpp;
  // For example, width 1023 at 8 bpp gives (1023 + 3) & ~3 = 1024 bytes, and width 1024 at 16 bpp
  // gives 2048.
  s.pitch = ((width * bpp / 8) + 3) & ~3;
  s.pixels = ZeroedPixels(static_cast<size_t>(s.pitch) * height);
  // A new mode's whole screen needs presenting.
  s.dirty = {0, 0, width, height};
  ++s.mode_serial;
  return true;
}

void ensure(State& s) {
  // The first use of the desktop takes 1024 x 768 x 16 when no mode was set.
  if (s.pixels.empty()) allocate(s, 1024, 768, 16);
}

}  // namespace

std::recursive_mutex& mutex() {
  static std::recursive_mutex m;
  return m;
}

Framebuffer framebuffer() {
  std::lock_guard lock(mutex());
  State& s = state();
  ensure(s);
  Framebuffer fb;
  fb.bits = s.pixels.data();
  fb.width = s.width;
  fb.height = s.height;
  fb.pitch = s.pitch;
  fb.bpp = s.bpp;
  // A palette pointer is given only in 8 bpp; other depths get null.
  fb.palette = s.bpp == 8 ? s.palette : nullptr;
  return fb;
}

bool set_mode(int width, int height, int bpp) {
  // Called before the lock is taken, and desktop_mode_changed after it is released, as
  // desktop_state.h requires.
  user::before_screen_clears();
  {
    std::lock_guard lock(mutex());
    State& s = state();
    if (!allocate(s, width, height, bpp)) return false;
  }
  detail::desktop_mode_changed();
  return true;
}

void set_palette(int first, int count, const uint32_t* rgb) {
  std::lock_guard lock(mutex());
  State& s = state();
  ensure(s);
  if (first < 0 || count < 0 || first > 256) return;
  // Entries past 255 are dropped: for example, first 250 with count 10 writes only 6 entries.
  count = std::min(count, 256 - first);
  for (int i = 0; i < count; ++i) s.palette[first + i] = rgb[i] & 0x00FFFFFFu;
  // In 8 bpp a palette change recolours every pixel, so the whole screen becomes dirty.
  if (s.bpp == 8) s.dirty = {0, 0, s.width, s.height};
}

void mark_dirty(const RECT& r, bool drawn) {
  std::lock_guard lock(mutex());
  State& s = state();
  ensure(s);
  if (drawn) ++s.drawings;
  // The rectangle is clipped to the screen; an empty result changes nothing, and otherwise it
  // joins the dirty area as their bounding box.
  RECT c{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min<LONG>(r.right, s.width),
         std::min<LONG>(r.bottom, s.height)};
  if (c.left >= c.right || c.top >= c.bottom) return;
  if (s.dirty.left >= s.dirty.right || s.dirty.top >= s.dirty.bottom) {
    s.dirty = c;
  } else {
    s.dirty.left = std::min(s.dirty.left, c.left);
    s.dirty.top = std::min(s.dirty.top, c.top);
    s.dirty.right = std::max(s.dirty.right, c.right);
    s.dirty.bottom = std::max(s.dirty.bottom, c.bottom);
  }
}

uint64_t drawings() {
  std::lock_guard lock(mutex());
  return state().drawings;
}

}  // namespace compat::desktop

namespace compat::desktop::detail {

bool take_dirty(RECT* out) {
  std::lock_guard lock(mutex());
  State& s = state();
  ensure(s);
  *out = s.dirty;
  // Cleared so that the next call reports only what changes after this one.
  s.dirty = {0, 0, 0, 0};
  return out->left < out->right && out->top < out->bottom;
}

void reset_for_tests() {
  std::lock_guard lock(mutex());
  State& s = state();
  allocate(s, 1024, 768, 16);
  std::memset(s.palette, 0, sizeof s.palette);
}

}  // namespace compat::desktop::detail
