// ubbplayer: plays the video named first on its command line, full screen
// at 640 x 480 with sound, the further words as its caption; a key, a
// button pressed during the video, or its end stops it.
//
// The caption is cut at 127 characters.  The program refuses a command
// line without a file name (PlayerProgram); given one, this plays nothing.
#include <string>

#include "players/players.h"
#include "vorn/gl.h"
#include "vorn/gl_video.h"

namespace players {
namespace {

LRESULT CALLBACK PlayerWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return PlayerWindowMessage(hwnd, message, wparam, lparam, [](HWND h) { ValidateRect(h, nullptr); });
}

}  // namespace

int UbbPlayerMain(HINSTANCE instance, char* command_line) {
  GL_TestAppAlreadyRunning("Quill");  // held only; a second player still runs
  HWND hwnd = CreatePlayerWindow(640, 480, instance, PlayerWindowProc);
  if (!hwnd) return 0;
  GL_SetHwnd(hwnd);
  GL_SethInstance(instance);
  GL_SetErrorMode(2);
  const char* file = GL_GetFirstArg(command_line);
  const std::string caption = CaptionFromNextArgs();
  GL_HideMouse();
  GL_OpenDdraw(hwnd, 640, 480, 16, 1);
  GL_InitDirectSound();
  if (file) GL_PlayRvfDDRAW(file, 1, 15, caption.c_str(), 12.5);
  GL_CloseDdraw();
  GL_CloseDirectSound();
  GL_ShowMouse();
  DestroyWindow(hwnd);
  return 0;
}

}  // namespace players
