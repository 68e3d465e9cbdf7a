// Declarations shared by the frame's sources and the other library families
// it calls on its quit path.
#pragma once

#include "vorn/gl.h"

namespace vorn::frame {
PaintHook video_paint();
// Input state (frame_input.cpp).
void mouse_move(WPARAM keys, LPARAM lparam);
void mouse_buttons(int set_bits, int clear_bits);
int key_repeat(int code);
// The host window's top-level window, or null when there is no live host
// window (ddraw_active.cpp).
HWND host_top_level();
// DirectDraw's second interface is held (ddraw_*.cpp).
bool ddraw_open();
// Window calls of the quit path (frame_host.cpp).
void show_cursor();
void close_host_window(HWND hwnd);  // destroys it and posts WM_CLOSE
void post_close(HWND hwnd);
}  // namespace vorn::frame
