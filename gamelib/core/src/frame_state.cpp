// Module state of the library frame: host window and instance, error mode,
// debug flags, activity, client rectangle and the flags the video player
// shares.  Zeroed at load; lives until the process ends.
#include "vorn/gl_frame.h"

namespace {
HWND g_hwnd = nullptr;
HINSTANCE g_instance = nullptr;
int g_error_mode = 0;
int g_debug_flags = 0;
int g_active = 0;
RECT g_client{};
int g_close_requested = 0;
int g_video_open = 0;
vorn::frame::PaintHook g_video_paint = nullptr;
}  // namespace

namespace vorn::frame {
HWND host_window() { return g_hwnd; }
HINSTANCE host_instance() { return g_instance; }
int error_mode() { return g_error_mode; }
int debug_flags() { return g_debug_flags; }
int& app_active() { return g_active; }
RECT& client_rect() { return g_client; }
int& close_requested() { return g_close_requested; }
int& video_open() { return g_video_open; }
void set_video_paint(PaintHook hook) { g_video_paint = hook; }
PaintHook video_paint() { return g_video_paint; }
}  // namespace vorn::frame

GL_EXPORT HWND GL_SetHwnd(HWND hwnd) {
  g_hwnd = hwnd;
  return hwnd;
}

GL_EXPORT HINSTANCE GL_SethInstance(HINSTANCE instance) {
  g_instance = instance;
  return instance;
}

GL_EXPORT int GL_SetErrorMode(int mode) {
  g_error_mode = mode;
  return mode;
}

GL_EXPORT int GL_SetDebugFlag(int flags) {
  g_debug_flags = flags;
  return flags;
}
