// DirectDraw screens: surface recovery, locks, clearing, copying, device
// contexts and presentation.  Every call does nothing (and returns 0) while
// DirectDraw is closed, so that a caller going on after a silent error
// (error mode 3) never touches a released surface.  Busy surfaces are
// retried a bounded number of times.
#include <algorithm>
#include <cstring>

#include "ddraw_internal.h"

namespace vorn::ddraw {

namespace {

constexpr int kRetries = 10000;

bool retry_result(HRESULT r) {
  return r == DDERR_SURFACEBUSY || r == DDERR_SURFACELOST || r == DDERR_WASSTILLDRAWING;
}

// Restores one lost surface.  A surface made under another display mode
// gets the exclusive level and the screens' mode set again first, in a
// window too.  The failed restore's result, or DD_OK.
HRESULT restore(LPDIRECTDRAWSURFACE surface) {
  if (surface->IsLost() != DDERR_SURFACELOST) return DD_OK;
  HRESULT r = surface->Restore();
  if (r == DDERR_WRONGMODE) {
    State& s = state();
    s.dd2->SetCooperativeLevel(s.hwnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
    s.dd2->SetDisplayMode(s.width, s.height, s.depth, 0, 0);
    r = surface->Restore();
  }
  return r;
}

// The restore of a surface found lost by a lock or unlock; false after
// the failure's report.
bool restore_lost(LPDIRECTDRAWSURFACE surface, const char* text) {
  if (restore(surface) == DD_OK) return true;
  fail(text);
  return false;
}

}  // namespace

void recover() {
  State& s = state();
  for (int i = 0; i < (s.full_screen ? 1 : kScreens); ++i) {
    if (!s.surface[i]) continue;
    if (const HRESULT r = restore(s.surface[i]); r != DD_OK)
      GL_QuitWithErrorCode("DDRAW ERROR", "erreur restore Lock Full Screen", r);
  }
}

namespace {

void* lock(int screen) {
  if (!valid_screen(screen)) return nullptr;
  recover();
  State& s = state();
  for (int i = 0; i < kRetries; ++i) {
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    const HRESULT r = s.surface[screen]->Lock(nullptr, &d, DDLOCK_WAIT, nullptr);
    if (r == DD_OK) {
      s.desc[screen] = d;
      return d.lpSurface;
    }
    if (r == DDERR_SURFACELOST && !restore_lost(s.surface[screen], "erreur restore Lock")) return nullptr;
    if (!retry_result(r)) break;
  }
  fail("erreur lock Ecran");
  return nullptr;
}

int unlock(int screen) {
  if (!valid_screen(screen)) return 0;
  recover();
  State& s = state();
  for (int i = 0; i < kRetries; ++i) {
    const HRESULT r = s.surface[screen]->Unlock(nullptr);
    if (r == DD_OK) return 1;
    if (r == DDERR_SURFACELOST && !restore_lost(s.surface[screen], "erreur restore Unlock")) return 0;
    if (!retry_result(r)) break;
  }
  fail("erreur Unlock ScreenSurf");
  return 0;
}

// Rows of a locked screen: the surface's own pitch, the screens' width.
size_t row_bytes() { return static_cast<size_t>(state().width) * state().bytes_per_pixel; }

int clear(int screen) {
  auto* bits = static_cast<uint8_t*>(lock(screen));
  if (!bits) return 0;
  const DDSURFACEDESC& d = state().desc[screen];
  const size_t row = std::min<size_t>(row_bytes(), d.lPitch > 0 ? static_cast<size_t>(d.lPitch) : 0);
  const int rows = std::min<int>(state().height, static_cast<int>(d.dwHeight));
  for (int y = 0; y < rows; ++y) std::memset(bits + static_cast<size_t>(y) * d.lPitch, 0, row);
  unlock(screen);
  return 1;
}

}  // namespace
}  // namespace vorn::ddraw

using namespace vorn::ddraw;

GL_EXPORT int GL_RestoreSurfaces() {
  if (!open()) return 0;
  State& s = state();
  if (s.full_screen) {
    if (s.surface[0]) s.surface[0]->Restore();
  } else {
    for (auto* surface : s.surface)
      if (surface) surface->Restore();
  }
  return 0;
}

GL_EXPORT void* GL_LockScreen(int screen) { return lock(screen); }
GL_EXPORT void* GL_LockLogicalScreen() { return lock(state().current); }
GL_EXPORT int GL_UnlockScreen(int screen) { return unlock(screen); }
GL_EXPORT int GL_UnlockLogicalScreen() { return unlock(state().current); }
GL_EXPORT int GL_ClsScreen(int screen) { return clear(screen); }
GL_EXPORT int GL_ClsLogicalScreen() { return clear(state().current); }
GL_EXPORT int GL_GetNumLogicalScreen() { return state().current; }

GL_EXPORT int GL_CopyEcran(int source, int destination) {
  if (!valid_screen(source) || !valid_screen(destination)) return 0;
  State& s = state();
  if (s.surface[source] == s.surface[destination]) return 1;  // one surface (the flip chain's back buffer)
  auto* from = static_cast<const uint8_t*>(lock(source));
  if (!from) return 0;
  auto* to = static_cast<uint8_t*>(lock(destination));
  if (!to) {
    unlock(source);
    return 0;
  }
  const DDSURFACEDESC& a = s.desc[source];
  const DDSURFACEDESC& b = s.desc[destination];
  const size_t row = std::min({row_bytes(), static_cast<size_t>(std::max<LONG>(a.lPitch, 0)),
                               static_cast<size_t>(std::max<LONG>(b.lPitch, 0))});
  const int rows = std::min({s.height, static_cast<int>(a.dwHeight), static_cast<int>(b.dwHeight)});
  for (int y = 0; y < rows; ++y)
    std::memcpy(to + static_cast<size_t>(y) * b.lPitch, from + static_cast<size_t>(y) * a.lPitch, row);
  unlock(source);
  unlock(destination);
  return 1;
}

GL_EXPORT HDC GL_GetScreenHdc(int screen) {
  if (!valid_screen(screen)) return nullptr;
  LPDIRECTDRAWSURFACE surface = state().surface[screen];
  for (int i = 0; i < kRetries; ++i) {
    HDC dc = nullptr;
    const HRESULT r = surface->GetDC(&dc);
    if (r == DD_OK) return dc;
    if (r == DDERR_SURFACELOST) {
      if (surface->Restore() != DD_OK) {
        fail("erreur restore Lock");
        return nullptr;
      }
      continue;
    }
    if (r != DDERR_WASSTILLDRAWING) break;
  }
  fail("erreur Get Logical HDC");
  return nullptr;
}

GL_EXPORT int GL_ReleaseScreenHdc(HDC dc, int screen) {
  if (!valid_screen(screen) || !dc) return 0;
  if (state().surface[screen]->ReleaseDC(dc) != DD_OK) fail("erreur Release Logical HDC");
  return 0;
}

GL_EXPORT int GL_ViewEcran() {
  if (!open()) return 0;
  State& s = state();
  if (s.full_screen) {
    for (int i = 0; i < kRetries && s.surface[0]->GetFlipStatus(DDGFS_ISFLIPDONE) != DD_OK; ++i) {
    }
    s.surface[0]->Flip(nullptr, DDFLIP_WAIT);
    return 0;
  }
  if (vorn::frame::video_open()) return 0;
  // Onto the client area, clipped to the desktop (a window partly off the
  // screen is not an error).
  DDSURFACEDESC desk{};
  desk.dwSize = sizeof desk;
  if (s.surface[0]->GetSurfaceDesc(&desk) != DD_OK) {
    fail("erreur blt");
    return 0;
  }
  const RECT& client = vorn::frame::client_rect();
  RECT src{0, 0, s.width, s.height};
  int x = client.left, y = client.top;
  if (x < 0) src.left = -x, x = 0;
  if (y < 0) src.top = -y, y = 0;
  src.right = std::min<LONG>(src.right, src.left + static_cast<LONG>(desk.dwWidth) - x);
  src.bottom = std::min<LONG>(src.bottom, src.top + static_cast<LONG>(desk.dwHeight) - y);
  if (src.right <= src.left || src.bottom <= src.top) return 0;  // wholly off the screen
  if (s.surface[0]->BltFast(x, y, s.surface[s.current], &src, DDBLTFAST_WAIT) != DD_OK) fail("erreur blt");
  return 0;
}

GL_EXPORT int GL_FlipScreen() {
  State& s = state();
  s.current = s.current == 1 ? 2 : 1;
  s.flip_parity ^= 1;
  return GL_ViewEcran();
}
