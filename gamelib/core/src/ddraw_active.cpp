// Activity of the host application, as the window procedure records it.
#include "frame_internal.h"

GL_EXPORT int GL_IsAppActive() { return vorn::frame::app_active() ? 1 : 0; }

GL_EXPORT void GL_WaitForAppActive() {
  while (!vorn::frame::app_active()) {
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(10);
  }
}
