// Keyboard and mouse state kept from the host's messages, and its readers.
#include <cstdint>
#include <cstdlib>

#include "frame_internal.h"

namespace {
// Set to -1 by GL_SetKeybTable; cleared by key up and by GL_GetLastKey.
int g_down[256];    // -1 while the key is down
int g_repeat[256];  // key-down messages since the key went down
int g_mouse_x = 0;
int g_mouse_y = 0;
int g_mouse_k = 0;
}  // namespace

namespace vorn::frame {

void mouse_move(WPARAM keys, LPARAM lparam) {
  g_mouse_k = static_cast<int>(keys);
  // Each word is sign-extended, so positions left of or above the client area come out negative.
  g_mouse_x = static_cast<int16_t>(static_cast<uint32_t>(lparam) & 0xFFFF);
  g_mouse_y = static_cast<int16_t>((static_cast<uint32_t>(lparam) >> 16) & 0xFFFF);
}

// Bits 1, 2 and 4 are the left, right and middle buttons, as GL_WindowProc passes them.
void mouse_buttons(int set_bits, int clear_bits) { g_mouse_k = (g_mouse_k | set_bits) & ~clear_bits; }

int key_repeat(int code) { return code >= 0 && code < 256 ? g_repeat[code] : 0; }

}  // namespace vorn::frame

GL_EXPORT int GL_SetKeybTable(WPARAM code, LPARAM) {
  // The exit covers error mode 3, in which GL_QuitWithError returns.
  if (code >= 256) {
    GL_QuitWithError("Clavier up Error", "No de Touche trop grand");
    std::exit(1);
  }
  g_down[code] = -1;
  ++g_repeat[code];
  return 0;
}

GL_EXPORT int GL_ClrKeybTable(WPARAM code, LPARAM) {
  if (code >= 256) {
    GL_QuitWithError("Clavier down Error", "No de Touche trop grand");
    std::exit(1);
  }
  g_down[code] = 0;
  g_repeat[code] = 0;
  return 0;
}

GL_EXPORT int GL_GetLastKey() {
  // Codes below 32 are never returned; the key found is consumed, so the next call moves on to
  // another.
  for (int code = 32; code < 256; ++code) {
    if (g_down[code]) {
      g_down[code] = 0;
      g_repeat[code] = 0;
      return code;
    }
  }
  return -1;
}

GL_EXPORT int GL_KbHit() {
  for (int code = 0; code < 256; ++code)
    if (g_down[code]) return 1;
  return 0;
}

GL_EXPORT int GL_KeyHit(int code) { return code >= 0 && code < 256 && g_down[code] ? 1 : 0; }

GL_EXPORT int GL_MouseX() { return g_mouse_x; }
GL_EXPORT int GL_MouseY() { return g_mouse_y; }
GL_EXPORT int GL_MouseK() { return g_mouse_k; }
