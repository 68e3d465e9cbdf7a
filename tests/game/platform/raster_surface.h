// Test surfaces for the raster routines: small bottom-up pixel buffers and
// golden pictures written as strings (one character per pixel, top row
// first): '.' is 0, '1'-'9' and 'A'-'Z' the values 1-35, '?' anything else.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/raster.h"

namespace rtest {

inline char Glyph(uint32_t v) {
  if (v == 0) return '.';
  if (v < 10) return static_cast<char>('0' + v);
  if (v < 36) return static_cast<char>('A' + v - 10);
  return '?';
}

template <class P>
struct Surface {
  int32_t w, h;
  std::vector<P> px;  // bottom row first
  Surface(int32_t w_, int32_t h_, P fill = 0) : w(w_), h(h_), px(size_t(w_) * h_ + w_, fill) {}
  P* top() { return px.data() + size_t(h - 1) * w; }
  P& at(int32_t x, int32_t y) { return px[size_t(h - 1 - y) * w + x]; }
  RasterClip all() const { return {0, 0, w - 1, h - 1}; }
  // The picture as glyph rows; 16-bit values go back through `table` to
  // their index first (values not in the table show as '?').
  std::vector<std::string> rows(const uint16_t* table = nullptr) {
    std::vector<std::string> out;
    for (int32_t y = 0; y < h; ++y) {
      std::string r;
      for (int32_t x = 0; x < w; ++x) {
        uint32_t v = at(x, y);
        if (table) {
          uint32_t idx = 999;
          if (v == 0) idx = 0;
          else
            for (uint32_t i = 1; i < 256; ++i)
              if (table[i] == v) {
                idx = i;
                break;
              }
          v = idx;
        }
        r += Glyph(v);
      }
      out.push_back(r);
    }
    return out;
  }
};

// A table whose index i is a distinct non-zero RGB555 value (0 stays 0).
inline std::vector<uint16_t> DistinctTable() {
  std::vector<uint16_t> t(512 + 256);
  for (int i = 0; i < 256; ++i) t[i] = static_cast<uint16_t>(i ? 0x4000 | (i * 37 % 0x3FFF) : 0);
  for (int i = 0; i < 256; ++i) t[256 + i] = static_cast<uint16_t>(i ? 0x2000 | i : 0);
  return t;
}

// Pixels from glyph rows (same alphabet).
inline std::vector<uint8_t> FromRows(const std::vector<std::string>& rows) {
  std::vector<uint8_t> out;
  for (auto& r : rows)
    for (char c : r)
      out.push_back(c == '.' ? 0 : c <= '9' ? uint8_t(c - '0') : uint8_t(c - 'A' + 10));
  return out;
}

}  // namespace rtest
