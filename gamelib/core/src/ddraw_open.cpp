// DirectDraw screens: opening, closing and the cooperative level.
#include <cstring>

#include "ddraw_internal.h"

namespace vorn::ddraw {

// A function-local static: built on first use and shared by every ddraw source.
State& state() {
  static State s;
  return s;
}

// DirectDraw counts as open while the IDirectDraw2 interface is held; release_all clears it.
bool open() { return state().dd2 != nullptr; }
bool valid_screen(int screen) {
  return open() && screen >= 0 && screen < kScreens && state().surface[screen];
}

int fail(const char* text) { return GL_QuitWithError("DDRAW ERROR", text); }

int not_in_video_memory() { return 0; }
int& flip_parity() { return state().flip_parity; }
// Size queries return 0 while DirectDraw is closed, even though the state keeps the last values.
int width() { return open() ? state().width : 0; }
int height() { return open() ? state().height : 0; }
int bytes_per_pixel() { return open() ? state().bytes_per_pixel : 0; }
bool full_screen() { return open() && state().full_screen; }

namespace {

void release_all() {
  State& s = state();
  // The full-screen chain's back buffer is screens 1 and 2 at once, got
  // once from the primary: released once.
  if (s.surface[2] && s.surface[2] != s.surface[1]) s.surface[2]->Release();
  if (s.surface[1]) s.surface[1]->Release();
  if (s.surface[0]) s.surface[0]->Release();
  for (auto& surface : s.surface) surface = nullptr;
  // Surfaces are released before the interfaces that created them.
  if (s.dd2) s.dd2->Release();
  if (s.dd) s.dd->Release();
  s.dd2 = nullptr;
  s.dd = nullptr;
}

// Fails the open: reports, then leaves DirectDraw closed (error mode 3).
int open_failed(const char* text) {
  fail(text);
  release_all();
  return 0;
}

// Returns null on any CreateSurface failure; the callers turn that into open_failed.
LPDIRECTDRAWSURFACE create_surface(DWORD flags, DWORD caps, int w, int h, DWORD back_buffers) {
  DDSURFACEDESC d{};
  d.dwSize = sizeof d;
  d.dwFlags = flags;
  d.ddsCaps.dwCaps = caps;
  d.dwWidth = static_cast<DWORD>(w);
  d.dwHeight = static_cast<DWORD>(h);
  d.dwBackBufferCount = back_buffers;
  LPDIRECTDRAWSURFACE surface = nullptr;
  if (state().dd2->CreateSurface(&d, &surface, nullptr) != DD_OK) return nullptr;
  return surface;
}

// Dispatches at most one waiting message and never waits.
void pump_one() {
  MSG msg;
  if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Maps the primary's format to a depth. A red mask of 0xF800 gives 16 and 0x7C00 gives 15;
// otherwise a bit count of 24 or 32 is returned as is. A non-RGB format or any other layout gives
// 0.
int pixel_format() {
  DDPIXELFORMAT pf{};
  pf.dwSize = sizeof pf;
  if (state().surface[0]->GetPixelFormat(&pf) != DD_OK || !(pf.dwFlags & DDPF_RGB)) return 0;
  if (pf.dwRBitMask == 0xF800) return 16;
  if (pf.dwRBitMask == 0x7C00) return 15;
  if (pf.dwRGBBitCount == 24 || pf.dwRGBBitCount == 32) return static_cast<int>(pf.dwRGBBitCount);
  return 0;
}

}  // namespace
}  // namespace vorn::ddraw

using namespace vorn::ddraw;

// Only tests that a DirectDraw object can be created; nothing is kept.
GL_EXPORT int GL_TestIfDdraw() {
  LPDIRECTDRAW dd = nullptr;
  if (DirectDrawCreate(nullptr, &dd, nullptr) != DD_OK || !dd) return 0;
  dd->Release();
  return 1;
}

GL_EXPORT int GL_OpenDdraw(HWND hwnd, int width, int height, int depth, int full_screen) {
  if (open()) GL_CloseDdraw();  // a second open replaces the first
  State& s = state();
  GL_SetHwnd(hwnd);
  s.hwnd = hwnd;
  s.width = width;
  s.height = height;
  s.depth = depth;
  // Depth 16 gives 2 bytes per pixel. A depth below 8 gives 0, which fails the check below.
  s.bytes_per_pixel = depth / 8;
  s.full_screen = full_screen != 0;
  s.current = 2;
  vorn::frame::video_open() = 0;
  if (width <= 0 || height <= 0 || s.bytes_per_pixel <= 0)
    return open_failed("Erreur create Primary Surface");

  if (DirectDrawCreate(nullptr, &s.dd, nullptr) != DD_OK || !s.dd) return open_failed("DirectCreate");
  if (s.dd->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&s.dd2)) != DD_OK || !s.dd2)
    return open_failed("Erreur Query Interface");

  DDSCAPS caps{DDSCAPS_VIDEOMEMORY};
  DWORD total = 0, free = 0;
  s.dd2->GetAvailableVidMem(&caps, &total, &free);
  // The video memory figures are only printed; nothing depends on them.
  GL_OutVal("Video Mem  : ", total);
  GL_OutVal("Video Free : ", free);

  if (s.full_screen) {
    if (s.dd2->SetCooperativeLevel(hwnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN) != DD_OK)
      return open_failed("Erreur Cooperative level Exclusif");
    if (s.dd2->SetDisplayMode(width, height, depth, 0, 0) != DD_OK)
      return open_failed("Erreur Set Display Mode");
    // Two back buffers make a flip chain of three surfaces.
    s.surface[0] =
        create_surface(DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
                       DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX, 0, 0, kScreens - 1);
    if (!s.surface[0]) return open_failed("Erreur create Primary Surface");
    DDSCAPS back{DDSCAPS_BACKBUFFER};
    LPDIRECTDRAWSURFACE attached = nullptr;
    if (s.surface[0]->GetAttachedSurface(&back, &attached) != DD_OK || !attached)
      return open_failed("erreur create attached surface");
    // Only one back buffer is attached as seen from the primary, so screens 1 and 2 share it, and
    // each flip changes which buffer of the chain it is.
    s.surface[1] = s.surface[2] = attached;
    // With current at 2, each pass clears the back buffer and flips, so three passes clear every
    // buffer of the chain.
    for (int i = 0; i < 3; ++i) {
      GL_ClsLogicalScreen();
      GL_ViewEcran();
      pump_one();
    }
  } else {
    if (s.dd2->SetCooperativeLevel(hwnd, DDSCL_NORMAL) != DD_OK)
      return open_failed("Erreur Cooperative level normal");
    s.surface[0] = create_surface(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE, 0, 0, 0);
    if (!s.surface[0]) return open_failed("Erreur create Ecran Visible");
    for (int i = 1; i < kScreens; ++i) {
      // In a window, screens 1 and 2 are separate system-memory surfaces of the screens' size.
      // GL_ViewEcran copies the current one onto the primary.
      s.surface[i] = create_surface(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT,
                                    DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY, width, height, 0);
      if (!s.surface[i]) return open_failed("erreur create surface");
      GL_ClsScreen(i);
    }
  }
  // Success returns the depth from pixel_format; every failure path releases everything and
  // returns 0.
  return pixel_format();
}

GL_EXPORT int GL_CloseDdraw() {
  release_all();
  return kScreens;
}

GL_EXPORT int GL_ToggleWinFullScreen() {
  State& s = state();
  const HWND hwnd = s.hwnd;
  // The settings are copied before closing, and the reopen uses the opposite mode. The return is
  // GL_OpenDdraw's: a depth, or 0.
  const int w = s.width, h = s.height, depth = s.depth;
  const bool full = s.full_screen;
  GL_CloseDdraw();
  return GL_OpenDdraw(hwnd, w, h, depth, full ? 0 : 1);
}

GL_EXPORT int GL_SetDdrawCooperativeLevel(DWORD flags) {
  if (!open()) return 0;
  // A failure is reported, and the return is 0 either way.
  if (state().dd2->SetCooperativeLevel(state().hwnd, flags) != DD_OK)
    fail("Erreur Set Ddraw Cooperative level");
  return 0;
}

GL_EXPORT int GL_FlipToGDI() {
  if (!open()) return 0;
  if (state().dd2->FlipToGDISurface() != DD_OK) fail("Flip To GDI Surface");
  return 0;
}

namespace vorn::frame {
bool ddraw_open() { return vorn::ddraw::open(); }
}  // namespace vorn::frame
