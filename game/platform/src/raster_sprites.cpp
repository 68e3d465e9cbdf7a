// Sprite blitters: run-encoded sprites (plain, stretched, translucent,
// recolouring) and isometric sprites, 8- and 16-bit.  Every decoder is
// bounded by the sprite's span (SpriteRef::size).
#include <algorithm>
#include <cstring>
#include <vector>

#include <compat/bytes.h>

#include "platform/raster.h"
#include "platform/sprites.h"

namespace {

using sprites::Header;

// Visible part of a w x h sprite whose top-left lands at (x, y).
struct Visible {
  int32_t c0, c1, r0, r1;  // sprite columns and rows, inclusive
};

bool Clip(int32_t x, int32_t y, int32_t w, int32_t h, const RasterClip& clip, Visible* v) {
  if (w <= 0 || h <= 0) return false;
  int64_t c0 = std::max<int64_t>(0, int64_t{clip.left} - x);
  int64_t c1 = std::min<int64_t>(w - 1, int64_t{clip.right} - x);
  int64_t r0 = std::max<int64_t>(0, int64_t{clip.top} - y);
  int64_t r1 = std::min<int64_t>(h - 1, int64_t{clip.bottom} - y);
  if (c0 > c1 || r0 > r1) return false;
  *v = {static_cast<int32_t>(c0), static_cast<int32_t>(c1), static_cast<int32_t>(r0),
        static_cast<int32_t>(r1)};
  return true;
}

template <class P>
P* RowAddr(P* top, int32_t pitch, int32_t y) {
  return top - static_cast<ptrdiff_t>(y) * pitch;
}

// A fill of a few pixels, inlined: two overlapping stores of one width
// cover any length from that width to twice it.
template <class T>
inline void Store(void* d, T v) {
  std::memcpy(d, &v, sizeof v);
}

template <class P>
inline void FillShort(P* d, P v, int32_t n) {
  typedef P Vec __attribute__((vector_size(16)));
  constexpr int32_t kLanes = 16 / sizeof(P);
  if (n >= kLanes) {
    if (n > 4 * kLanes) {
      if constexpr (sizeof(P) == 1)
        std::memset(d, v, static_cast<size_t>(n));
      else
        Fill16(d, static_cast<size_t>(n), v);
      return;
    }
    const Vec x = Vec{} + v;
    Store(d, x);
    Store(d + n - kLanes, x);
    if (n > 2 * kLanes) {
      Store(d + kLanes, x);
      Store(d + n - 2 * kLanes, x);
    }
  } else if (n >= kLanes / 2) {
    const uint64_t x = v * (~uint64_t{0} / P(~P{0}));  // v in every lane
    Store(d, x);
    Store(d + n - kLanes / 2, x);
  } else if (n >= kLanes / 4) {
    const uint32_t x = v * (~uint32_t{0} / P(~P{0}));
    Store(d, x);
    Store(d + n - kLanes / 4, x);
  } else {
    d[0] = v;
    d[n >> 1] = v;
    d[n - 1] = v;
  }
}

// Run-encoded sprite at 1:1.  put(d, lit, n) draws n literal values (0 is
// transparent) and fill(d, value, n) n pixels of one opaque value, at d.
// The stream is walked once, its row and column kept as it goes.
template <class P, class Put, class Fill>
void DrawRuns(int32_t x, int32_t y, const RasterClip& clip, int32_t pitch, SpriteRef spr, P* top,
              Put put, Fill fill) {
  Header h;
  if (!sprites::ReadHeader(spr, &h) || !h.drawable) return;
  x -= h.hot_x;
  y -= h.hot_y;
  Visible v;
  if (!Clip(x, y, h.width, h.height, clip, &v)) return;
  const int32_t w = h.width;
  const uint8_t* p = spr.data + 8;
  const uint8_t* const end = spr.data + spr.size;
  if (v.c0 == 0 && v.c1 == w - 1 && v.r0 == 0 && v.r1 == h.height - 1) {
    // Wholly inside: d walks the pixels, `left` counts what is left of
    // the row, and only a run that reaches the row's end pays for the wrap.
    P* d = top + x - static_cast<ptrdiff_t>(y) * pitch;
    const ptrdiff_t next_row = -static_cast<ptrdiff_t>(pitch) - w;  // from one past a row's end
    int32_t left = w, rows = h.height;
    while (p < end) {
      const uint8_t c = *p++;
      int32_t n;
      if (c < 0x80) {
        n = c + 1;
        const bool cut = n > end - p;  // a literal cut by the end of the data
        if (cut) n = static_cast<int32_t>(end - p);
        while (n >= left) {
          put(d, p, left);
          p += left;
          n -= left;
          d += left + next_row;
          left = w;
          if (--rows == 0) return;
        }
        put(d, p, n);
        p += n;
        d += n;
        left -= n;
        if (cut) return;
      } else {
        if (p >= end) return;
        n = 257 - c;
        const uint8_t val = *p++;
        while (n >= left) {
          if (val) fill(d, val, left);
          n -= left;
          d += left + next_row;
          left = w;
          if (--rows == 0) return;
        }
        if (n > 0) {
          if (val) fill(d, val, n);
          d += n;
          left -= n;
        }
      }
    }
    return;
  }
  const bool all_columns = v.c0 == 0 && v.c1 == w - 1;
  ptrdiff_t row_at = x - static_cast<ptrdiff_t>(y) * pitch;  // row 0's first pixel, from top
  int32_t row = 0, col = 0;
  while (row <= v.r1 && p < end) {
    const uint8_t c = *p++;
    const uint8_t* lit = nullptr;
    uint8_t val = 0;
    int32_t n;
    bool cut = false;
    if (c < 0x80) {
      n = c + 1;
      if (n > end - p) {  // a literal cut by the end of the data
        n = static_cast<int32_t>(end - p);
        cut = true;
      }
      lit = p;
      p += n;
    } else {
      if (p >= end) break;
      n = 257 - c;
      val = *p++;
    }
    const bool opaque = lit || val;
    while (n > 0) {
      const int32_t k = std::min(n, w - col);
      if (opaque && row >= v.r0) {
        int32_t a = col, b = col + k - 1;
        if (!all_columns) a = std::max(a, v.c0), b = std::min(b, v.c1);
        if (a <= b) {
          P* d = top + row_at + a;
          if (lit) put(d, lit + (a - col), b - a + 1);
          else fill(d, val, b - a + 1);
        }
      }
      n -= k;
      if (lit) lit += k;
      col += k;
      if (col == w) {
        col = 0;
        row_at -= pitch;
        if (++row > v.r1) break;
      }
    }
    if (cut) break;
  }
}

// Stretched sprite: decoded once into scratch, then sampled.
// put(destination, value, destination x, destination y) for opaque values.
std::vector<uint8_t> g_scratch;

template <class P, class Put>
void DrawStretched(int32_t x, int32_t y, const RasterClip& clip, int32_t pitch, SpriteRef spr,
                   P* top, uint32_t step_x, uint32_t step_y, Put put) {
  if (step_x == 0 || step_y == 0) return;
  Header h;
  if (!sprites::ReadHeader(spr, &h) || !h.drawable || h.width == 0 || h.height == 0) return;
  int64_t dw = (int64_t{h.width} << 16) / step_x;
  int64_t dh = (int64_t{h.height} << 16) / step_y;
  if (dw <= 0 || dh <= 0 || dw > 0x7FFF'FFFF || dh > 0x7FFF'FFFF) return;
  // The hot spot is scaled with the sprite, as CalcRectSprite places it
  // (scale x hot x): the drawn sprite fills the rectangle that call
  // reports.  Subtracting the unscaled hot spot, as a plain reading of the
  // run-encoded rule gives, would shift stretched sprites off that
  // rectangle by (scale - 1) x hot spot.
  x -= static_cast<int32_t>((int64_t{h.hot_x} << 16) / step_x);
  y -= static_cast<int32_t>((int64_t{h.hot_y} << 16) / step_y);
  Visible v;
  if (!Clip(x, y, static_cast<int32_t>(dw), static_cast<int32_t>(dh), clip, &v)) return;
  // Decode only the rows that are both reached by the stream and shown: a
  // header may announce far more pixels than its stream holds.
  const int64_t last_row = std::min<int64_t>((int64_t{v.r1} * step_y >> 16) + 1,
                                             sprites::RunSpriteRows(spr));
  sprites::DecodeRunSprite(spr, &g_scratch, nullptr, last_row);
  const uint8_t* src = g_scratch.data();
  for (int32_t r = v.r0; r <= v.r1; ++r) {
    int64_t sy = (int64_t{r} * step_y) >> 16;
    if (sy >= last_row) break;
    const uint8_t* srow = src + sy * h.width;
    P* d = RowAddr(top, pitch, y + r) + x;
    for (int32_t c = v.c0; c <= v.c1; ++c) {
      int64_t sx = (int64_t{c} * step_x) >> 16;
      if (sx >= h.width) break;
      if (uint8_t px = srow[sx]) put(d + c, px, x + c, y + r);
    }
  }
}

}  // namespace

