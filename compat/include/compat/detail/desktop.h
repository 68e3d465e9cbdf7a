// The virtual desktop: the contract between the window manager (src/user,
// which implements it), GDI and DirectDraw (src/gdi, src/ddraw, which draw
// into it) and the hosts (host/, which present it).
//
// All top-level windows are composed into one framebuffer, as on the
// original system: a window DC draws straight into the desktop, clipped to
// the window's visible region.  Default 1024 x 768 at 16 bits (RGB555); a
// DirectDraw display-mode switch changes size and depth.  Rows are top-down.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "compat/wintypes.h"

namespace compat::desktop {

struct Framebuffer {
  uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;  // bytes per row
  int bpp = 0;    // 8, 16 (RGB555) or 32 (XRGB8888)
  // For 8 bits: the hardware palette as 0x00RRGGBB entries.
  const uint32_t* palette = nullptr;
};

// Held while reading or writing the framebuffer's pixels.
std::recursive_mutex& mutex();
Framebuffer framebuffer();
// Display-mode switch: reallocates the framebuffer (cleared to black).
bool set_mode(int width, int height, int bpp);
void set_palette(int first, int count, const uint32_t* rgb);
// Marks a screen rectangle as changed since the last present.  `drawn`:
// by the program (its windows, DirectDraw), not the bare desktop that the
// window manager blanks behind a window that goes.
void mark_dirty(const RECT& screen_rect, bool drawn = true);
// Counts the program's drawings (each mark_dirty with `drawn`).
uint64_t drawings();

// Geometry of a window for a device context, in screen coordinates:
// `origin` is where the DC's (0,0) lands (client or whole-window origin),
// `visible` the rectangles of the DC area not covered by other windows
// (empty when the window is hidden).  False for an invalid window.
bool dc_geometry(HWND hwnd, bool client_area, POINT* origin, std::vector<RECT>* visible);

}  // namespace compat::desktop
