// GDI screens: 32 numbered DIB sections whose pixels the host fills, and
// their blits to a window or to the current DirectDraw logical screen.
//
// Slot numbers are checked (0..31).  Creating a slot that is in use does
// not free it: the caller frees it first (its old pixels stay the caller's
// until then).  Sizes come from the bit count (a 15-bit slot has 16-bit
// pixels), never from the header's image-size field.
#include <cstring>
#include <vector>

#include "frame_internal.h"

namespace {

constexpr int kSlots = 32;

struct Slot {
  void* bits = nullptr;  // null: the slot is free
  HBITMAP bitmap = nullptr;
  HPALETTE palette = nullptr;
  BITMAPINFOHEADER header{};
};

Slot g_slots[kSlots];
RGBQUAD g_colours[256];  // shared by every 8-bit slot

bool valid(int slot) { return slot >= 0 && slot < kSlots; }
bool used(int slot) { return valid(slot) && g_slots[slot].bits; }

int error(const char* text) { return GL_QuitWithError("Erreur", text); }

void fill_header(BITMAPINFOHEADER& h, int width, int height, int depth) {
  h = BITMAPINFOHEADER{};
  h.biSize = 40;
  h.biWidth = width;
  h.biHeight = -height;  // top-down rows
  h.biPlanes = 1;
  h.biCompression = BI_RGB;
  if (depth == 8) {
    h.biBitCount = 8;
    h.biSizeImage = 0;
    h.biClrUsed = 256;
    h.biClrImportant = 256;
  } else if (depth == 15 || depth == 16) {
    h.biBitCount = 16;  // both 5-5-5
    h.biSizeImage = static_cast<DWORD>(width * height * (depth / 8));
  } else {
    h.biBitCount = static_cast<WORD>(depth);
    h.biSizeImage = static_cast<DWORD>(width * height * depth / 8);
  }
}

// The header followed by the shared colour table.
struct Info {
  BITMAPINFOHEADER header;
  RGBQUAD colours[256];
};

HPALETTE make_palette(const uint8_t* triples) {
  constexpr size_t kBytes = 4 + 256 * sizeof(PALETTEENTRY);  // 1,032
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kBytes);
  if (!mem) {
    error("pas assez de mémoire pour LopPal");
    return nullptr;
  }
  auto* lp = static_cast<LOGPALETTE*>(GlobalLock(mem));
  lp->palVersion = 0x300;
  lp->palNumEntries = 256;
  auto* entries = reinterpret_cast<PALETTEENTRY*>(reinterpret_cast<uint8_t*>(lp) + 4);
  for (int i = 0; i < 256; ++i)
    entries[i] = PALETTEENTRY{triples[3 * i + 2], triples[3 * i + 1], triples[3 * i], 0};
  HPALETTE palette = CreatePalette(lp);
  GlobalUnlock(mem);
  GlobalFree(mem);
  if (!palette) error("create palette failed");
  return palette;
}

void free_slot(int slot) {
  Slot& s = g_slots[slot];
  if (s.bitmap && !DeleteObject(s.bitmap)) error("Delete Object");
  if (s.palette) DeleteObject(s.palette);
  s.bits = nullptr;
  s.bitmap = nullptr;
  s.palette = nullptr;
}

}  // namespace

namespace vorn::screens {
// For the drawing primitives and tests: the slot's bitmap and header.
HBITMAP slot_bitmap(int slot) { return used(slot) ? g_slots[slot].bitmap : nullptr; }
const RGBQUAD* shared_colours() { return g_colours; }
}  // namespace vorn::screens

GL_EXPORT int GL_InitAllScreen() {
  for (Slot& s : g_slots) {
    s.bits = nullptr;
    s.bitmap = nullptr;
  }
  return kSlots - 1;
}

GL_EXPORT int GL_ResetAllScreen() {
  for (int i = 0; i < kSlots; ++i)
    if (g_slots[i].bits) free_slot(i);
  return kSlots - 1;
}

