// RVF6 encoder.  Colours are converted with the exact inverse of the
// decoder's conversion (y = 0.3 R + 0.6 G + 0.1 B, u = (B - y) / 2,
// v = (R - y) / 1.6), transformed by an 8 x 8 DCT and quantised with the
// frame's quantiser; blocks that an earlier picture (or, in intra frames,
// an earlier identical block) already shows well enough are copied.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "rvfenc/rvfenc.h"
#include "vorn/gl_codecs.h"

namespace rvfenc {

// Appends the low `count` bits of `value`, most significant first; used_ starts at 32 so the first
// bit opens a word, and each bit lands at position 31 - used_. For example, put(0b110, 3) on a
// fresh writer leaves the single word 0xC0000000.
void BitWriter::put(unsigned value, int count) {
  for (int i = count - 1; i >= 0; --i) {
    if (used_ == 32) words_.push_back(0), used_ = 0;
    words_.back() |= ((value >> i) & 1u) << (31 - used_);
    ++used_;
  }
}

// Each word is written low byte first, so 0xC0000000 becomes the bytes 00 00 00 C0; bits never
// written in the last word stay zero.
std::vector<uint8_t> BitWriter::bytes() const {
  std::vector<uint8_t> out;
  for (uint32_t w : words_)
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(w >> (8 * i)));
  return out;
}

// The 24-byte header holds six little-endian words: the quality word, then the offsets where the
// block-type bits, vectors, spiral indices and symbols begin, and finally the total size. Each
// offset is taken just before its stream is appended, so the word at 4 is always 24.
std::vector<uint8_t> rvf6_payload(int32_t quality_word, const BitWriter& bits, const std::vector<uint16_t>& vectors,
                                  const std::vector<uint16_t>& spiral_indices, const std::vector<uint8_t>& symbols) {
  std::vector<uint8_t> out(24);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put32(0, static_cast<uint32_t>(quality_word));
  put32(4, static_cast<uint32_t>(out.size()));
  const std::vector<uint8_t> b = bits.bytes();
  out.insert(out.end(), b.begin(), b.end());
  put32(8, static_cast<uint32_t>(out.size()));
  for (uint16_t v : vectors) out.push_back(static_cast<uint8_t>(v)), out.push_back(static_cast<uint8_t>(v >> 8));
  put32(12, static_cast<uint32_t>(out.size()));
  // Two 12-bit spiral indices share three bytes, the first in the low 12 bits; with an odd count
  // the last group's upper half is zero.
  for (size_t i = 0; i < spiral_indices.size(); i += 2) {
    const uint32_t g = spiral_indices[i] | (i + 1 < spiral_indices.size() ? spiral_indices[i + 1] << 12 : 0u);
    out.push_back(static_cast<uint8_t>(g));
    out.push_back(static_cast<uint8_t>(g >> 8));
    out.push_back(static_cast<uint8_t>(g >> 16));
  }
  put32(16, static_cast<uint32_t>(out.size()));
  // Symbols are 4-bit values packed two per byte, the first in the low nibble; an odd count leaves
  // the last high nibble zero.
  for (size_t i = 0; i < symbols.size(); i += 2)
    out.push_back(static_cast<uint8_t>(symbols[i] | (i + 1 < symbols.size() ? symbols[i + 1] << 4 : 0)));
  put32(20, static_cast<uint32_t>(out.size()));
  return out;
}

// The first call builds the inverse of vorn::rvf6::spiral_displacement over its 4096 indices in a
// 64 x 64 table offset by 31, so (-31, -31) lives in slot 0; the arguments must stay within
// -31..32.
int spiral_index(int dx, int dy) {
  static int table[64 * 64];
  static bool made = false;
  if (!made) {
    for (int i = 0; i < 4096; ++i) {
      int x, y;
      vorn::rvf6::spiral_displacement(i, &x, &y);
      table[(y + 31) * 64 + (x + 31)] = i;
    }
    made = true;
  }
  return table[(dy + 31) * 64 + (dx + 31)];
}

