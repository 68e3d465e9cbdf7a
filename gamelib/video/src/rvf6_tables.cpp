// RVF6 fixed tables: zigzag order, the base quantiser tables, the AAN
// factors, the chroma terms, the packing tables and the motion tables.
#include <algorithm>
#include <cmath>

#include "rvf6_internal.h"

namespace vorn::rvf6 {
namespace {

// kZigzag[k] is the natural (row * 8 + column) index of the k-th coefficient in coded order;
// multipliers reads the quantiser and AAN tables through it so that its outputs come out in coded
// order.
const uint8_t kZigzag[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Base steps in natural order, scaled by quality in quantiser; the chroma table below is used the
// same way.
const uint8_t kBaseLuma[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

const uint8_t kBaseChroma[64] = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

}  // namespace

const uint8_t* zigzag() { return kZigzag; }
const uint8_t* base_luma() { return kBaseLuma; }
const uint8_t* base_chroma() { return kBaseChroma; }

namespace {

// Built on first call and kept in a function-local static, so later calls only index. Entry r * 8
// + c is 16384 * s(r) * s(c), rounded; entry 0 is 16384.
int32_t aan_factor(int i) {
  static int32_t table[64];
  static bool made = false;
  if (!made) {
    const double pi = 3.14159265358979323846;
    auto s = [&](int k) { return k == 0 ? 1.0 : std::sqrt(2.0) * std::cos(k * pi / 16); };
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) table[r * 8 + c] = static_cast<int32_t>(std::lround(16384 * s(r) * s(c)));
    made = true;
  }
  return table[i];
}

}  // namespace

void quantiser(int quality, uint16_t luma[64], uint16_t chroma[64]) {
  if (quality < 1) quality = 1;  // 0 has no scale
  if (quality > 100) quality = 100;
  // Quality 10 gives scale 500 and quality 50 gives 100; quality 100 gives 0, so every step
  // becomes (0 + 50) / 100 = 0 and is then raised to the floor of 8.
  const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
  for (int i = 0; i < 64; ++i) {
    auto q = [&](int base) {
      // Rounds base * scale / 100 to nearest; at quality 10 a base of 16 gives (8000 + 50) / 100 =
      // 80, and the result is kept within 8..255.
      int v = (base * scale + 50) / 100;
      return static_cast<uint16_t>(v < 8 ? 8 : v > 255 ? 255 : v);
    };
    luma[i] = q(kBaseLuma[i]);
    chroma[i] = q(kBaseChroma[i]);
  }
}

void multipliers(int quality, int32_t luma[64], int32_t chroma[64]) {
  uint16_t ql[64], qc[64];
  quantiser(quality, ql, qc);
  for (int k = 0; k < 64; ++k) {
    const int n = kZigzag[k];
    // The product carries the 16384 scale of aan_factor, so shifting by 13 leaves it doubled. At
    // quality 50 the first step is 16 and aan_factor(0) is 16384, so the multiplier is 32.
    luma[k] = (ql[n] * aan_factor(n)) >> 13;
    chroma[k] = (qc[n] * aan_factor(n)) >> 13;
  }
}

Tables& tables() {
  // Zero-initialised; the tables hold nothing until the build functions fill them.
  static Tables t;
  return t;
}

void build_color_tables() {
  Tables& t = tables();
  for (int v = -256; v <= 511; ++v) {
    // Index is v + 256. For example, v = 100 gives 1608 / 10 = 160, and v = -1 gives -8 / 10 = 0.
    t.cr[v + 256] = static_cast<int16_t>((16 * v + 8) / 10);  // truncates toward zero
    t.cb3[v + 256] = static_cast<int16_t>(v / 3);
  }
}

void build_packing(bool rgb555) {
  Tables& t = tables();
  // red and blue: min(i >> 1, 31); green: min(i, 62) in RGB565, min(i >> 1, 30)
  // in RGB555; 0 for every negative index.
  t.channel[0] = {62, 1, static_cast<uint8_t>(rgb555 ? 10 : 11)};
  // In RGB565 an index of 100 is clamped to 62 and stored whole in the green field, giving 62 <<
  // 5. In RGB555 it is clamped to 61, and 61 >> 1 = 30 is then shifted left by 5.
  t.channel[1] = rgb555 ? Channel{61, 1, 5} : Channel{62, 0, 5};
  t.channel[2] = {62, 1, 0};
  uint16_t* table[3] = {t.red, t.green, t.blue};
  for (int c = 0; c < 3; ++c) {
    const Channel ch = t.channel[c];
    for (int i = -256; i <= 255; ++i)
      table[c][i + 256] = static_cast<uint16_t>((std::clamp<int>(i, 0, ch.max) >> ch.down) << ch.up);
  }
}

namespace {

int8_t g_spiral_dx[4096], g_spiral_dy[4096];

}  // namespace

void build_motion_tables() {
  Tables& t = tables();
  // The spiral is built from its last entry backwards.
  int dx = 32, dy = 32, n = 4095;
  auto store = [&] {
    g_spiral_dx[n] = static_cast<int8_t>(dx);
    g_spiral_dy[n] = static_cast<int8_t>(dy);
    t.spiral[n] = dy * 512 + dx;
    --n;
  };
  // Each ring stores its four sides, 63 entries each for the first ring, and comes back to its
  // starting corner. The corner then steps one pixel diagonally inwards, so the next ring is 2
  // shorter a side. The last two stores are (0, 0) at index 1 and (1, 0) at index 0.
  for (int side = 63; side >= 1; side -= 2) {
    for (int i = 0; i < side; ++i) store(), --dx;
    for (int i = 0; i < side; ++i) store(), --dy;
    for (int i = 0; i < side; ++i) store(), ++dx;
    for (int i = 0; i < side; ++i) store(), ++dy;
    --dx, --dy;
  }
  // 4 * (63 + 61 + ... + 1) = 4096 entries; the last stores reach index 0.
  for (int i = 0; i < 4096; ++i) {
    // Index bits 6..11 give a row from 31 down to -32 and bits 0..5 a column from 31 down to -32,
    // covering a 64 x 64 square.
    const int rdy = 31 - (i >> 6), rdx = 31 - (i & 63);
    t.short_ref[i] = rdy * 512 + rdx;
    // Index bits 7..11 give a row from 6 down to -25 and bits 0..6 a column from 63 down to -64.
    const int cdy = 6 - (i >> 7), cdx = 63 - (i & 127);
    t.short_cur[i] = cdy * 512 + cdx;
  }
}

void spiral_displacement(int index, int* dx, int* dy) {
  // Before the build, both entries are 0. After it they are 1 and 0, so this check builds the
  // tables once. The build also rewrites short_ref and short_cur.
  if (tables().spiral[1] == tables().spiral[0]) build_motion_tables();
  index &= 4095;
  *dx = g_spiral_dx[index];
  *dy = g_spiral_dy[index];
}

}  // namespace vorn::rvf6
