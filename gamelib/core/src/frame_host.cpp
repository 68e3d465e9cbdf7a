// Window calls of the quit path.
#include "frame_internal.h"

namespace vorn::frame {

void show_cursor() { ShowCursor(TRUE); }

void close_host_window(HWND hwnd) {
  DestroyWindow(hwnd);
  PostMessageA(hwnd, WM_CLOSE, 0, 0);
}

void post_close(HWND hwnd) { PostMessageA(hwnd, WM_CLOSE, 0, 0); }

}  // namespace vorn::frame
