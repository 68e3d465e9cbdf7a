// The display mode at start: the game wants a 16-bit 4:3 desktop of at most
// 1279 x 1023 pixels and switches the display when it has another.
#pragma once

#include <compat/win32.h>

#include <cstdint>

struct MODEVIDEO {
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t bits = 0;
  bool operator==(const MODEVIDEO&) const = default;
};

constexpr int kMaxModes = 50;
extern MODEVIDEO ModeVideo[kMaxModes];
extern int32_t NbMode;

// True when a desktop of this size and depth must be switched.
bool ModeASwitcher(int32_t bits, int32_t width, int32_t height);
// True when a display mode goes into the accepted list.
bool ModeAccepte(int32_t width, int32_t height, int32_t bits);
// The mode to set for a wanted size among the accepted ones: the size
// itself when listed, else 800 x 600, else 640 x 480 (each lowering only
// from above); false when none is listed.
bool ChoisirMode(const MODEVIDEO* modes, int32_t count, int32_t width, int32_t height, MODEVIDEO* chosen);

// Switches the display mode: 0 success, 1 no DirectDraw 2 interface,
// 2 cooperative level refused, 3 mode refused, 4 DirectDraw unavailable or
// no usable size.  The bits argument is not used.
int OpenDdraw(HWND hwnd, int32_t width, int32_t height, int32_t bits);