namespace {

constexpr int W = RVF6_WIDTH, H = RVF6_HEIGHT;

// c[x][u] = cos((2x + 1) u pi / 16) * C(u) / 2 with C(0) = sqrt(0.5): the orthonormal 8-point DCT
// basis.
struct Cos {
  double c[8][8];
  Cos() {
    const double pi = 3.14159265358979323846;
    for (int x = 0; x < 8; ++x)
      for (int u = 0; u < 8; ++u) c[x][u] = std::cos((2 * x + 1) * u * pi / 16) * (u == 0 ? std::sqrt(0.5) : 1.0) / 2;
  }
};
const Cos kCos;

// Separable transform: rows go along x into tmp[y * 8 + u], then columns go along y into out[v * 8
// + u], with v the vertical frequency. A flat block of 10s gives out[0] = 80 (8 times the mean)
// and zero elsewhere.
void fdct(const double in[64], double out[64]) {
  double tmp[64];
  for (int y = 0; y < 8; ++y)
    for (int u = 0; u < 8; ++u) {
      double s = 0;
      for (int x = 0; x < 8; ++x) s += in[y * 8 + x] * kCos.c[x][u];
      tmp[y * 8 + u] = s;
    }
  for (int u = 0; u < 8; ++u)
    for (int v = 0; v < 8; ++v) {
      double s = 0;
      for (int y = 0; y < 8; ++y) s += tmp[y * 8 + u] * kCos.c[y][v];
      out[v * 8 + u] = s;
    }
}

// Coefficient tokens of one component (values in zigzag order).
void tokens(const int* zz, std::vector<uint8_t>& s) {
  // Writes a value as two nibbles, high first; negatives keep their low 8 bits, so -3 gives 15
  // then 13.
  auto byte = [&](int v) {
    s.push_back(static_cast<uint8_t>((v >> 4) & 15));
    s.push_back(static_cast<uint8_t>(v & 15));
  };
  // s_code maps 1..8 to 0..7 and -1..-8 to 15..8; pair_code is only called on values that pass
  // in_p.
  auto in_s = [](int v) { return v != 0 && v >= -8 && v <= 8; };
  auto s_code = [](int v) { return static_cast<uint8_t>(v > 0 ? v - 1 : v + 16); };
  auto pair_code = [](int v) { return v == 1 ? 0 : v == 2 ? 1 : v == -2 ? 2 : 3; };
  auto in_p = [](int v) { return v == 1 || v == 2 || v == -2 || v == -1; };
  // The DC coefficient is always a full byte, whatever its size.
  byte(zz[0]);
  // Index of the last nonzero AC coefficient; when every AC value is zero it stays 0, the loop is
  // skipped and only the end token follows.
  int last = 0;
  for (int k = 1; k < 64; ++k)
    if (zz[k]) last = k;
  int k = 1;
  while (k <= last) {
    int z = 0;
    while (zz[k + z] == 0) ++z;
    const int v = zz[k + z];
    // Token 1 stands for five zeros and advances only five places; longer runs repeat it, e.g.
    // seven zeros become token 1 and then a run of two.
    if (z >= 5) {
      s.push_back(1);
      k += 5;
      continue;
    }
    // Tokens 2..7: one to three zeros then +-1, coded 2z plus 1 when negative; two zeros then -1
    // gives 5.
    if (z >= 1 && (v == 1 || v == -1) && z <= 3) {
      s.push_back(static_cast<uint8_t>(2 * z + (v < 0)));
      k += z + 1;
      continue;
    }
    if (z >= 1) {
      const int p = k + z;
      // Token 8: pairs of values in (+1, +2, -2, -1).
      int np = 0;
      while (np < 5 && p + np <= last && in_p(zz[p + np])) ++np;
      // Token 8 is followed by a nibble holding the zero run (1..4) minus one in its high two bits
      // and np - 2 in its low two bits, then two pair codes per nibble, with an odd last value
      // alone in a high half. Zero run 1 then +1, -1 gives the symbols 8, 0, 3.
      if (np >= 2) {
        const int a_low = np == 2 ? 0 : np == 3 ? 1 : np == 4 ? 2 : 3;
        s.push_back(8);
        s.push_back(static_cast<uint8_t>(((z - 1) << 2) | a_low));
        s.push_back(static_cast<uint8_t>(pair_code(zz[p]) << 2 | pair_code(zz[p + 1])));
        if (np == 3) s.push_back(static_cast<uint8_t>(pair_code(zz[p + 2]) << 2));
        if (np >= 4) s.push_back(static_cast<uint8_t>(pair_code(zz[p + 2]) << 2 | pair_code(zz[p + 3])));
        if (np == 5) s.push_back(static_cast<uint8_t>(pair_code(zz[p + 4]) << 2));
        k = p + np;
        continue;
      }
      // Token 9: up to four values of -8..8.
      int ns = 0;
      while (ns < 4 && p + ns <= last && in_s(zz[p + ns])) ++ns;
      // Token 9 is followed by a nibble holding (run - 1) and (count - 1), then one s_code nibble
      // per value.
      if (ns >= 1) {
        s.push_back(9);
        s.push_back(static_cast<uint8_t>(((z - 1) << 2) | (ns - 1)));
        for (int i = 0; i < ns; ++i) s.push_back(s_code(zz[p + i]));
        k = p + ns;
        continue;
      }
      // Token 14 stands for a single zero: the run shrinks by one per pass until the value is
      // reached with no zeros before it and goes out by token 10-15.
      s.push_back(14);
      k += 1;
      continue;
    }
    // No zeros before the value.
    if (k + 1 <= last && in_p(v) && in_p(zz[k + 1])) {
      s.push_back(10);
      s.push_back(static_cast<uint8_t>(pair_code(v) << 2 | pair_code(zz[k + 1])));
      k += 2;
      continue;
    }
    int ns = 0;
    while (ns < 3 && k + ns <= last && in_s(zz[k + ns])) ++ns;
    if (ns >= 1) {
      s.push_back(static_cast<uint8_t>(10 + ns));
      for (int i = 0; i < ns; ++i) s.push_back(s_code(zz[k + i]));
      k += ns;
      continue;
    }
    s.push_back(15);
    byte(v);
    k += 1;
  }
  // The end token is written only when coding stops before index 64; if zigzag position 63 is
  // nonzero, k reaches 64 and no terminator follows.
  if (k < 64) s.push_back(0);
}

struct Yuv {
  double y, u, v;
};

// Pure red (255, 0, 0) gives y = 76.5, u = -38.25, v = 111.5625.
Yuv to_yuv(Rgb p) {
  const double y = 0.3 * p.r + 0.6 * p.g + 0.1 * p.b;
  return {y, (p.b - y) / 2, (p.r - y) / 1.6};
}

int sq(int v) { return v * v; }

// Squared error of a decoded RGB565 pixel against the source.
int error(uint16_t d, Rgb p) {
  // Channels are widened by shifting, leaving the low bits zero: 0xFFFF reads as (248, 252, 248),
  // so a white source pixel costs 49 + 9 + 49 = 107.
  const int r = (d >> 11) << 3, g = ((d >> 5) & 63) << 2, b = (d & 31) << 3;
  return sq(r - p.r) + sq(g - p.g) + sq(b - p.b);
}

// The coefficient symbols of block (bx, by) coded by its DCT.
std::vector<uint8_t> dct_symbols(const Picture& picture, int bx, int by, const uint16_t ql[64], const uint16_t qc[64]) {
  const int x0 = bx * 8, y0 = by * 8;
  double comp[3][64];
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      const Yuv p = to_yuv(picture[(y0 + r) * W + x0 + c]);
      // Luma is centred by subtracting 128; the chroma differences are already centred near zero.
      comp[0][r * 8 + c] = p.y - 128;
      comp[1][r * 8 + c] = p.u;
      comp[2][r * 8 + c] = p.v;
    }
  int zz[3][64];
  for (int i = 0; i < 3; ++i) {
    double f[64];
    fdct(comp[i], f);
    const uint16_t* q = i == 0 ? ql : qc;
    for (int k = 0; k < 64; ++k) {
      // zigzag()[k] is the natural index of the k-th zigzag position; the coefficient and its
      // quantiser step are both taken there, and the result is clamped to a signed byte, the range
      // of the DC and escape bytes.
      const int n = vorn::rvf6::zigzag()[k];
      zz[i][k] = std::clamp(static_cast<int>(std::lround(f[n] / q[n])), -128, 127);
    }
  }
  // Keep the block within the symbols a block may use.
  for (int keep = 64;; keep -= 8) {
    std::vector<uint8_t> s;
    for (int i = 0; i < 3; ++i) {
      int z[64];
      for (int k = 0; k < 64; ++k) z[k] = k < keep ? zz[i][k] : 0;
      tokens(z, s);
    }
    if (s.size() <= 480 || keep <= 8) return s;
  }
}

}  // namespace

