// The RVF player: the two frame buffers, the palette, the frame decode and
// presentation through GDI or DirectDraw (the play loops are rvf_play.cpp's
// and, in the installer build, the streaming library's).
//
// The screen shows each frame one step after it was decoded: the shown
// buffer is the reference of the frame decoded last.
//
// A frame block without a picture never reaches the decoder; a
// picture the decoder refuses stops the video; version-6 buffers are made
// at the decoder's 512 x 408 whatever the header says (the header's size,
// up to that, is what is shown); version-5 pictures are shown from their
// first row (the buffer's second); errors inside GL_PlayRvfGDI stop the
// clip and leave the host running.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "vorn/rvf_player.h"

namespace vorn::rvf {

Player& player() {
  static Player* p = new Player;
  return *p;
}

namespace {

void default_wait() { Sleep(1); }
WaitStep g_wait = default_wait;

void console_report(const char* caption, const char* text) {
  std::printf("%s\n%s\n", caption ? caption : "", text ? text : "");
  std::fflush(stdout);
}

// The width and height shown: the header's, within the version-6 decoder's
// picture (a header of another size shows what it covers of it).
int shown_width(const Player& p) {
  const int w = static_cast<int16_t>(p.header[8] | (p.header[9] << 8));
  return p.version == 6 ? std::clamp(w, 0, RVF6_WIDTH) : w;
}
int shown_height(const Player& p) {
  const int h = static_cast<int16_t>(p.header[10] | (p.header[11] << 8));
  return p.version == 6 ? std::clamp(h, 0, RVF6_HEIGHT) : h;
}
int shown_top(const Player& p) { return p.version == 5 ? UBB2_SPARE_ROWS_ABOVE : 0; }

// The shown buffer: B when the flag is 0, A when it is 1.
int shown_index() { return buffer_flag() == 0 ? 1 : 0; }

void apply_palette(Player& p) {
  for (int i = 0; i < 256; ++i)
    p.colours[i] = RGBQUAD{static_cast<BYTE>(p.palette[3 * i + 2] * 4), static_cast<BYTE>(p.palette[3 * i + 1] * 4),
                           static_cast<BYTE>(p.palette[3 * i] * 4), 0};
  if (p.version != 5) return;
  alignas(4) uint8_t memory[sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY)] = {};
  auto* lp = reinterpret_cast<LOGPALETTE*>(memory);
  lp->palVersion = 0x300;
  lp->palNumEntries = 256;
  for (int i = 0; i < 256; ++i)
    lp->palPalEntry[i] = PALETTEENTRY{static_cast<BYTE>(p.palette[3 * i] * 4), static_cast<BYTE>(p.palette[3 * i + 1] * 4),
                                      static_cast<BYTE>(p.palette[3 * i + 2] * 4), 0};
  if (p.gdi_palette) DeleteObject(p.gdi_palette);
  p.gdi_palette = CreatePalette(lp);
  if (!p.gdi_palette) fail("Erreur", "create palette Rvf failed");
}

// Copies the shown buffer to (x, y) of `target`.
void blit_shown(HDC target, int x, int y, bool stretch) {
  Player& p = player();
  const int i = shown_index();
  const int w = shown_width(p), h = shown_height(p), top = shown_top(p);
  if (!p.bitmap[i] || w <= 0 || h <= 0) return;
  HDC mem = CreateCompatibleDC(target);
  if (!mem) return fail("Erreur", "hDC Mem");
  HGDIOBJ old = SelectObject(mem, p.bitmap[i]);
  if (!old) {
    DeleteDC(mem);
    return fail("Erreur", "hGdi Obj");
  }
  if (p.version == 5) SetDIBColorTable(mem, 0, 256, p.colours);
  if (stretch) {
    SetStretchBltMode(target, COLORONCOLOR);
    if (!StretchBlt(target, x, y, w, h, mem, 0, top, w, h, SRCCOPY)) fail("Erreur", "StrechBlt");
  } else {
    BitBlt(target, x, y, w, h, mem, 0, top, SRCCOPY);
  }
  SelectObject(mem, old);
  DeleteDC(mem);
}

}  // namespace

void fail(const char* caption, const char* text) {
  Player& p = player();
  p.stopped = true;
  if (!p.gentle) {
    GL_QuitWithError(caption, text);
    return;
  }
  const int mode = vorn::frame::error_mode();
  if (mode == 3) return;
  HWND hwnd = vorn::frame::host_window();
  if (mode == 2 && hwnd) MessageBoxA(hwnd, text, caption, MB_OK);
  else console_report(caption, text);
}

void wait_step() { g_wait(); }
void set_wait_step(WaitStep step) { g_wait = step ? step : default_wait; }
int& buffer_flag() { return vorn::ddraw::flip_parity(); }
bool ddraw_full_screen() { return vorn::ddraw::width() > 0 && vorn::ddraw::full_screen(); }

View view() {
  Player& p = player();
  View v{};
  v.version = p.version;
  v.width = p.version ? p.header[8] | (p.header[9] << 8) : 0;
  v.height = p.version ? static_cast<int16_t>(p.header[10] | (p.header[11] << 8)) : 0;
  v.buffer_flag = buffer_flag();
  const int i = shown_index();
  v.shown = p.pixels[i] ? p.pixels[i] + static_cast<size_t>(shown_top(p)) * p.buffer_width * p.bytes_per_pixel : nullptr;
  v.bytes_per_pixel = p.bytes_per_pixel;
  v.sound_length = p.sound_length;
  v.channels = p.channels;
  v.half_size = static_cast<int>(p.half_size);
  v.started = p.started;
  v.current_rate = p.current_rate;
  v.palette = p.palette;
  return v;
}

}  // namespace vorn::rvf

