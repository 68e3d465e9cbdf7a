// Literal decoders: one step of the description after the other, no tables
// beyond the format's own, no shortcuts.
#include "reference.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace reference {

// ---------------------------------------------------------------- UBB2 ----

void ubb2(const std::vector<uint8_t>& payload, const std::vector<uint8_t>& ref, std::vector<uint8_t>& dst, int W) {
  // A rectangle of displacements from the current column and strip top: rows r0 to r1, columns c0
  // to c1. A one-byte index enumerates it row by row.
  struct WindowRect {
    int r0, r1, c0, c1;
  };
  // Modes 5-7 use entry 0, the reference-frame modes 8-31 use entries 1-8, and the current-frame
  // modes 33-47 use entries 9-15. The rows of entries 9-15 are all negative, so they only reach
  // above the strip being written.
  static const WindowRect windows[16] = {
      {-8, 7, -8, 7},     {-8, 7, -2, 13},   {-8, 7, -14, 1},   {-2, 13, -8, 7},   {-14, 1, -8, 7},
      {-2, 13, -2, 13},   {-2, 13, -14, 1},  {-14, 1, -2, 13},  {-14, 1, -14, 1},  {-8, -1, -16, 15},
      {-16, -1, -8, 7},   {-16, -1, -24, -9}, {-16, -1, 8, 23}, {-32, -1, -4, 3},  {-32, -1, -12, -5},
      {-32, -1, 4, 11}};
  // Byte 0 is skipped, and byte 1 is the first strip's mode; flat_picture starts with {0, 7}.
  size_t p = 1;
  int mode = payload[p++];
  long top = W;  // buffer offset of the strip's top-left pixel (row 0 is buffer row 1)
  // Strips are decoded until an 0xE0 op switches to mode 0 or 1, which ends the picture.
  while (mode != 0 && mode != 1) {
    int h = 0, window = -1;
    bool current = false;
    // The mode sets the strip height h, the window and whether copies read the picture being
    // built. For example, mode 7 gives h 4 and window 0, mode 20 gives h 3 and window 5, and mode
    // 35 gives h 2, window 11 and the current picture.
    if (mode >= 2 && mode <= 4) h = mode;
    else if (mode >= 5 && mode <= 7) h = mode - 3, window = 0;
    else if (mode >= 8 && mode <= 15) h = 2, window = mode - 7;
    else if (mode >= 16 && mode <= 23) h = 3, window = mode - 15;
    else if (mode >= 24 && mode <= 31) h = 4, window = mode - 23;
    else if (mode == 32) h = 2, current = true;
    else if (mode >= 33 && mode <= 39) h = 2, window = mode - 24, current = true;
    else if (mode == 40) h = 3, current = true;
    else if (mode >= 41 && mode <= 47) h = 3, window = mode - 32, current = true;
    // The column restarts at 0 for each strip, and every op moves it right by the width it wrote.
    int col = 0;
    for (;;) {
      const int op = payload[p++];
      auto px = [&](std::vector<uint8_t>& b, int r, int c) -> uint8_t& { return b[top + r * W + c]; };
      if (op == 0x20) {
        const int n = payload[p++] + 1;
        for (int c = 0; c < n; ++c)
          for (int r = 0; r < h; ++r) dst[top + r * W + col + c] = ref[top + r * W + col + c];
        col += n;
      } else if (op == 0x60) {
        for (int r = 0; r < h; ++r) px(dst, r, col) = payload[p++];
        col += 1;
      } else if (op == 0xA0) {
        const int n = payload[p++] + 2;
        for (int c = 0; c < n; ++c)
          for (int r = 0; r < h; ++r) px(dst, r, col + c) = payload[p++];
        col += n;
      } else if (op == 0xE0) {
        const int m = payload[p++];
        if (m != 0) {
          mode = m;
          break;
        }
        const int n = payload[p++] + 1;
        const uint8_t v = payload[p++];
        for (int c = 0; c < n; ++c)
          for (int r = 0; r < h; ++r) px(dst, r, col + c) = v;
        col += n;
      } else {
        // Any other op is a block copy: the top three bits pick one of eight orientations, and the
        // low five bits code the width.
        const int iso = op >> 5, size = op & 31;
        long disp;
        // Without a window, a little-endian 16-bit offset follows. It is biased by 32768 for the
        // reference, and by 65536 for the current picture, which keeps current displacements in
        // -65536..-1.
        if (window < 0) {
          const long offset = payload[p] | (payload[p + 1] << 8);
          p += 2;
          disp = current ? offset - 65536 : offset - 32768;
        } else {
          // For example, window 0 has n = 16, so i = 17 gives row -8 + 1 and column -8 + 1, that
          // is disp = -7 * W - 7.
          const int i = payload[p++];
          const WindowRect& w = windows[window];
          const int n = w.c1 - w.c0 + 1;
          disp = static_cast<long>(w.r0 + i / n) * W + (w.c0 + i % n);
        }
        int width;
        // For h 2, sizes 0-15 give 1-16 columns, 16-27 give 18-40 in steps of 2, and 28-31 give
        // 44-56 in steps of 4. For example, h 3 with size 21 gives 24 columns.
        if (h == 2) width = size <= 15 ? size + 1 : size <= 27 ? 18 + 2 * (size - 16) : 44 + 4 * (size - 28);
        else if (h == 3) width = size <= 19 ? size + 1 : 22 + 2 * (size - 20);
        else width = size <= 25 ? size + 1 : 28 + 2 * (size - 26);
        // Current-picture copies read dst itself, so they can reuse pixels this same call already
        // wrote.
        const std::vector<uint8_t>& src = current ? dst : ref;
        const long anchor = top + col + disp;
        // Each group of up to four columns is read whole into values before it is written. An
        // overlapping source inside a group therefore sees old pixels, while later groups see the
        // groups already written.
        for (int g = 0; g < width; g += 4) {
          const int n = std::min(4, width - g);
          uint8_t values[4][4];
          for (int r = 0; r < h; ++r)
            for (int c = 0; c < n; ++c) {
              const int cc = g + c;
              int dr = 0, dc = 0;
              // Cases 0-3 flip columns and/or rows. Cases 4-7 swap the roles, walking destination
              // columns down source rows, so the source area is read transposed from the anchor.
              switch (iso) {
                case 0: dr = r, dc = cc; break;
                case 1: dr = r, dc = -cc; break;
                case 2: dr = -r, dc = cc; break;
                case 3: dr = -r, dc = -cc; break;
                case 4: dr = cc, dc = r; break;
                case 5: dr = -cc, dc = r; break;
                case 6: dr = cc, dc = -r; break;
                case 7: dr = -cc, dc = -r; break;
              }
              values[r][c] = src[anchor + static_cast<long>(dr) * W + dc];
            }
          for (int r = 0; r < h; ++r)
            for (int c = 0; c < n; ++c) px(dst, r, col + g + c) = values[r][c];
        }
        col += width;
      }
    }
    // The next strip starts h rows lower. The first strip starts at buffer row 1, because top
    // began at W.
    top += static_cast<long>(h) * W;
  }
}