// Blocks come row by row and left to right within each row, the order that rvf6_intra_payload and
// frame use.
std::vector<std::vector<uint8_t>> rvf6_block_symbols(const Picture& picture, int quality, int first, int last) {
  uint16_t ql[64], qc[64];
  vorn::rvf6::quantiser(quality, ql, qc);
  std::vector<std::vector<uint8_t>> out;
  for (int by = first; by < last; ++by)
    for (int bx = 0; bx < W / 8; ++bx) out.push_back(dct_symbols(picture, bx, by, ql, qc));
  return out;
}

// Every block gets the 3-bit type 110, the DCT type of intra frames, and no vectors or spiral
// indices. The quality word is negated, the same intra marker that frame writes.
std::vector<uint8_t> rvf6_intra_payload(int quality, const std::vector<std::vector<uint8_t>>& blocks) {
  BitWriter bits;
  std::vector<uint8_t> symbols;
  for (const auto& b : blocks) {
    bits.put(0b110, 3);
    symbols.insert(symbols.end(), b.begin(), b.end());
  }
  return rvf6_payload(-std::clamp(quality, 1, 100), bits, {}, {}, symbols);
}

// Both picture buffers start black, so an inter frame coded before any intra frame copies from
// black.
Rvf6Encoder::Rvf6Encoder(int quality)
    : quality_(std::clamp(quality, 1, 100)), decoded_(W * H, 0), scratch_(W * H, 0) {}

