// Library frame: host hand-over, window procedure, input state, errors and
// quitting, debug output and the command-line tokeniser.
//
// The library creates no window: each host hands over its window and
// instance and passes every message to GL_WindowProc before its own
// handling.  Errors of the library are fatal by default (GL_QuitWithError);
// the error mode picks how they are reported:
//   2  message box on the host window, then exit code 1
//   3  nothing reported; GL_QuitWithError returns 0 and the caller goes on
//   other (default 0)  caption and text on standard output, exit code 1
#pragma once

#include <compat/win32.h>

#include <cstdint>

#ifndef GL_EXPORT
#define GL_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// Host hand-over.
GL_EXPORT HWND GL_SetHwnd(HWND hwnd);
GL_EXPORT HINSTANCE GL_SethInstance(HINSTANCE instance);

// Every host message goes through here first.  Records state only; never
// calls DefWindowProc.  The result means nothing.
GL_EXPORT LRESULT GL_WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// Cursor: ShowCursor's display count.
GL_EXPORT int GL_HideMouse();
GL_EXPORT int GL_ShowMouse();

// Message pumps: at most one waiting message each.  Return the handled
// message's wParam, or 0 when no message was waiting.  GL_GetMessages then
// waits while the application is inactive; GL_GetMessages2 does not.
GL_EXPORT WPARAM GL_GetMessages();
GL_EXPORT WPARAM GL_GetMessages2();

// Command-line tokeniser: splits the text in place at blanks.
GL_EXPORT char* GL_GetFirstArg(char* text);
GL_EXPORT char* GL_GetNextArg();

// Keyboard and mouse state.
GL_EXPORT int GL_GetLastKey();  // lowest code 32..255 held down (taken), or -1
GL_EXPORT int GL_KbHit();
GL_EXPORT int GL_KeyHit(int code);
GL_EXPORT int GL_MouseX();
GL_EXPORT int GL_MouseY();
GL_EXPORT int GL_MouseK();
GL_EXPORT int GL_SetKeybTable(WPARAM code, LPARAM lparam);  // key down
GL_EXPORT int GL_ClrKeybTable(WPARAM code, LPARAM lparam);  // key up
GL_EXPORT int GL_WaitKey();                                 // until a key is down, then until none is

// Debugger output: the text, then the value in decimal and " \n".
GL_EXPORT void GL_OutVal(const char* text, uint32_t value);
GL_EXPORT int GL_SetDebugFlag(int flags);
GL_EXPORT int GL_SetErrorMode(int mode);

// Fatal errors.  GL_QuitWithError closes DirectSound and DirectDraw first;
// it returns (0) only in error mode 3.  GL_QuitWithErrorCode appends the
// DirectDraw result's name and always ends the process.  GL_QuitWithoutError
// ends the process (code 0) in mode 2 only.
GL_EXPORT int GL_QuitWithError(const char* caption, const char* text);
GL_EXPORT __attribute__((noreturn)) void GL_QuitWithErrorCode(const char* caption, const char* text,
                                                              int32_t result);
GL_EXPORT int GL_QuitWithoutError();

// State shared inside the library (the screens and the video player read
// it); not meant for hosts.
namespace vorn::frame {
HWND host_window();
HINSTANCE host_instance();
int error_mode();
int debug_flags();
// 1 while the application is active: the host window's top-level window
// is the foreground window.
int& app_active();
// Whether the library's waits have nothing left to wait for: the host
// window they were handed is destroyed, or the program quits (a WM_QUIT
// waits; the library's pumps post it again when they take it, for the
// host's own loop).  Every wait of the library on input, sound or
// activity ends then.
bool waits_over();
// Waits while the application is inactive, handling messages and sleeping
// between them (10 ms at most): true once it is active again; false at once
// when there is nothing to wait for (no host window, or the waits are
// over).
bool wait_app_active();
// The host window's client area in screen coordinates.
RECT& client_rect();
// Set by WM_CLOSE; the video player clears it when it starts.
int& close_requested();
// 1 while the video player has a file open.
int& video_open();
// Drawing of the player's current frame on WM_PAINT while a file is open
// (installed by the video player; nothing when unset).
using PaintHook = void (*)();
void set_video_paint(PaintHook hook);
// DirectDraw's result names, {code, "DDERR_..."}; null name ends the table.
struct ResultName {
  uint32_t code;
  const char* name;
};
const ResultName* ddraw_result_names();
}  // namespace vorn::frame
