// Raster routines: memory moves, fixed-point helpers, lines, boxes, block
// copies and translations.  Sprite blitters are in raster_sprites.cpp, the
// atlas in raster_atlas.cpp.
#include "platform/raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

// When both bytes of the value are equal, one memset writes the same bytes. Otherwise the loops
// write 32 pixels a pass as four 8-pixel vectors, then 8 at a time, then single pixels. For
// example, n = 45 takes one 32 pass, one 8 pass and 5 singles.
void Fill16(uint16_t* p, size_t n, uint16_t value) {
  if ((value & 0xFF) == (value >> 8)) {
    std::memset(p, value & 0xFF, n * 2);
    return;
  }
  // Unaligned 16-byte vectors that may alias the pixels.
  typedef uint16_t V8 __attribute__((vector_size(16), aligned(2), may_alias));
  const V8 v = {value, value, value, value, value, value, value, value};
  for (; n >= 32; n -= 32, p += 32) {
    reinterpret_cast<V8*>(p)[0] = v;
    reinterpret_cast<V8*>(p)[1] = v;
    reinterpret_cast<V8*>(p)[2] = v;
    reinterpret_cast<V8*>(p)[3] = v;
  }
  for (; n >= 8; n -= 8, p += 8) *reinterpret_cast<V8*>(p) = v;
  for (; n > 0; --n) *p++ = value;
}

// The source comes first, the reverse of memmove's order. memmove keeps overlapping ranges
// correct.
void _CopyMem(const void* source, void* destination, uint32_t bytes) {
  if (bytes) std::memmove(destination, source, bytes);
}

namespace {
int32_t Saturate32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}
}  // namespace

// Scales value by fraction / 65536, truncating toward zero. 0xFFFF counts as the whole and returns
// value unchanged rather than value × 65535 / 65536. For example, 1000 with 0x8000 gives 500.
int32_t _PourFFFF(int32_t value, uint32_t fraction) {
  if (fraction == 0xFFFF) return value;
  return Saturate32((int64_t{value} * int64_t{fraction}) / 65536);
}

// Gives part / whole as a 16.16 fraction, so 1 of 4 gives 16384. A zero whole returns 0 instead of
// dividing.
int32_t _GetPourFFFF(int32_t part, int32_t whole) {
  if (whole == 0) return 0;
  return Saturate32((int64_t{part} * 65536) / whole);
}

// Splits both linear indices into row and column by width and returns the squared distance, with
// no square root. For example, width 10 with 23 and 5 gives rows 2 and 0, columns 3 and 5, so 4 +
// 4 = 8.
int32_t _GetDist(int32_t a, int32_t b, int32_t width) {
  if (width <= 0) return 0;
  int64_t dr = int64_t{a / width} - (b / width);
  int64_t dc = int64_t{a % width} - (b % width);
  return Saturate32(dr * dr + dc * dc);
}

// Each step subtracts the pitch, so the row below sits one pitch lower in memory, as in every
// routine here.
void _VertiLine(uint8_t* p, int32_t pitch, int32_t n, uint8_t colour) {
  for (int32_t i = 0; i < n; ++i, p -= pitch) *p = colour;
}

void _V_Line16(uint16_t* p, int32_t pitch, int32_t n, uint8_t index, const uint16_t* table) {
  uint16_t c = table[index];
  for (int32_t i = 0; i < n; ++i, p -= pitch) *p = c;
}

void _HorizLine(uint8_t* p, int32_t n, uint8_t colour) {
  if (n > 0) std::memset(p, colour, static_cast<size_t>(n));
}

void _H_Line16(uint16_t* p, int32_t n, uint8_t index, const uint16_t* table) {
  if (n > 0) Fill16(p, static_cast<size_t>(n), table[index]);
}

// The bottom edge lies h − 1 rows below p, and each corner is written twice. With h = 1 both
// horizontal lines fall on the same row.
void _Cadre(uint8_t* p, int32_t pitch, int32_t w, int32_t h, uint8_t colour) {
  if (w <= 0 || h <= 0) return;
  _HorizLine(p, w, colour);
  _HorizLine(p - ptrdiff_t{h - 1} * pitch, w, colour);
  _VertiLine(p, pitch, h, colour);
  _VertiLine(p + (w - 1), pitch, h, colour);
}

void _Box(uint8_t* p, int32_t pitch, int32_t w, int32_t h, uint8_t colour) {
  if (w <= 0) return;
  for (int32_t r = 0; r < h; ++r, p -= pitch) std::memset(p, colour, static_cast<size_t>(w));
}

void _Box16(uint16_t* p, int32_t pitch, int32_t w, int32_t h, uint8_t index, const uint16_t* table) {
  if (w <= 0) return;
  uint16_t c = table[index];
  for (int32_t r = 0; r < h; ++r, p -= pitch) Fill16(p, static_cast<size_t>(w), c);
}

// The arithmetic wraps at 256. For example, 0x37 with mask 0xF0, value 0x05 and add 1 gives 0x35 +
// 1 = 0x36.
void _BoxRop(uint8_t* p, int32_t pitch, int32_t w, int32_t h, uint8_t mask, uint8_t value,
             uint8_t add) {
  for (int32_t r = 0; r < h; ++r, p -= pitch)
    for (int32_t i = 0; i < w; ++i) p[i] = static_cast<uint8_t>(((p[i] & mask) | value) + add);
}

