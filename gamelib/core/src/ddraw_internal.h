// State of the DirectDraw screens, shared by the ddraw_*.cpp sources.
#pragma once

#include <compat/ddraw.h>

#include "frame_internal.h"

namespace vorn::ddraw {

constexpr int kScreens = 3;

struct State {
  LPDIRECTDRAW dd = nullptr;
  LPDIRECTDRAW2 dd2 = nullptr;  // held while DirectDraw is open
  LPDIRECTDRAWSURFACE surface[kScreens] = {};
  DDSURFACEDESC desc[kScreens] = {};  // the last lock's description
  HWND hwnd = nullptr;
  int width = 0, height = 0, depth = 0, bytes_per_pixel = 0;
  bool full_screen = false;
  int current = 2;  // current logical screen
  int flip_parity = 0;
};

State& state();
bool open();
bool valid_screen(int screen);
// Restores lost surfaces before a lock or unlock (full screen: the primary;
// window: every screen); one that cannot be restored ends the program with
// the result's name, whatever the error mode.
void recover();
// Reports caption "DDRAW ERROR" with text; returns GL_QuitWithError's 0.
int fail(const char* text);

}  // namespace vorn::ddraw
