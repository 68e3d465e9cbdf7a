// Window procedures of the panels until the panels draw themselves: every
// message goes to the library first, as in the game's own procedures; a
// permanent panel paints its area in its plain colour; the rest is the
// default procedure.
#include "shell/hooks.h"
#include "shell/kvapp.h"
#include "shell/windows.h"
#include "vorn/gl.h"

// A window that is not one of these panels, or a null handle, is painted black.
COLORREF CouleurAttente(HWND hwnd) {
  if (hwnd && hwnd == hWndMap) return RGB(16, 40, 72);
  if (hwnd && hwnd == hWndzoom2) return RGB(56, 56, 64);
  if (hwnd && hwnd == hWndtheme3) return RGB(72, 64, 40);
  if (hwnd && hwnd == hWndStatis) return RGB(32, 48, 32);
  if (hwnd && hwnd == hWndthermometre5) return RGB(88, 24, 24);
  if (hwnd && hwnd == hWndinfo6) return RGB(40, 32, 64);
  return RGB(0, 0, 0);
}

namespace {

LRESULT panneau(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  // The library sees every message first, and its result is ignored.
  GL_WindowProc(hwnd, msg, w, l);
  // The mouse position comes from lParam's low and high words, cast through int16_t so that
  // positions left of or above the window stay negative. A message the panel's control takes
  // returns 0. Otherwise it falls through to the default procedure.
  if ((msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_MOUSEMOVE) &&
      kvhooks::SourisPanneauAttente(hwnd, msg, static_cast<int16_t>(l & 0xFFFF), static_cast<int16_t>(l >> 16)))
    return 0;
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    // A panel with a control draws its surface over the update area. Otherwise the area is filled
    // with the panel's plain colour, and the brush is deleted right after.
    if (dc && !kvhooks::PeindrePanneauAttente(hwnd, dc, &ps.rcPaint)) {
      HBRUSH brush = CreateSolidBrush(CouleurAttente(hwnd));
      FillRect(dc, &ps.rcPaint, brush);
      DeleteObject(brush);
    }
    // EndPaint is called even when BeginPaint gave no device context.
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, w, l);
}

}  // namespace

LRESULT CALLBACK MapMessage(HWND h, UINT m, WPARAM w, LPARAM l) { return panneau(h, m, w, l); }
LRESULT CALLBACK StatisMessage(HWND h, UINT m, WPARAM w, LPARAM l) { return panneau(h, m, w, l); }
LRESULT CALLBACK zoom2Message(HWND h, UINT m, WPARAM w, LPARAM l) { return panneau(h, m, w, l); }
LRESULT CALLBACK theme3Message(HWND h, UINT m, WPARAM w, LPARAM l) { return panneau(h, m, w, l); }
LRESULT CALLBACK thermometre5Message(HWND h, UINT m, WPARAM w, LPARAM l) { return panneau(h, m, w, l); }
LRESULT CALLBACK info6Message(HWND h, UINT m, WPARAM w, LPARAM l) { return panneau(h, m, w, l); }
// The Visio, Status and Credits windows skip both the library and the panel painting and go
// straight to the default procedure.
LRESULT CALLBACK VisioMessage(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }
LRESULT CALLBACK DialogMessage(HWND h, UINT m, WPARAM w, LPARAM l) { return panneau(h, m, w, l); }
LRESULT CALLBACK GCMessage(HWND h, UINT m, WPARAM w, LPARAM l) { return panneau(h, m, w, l); }
LRESULT CALLBACK ElecMessage(HWND h, UINT m, WPARAM w, LPARAM l) { return panneau(h, m, w, l); }
LRESULT CALLBACK StatusMessage(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }
LRESULT CALLBACK CreditsMessage(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }
// This window passes its messages to the library but does no panel painting or mouse handling.
LRESULT CALLBACK RvfMessage(HWND h, UINT m, WPARAM w, LPARAM l) {
  GL_WindowProc(h, m, w, l);
  return DefWindowProcA(h, m, w, l);
}
