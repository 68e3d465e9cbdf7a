// Stand-ins for the GDI calls the window manager uses, until GDI lands; the
// real definitions replace them at link time.
#include "compat/winuser.h"

// A dummy context, so that painting runs its whole sequence.
__attribute__((weak)) HDC GetDC(HWND) { return reinterpret_cast<HDC>(static_cast<uintptr_t>(1)); }
__attribute__((weak)) int ReleaseDC(HWND, HDC) { return 0; }
__attribute__((weak)) int FillRect(HDC, const RECT*, HBRUSH) { return 0; }
