// Small helpers for the GDI tests: memory DCs over DIB sections.
#pragma once

#include <compat/win32.h>

#include <cstring>
#include <string>
#include <vector>

namespace gditest {

// A header followed by 256 colour entries, which is the layout of a BITMAPINFO with a full colour
// table. That is what lets get() reinterpret it.
struct Info {
  BITMAPINFOHEADER header{};
  RGBQUAD colours[256]{};
  const BITMAPINFO* get() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};

inline Info make_info(int width, int height, int bpp, bool top_down) {
  Info i;
  i.header.biSize = sizeof(BITMAPINFOHEADER);
  i.header.biWidth = width;
  // A negative height asks for a DIB whose first row is at the top.
  i.header.biHeight = top_down ? -height : height;
  i.header.biPlanes = 1;
  i.header.biBitCount = static_cast<WORD>(bpp);
  i.header.biCompression = BI_RGB;
  // Builds a grey ramp where entry c is (c, c, c). On 8-bit canvases a pixel's index is then its
  // grey level.
  for (int c = 0; c < 256; ++c)
    i.colours[c] = RGBQUAD{static_cast<BYTE>(c), static_cast<BYTE>(c), static_cast<BYTE>(c), 0};
  return i;
}

// A memory DC holding a fresh DIB section.
struct Canvas {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  uint8_t* bits = nullptr;
  int width = 0, height = 0, bpp = 0, pitch = 0;
  bool top_down = true;

  // `td` must agree with the sign of the height in `info`, or row() maps rows the wrong way round.
  Canvas(int w, int h, int b, bool td = true, const Info* info = nullptr)
      : width(w), height(h), bpp(b), top_down(td) {
    Info i = info ? *info : make_info(w, h, b, td);
    void* p = nullptr;
    bitmap = CreateDIBSection(nullptr, i.get(), DIB_RGB_COLORS, &p, nullptr, 0);
    bits = static_cast<uint8_t*>(p);
    // Each row is padded to a multiple of 4 bytes. For w = 2 and b = 8: (16 + 31) / 32 = 1, giving
    // 4 bytes. For w = 20 and b = 8: 191 / 32 = 5, giving 20 bytes.
    pitch = ((w * b + 31) / 32) * 4;
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, bitmap);
  }
  ~Canvas() {
    // The original bitmap is put back before the DC and the section are deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  // A copy would delete the same handles a second time.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Bottom-up DIBs store the last row first.
  uint8_t* row(int y) const { return bits + (top_down ? y : height - 1 - y) * pitch; }
  // Reads bpp / 8 bytes in little-endian order. x and y must lie inside the surface, and nothing
  // here checks them.
  uint32_t at(int x, int y) const {
    const uint8_t* p = row(y) + x * (bpp / 8);
    switch (bpp) {
      case 8: return p[0];
      case 16: return static_cast<uint32_t>(p[0] | (p[1] << 8));
      case 24: return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
      default: return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (p[3] << 24));
    }
  }
  void set(int x, int y, uint32_t v) const {
    uint8_t* p = row(y) + x * (bpp / 8);
    for (int i = 0; i < bpp / 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
  }
  void clear(uint32_t v) const {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) set(x, y, v);
  }
  // Rows as strings: '#' where the pixel equals v, '.' elsewhere.
  std::vector<std::string> mask(uint32_t v) const {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
      std::string r;
      for (int x = 0; x < width; ++x) r += at(x, y) == v ? '#' : '.';
      rows.push_back(r);
    }
    return rows;
  }
};

}  // namespace gditest
