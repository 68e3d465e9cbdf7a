// Activity of the host application, as the window procedure records it,
// and the wait for it.
#include "frame_internal.h"

namespace vorn::frame {

HWND host_top_level() {
  const HWND h = host_window();
  return h && IsWindow(h) ? GetAncestor(h, GA_ROOT) : nullptr;
}

bool waits_over() {
  const HWND h = host_window();
  if (h && !IsWindow(h)) return true;
  MSG msg;
  return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != 0;
}

bool wait_app_active() {
  for (;;) {
    if (app_active()) return true;
    const HWND top = host_top_level();
    if (!top || waits_over()) return false;
    // Activation may have moved to the host window without a
    // WM_ACTIVATEAPP of its own (another top-level window of the program,
    // a splash, took it first): the live state decides.
    if (GetForegroundWindow() == top && !IsIconic(top)) {
      app_active() = 1;
      return true;
    }
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    } else {
      // Asleep until a message comes, 10 ms at most: activation may also
      // come by a sent message, handled within the wait.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
  }
}

}  // namespace vorn::frame

GL_EXPORT int GL_IsAppActive() { return vorn::frame::app_active() ? 1 : 0; }

GL_EXPORT void GL_WaitForAppActive() { vorn::frame::wait_app_active(); }