using vorn::rvf::fail;
using vorn::rvf::Player;
using vorn::rvf::player;

GL_EXPORT void GL_InitRvfScreen() {
  Player& p = player();
  if (!p.version) return;
  try {
    if (!p.installer) p.block.assign(p.largest, 0);
  } catch (const std::bad_alloc&) {
    return fail("Erreur Malloc", "PlayRvf5");
  }
  HDC screen = GetDC(nullptr);
  if (!screen) return fail("Erreur", "hDC return error");
  if (p.version == 5 && p.gdi_palette) {
    SelectPalette(screen, p.gdi_palette, FALSE);
    RealizePalette(screen);
  }
  const auto* info = reinterpret_cast<const BITMAPINFO*>(p.bitmap_info);
  void* bits[2] = {};
  p.bitmap[1] = CreateDIBSection(screen, info, DIB_RGB_COLORS, &bits[1], nullptr, 0);
  p.bitmap[0] = CreateDIBSection(screen, info, DIB_RGB_COLORS, &bits[0], nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (!p.bitmap[0] || !p.bitmap[1] || !bits[0] || !bits[1]) {
    GL_FreeRvfScreen();
    return fail("Erreur", "hBitmap return error");
  }
  for (int i = 0; i < 2; ++i) {
    p.pixels[i] = static_cast<uint8_t*>(bits[i]);
    std::memset(p.pixels[i], 0, static_cast<size_t>(p.buffer_width) * p.buffer_height * p.bytes_per_pixel);
  }
  GdiSetBatchLimit(1);
  vorn::frame::set_video_paint(&GL_BlitImage);
}

GL_EXPORT void GL_FreeRvfScreen() {
  Player& p = player();
  for (int i = 0; i < 2; ++i) {
    if (p.bitmap[i]) DeleteObject(p.bitmap[i]);
    p.bitmap[i] = nullptr;
    p.pixels[i] = nullptr;
  }
  p.block.clear();
  p.block.shrink_to_fit();
}

GL_EXPORT void GL_dcpt_one_frame_ubb() {
  Player& p = player();
  if (!p.version || !p.pixels[0] || !p.pixels[1]) return;
  if (p.version == 5) {
    if (p.pending_palette == 2) {
      vorn::rvf::apply_palette(p);
      p.pending_palette = 0;
    }
    if (p.pending_palette == 1) p.pending_palette = 2;
  }
  if (!p.picture) return;  // a block without a picture
  const int flag = vorn::rvf::buffer_flag();
  uint8_t* dst = p.pixels[flag == 0 ? 0 : 1];
  const uint8_t* ref = p.pixels[flag == 0 ? 1 : 0];
  int result = 0;
  if (p.version == 5) {
    const int w = p.buffer_width;
    if ((w != 320 && w != 500 && w != 640) || !p.decode5) return;  // no decoder for this width
    result = p.decode5(p.picture, p.picture_length, ref + w, dst + w, w, p.buffer_height - 4);
  } else {
    if (!p.decode6) return;
    result = p.decode6(p.picture, p.picture_length, ref, dst, nullptr);
  }
  if (result != 0) fail("Erreur Rvf", "Image incorrecte");
}

GL_EXPORT void GL_ConvertTrueColors(HDC hdc) {
  Player& p = player();
  if (!p.version) return;
  if (!vorn::rvf::ddraw_full_screen()) {
    HWND hwnd = vorn::frame::host_window();
    if (hwnd) {
      InvalidateRect(hwnd, nullptr, FALSE);
      UpdateWindow(hwnd);
    }
    return;
  }
  if (!hdc) return;
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  vorn::rvf::blit_shown(hdc, sw / 2 - vorn::rvf::shown_width(p) / 2, sh / 2 - vorn::rvf::shown_height(p) / 2, true);
}

GL_EXPORT void GL_BlitImage() {
  Player& p = player();
  if (!p.version || vorn::rvf::ddraw_full_screen()) return;
  HWND hwnd = vorn::frame::host_window();
  if (!hwnd) return;
  RECT rc;
  GetClientRect(hwnd, &rc);
  const int x = (rc.right - rc.left) / 2 - vorn::rvf::shown_width(p) / 2;
  const int y = (rc.bottom - rc.top) / 2 - vorn::rvf::shown_height(p) / 2;
  HDC dc = GetDC(hwnd);
  if (!dc) return;
  HPALETTE old = nullptr;
  if (p.version == 5 && p.gdi_palette) {
    old = SelectPalette(dc, p.gdi_palette, FALSE);
    RealizePalette(dc);
  }
  vorn::rvf::blit_shown(dc, x, y, false);
  if (old) SelectPalette(dc, old, FALSE);
  ReleaseDC(hwnd, dc);
}

namespace vorn::rvf {

bool present_in_window() {
  HWND hwnd = vorn::frame::host_window();
  HDC dc = hwnd ? GetDC(hwnd) : nullptr;
  if (!dc) {
    fail("ERROR", "Hdc Error");
    return false;
  }
  GL_ConvertTrueColors(dc);
  ReleaseDC(hwnd, dc);
  return true;
}

bool present_on_screen(const char* caption) {
  const bool system_memory = vorn::ddraw::not_in_video_memory() != 0;
  const int screen = system_memory ? 0 : GL_GetNumLogicalScreen();
  HDC dc = GL_GetScreenHdc(screen);
  GL_ConvertTrueColors(dc);
  if (dc) GL_ReleaseScreenHdc(dc, screen);
  if (!system_memory) {
    GL_SetGraphScreen(screen);
    GL_SetGraphColor(255, 255, 255);
    GL_Texte(10, 450, caption ? caption : "", 16);
    GL_ReleaseGraphColor();
  }
  return system_memory;
}

}  // namespace vorn::rvf
