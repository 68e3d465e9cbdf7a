// tgaplayer: shows the pictures named on its command line full screen, one
// after the other, each until a key or button or for 5 seconds; Escape
// ends the show.
//
// A picture that is not 640 x 480 at 16 bits is skipped, so that nothing
// is read past the screen's end.

#include "players/players.h"
#include "vorn/gl.h"

namespace players {
namespace {

LRESULT CALLBACK PlayerWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return PlayerWindowMessage(hwnd, message, wparam, lparam, [](HWND h) { GL_BlitScreen(0, h, 0, 0, 640, 480); });
}

bool KeyOrButton() { return GL_KbHit() == 1 || GL_MouseK() != 0; }

// Shows one picture until a key, a button or the time; false on Escape.
bool ShowPicture(const char* name) {
  void* pixels = GL_GetScreen(0, 640, 480, 15, nullptr);
  if (pixels) GL_LoadTga(name, pixels, 640 * 480 * 2);
  GL_BlitDdrawScreen(0, 0, 0, 640, 480);
  GL_FreeScreen(0);
  GL_FlipScreen();
  const int32_t t0 = GL_GetTime();
  for (;;) {
    GL_GetMessages();
    if (GL_KeyHit(VK_ESCAPE) == 1) return false;
    if (KeyOrButton() || GL_GetTime() - t0 >= kPictureMs) break;
    Sleep(1);
  }
  while (KeyOrButton()) {
    GL_GetMessages();
    Sleep(1);
  }
  return true;
}

}  // namespace

bool IsSlide(const char* name) {
  int32_t x = 0, y = 0, width = 0, height = 0, depth = 0;
  if (!GL_LoadTgaInfo(name, &x, &y, &width, &height, &depth, nullptr)) return false;
  return width == 640 && height == 480 && (depth == 16 || depth == 15);
}

int TgaPlayerMain(HINSTANCE instance, char* command_line) {
  GL_TestAppAlreadyRunning("Quill");  // held only
  HWND hwnd = CreatePlayerWindow(640, 480, instance, PlayerWindowProc);
  if (!hwnd) return 0;
  GL_SetHwnd(hwnd);
  GL_SethInstance(instance);
  GL_SetErrorMode(2);
  const char* name = GL_GetFirstArg(command_line);
  GL_HideMouse();
  GL_OpenDdraw(hwnd, 640, 480, 16, 1);
  for (; name; name = GL_GetNextArg()) {
    if (!IsSlide(name)) continue;
    if (!ShowPicture(name)) break;
  }
  GL_CloseDdraw();
  GL_ShowMouse();
  GL_CloseFileMapping();
  DestroyWindow(hwnd);
  return 0;
}

}  // namespace players
