// What both players share: the window, the command line, the program's
// options and the caption.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <compat/cp1252.h>

#include "players/players.h"
#include "vorn/gl.h"

namespace players {

// AdjustWindowRect grows the rectangle so that the client area, not the whole window, is width x
// height; half the difference from the screen size centres it.
HWND CreatePlayerWindow(int width, int height, HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSA wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(nullptr, IDI_WINLOGO);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(5));
  wc.lpszClassName = "GAMELIB";
  RegisterClassA(&wc);
  RECT r{0, 0, width, height};
  AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
  const int w = r.right - r.left, h = r.bottom - r.top;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  HWND hwnd = CreateWindowExA(0, "GAMELIB", kTitle, WS_BORDER | WS_SYSMENU, x, y, w, h, nullptr, nullptr, instance,
                              nullptr);
  if (!hwnd) return nullptr;
  ShowWindow(hwnd, SW_SHOWDEFAULT);
  UpdateWindow(hwnd);
  return hwnd;
}

// GL_WindowProc sees every message first and its result is dropped. WM_CLOSE ends the process at
// once, so the entry's own cleanup after the window never runs.
LRESULT PlayerWindowMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, void (*paint)(HWND)) {
  GL_WindowProc(hwnd, message, wparam, lparam);
  switch (message) {
    case WM_PAINT:
      paint(hwnd);
      return 0;
    case WM_CLOSE:
      CloseAudioCard(1);
      std::exit(0);
    default:
      return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

// argv[0] is left out; with no arguments the line is empty.
std::string CommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return compat::host_to_cp1252(line);
}

// Only argv[1] is matched against the options. Checking just the first `names` arguments lets
// ubbplayer's caption words carry blanks, since they are joined by blanks anyway.
int PlayerProgram(int argc, char** argv, const char* name, const char* usage, const char* version, int names,
                  const char* needed, int (*entry)(HINSTANCE, char*)) {
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(usage, stdout);
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s (Kalvenor) %s\n", name, version);
    return 0;
  }
  for (int i = 1; i < argc && (names == 0 || i <= names); ++i) {
    if (!std::strchr(argv[i], ' ')) continue;
    std::fprintf(stderr, "%s: \"%s\": a file name with a blank cannot be given (the command line is split at blanks)\n%s",
                 name, argv[i], usage);
    return 2;
  }
  std::string line = CommandLine(argc, argv);
  // A line of only blanks counts as having no word.
  if (needed && line.find_first_not_of(' ') == std::string::npos) {
    std::fprintf(stderr, "%s: %s is missing\n%s", name, needed, usage);
    return 2;
  }
  // The buffer of `line` is writable and lives until `entry` returns.
  return entry(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000)), line.data());
}

// GL_GetNextArg goes on from GL_GetFirstArg, so this must come after it. Words "a" and "b" give "a
// b ", four characters.
std::string CaptionFromNextArgs() {
  std::string caption;
  while (const char* word = GL_GetNextArg()) {
    caption += word;
    caption += ' ';
  }
  if (caption.size() > kCaptionMax) caption.resize(kCaptionMax);
  return caption;
}

}  // namespace players