// The sum wraps at 65536 for each pixel.
void _BoxRop16(uint16_t* p, int32_t pitch, int32_t w, int32_t h) {
  for (int32_t r = 0; r < h; ++r, p -= pitch)
    for (int32_t i = 0; i < w; ++i) p[i] = static_cast<uint16_t>(p[i] + 0x1CE7);
}

namespace {
// One row copy, left to right (D) or right to left (G).  Where the direction
// suits the overlap (or there is none) that is a memmove; the other overlap
// repeats pixels as an element-wise copy in that direction does.
template <class P>
void RowD(const P* s, P* d, int32_t w) {
  // When d ≤ s, or the rows do not overlap, memmove matches a forward copy. Otherwise the forward
  // loop smears pixels: d = s + 1 with w = 4 writes the old s[0] into all four.
  if (d <= s || d >= s + w) {
    std::memmove(d, s, static_cast<size_t>(w) * sizeof(P));
    return;
  }
  for (int32_t i = 0; i < w; ++i) d[i] = s[i];
}
template <class P>
void RowG(const P* s, P* d, int32_t w) {
  // The mirror case: d = s − 1 with w = 4 copies backward and writes the old s[3] into all four.
  if (d >= s || d + w <= s) {
    std::memmove(d, s, static_cast<size_t>(w) * sizeof(P));
    return;
  }
  for (int32_t i = w - 1; i >= 0; --i) d[i] = s[i];
}
// Upward copies start at the last row and step back up. With h = 3 and pitch 640, both pointers
// start 1280 lower and step +640. Only the order changes; rows are never checked against each
// other.
template <class P, bool kRightToLeft, bool kUpward>
void CopyBlock(const P* src, P* dst, int32_t pitch, int32_t w, int32_t h) {
  if (w <= 0 || h <= 0) return;
  ptrdiff_t step = -ptrdiff_t{pitch};  // one row down the picture
  if (kUpward) {
    src += ptrdiff_t{h - 1} * step;
    dst += ptrdiff_t{h - 1} * step;
    step = -step;
  }
  for (int32_t r = 0; r < h; ++r, src += step, dst += step) {
    if (kRightToLeft) RowG(src, dst, w);
    else RowD(src, dst, w);
  }
}
}  // namespace

// Right to left within each row, rows taken from the given row downward.
void _CopyBlocGB(const uint8_t* s, uint8_t* d, int32_t pitch, int32_t w, int32_t h) {
  CopyBlock<uint8_t, true, false>(s, d, pitch, w, h);
}
void _CopyBlocDB(const uint8_t* s, uint8_t* d, int32_t pitch, int32_t w, int32_t h) {
  CopyBlock<uint8_t, false, false>(s, d, pitch, w, h);
}
void _CopyBlocGH(const uint8_t* s, uint8_t* d, int32_t pitch, int32_t w, int32_t h) {
  CopyBlock<uint8_t, true, true>(s, d, pitch, w, h);
}
void _CopyBlocDH(const uint8_t* s, uint8_t* d, int32_t pitch, int32_t w, int32_t h) {
  CopyBlock<uint8_t, false, true>(s, d, pitch, w, h);
}
void _CopyGB16(const uint16_t* s, uint16_t* d, int32_t pitch, int32_t w, int32_t h) {
  CopyBlock<uint16_t, true, false>(s, d, pitch, w, h);
}
void _CopyDB16(const uint16_t* s, uint16_t* d, int32_t pitch, int32_t w, int32_t h) {
  CopyBlock<uint16_t, false, false>(s, d, pitch, w, h);
}
void _CopyGH16(const uint16_t* s, uint16_t* d, int32_t pitch, int32_t w, int32_t h) {
  CopyBlock<uint16_t, true, true>(s, d, pitch, w, h);
}
void _CopyDH16(const uint16_t* s, uint16_t* d, int32_t pitch, int32_t w, int32_t h) {
  CopyBlock<uint16_t, false, true>(s, d, pitch, w, h);
}

// Each 8-bit index goes through the table and then Half555. The two pitches are separate because
// the two pixel sizes differ.
void _Trans(uint16_t* dst, int32_t dst_pitch, const uint8_t* src, int32_t src_pitch, int32_t w,
            int32_t h, const uint16_t* table) {
  for (int32_t r = 0; r < h; ++r, dst -= dst_pitch, src -= src_pitch)
    for (int32_t i = 0; i < w; ++i) dst[i] = Half555(table[src[i]]);
}

void _Trans16(uint16_t* dst, int32_t dst_pitch, const uint16_t* src, int32_t src_pitch, int32_t w,
              int32_t h) {
  for (int32_t r = 0; r < h; ++r, dst -= dst_pitch, src -= src_pitch)
    for (int32_t i = 0; i < w; ++i) dst[i] = Quarter555(src[i]);
}

// step is the 16.16 source advance per destination pixel, kept in 64 bits. 0x8000 reads source
// pixels 0, 0, 1, 1 and so on; 0x20000 reads every other pixel.
void _Copy1(uint8_t* dst, const uint8_t* src, int32_t n, uint32_t step) {
  uint64_t acc = 0;
  for (int32_t i = 0; i < n; ++i, acc += step) dst[i] = src[acc >> 16];
}
