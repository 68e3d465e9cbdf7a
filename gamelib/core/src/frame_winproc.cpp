// GL_WindowProc: the state the library keeps from its host's messages.
// It records and never answers: the host does its own handling afterwards.
#include "frame_internal.h"

namespace {

// The window whose activity counts: the host window's top-level window
// (a child is never the foreground window), whichever of the program's
// windows the message came to; without a host window, the message's own.
HWND judged_window(HWND hwnd) {
  if (HWND top = vorn::frame::host_top_level()) return top;
  return hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
}

void moved_or_sized(HWND hwnd) {
  if (IsIconic(hwnd)) {
    vorn::frame::app_active() = 0;
    InvalidateRect(hwnd, nullptr, TRUE);
    return;
  }
  vorn::frame::app_active() = 1;
  RECT& rc = vorn::frame::client_rect();
  GetClientRect(hwnd, &rc);
  POINT tl{rc.left, rc.top};
  POINT br{rc.right, rc.bottom};
  ClientToScreen(hwnd, &tl);
  ClientToScreen(hwnd, &br);
  rc = RECT{tl.x, tl.y, br.x, br.y};
  if (vorn::frame::ddraw_open()) GL_RestoreSurfaces();
}

}  // namespace

GL_EXPORT LRESULT GL_WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  using namespace vorn::frame;
  switch (message) {
    case WM_MOVE:
    case WM_SIZE:
      moved_or_sized(hwnd);
      break;
    case WM_ACTIVATEAPP:
      app_active() = (wparam != 0 && GetForegroundWindow() == judged_window(hwnd)) ? 1 : 0;
      break;
    case WM_PAINT:
      if (video_open())
        if (PaintHook paint = video_paint()) paint();
      break;
    case WM_CLOSE:
      close_requested() = 1;
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      GL_SetKeybTable(wparam, lparam);
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      GL_ClrKeybTable(wparam, lparam);
      break;
    case WM_MOUSEMOVE:
      mouse_move(wparam, lparam);
      break;
    case WM_LBUTTONDOWN:
      mouse_buttons(1, 0);
      break;
    case WM_LBUTTONUP:
      mouse_buttons(0, 1);
      break;
    case WM_RBUTTONDOWN:
      mouse_buttons(2, 0);
      break;
    case WM_RBUTTONUP:
      mouse_buttons(0, 2);
      break;
    case WM_MBUTTONDOWN:
      mouse_buttons(4, 0);
      break;
    case WM_MBUTTONUP:
      mouse_buttons(0, 4);
      break;
    default:
      break;
  }
  return 0;
}