void _AffSpr(int32_t x, int32_t y, const RasterClip& clip, int32_t pitch, SpriteRef spr,
             uint8_t* top, uint8_t colour_offset) {
  DrawRuns(
      x, y, clip, pitch, spr, top,
      [colour_offset](uint8_t* d, const uint8_t* lit, int32_t n) {
        for (int32_t i = 0; i < n; ++i) d[i] = lit[i] ? static_cast<uint8_t>(lit[i] + colour_offset) : d[i];
      },
      [colour_offset](uint8_t* d, uint8_t v, int32_t n) {
        FillShort(d, static_cast<uint8_t>(v + colour_offset), n);
      });
}

void _AffSpr16(int32_t x, int32_t y, const RasterClip& clip, int32_t pitch, SpriteRef spr,
               uint16_t* top, const uint16_t* table) {
  DrawRuns(
      x, y, clip, pitch, spr, top,
      [table](uint16_t* d, const uint8_t* lit, int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
          const uint16_t v = table[lit[i]];
          d[i] = lit[i] ? v : d[i];  // no branch on the pixel
        }
      },
      [table](uint16_t* d, uint8_t v, int32_t n) { FillShort(d, table[v], n); });
}

void _AffSprStr(int32_t x, int32_t y, const RasterClip& clip, int32_t pitch, SpriteRef spr,
                uint8_t* top, uint32_t step_x, uint32_t step_y, uint8_t colour_offset) {
  DrawStretched(x, y, clip, pitch, spr, top, step_x, step_y,
                [colour_offset](uint8_t* d, uint8_t v, int32_t, int32_t) {
                  *d = static_cast<uint8_t>(v + colour_offset);
                });
}

