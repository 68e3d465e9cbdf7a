// GDI screens and drawing primitives.
//
// A GDI screen is a top-down DIB section in one of 32 numbered slots (the
// slot number is the handle) whose pixels the host fills directly, then
// blits into its window while painting or onto the current DirectDraw
// logical screen.  The primitives (line, rectangle, filled rectangle,
// Arial text) draw on the drawing screen: the DirectDraw logical screen set
// with GL_SetGraphScreen while DirectDraw is open, else the host window.
// Slot numbers outside 0..31 are refused (0 / null).
#pragma once

#include <compat/win32.h>

#include <cstdint>

#ifndef GL_EXPORT
#define GL_EXPORT extern "C" __attribute__((visibility("default")))
#endif

GL_EXPORT int GL_InitAllScreen();
GL_EXPORT int GL_ResetAllScreen();
// depth 8, 15, 16 (5-5-5 like 15), 24 or 32; palette: 256 blue, green, red
// triples, read only at depth 8 (and shared by every 8-bit slot).
GL_EXPORT void* GL_GetScreen(int slot, int width, int height, int depth, const uint8_t* palette);
GL_EXPORT int GL_FreeScreen(int slot);
GL_EXPORT BOOL GL_BlitScreen(int slot, HWND hwnd, int x, int y, int width, int height);
GL_EXPORT BOOL GL_BlitDdrawScreen(int slot, int x, int y, int width, int height);
GL_EXPORT HGDIOBJ GL_SelectScreen(HDC hdc, int slot);

GL_EXPORT HBRUSH GL_SetGraphColor(int red, int green, int blue);
GL_EXPORT BOOL GL_ReleaseGraphColor();
GL_EXPORT int GL_SetGraphScreen(int screen);
GL_EXPORT int GL_Line(int x1, int y1, int x2, int y2);
GL_EXPORT int GL_Box(int x1, int y1, int x2, int y2);
GL_EXPORT int GL_PBox(int left, int top, int right, int bottom);
GL_EXPORT int GL_Texte(int x, int y, const char* text, int height);
GL_EXPORT int GL_TexteOpaque(int x, int y, const char* text, int height);

// For the library and its tests: a used slot's bitmap (null when free).
namespace vorn::screens {
HBITMAP slot_bitmap(int slot);
}  // namespace vorn::screens
