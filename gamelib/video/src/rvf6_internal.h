// RVF6 decoder's tables, shared by its sources.
#pragma once

#include <algorithm>
#include <cstdint>

#include "vorn/gl_codecs.h"

namespace vorn::rvf6 {

struct Tables {
  int16_t cr[768];   // trunc((16 v + 8) / 10) for v = -256..511
  int16_t cb3[768];  // trunc(u / 3) for u = -256..511
  // Component index -256..255 (beyond -64..127 the values repeat the ends).
  uint16_t red[512], green[512], blue[512];
  int32_t spiral[4096];     // pixel offsets dy * 512 + dx
  int32_t short_ref[4096];  // short vectors against the reference
  int32_t short_cur[4096];  // short vectors within the current picture
};

Tables& tables();
void build_color_tables();
void build_packing(bool rgb555);
void build_motion_tables();
// Dequantisation multipliers in zigzag order.
void multipliers(int quality, int32_t luma[64], int32_t chroma[64]);

}  // namespace vorn::rvf6
