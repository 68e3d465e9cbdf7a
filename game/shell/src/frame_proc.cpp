// The frame window's procedure, as far as start-up and shut-down need it:
// every message goes to the library first; closing destroys the frame, and
// its destruction ends the main loop.  The frame draws nothing of its own.
#include "shell/hooks.h"
#include "shell/kvapp.h"
#include "shell/windows.h"
#include "vorn/gl.h"

LRESULT CALLBACK AppMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  GL_WindowProc(hwnd, msg, w, l);
  switch (msg) {
    case WM_CLOSE:
      kvhooks::DestroyWinParc();
      DestroyWindow(hwnd);
      hWndApp = nullptr;
      return 0;
    case WM_DESTROY:
      bRun = 0;
      PostQuitMessage(0);
      return 0;
    case WM_PAINT:
      kvhooks::DrawGlobe();
      kvhooks::Updateinfo6();
      ValidateRect(hwnd, nullptr);
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, w, l);
  }
}