GL_EXPORT void* GL_GetScreen(int slot, int width, int height, int depth, const uint8_t* palette) {
  if (!valid(slot) || width <= 0 || height <= 0 || width > 16384 || height > 16384 ||
      (depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32) || (depth == 8 && !palette)) {
    error("hBitmap return error !");
    return nullptr;
  }
  Slot& s = g_slots[slot];
  s = Slot{};
  fill_header(s.header, width, height, depth);
  if (depth == 8) {
    for (int i = 0; i < 256; ++i)
      g_colours[i] = RGBQUAD{palette[3 * i], palette[3 * i + 1], palette[3 * i + 2], 0};
    s.palette = make_palette(palette);
    if (!s.palette) return nullptr;
  }
  HDC dc = GetDC(nullptr);
  if (!dc) {
    error("hDC return error");
    return nullptr;
  }
  HPALETTE old = nullptr;
  if (s.palette) {
    old = SelectPalette(dc, s.palette, FALSE);
    RealizePalette(dc);
  }
  Info info{};
  info.header = s.header;
  std::memcpy(info.colours, g_colours, sizeof g_colours);
  void* bits = nullptr;
  s.bitmap =
      CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  if (s.palette) SelectPalette(dc, old, FALSE);
  ReleaseDC(nullptr, dc);
  if (!s.bitmap || !bits) {
    if (s.palette) DeleteObject(s.palette);
    s = Slot{};
    error("hBitmap return error !");
    return nullptr;
  }
  s.bits = bits;
  if (!GdiSetBatchLimit(1)) error("GDIBatchLimit");
  return bits;
}

GL_EXPORT int GL_FreeScreen(int slot) {
  if (used(slot)) free_slot(slot);
  return slot;
}

namespace {

// Stretches the whole slot onto (x, y, width, height) of dc through the
// memory context mem.
void stretch(HDC dc, HDC mem, int slot, int x, int y, int width, int height) {
  const Slot& s = g_slots[slot];
  HPALETTE old_dc = nullptr, old_mem = nullptr;
  if (s.palette) {
    old_dc = SelectPalette(dc, s.palette, FALSE);
    old_mem = SelectPalette(mem, s.palette, FALSE);
    RealizePalette(dc);
  }
  HGDIOBJ old_bitmap = SelectObject(mem, s.bitmap);
  if (s.header.biBitCount == 8) {
    SetStretchBltMode(dc, COLORONCOLOR);
    SetDIBColorTable(mem, 0, 256, g_colours);
  }
  StretchBlt(dc, x, y, width, height, mem, 0, 0, s.header.biWidth, -s.header.biHeight, SRCCOPY);
  SelectObject(mem, old_bitmap);
  if (s.palette) {
    SelectPalette(mem, old_mem, FALSE);
    SelectPalette(dc, old_dc, FALSE);
  }
}

}  // namespace

GL_EXPORT BOOL GL_BlitScreen(int slot, HWND hwnd, int x, int y, int width, int height) {
  if (!used(slot)) return FALSE;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc) {
    HDC mem = CreateCompatibleDC(dc);
    if (mem) {
      stretch(dc, mem, slot, x, y, width, height);
      DeleteDC(mem);
    }
  }
  return EndPaint(hwnd, &ps);
}

// The result is the memory context's DeleteDC.
GL_EXPORT BOOL GL_BlitDdrawScreen(int slot, int x, int y, int width, int height) {
  if (!valid(slot) || !vorn::frame::ddraw_open()) return FALSE;
  const int screen = GL_GetNumLogicalScreen();
  HDC dc = GL_GetScreenHdc(screen);
  HDC mem = CreateCompatibleDC(dc);
  if (mem) stretch(dc, mem, slot, x, y, width, height);
  GL_ReleaseScreenHdc(dc, screen);
  return DeleteDC(mem);
}

GL_EXPORT HGDIOBJ GL_SelectScreen(HDC dc, int slot) {
  if (!used(slot)) return nullptr;
  return SelectObject(dc, g_slots[slot].bitmap);
}