// ---------------------------------------------------------------- RVF6 ----

namespace {

// Position in the 8 x 8 block (row zz / 8, column zz % 8) of the k-th coefficient in stream order.
const int zz[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
                    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
                    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
// The base quantisers for component 0 (mult[0]); k2 serves components 1 and 2 (mult[1]).
const int k1[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
const int k2[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
                    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// floordiv rounds toward negative infinity and truncdiv toward zero, so -3 / 2 gives -2 and -1
// respectively. The colour conversion uses each one where it is named.
int64_t floordiv(int64_t a, int64_t b) { return static_cast<int64_t>(std::floor(static_cast<double>(a) / b)); }
int64_t truncdiv(int64_t a, int64_t b) { return a / b; }

// The in-place 8-point pass that idct applies to each line: an even half from x0, x2, x4 and x6
// and an odd half from x1, x3, x5 and x7. Its multipliers are the fractions 3/2, 17/16, 30/16 and
// 40/16, each floored.
void transform(int64_t* x) {
  const int64_t t10 = x[0] + x[4], t11 = x[0] - x[4], t13 = x[2] + x[6];
  const int64_t t12 = floordiv(3 * (x[2] - x[6]), 2) - t13;
  const int64_t e0 = t10 + t13, e3 = t10 - t13, e1 = t11 + t12, e2 = t11 - t12;
  const int64_t z13 = x[5] + x[3], z10 = x[5] - x[3], z11 = x[1] + x[7], z12 = x[1] - x[7];
  const int64_t o7 = z11 + z13;
  const int64_t o11 = floordiv(3 * (z11 - z13), 2);
  const int64_t s = z10 + z12;
  const int64_t o10 = floordiv(17 * z12 - 30 * s, 16);
  const int64_t o12 = floordiv(30 * s - 40 * z10, 16);
  const int64_t o6 = o12 - o7, o5 = o11 - o6, o4 = o10 + o5;
  const int64_t y[8] = {e0 + o7, e1 + o6, e2 + o5, e3 - o4, e3 + o4, e2 - o5, e1 - o6, e0 - o7};
  std::copy(y, y + 8, x);
}

// The first pass and the second pass, in the order the mask asks; every
// row and column is transformed (all-zero lines transform to zero).
void idct(int64_t b[64], unsigned mask) {
  // put sets one high-byte bit for each row and one low-byte bit for each column that holds a
  // coefficient. Comparing the two bytes as signed 8-bit values picks the pass order, and the
  // result can depend on it because every pass floors.
  const int8_t rows = static_cast<int8_t>(mask >> 8), cols = static_cast<int8_t>(mask & 0xFF);
  auto row = [&](int r) {
    int64_t x[8];
    for (int c = 0; c < 8; ++c) x[c] = b[8 * r + c];
    transform(x);
    for (int c = 0; c < 8; ++c) b[8 * r + c] = x[c];
  };
  auto col = [&](int c) {
    int64_t x[8];
    for (int r = 0; r < 8; ++r) x[r] = b[8 * r + c];
    transform(x);
    for (int r = 0; r < 8; ++r) b[8 * r + c] = x[r];
  };
  if (rows < cols) {
    for (int r = 0; r < 8; ++r) row(r);
    for (int c = 0; c < 8; ++c) col(c);
  } else {
    for (int c = 0; c < 8; ++c) col(c);
    for (int r = 0; r < 8; ++r) row(r);
  }
}

// The payload is read through four independent cursors into a picture 512 pixels wide: bits for
// block codes, 16-bit vector words, packed spiral indices and 4-bit coefficient symbols. ref is
// the other picture that copies may read.
struct Decoder {
  const std::vector<uint8_t>& p;
  const std::vector<uint16_t>& ref;
  std::vector<uint16_t>& dst;
  bool rgb555;
  // nib counts nibbles, not bytes, so symbol reads byte nib / 2.
  uint32_t bitpos = 0, vecpos = 0, idxpos = 0, nib = 0;
  int bitcount = 0;
  uint32_t word = 0;
  int parity = 0, second_index = 0;
  // Dequantisation factors for each table, indexed in stream order k rather than block position.
  int64_t mult[2][64] = {};
  int bx = 0, by = 0;

  uint32_t u32(uint32_t at) { return p[at] | p[at + 1] << 8 | p[at + 2] << 16 | static_cast<uint32_t>(p[at + 3]) << 24; }
  // Bits come most significant first from 32-bit little-endian words, refilled four bytes at a
  // time.
  int bit() {
    if (bitcount == 0) {
      word = u32(bitpos);
      bitpos += 4;
      bitcount = 32;
    }
    const int b = (word >> 31) & 1;
    word <<= 1;
    --bitcount;
    return b;
  }
  int bits(int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) v = v * 2 + bit();
    return v;
  }
  int vword() {
    const int w = p[vecpos] | p[vecpos + 1] << 8;
    vecpos += 2;
    return w;
  }
  // The low nibble of each byte comes before the high nibble.
  int symbol() {
    const int b = p[nib / 2 + 0];
    const int s = nib % 2 == 0 ? b & 15 : b >> 4;
    ++nib;
    return s;
  }
  // Three bytes hold two 12-bit indices, the low one first. For example, bytes 34 12 AB give 0x234
  // and then 0xAB1.
  int spiral() {
    if (parity == 0) {
      const int g = p[idxpos] | p[idxpos + 1] << 8 | p[idxpos + 2] << 16;
      idxpos += 3;
      parity = 1;
      second_index = g >> 12;
      return g & 4095;
    }
    parity = 0;
    return second_index;
  }
  // Walks the spiral backwards from entry 4095 = (+32, +32) (once; the
  // walk is remembered).
  static void spiral_xy(int index, int& dx, int& dy) {
    // The rings have sides 63, 61, ..., 1, with 4 * side steps each. That makes 4 * 1024 = 4096
    // entries, so every index is filled, and the innermost ring puts (0, 0) at index 1.
    static int xs[4096], ys[4096];
    static bool walked = false;
    if (!walked) {
      int x = 32, y = 32, n = 4095;
      for (int side = 63; side >= 1; side -= 2) {
        const int moves[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
        for (auto& m : moves)
          for (int i = 0; i < side; ++i) {
            xs[n] = x, ys[n] = y, --n;
            x += m[0], y += m[1];
          }
        --x, --y;
      }
      walked = true;
    }
    dx = xs[index], dy = ys[index];
  }

  // d(r, c) = s(...) as the variant table says; the source area is read
  // whole before the piece is written.
  void copy(int kind, int variant, int px, int py, bool current, long from) {
    // Piece sizes by kind, width by height: 8x8, 4x8, 8x4, 4x4, 2x4, 4x2 and 2x2.
    static const int kw[7] = {8, 4, 8, 4, 2, 4, 2}, kh[7] = {8, 8, 4, 4, 4, 2, 2};
    const int W = kw[kind], H = kh[kind];
    const std::vector<uint16_t>& s = current ? dst : ref;
    uint16_t v[8][8];
    for (int r = 0; r < H; ++r)
      for (int c = 0; c < W; ++c) {
        int row = 0, col = 0;
        switch (variant) {
          case 0: row = r, col = c; break;
          case 1: row = r, col = W - 1 - c; break;
          case 2: row = H - 1 - r, col = c; break;
          case 3: row = H - 1 - r, col = W - 1 - c; break;
          case 4: row = W - 1 - c, col = H - 1 - r; break;
          case 5: row = W - 1 - c, col = r; break;
          case 6: row = c, col = H - 1 - r; break;
          case 7: row = c, col = r; break;
        }
        v[r][c] = s[from + static_cast<long>(row) * 512 + col];
      }
    for (int r = 0; r < H; ++r)
      for (int c = 0; c < W; ++c) dst[static_cast<long>(py + r) * 512 + px + c] = v[r][c];
  }
  // Same place in ref, no displacement.
  void colocated(int kind, int px, int py) { copy(kind, 0, px, py, false, static_cast<long>(py) * 512 + px); }
  void spiral_copy(int kind, int px, int py) {
    int dx = 0, dy = 0;
    spiral_xy(spiral(), dx, dy);
    copy(kind, 0, px, py, false, static_cast<long>(py) * 512 + px + dy * 512 + dx);
  }
  // The word packs vy in bits 0-6, vx in bits 7-14 and b15. The column wraps into 0..511, so bx 0
  // with vx 200 gives (128 - 200) mod 512 = 440. In intra blocks b15 becomes the variant's low bit
  // and the source is always current; in inter blocks b15 alone picks current.
  void long_copy(int kind, int px, int py, int variant_bits, bool intra) {
    const int w = vword();
    const int vy = w & 127, vx = (w >> 7) & 255, b15 = w >> 15;
    const int col = ((8 * bx + 128 - vx) % 512 + 512) % 512;
    bool current = intra || b15;
    const int variant = intra ? 2 * variant_bits + b15 : variant_bits;
    const int row = current ? 8 * by + (kind == 0 ? 0 : 4) - vy : 8 * by + 64 - vy;
    copy(kind, variant, px, py, current, static_cast<long>(row) * 512 + col);
  }
  // Twelve index bits plus three variant bits plus the source bit. Current sources reach dx
  // 63..-64 and dy 6..-25 from the block corner, and reference sources reach -32..31 on each axis.
  void short_copy(int kind, int px, int py, bool intra) {
    const int w = vword();
    const int i = w & 4095, variant = (w >> 12) & 7;
    const bool current = intra || (w >> 15);
    int dx, dy;
    if (current) dx = 63 - (i & 127), dy = 6 - (i >> 7);
    else dx = 31 - (i & 63), dy = 31 - (i >> 6);
    copy(kind, variant, px, py, current, static_cast<long>(8 * by + dy) * 512 + 8 * bx + dx);
  }

  // Each of the three components is read in turn from the nibble stream into stream order k and
  // dequantised. After that, all three are transformed and combined into one 16-bit pixel per
  // position of the block.
  void dct_block() {
    int64_t c[3][64];
    unsigned masks[3];
    for (int comp = 0; comp < 3; ++comp) {
      int64_t* b = c[comp];
      std::fill(b, b + 64, 0);
      unsigned mask = 0;
      const int64_t* m = mult[comp == 0 ? 0 : 1];
      int k = 0;
      auto put = [&](int v) {
        b[zz[k]] = v * m[k];
        mask |= 1u << (8 + zz[k] / 8);
        mask |= 1u << (zz[k] % 8);
        ++k;
      };
      auto signed4 = [](int h) { return h >= 8 ? h - 16 : h; };
      const int P[4] = {1, 2, -2, -1};
      auto S = [](int n) { return n <= 7 ? n + 1 : n - 16; };
      const int h = symbol(), l = symbol();
      // A signed byte from two nibbles: high 15 and low 3 give -16 + 3 = -13.
      put(signed4(h) * 16 + l);
      for (;;) {
        // Token 0 ends the component, token 1 skips five positions and token 14 skips one. Tokens
        // 2-7 skip 1-3 positions and then put +1 (even token) or -1 (odd token), so 5 skips two
        // and puts -1.
        const int t = symbol();
        if (t == 0) break;
        if (t == 1) { k += 5; continue; }
        if (t == 14) { k += 1; continue; }
        if (t >= 2 && t <= 7) {
          k += (t - 2) / 2 + 1;
          put(t % 2 == 0 ? 1 : -1);
        } else if (t == 8) {
          const int a = symbol();
          const int bb = symbol();
          k += ((a >> 2) & 3) + 1;
          put(P[bb >> 2]);
          put(P[bb & 3]);
          if ((a & 3) == 1) put(P[symbol() >> 2]);
          if ((a & 3) == 2 || (a & 3) == 3) {
            const int e = symbol();
            put(P[e >> 2]);
            put(P[e & 3]);
          }
          if ((a & 3) == 3) put(P[symbol() >> 2]);
        } else if (t == 9) {
          const int a = symbol();
          k += ((a >> 2) & 3) + 1;
          for (int i = 0; i < (a & 3) + 1; ++i) put(S(symbol()));
        } else if (t == 10) {
          const int bb = symbol();
          put(P[bb >> 2]);
          put(P[bb & 3]);
        } else if (t >= 11 && t <= 13) {
          for (int i = 0; i < t - 10; ++i) put(S(symbol()));
        } else {  // 15
          const int hh = symbol(), ll = symbol();
          put(signed4(hh) * 16 + ll);
        }
        // A component also ends after 64 positions, even without token 0.
        if (k == 64) break;
      }
      masks[comp] = mask;
    }
    for (int comp = 0; comp < 3; ++comp) idct(c[comp], masks[comp]);
    for (int r = 0; r < 8; ++r)
      for (int x = 0; x < 8; ++x) {
        const int64_t Y = c[0][8 * r + x], Cb = c[1][8 * r + x], Cr = c[2][8 * r + x];
        // The chroma terms are tables over -256..511: arguments beyond are
        // clamped to them.
        const int64_t y = floordiv(Y, 16) + 128;
        const int64_t u = std::clamp<int64_t>(floordiv(Cb, 16), -256, 511);
        const int64_t v = std::clamp<int64_t>(floordiv(Cr, 16), -256, 511);
        const int64_t cr = truncdiv(16 * v + 8, 10), cb3 = truncdiv(u, 3), cb2 = floordiv(Cb, 8);
        const int64_t ri = floordiv(y + cr, 4), gi = floordiv(y - floordiv(cr, 2) - cb3, 4), bi = floordiv(y + cb2, 4);
        auto half = [](int64_t i) { return i < 0 ? 0 : std::min<int64_t>(i / 2, 31); };
        uint16_t px;
        if (rgb555)
          px = static_cast<uint16_t>(half(ri) << 10 | (gi < 0 ? 0 : std::min<int64_t>(gi / 2, 30)) << 5 | half(bi));
        else
          px = static_cast<uint16_t>(half(ri) << 11 | (gi < 0 ? 0 : std::min<int64_t>(gi, 62)) << 5 | half(bi));
        dst[static_cast<long>(8 * by + r) * 512 + 8 * bx + x] = px;
      }
  }

  // Kind 2 halves are 8x4 stacked, kind 1 halves are 4x8 side by side. Code 00 is a spiral copy,
  // 01 a long copy with three variant bits, 10 a split into the two quarters it covers, and 11 a
  // colocated copy.
  void inter_half(int kind, int px, int py, int idx) {
    if (kind == 2) py += 4 * idx; else px += 4 * idx;
    const int a = bit(), b = bit();
    if (a == 0 && b == 0) spiral_copy(kind, px, py);
    else if (a == 0) long_copy(kind, px, py, bits(3), false);
    else if (b == 0) {
      if (kind == 2) { inter_quarter(2 * idx); inter_quarter(2 * idx + 1); }
      else { inter_quarter(idx); inter_quarter(idx + 2); }
    } else colocated(kind, px, py);
  }
  // Code 00 is a spiral copy and 01 a long copy. After a leading 1, two bits pick a colocated
  // copy, two stacked 4x2 pieces, two side-by-side 2x4 pieces or four 2x2 pieces.
  void inter_quarter(int q) {
    const int px = 8 * bx + 4 * (q & 1), py = 8 * by + 4 * (q >> 1);
    if (bit() == 0) {
      if (bit() == 0) spiral_copy(3, px, py);
      else long_copy(3, px, py, bits(3), false);
      return;
    }
    const int code = bits(2);
    if (code == 0) colocated(3, px, py);
    else if (code == 1) { inter_piece(5, px, py); inter_piece(5, px, py + 2); }
    else if (code == 2) { inter_piece(4, px, py); inter_piece(4, px + 2, py); }
    else for (int j = 0; j < 4; ++j) inter_tiny(px + 2 * (j & 1), py + 2 * (j >> 1));
  }
  // The codes are 0 for spiral, 10 for short, 110 for colocated and 111 for two 2x2 pieces.
  void inter_piece(int kind, int px, int py) {
    if (bit() == 0) return spiral_copy(kind, px, py);
    if (bit() == 0) return short_copy(kind, px, py, false);
    if (bit() == 0) return colocated(kind, px, py);
    if (kind == 5) { inter_tiny(px, py); inter_tiny(px + 2, py); }
    else { inter_tiny(px, py); inter_tiny(px, py + 2); }
  }
  void inter_tiny(int px, int py) {
    if (bit() == 0) return spiral_copy(6, px, py);
    if (bit() == 0) return short_copy(6, px, py, false);
    colocated(6, px, py);
  }
  // The codes are 00 for spiral 8x8, 010 for long copy, 011 for DCT, 100 for 8x4 halves, 101 for
  // 4x8 halves, 110 for colocated, and 111 plus one ignored bit for quarters.
  void inter_block() {
    const int px = 8 * bx, py = 8 * by;
    const int a = bit(), b = bit();
    if (a == 0 && b == 0) return spiral_copy(0, px, py);
    const int c = bit();
    if (a == 0 && c == 0) return long_copy(0, px, py, bits(3), false);
    if (a == 0) return dct_block();
    if (b == 0 && c == 0) { inter_half(2, px, py, 0); inter_half(2, px, py, 1); return; }
    if (b == 0) { inter_half(1, px, py, 0); inter_half(1, px, py, 1); return; }
    if (c == 0) return colocated(0, px, py);
    bit();  // 1110: quarters
    for (int q = 0; q < 4; ++q) inter_quarter(q);
  }

  // In intra blocks every copy reads the picture being built. Two variant bits plus the word's b15
  // give the variants 0-7.
  void intra_quarter(int q) {
    const int px = 8 * bx + 4 * (q & 1), py = 8 * by + 4 * (q >> 1);
    const int code = bits(2);
    if (code == 0) long_copy(3, px, py, bits(2), true);
    else if (code == 1) { intra_piece(5, px, py); intra_piece(5, px, py + 2); }
    else if (code == 2) { intra_piece(4, px, py); intra_piece(4, px + 2, py); }
    else for (int j = 0; j < 4; ++j) short_copy(6, px + 2 * (j & 1), py + 2 * (j >> 1), true);
  }
  void intra_piece(int kind, int px, int py) {
    if (bit() == 0) return short_copy(kind, px, py, true);
    if (kind == 5) { short_copy(6, px, py, true); short_copy(6, px + 2, py, true); }
    else { short_copy(6, px, py, true); short_copy(6, px, py + 2, true); }
  }
  void intra_half(int kind, int idx) {
    int px = 8 * bx, py = 8 * by;
    if (kind == 2) py += 4 * idx; else px += 4 * idx;
    if (bit() == 1) return long_copy(kind, px, py, bits(2), true);
    if (kind == 2) { intra_quarter(2 * idx); intra_quarter(2 * idx + 1); }
    else { intra_quarter(idx); intra_quarter(idx + 2); }
  }
  // The codes are 00 for 8x4 halves, 01 for 4x8 halves, 10 for quarters, 110 for DCT and 111 for
  // an 8x8 long copy.
  void intra_block() {
    const int code = bits(2);
    if (code == 0) { intra_half(2, 0); intra_half(2, 1); }
    else if (code == 1) { intra_half(1, 0); intra_half(1, 1); }
    else if (code == 2) { for (int q = 0; q < 4; ++q) intra_quarter(q); }
    else if (bit() == 0) dct_block();
    else long_copy(0, 8 * bx, 8 * by, bits(2), true);
  }

  void run() {
    // The header is five little-endian words: q, then the byte offsets of the bit stream, vector
    // words, spiral indices and nibble stream. A negative q marks an intra picture.
    const int32_t q = static_cast<int32_t>(u32(0));
    bitpos = u32(4);
    vecpos = u32(8);
    idxpos = u32(12);
    nib = 2 * u32(16);
    // Quality 75 gives scale 50, so k1[0] = 16 gives (800 + 50) / 100 = 8. Quality 10 gives scale
    // 500 and Q 80.
    int quality = q < 0 ? -static_cast<int64_t>(q) > 100 ? 100 : -q : q;
    quality = std::clamp(quality, 1, 100);
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    for (int n = 0; n < 64; ++n) {
      for (int t = 0; t < 2; ++t) {
        const int base = t == 0 ? k1[n] : k2[n];
        const int Q = std::clamp((base * scale + 50) / 100, 8, 255);
        const int i = n / 8, j = n % 8;
        const double pi = std::acos(-1.0);
        auto s = [&](int k) { return k == 0 ? 1.0 : std::sqrt(2.0) * std::cos(k * pi / 16); };
        // Position n = 0 has aan 16384, so Q 8 gives mult (8 * 16384) >> 13 = 16. The factor lands
        // on the stream index k whose zz[k] is n.
        const int64_t aan = std::llround(16384 * s(i) * s(j));
        for (int k = 0; k < 64; ++k)
          if (zz[k] == n) mult[t][k] = (Q * aan) >> 13;
      }
    }
    // 51 block rows of 64 blocks cover 408 x 512 pixels, whatever size the file header states.
    for (by = 0; by < 51; ++by)
      for (bx = 0; bx < 64; ++bx) {
        if (q < 0) intra_block();
        else inter_block();
      }
  }
};

}  // namespace

// dst and ref must each hold 512 x 408 pixels. The pixels are written as RGB555 or RGB565
// according to rgb555.
void rvf6(const std::vector<uint8_t>& payload, const std::vector<uint16_t>& ref, std::vector<uint16_t>& dst,
          bool rgb555) {
  Decoder d{payload, ref, dst, rgb555};
  d.run();
}

}  // namespace reference