void _SprStr16(int32_t x, int32_t y, const RasterClip& clip, int32_t pitch, SpriteRef spr,
               uint16_t* top, uint32_t step_x, uint32_t step_y, const uint16_t* table) {
  DrawStretched(x, y, clip, pitch, spr, top, step_x, step_y,
                [table](uint16_t* d, uint8_t v, int32_t, int32_t) { *d = table[v]; });
}

void _AffSprStrtrans(int32_t x, int32_t y, const RasterClip& clip, int32_t pitch, SpriteRef spr,
                     uint8_t* top, uint32_t step_x, uint32_t step_y) {
  DrawStretched(x, y, clip, pitch, spr, top, step_x, step_y,
                [](uint8_t* d, uint8_t v, int32_t dx, int32_t dy) {
                  if (((dx + dy) & 1) == 0) *d = v;
                });
}

void _SprStr16trans(int32_t x, int32_t y, const RasterClip& clip, int32_t pitch, SpriteRef spr,
                    uint16_t* top, uint32_t step_x, uint32_t step_y, const uint16_t* table) {
  DrawStretched(x, y, clip, pitch, spr, top, step_x, step_y,
                [table](uint16_t* d, uint8_t v, int32_t, int32_t) {
                  *d = static_cast<uint16_t>(Half555(*d) + Half555(table[v]));
                });
}

void _ConvSprStr(int32_t x, int32_t y, const RasterClip& clip, int32_t pitch, SpriteRef spr,
                 uint8_t* top, uint32_t step_x, uint32_t step_y, const uint16_t* table) {
  DrawStretched(x, y, clip, pitch, spr, top, step_x, step_y,
                [table](uint8_t* d, uint8_t, int32_t, int32_t) {
                  *d = static_cast<uint8_t>(table[*d]);
                });
}

uint8_t Luminance555(uint16_t c) {
  uint32_t r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
  return static_cast<uint8_t>((r * 19595 + g * 38470 + b * 7471) >> 16);
}

void _Taches16(int32_t x, int32_t y, const RasterClip& clip, int32_t pitch, SpriteRef spr,
               uint16_t* top, uint32_t step_x, uint32_t step_y, const uint16_t* table) {
  DrawStretched(x, y, clip, pitch, spr, top, step_x, step_y,
                [table](uint16_t* d, uint8_t, int32_t, int32_t) { *d = table[Luminance555(*d)]; });
}

void _AffSprIso(int32_t x, int32_t y, const RasterClip& clip, int32_t pitch, SpriteRef spr,
                uint16_t* top, const uint16_t* table) {
  Header h;
  if (!sprites::ReadHeader(spr, &h) || h.height <= 0) return;
  x -= h.hot_x;
  y -= h.hot_y;
  const uint8_t* rows = spr.data + 8;
  const uint8_t* end = spr.data + spr.size;
  if (size_t{2} * h.height > spr.size - 8) return;
  int64_t row = std::max<int64_t>(0, int64_t{clip.top} - y);
  if (row >= h.height) return;
  size_t off = compat::load_le16(rows + 2 * row);
  if (off >= spr.size - 8) return;
  const uint8_t* p = rows + off;
  auto put_span = [&](uint16_t* d, int64_t at, const uint8_t* px, int64_t n) {
    if (at >= clip.left && at + n - 1 <= clip.right) {  // the usual case: all shown
      d += at;
      for (int64_t i = 0; i < n; ++i) d[i] = table[px[i]];
      return;
    }
    int64_t a = std::max<int64_t>(at, clip.left), b = std::min<int64_t>(at + n - 1, clip.right);
    for (int64_t c = a; c <= b; ++c) d[c] = table[px[c - at]];
  };
  while (row < h.height && y + row <= clip.bottom) {
    int64_t at = x;
    uint16_t* d = RowAddr(top, pitch, static_cast<int32_t>(y + row));
    for (;;) {
      if (p >= end) return;
      uint8_t s = *p++;
      if (s == 255) {
        if (p >= end) return;
        uint8_t k = *p;
        if (k == 0 || 2 * k - 1 > end - p) return;
        p += 2 * k - 1;  // 2k bytes after the 255
        row += k;
        break;
      }
      at += s;
      if (p >= end) return;
      int64_t n4 = 4 * int64_t{*p++};
      if (n4 > end - p) return;
      put_span(d, at, p, n4);
      p += n4;
      at += n4;
      if (p >= end) return;
      int64_t n = *p++;
      if (n > end - p) return;
      put_span(d, at, p, n);
      p += n;
      at += n;
    }
  }
}
