// Stand-in for the library's error path until the frame's own lands; its
// strong definitions replace these at link time.
#include <cstdio>
#include <cstdlib>

#include "libsvc_internal.h"

namespace {
int g_error_mode = 0;
}

extern "C" __attribute__((weak, visibility("default"))) int GL_SetErrorMode(int mode) {
  g_error_mode = mode;
  return mode;
}

extern "C" __attribute__((weak, visibility("default"))) int GL_QuitWithError(const char* caption,
                                                                              const char* text) {
  if (g_error_mode == 3) return 0;
  if (g_error_mode == 2) MessageBoxA(nullptr, text, caption, MB_OK);
  vorn::console_printf("%s\n%s\n", caption ? caption : "", text ? text : "");
  std::fflush(stdout);
  std::exit(1);
}
