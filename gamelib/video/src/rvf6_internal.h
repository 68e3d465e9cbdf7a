// RVF6 decoder's tables, shared by its sources.
#pragma once

#include <algorithm>
#include <cstdint>

#include "vorn/gl_codecs.h"

namespace vorn::rvf6 {

// How a component index i becomes its bits in a packed pixel: the same as
// its packing table, (clamp(i, 0, max) >> down) << up.
struct Channel {
  int16_t max;
  uint8_t down, up;
};

struct Tables {
  int16_t cr[768];   // trunc((16 v + 8) / 10) for v = -256..511
  int16_t cb3[768];  // trunc(u / 3) for u = -256..511
  // Component index -256..255 (beyond -64..127 the values repeat the ends).
  uint16_t red[512], green[512], blue[512];
  Channel channel[3];  // red, green, blue
  int32_t spiral[4096];     // pixel offsets dy * 512 + dx
  int32_t short_ref[4096];  // short vectors against the reference
  int32_t short_cur[4096];  // short vectors within the current picture
};

Tables& tables();
void build_color_tables();
void build_packing(bool rgb555);
void build_motion_tables();
// Colour conversion of one DCT-coded block: the 64 Y, Cb and Cr samples
// (inverse-DCT results, in that order) to 8 rows of 8 packed pixels at d,
// rows 512 pixels apart.  convert_block uses the vector form where it is
// built and switched on (use_vectors), else the portable one; both give
// the same pixels.
void convert_block(const int32_t* samples, uint16_t* d);
void convert_block_portable(const int32_t* samples, uint16_t* d);
bool vectors_built();
// Switches the vector form on or off for the frames that follow; gives
// the previous setting.
bool use_vectors(bool on);
// Dequantisation multipliers in zigzag order.
void multipliers(int quality, int32_t luma[64], int32_t chroma[64]);

}  // namespace vorn::rvf6
