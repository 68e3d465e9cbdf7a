// DirectDraw screens: three numbered logical screens of one size and depth
// that a host locks for direct pixel access, clears, copies, draws on with
// GDI and presents.  Full screen: the display mode is set and the screens
// form a flip chain.  In a window: screen 0 is the display's primary
// surface, 1 and 2 are off-screen surfaces presented by a blit into the
// host window's client area.  Every call is safe while DirectDraw is closed
// (it does nothing and returns 0).
#pragma once

#include <compat/win32.h>

#include <cstdint>

#ifndef GL_EXPORT
#define GL_EXPORT extern "C" __attribute__((visibility("default")))
#endif

GL_EXPORT int GL_TestIfDdraw();
// Returns the display's pixel format: 16 (RGB565), 15 (RGB555), 24, 32 or 0.
GL_EXPORT int GL_OpenDdraw(HWND hwnd, int width, int height, int depth, int full_screen);
GL_EXPORT int GL_CloseDdraw();
GL_EXPORT int GL_SetDdrawCooperativeLevel(DWORD flags);
GL_EXPORT int GL_RestoreSurfaces();
GL_EXPORT int GL_IsAppActive();
GL_EXPORT void GL_WaitForAppActive();
GL_EXPORT void* GL_LockScreen(int screen);
GL_EXPORT void* GL_LockLogicalScreen();
GL_EXPORT int GL_UnlockScreen(int screen);
GL_EXPORT int GL_UnlockLogicalScreen();
GL_EXPORT int GL_ViewEcran();
GL_EXPORT int GL_FlipScreen();
GL_EXPORT int GL_ToggleWinFullScreen();
GL_EXPORT int GL_CopyEcran(int source, int destination);
GL_EXPORT int GL_ClsScreen(int screen);
GL_EXPORT int GL_ClsLogicalScreen();
GL_EXPORT HDC GL_GetScreenHdc(int screen);
GL_EXPORT int GL_ReleaseScreenHdc(HDC hdc, int screen);
GL_EXPORT int GL_GetNumLogicalScreen();
GL_EXPORT int GL_FlipToGDI();

// Shared with the video player, not meant for hosts.
namespace vorn::ddraw {
// Set when a full-screen surface is not in video memory (never here: the
// players take their back-screen path).
int not_in_video_memory();
// Flipped once by every GL_FlipScreen (the player's buffer flag).
int& flip_parity();
// Width, height and bytes per pixel of the open screens (0 when closed).
int width();
int height();
int bytes_per_pixel();
bool full_screen();
}  // namespace vorn::ddraw