std::vector<uint8_t> Rvf6Encoder::intra(const Picture& picture) { return frame(picture, true, {}); }

std::vector<uint8_t> Rvf6Encoder::inter(const Picture& picture, const std::vector<std::pair<int, int>>& motion) {
  return frame(picture, false, motion);
}

std::vector<uint8_t> Rvf6Encoder::frame(const Picture& picture, bool intra,
                                        const std::vector<std::pair<int, int>>& motion) {
  RVF6_Init_All_16();
  uint16_t ql[64], qc[64];
  vorn::rvf6::quantiser(quality_, ql, qc);
  BitWriter bits;
  std::vector<uint16_t> vectors, spirals;
  std::vector<uint8_t> symbols;
  // Whole-block or quarter copy from the reference displaced by (dx, dy):
  // its squared error, or -1 when the source leaves the picture.
  auto copy_error = [&](int x0, int y0, int w, int h, int dx, int dy) {
    const int sx = x0 + dx, sy = y0 + dy;
    // The source must lie inside the picture and wholly above the still band, so no copy ever
    // reads from the band.
    if (sx < 0 || sy < 0 || sx + w > W || sy + h > band_) return -1;
    int e = 0;
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) e += error(decoded_[(sy + r) * W + sx + c], picture[(y0 + r) * W + x0 + c]);
    return e;
  };
  // Allowed squared error per pixel of a copied piece.
  const int threshold = 3 * sq(3 + (100 - quality_) / 10);
  // Zero displacement is tried first, then each hint and its eight neighbours; duplicates are not
  // removed.
  std::vector<std::pair<int, int>> candidates{{0, 0}};
  for (auto [dx, dy] : motion)
    for (int ey = -1; ey <= 1; ++ey)
      for (int ex = -1; ex <= 1; ++ex) candidates.push_back({dx + ex, dy + ey});
  // Source of a copy at displacement (dx, dy): code it as spiral when in
  // range, else as a long vector (reference, variant 0).
  auto spiral_ok = [](int dx, int dy) { return dx >= -31 && dx <= 32 && dy >= -31 && dy <= 32; };
  // A long vector stores 128 - dx in 8 bits and 64 - dy in 7 bits, so it reaches dx -127..128 and
  // dy -63..64.
  auto long_ok = [](int bx, int dx, int dy) {
    const int vy = 64 - dy, vx = 128 - dx;
    (void)bx;
    return vy >= 0 && vy <= 127 && vx >= 0 && vx <= 255;
  };
  // Zero displacement is coded as type 110 (block) or 100 (quarter) with no data. A spiral copy is
  // coded as 00 plus an index in the spiral stream, and anything else as 010000 or 01000 plus (vx
  // << 7) | vy. For example, a block at dx = 40, dy = 0 gives the vector (88 << 7) | 64.
  auto emit_copy = [&](bool block, int bx, int dx, int dy, int kind_offset_y, int kind_offset_x) {
    // Vectors are measured from the block corner; a quarter's displacement
    // is its own, so the long vector adds the quarter's offset.
    if (dx == 0 && dy == 0) {
      if (block) bits.put(0b110, 3);
      else bits.put(0b100, 3);
    } else if (spiral_ok(dx, dy)) {
      bits.put(0b00, 2);
      spirals.push_back(static_cast<uint16_t>(spiral_index(dx, dy)));
    } else {
      if (block) bits.put(0b010000, 6);
      else bits.put(0b01000, 5);
      const int vy = 64 - (dy + kind_offset_y), vx = 128 - (dx + kind_offset_x);
      (void)bx;
      vectors.push_back(static_cast<uint16_t>((vx << 7) | vy));
    }
  };
  const int block_rows = H / 8, block_cols = W / 8;
  for (int by = 0; by < block_rows; ++by) {
    for (int bx = 0; bx < block_cols; ++bx) {
      const int x0 = bx * 8, y0 = by * 8;
      // The still band reuses the zero-displacement block type, so its blocks keep the reference
      // picture's content.
      if (!intra && y0 >= band_) {
        bits.put(0b110, 3);  // the still band
        continue;
      }
      if (!intra) {
        // The search stops early once the average error falls to a quarter of the threshold
        // (threshold * 16 over 64 pixels); the copy is accepted if the average is at most the
        // threshold.
        int best = -1, bdx = 0, bdy = 0;
        for (auto [dx, dy] : candidates) {
          if (!spiral_ok(dx, dy) && !long_ok(bx, dx, dy)) continue;
          const int e = copy_error(x0, y0, 8, 8, dx, dy);
          if (e >= 0 && (best < 0 || e < best)) best = e, bdx = dx, bdy = dy;
          if (best >= 0 && best <= threshold * 16) break;  // good enough
        }
        if (best >= 0 && best <= threshold * 64) {
          emit_copy(true, bx, bdx, bdy, 0, 0);
          continue;
        }
        // Quarters, each copied.
        int qdx[4], qdy[4];
        bool all = true;
        // Quarters are visited top-left, top-right, bottom-left, bottom-right (q & 1 picks the
        // column half, q >> 1 the row half). The loop stops at the first quarter over threshold *
        // 16, and long_ok gets the quarter offset just as emit_copy adds it.
        for (int q = 0; q < 4 && all; ++q) {
          const int qx = x0 + 4 * (q & 1), qy = y0 + 4 * (q >> 1);
          int qb = -1;
          for (auto [dx, dy] : candidates) {
            if (!spiral_ok(dx, dy) && !long_ok(bx, dx + 4 * (q & 1), dy + 4 * (q >> 1))) continue;
            const int e = copy_error(qx, qy, 4, 4, dx, dy);
            if (e >= 0 && (qb < 0 || e < qb)) qb = e, qdx[q] = dx, qdy[q] = dy;
          }
          all = qb >= 0 && qb <= threshold * 16;
        }
        if (all) {
          // The 1110 prefix is followed by the four quarter codes in the same order.
          bits.put(0b1110, 4);
          for (int q = 0; q < 4; ++q) emit_copy(false, bx, qdx[q], qdy[q], 4 * (q >> 1), 4 * (q & 1));
          continue;
        }
      } else if (band_ == H) {
        // A block equal to the one on its left or above is copied.
        auto same = [&](int sx, int sy) {
          for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
              const Rgb a = picture[(y0 + r) * W + x0 + c], b = picture[(sy + r) * W + sx + c];
              if (a.r != b.r || a.g != b.g || a.b != b.b) return false;
            }
          return true;
        };
        if (bx > 0 && same(x0 - 8, y0)) {
          bits.put(0b11100, 5);  // vv = 0, bit 15 = 0: plain
          vectors.push_back(static_cast<uint16_t>((128 + 8) << 7 | 0));
          continue;
        }
        // The left neighbour is tested first, so a block equal to both neighbours is copied from
        // the left.
        if (by > 0 && same(x0, y0 - 8)) {
          bits.put(0b11100, 5);
          vectors.push_back(static_cast<uint16_t>(128 << 7 | 8));
          continue;
        }
      }
      // DCT-coded block.
      bits.put(intra ? 0b110 : 0b011, 3);
      const auto s = dct_symbols(picture, bx, by, ql, qc);
      symbols.insert(symbols.end(), s.begin(), s.end());
    }
  }
  // A negative quality word marks an intra frame, a positive one an inter frame.
  int32_t word = intra ? -quality_ : quality_;
  std::vector<uint8_t> payload = rvf6_payload(word, bits, vectors, spirals, symbols);
  // The payload is decoded against the previous decoded picture, and the swap leaves the new
  // picture in decoded_. Later copies are therefore judged against what the decoder shows, not
  // against the source.
  RVF6_Decompression(payload.data(), static_cast<uint32_t>(payload.size()), decoded_.data(), scratch_.data(), nullptr);
  decoded_.swap(scratch_);
  return payload;
}

}  // namespace rvfenc
