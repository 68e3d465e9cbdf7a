// What both players share: the window, the command line and the caption.
#include <cstring>

#include <compat/cp1252.h>

#include "players/players.h"
#include "vorn/gl.h"

namespace players {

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

std::string CommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return compat::host_to_cp1252(line);
}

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
