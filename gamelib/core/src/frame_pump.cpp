// Message pumps, cursor display and the command-line tokeniser.
#include <cstring>

#include "frame_internal.h"

namespace {

// Removes and dispatches at most one waiting message; its wParam, or 0
// when none was waiting.  WM_QUIT stays for the host's own loop.
WPARAM pump_one() {
  MSG msg;
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return 0;
  if (msg.message == WM_QUIT) {
    PostQuitMessage(static_cast<int>(msg.wParam));
    return msg.wParam;
  }
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
  return msg.wParam;
}

char* g_args = nullptr;  // where GL_GetNextArg goes on

}  // namespace

GL_EXPORT WPARAM GL_GetMessages() {
  WPARAM w = pump_one();
  GL_WaitForAppActive();
  return w;
}

GL_EXPORT WPARAM GL_GetMessages2() { return pump_one(); }

GL_EXPORT int GL_WaitKey() {
  while (!GL_KbHit() && !vorn::frame::waits_over())
    if (!GL_GetMessages()) Sleep(1);
  while (GL_KbHit() && !vorn::frame::waits_over())
    if (!GL_GetMessages()) Sleep(1);
  return 0;
}

GL_EXPORT int GL_HideMouse() { return ShowCursor(FALSE); }
GL_EXPORT int GL_ShowMouse() { return ShowCursor(TRUE); }

GL_EXPORT char* GL_GetFirstArg(char* text) { return strtok_r(text, " ", &g_args); }
GL_EXPORT char* GL_GetNextArg() { return g_args ? strtok_r(nullptr, " ", &g_args) : nullptr; }
