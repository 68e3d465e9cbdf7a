// The null DirectDraw of the installer build: every entry does nothing and
// reports success.  GL_FlipScreen repaints the host window through GDI
// (its WM_PAINT shows an open video) and flips the video's buffer flag.
#include "vorn/gl.h"

namespace {
int g_flip_parity = 0;
}  // namespace

namespace vorn::ddraw {
int not_in_video_memory() { return 0; }
int& flip_parity() { return g_flip_parity; }
int width() { return 0; }
int height() { return 0; }
int bytes_per_pixel() { return 0; }
bool full_screen() { return false; }
}  // namespace vorn::ddraw

namespace vorn::frame {
bool ddraw_open() { return false; }
}  // namespace vorn::frame

GL_EXPORT int GL_TestIfDdraw() { return 1; }
GL_EXPORT int GL_OpenDdraw(HWND hwnd, int, int, int depth, int) {
  GL_SetHwnd(hwnd);
  return depth == 16 ? 16 : depth;
}
GL_EXPORT int GL_CloseDdraw() { return 1; }
GL_EXPORT int GL_SetDdrawCooperativeLevel(DWORD) { return 1; }
GL_EXPORT int GL_RestoreSurfaces() { return 1; }
GL_EXPORT void* GL_LockScreen(int) { return nullptr; }
GL_EXPORT void* GL_LockLogicalScreen() { return nullptr; }
GL_EXPORT int GL_UnlockScreen(int) { return 1; }
GL_EXPORT int GL_UnlockLogicalScreen() { return 1; }
GL_EXPORT int GL_ViewEcran() { return 1; }
GL_EXPORT int GL_FlipScreen() {
  g_flip_parity ^= 1;
  if (HWND hwnd = vorn::frame::host_window()) {
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
  }
  return 1;
}
GL_EXPORT int GL_ToggleWinFullScreen() { return 1; }
GL_EXPORT int GL_CopyEcran(int, int) { return 1; }
GL_EXPORT int GL_ClsScreen(int) { return 1; }
GL_EXPORT int GL_ClsLogicalScreen() { return 1; }
GL_EXPORT HDC GL_GetScreenHdc(int) { return nullptr; }
GL_EXPORT int GL_ReleaseScreenHdc(HDC, int) { return 1; }
GL_EXPORT int GL_GetNumLogicalScreen() { return 1; }
GL_EXPORT int GL_FlipToGDI() { return 1; }
