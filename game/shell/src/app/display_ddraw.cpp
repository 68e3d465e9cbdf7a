// OpenDdraw: the display-mode switch at start, through DirectDraw.
#include <compat/ddraw.h>

#include "shell/display.h"

namespace {

// Each accepted mode is appended to ModeVideo and counted in NbMode. Enumeration is cancelled once
// the table reaches kMaxModes, so writes never pass its end.
HRESULT EnumModesCallback(LPDDSURFACEDESC desc, LPVOID) {
  const int32_t w = static_cast<int32_t>(desc->dwWidth);
  const int32_t h = static_cast<int32_t>(desc->dwHeight);
  const int32_t bits = static_cast<int32_t>(desc->ddpfPixelFormat.dwRGBBitCount);
  if (ModeAccepte(w, h, bits)) {
    ModeVideo[NbMode] =
        MODEVIDEO{static_cast<uint16_t>(w), static_cast<uint16_t>(h), static_cast<uint8_t>(bits)};
    if (++NbMode >= kMaxModes) return DDENUMRET_CANCEL;
  }
  return DDENUMRET_OK;
}

}  // namespace

// The mode set stays after the objects are released: the program never
// switches the display back.
int OpenDdraw(HWND hwnd, int32_t width, int32_t height, int32_t) {
  LPDIRECTDRAW dd = nullptr;
  // The return codes are: 4 when DirectDraw cannot be created or no mode matches, 1 without
  // IDirectDraw2, 2 when exclusive full screen is refused, 3 when the mode switch fails, and 0 on
  // success.
  if (DirectDrawCreate(nullptr, &dd, nullptr) != DD_OK || !dd) return 4;
  LPDIRECTDRAW2 dd2 = nullptr;
  if (dd->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&dd2)) != DD_OK || !dd2) {
    dd->Release();
    return 1;
  }
  int result = 0;
  MODEVIDEO mode;
  if (dd2->SetCooperativeLevel(hwnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN) != DD_OK) {
    result = 2;
  } else {
    // The count is reset before each enumeration, so a repeated call replaces the list instead of
    // adding to it.
    NbMode = 0;
    dd2->EnumDisplayModes(0, nullptr, nullptr, EnumModesCallback);
    // When the asked size is missing, ChoisirMode falls back to 800x600 and then to 640x480.
    if (!ChoisirMode(ModeVideo, NbMode, width, height, &mode))
      result = 4;
    else if (dd2->SetDisplayMode(mode.width, mode.height, mode.bits, 0, 0) != DD_OK)
      result = 3;
  }
  dd2->Release();
  dd->Release();
  return result;
}
