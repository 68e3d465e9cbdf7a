// The library's single fatal-error path and its error modes, and debugger
// output.  Every failing operation of the library reports through
// GL_QuitWithError.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame_internal.h"

namespace {

void close_devices() {
  GL_CloseDirectSound();
  GL_CloseDdraw();
}

[[noreturn]] void leave(int code) {
  std::fflush(stdout);
  std::exit(code);
}

// Console report: caption, line end, text, line end.
void console_report(const char* caption, const char* text) {
  std::fputs(caption ? caption : "", stdout);
  std::fputc('\n', stdout);
  std::fputs(text ? text : "", stdout);
  std::fputc('\n', stdout);
}

}  // namespace

GL_EXPORT int GL_QuitWithError(const char* caption, const char* text) {
  close_devices();
  const int mode = vorn::frame::error_mode();
  if (mode == 3) return 0;
  HWND hwnd = vorn::frame::host_window();
  if (mode == 2 && hwnd) {
    vorn::frame::show_cursor();
    GL_IconifyWindow();
    MessageBoxA(hwnd, text, caption, MB_OK);
    vorn::frame::close_host_window(hwnd);
    leave(1);
  }
  console_report(caption, text);
  leave(1);
}

GL_EXPORT void GL_QuitWithErrorCode(const char* caption, const char* text, int32_t result) {
  // The text, " : ", then the name of every table entry with this code;
  // bounded to a 256-byte buffer.
  char built[256];
  std::snprintf(built, sizeof built, "%s : ", text ? text : "");
  for (const auto* e = vorn::frame::ddraw_result_names(); e->name; ++e) {
    if (e->code == static_cast<uint32_t>(result)) {
      const size_t used = std::strlen(built);
      std::snprintf(built + used, sizeof built - used, "%s", e->name);
    }
  }
  close_devices();
  HWND hwnd = vorn::frame::host_window();
  if (hwnd) {
    MessageBoxA(hwnd, built, caption, MB_OK);
    vorn::frame::close_host_window(hwnd);
  } else {
    std::fputs(built, stdout);
  }
  leave(1);
}

GL_EXPORT int GL_QuitWithoutError() {
  if (vorn::frame::error_mode() != 2) return 0;
  close_devices();
  if (HWND hwnd = vorn::frame::host_window()) vorn::frame::post_close(hwnd);
  leave(0);
}

GL_EXPORT void GL_OutVal(const char* text, uint32_t value) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%u \n", value);
  OutputDebugStringA(text ? text : "");
  OutputDebugStringA(buffer);
}
