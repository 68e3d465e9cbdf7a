// RVF6 frame decoder: 64 x 51 blocks of 8 x 8 pixels, each DCT-coded or
// made of copied pieces (co-located, spiral, long and short vectors, eight
// variants), from the reference picture or the part of the new picture
// decoded so far.
//
// What the format leaves to the decoder: every stream read is bounded by the
// payload, a coefficient never lands past position 63, a DCT-coded block
// may use at most 512 coefficient symbols (what the encoder's symbol ring
// guarantees), every copy source lies inside its picture (addresses are
// linear: a piece's rows follow one another at the 512-pixel stride), a
// piece copied within the current picture is read whole before it is
// written, and the inter-frame code 1111 is refused.  Arithmetic wraps at 32
// bits as the encoder's; component indices and chroma arguments are
// clamped to their tables.  The first violation stops the picture.
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "rvf6_internal.h"

namespace {

using namespace vorn::rvf6;

// Pixels a row: copy offsets are linear pixel indices, so the pixel at column x, row y is y * 512
// + x (the rows are 1024 bytes).
constexpr int kStride = 512;  // pixels
// 512 * 408 = 208896 pixels, the bound that the last pixel of every copy source is checked
// against.
constexpr int kPixels = kStride * RVF6_HEIGHT;
// Symbols one DCT-coded block may read over its three components together (see dct_block).
constexpr int kBlockSymbols = 512;

// Piece kinds: width and height.
constexpr int kKindW[7] = {8, 4, 8, 4, 2, 4, 2};
// Kind 0 is the whole 8 x 8 block, 1 a 4 x 8 half, 2 an 8 x 4 half, 3 a 4 x 4 quarter, 4 a 2 x 4
// piece, 5 a 4 x 2 piece, 6 a 2 x 2 piece (width x height).
constexpr int kKindH[7] = {8, 8, 4, 4, 4, 2, 2};

// Arithmetic shift of the value as signed, so wrapped negatives floor: sar(0xFFFFFFF0, 4) is
// 0xFFFFFFFF (-1).
inline uint32_t sar(uint32_t v, int n) { return static_cast<uint32_t>(static_cast<int32_t>(v) >> n); }

// One 1-D pass of the shift-add AAN inverse DCT, on 32-bit wrapping values.
inline void idct1(uint32_t* x, int s) {
  // All eight inputs are read before any write, so the pass works in place on a row (s = 1) or a
  // column (s = 8).
  const uint32_t x0 = x[0], x1 = x[s], x2 = x[2 * s], x3 = x[3 * s], x4 = x[4 * s], x5 = x[5 * s],
                 x6 = x[6 * s], x7 = x[7 * s];
  const uint32_t t10 = x0 + x4, t11 = x0 - x4, t13 = x2 + x6;
  // Multiplying by 3 and shifting by 1 scales by 1.5, flooring; the other odd-part factors below
  // are likewise small multipliers over a shift.
  const uint32_t t12 = sar(3u * (x2 - x6), 1) - t13;
  const uint32_t e0 = t10 + t13, e3 = t10 - t13, e1 = t11 + t12, e2 = t11 - t12;
  const uint32_t z13 = x5 + x3, z10 = x5 - x3, z11 = x1 + x7, z12 = x1 - x7;
  const uint32_t o7 = z11 + z13;
  const uint32_t o11 = sar(3u * (z11 - z13), 1);
  const uint32_t sum = z10 + z12;
  // Worked: z12 = 16, z10 = 0 gives sum 16, o10 = (272 - 480) >> 4 = -13 and o12 = 480 >> 4 = 30.
  const uint32_t o10 = sar(17u * z12 - 30u * sum, 4);
  const uint32_t o12 = sar(30u * sum - 40u * z10, 4);
  // The order matters: o6 needs o12 and o7, o5 needs o6, o4 needs o5.
  const uint32_t o6 = o12 - o7, o5 = o11 - o6, o4 = o10 + o5;
  // Outputs pair up as sums and differences of the even and odd parts.
  x[0] = e0 + o7;
  x[7 * s] = e0 - o7;
  x[s] = e1 + o6;
  x[6 * s] = e1 - o6;
  x[2 * s] = e2 + o5;
  x[5 * s] = e2 - o5;
  x[4 * s] = e3 + o4;
  x[3 * s] = e3 - o4;
}

// Undefined for 0; the masks passed in always hold row 0 and column 0, set by the DC store that
// component always makes.
inline int highest_bit(unsigned v) { return 31 - __builtin_clz(v); }

// Bit 8 + r of `mask` marks row r, bit c column c, as holding a stored coefficient; with only the
// DC stored (0x0101), b[0] is copied to all 64 places and no pass runs.
void idct(uint32_t* b, unsigned mask) {
  if (mask == 0x0101) {
    const uint32_t dc = b[0];
    for (int i = 1; i < 64; ++i) b[i] = dc;
    return;
  }
  const unsigned rows = mask >> 8, cols = mask & 0xFF;
  // Picks which direction runs first; compared as signed bytes, so a mask with row or column 7
  // counts as negative: rows 0x81 against cols 0x03 gives -127 < 3, rows first.
  if (static_cast<int8_t>(rows) < static_cast<int8_t>(cols)) {
    // Only rows up to the highest marked one are transformed: an all-zero row stays all zero
    // through idct1, so skipping it is exact.
    for (int r = 0, h = highest_bit(rows); r <= h; ++r) idct1(b + 8 * r, 1);
    // With only row 0 left non-zero, each column pass would give its top value at all eight places
    // (every even term equals x0, every odd term is 0), so copying row 0 down gives the same
    // result.
    if (rows == 1)
      for (int r = 1; r < 8; ++r) std::memcpy(b + 8 * r, b, 8 * sizeof *b);
    else
      for (int c = 0; c < 8; ++c) idct1(b + c, 8);
  } else {
    // The mirror case: columns first, then a copy across when only column 0 is non-zero, else the
    // row passes.
    for (int c = 0, h = highest_bit(cols); c <= h; ++c) idct1(b + c, 8);
    if (cols == 1)
      for (int r = 0; r < 8; ++r)
        for (int c = 1; c < 8; ++c) b[8 * r + c] = b[8 * r];
    else
      for (int r = 0; r < 8; ++r) idct1(b + 8 * r, 1);
  }
}

inline int clampi(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Y, Cb and Cr are wrapped 32-bit samples scaled by 16; u and v are clamped to -256..511 so that
// index + 256 lies in 0..767, and each channel to -64..127 so that its index lies in 192..383.
inline uint16_t pixel(const Tables& t, uint32_t Y, uint32_t Cb, uint32_t Cr) {
  const int y = static_cast<int32_t>(sar(Y, 4)) + 128;
  const int u = clampi(static_cast<int32_t>(sar(Cb, 4)), -256, 511);
  const int v = clampi(static_cast<int32_t>(sar(Cr, 4)), -256, 511);
  const int cr = t.cr[v + 256], cb3 = t.cb3[u + 256];
  // The blue term comes from the unclamped Cb shifted by 3 only; the clamp on b afterwards keeps
  // its index in range.
  const int cb2 = static_cast<int32_t>(sar(Cb, 3));
  const int r = clampi((y + cr) >> 2, -64, 127);
  const int g = clampi((y - (cr >> 1) - cb3) >> 2, -64, 127);
  const int b = clampi((y + cb2) >> 2, -64, 127);
  return static_cast<uint16_t>(t.red[r + 256] | t.green[g + 256] | t.blue[b + 256]);
}

// The same when every sample lies in -4096..4095: then every table index
// is within its table, and no clamp is needed.
inline uint16_t pixel_in_range(const Tables& t, int32_t Y, int32_t Cb, int32_t Cr) {
  // Here y lies in -128..383 and u, v in -256..255, so every index stays within the ranges pixel()
  // clamps to.
  const int y = (Y >> 4) + 128, u = Cb >> 4, v = Cr >> 4;
  const int cr = t.cr[v + 256], cb3 = t.cb3[u + 256], cb2 = Cb >> 3;
  return static_cast<uint16_t>(t.red[((y + cr) >> 2) + 256] | t.green[((y - (cr >> 1) - cb3) >> 2) + 256] |
                               t.blue[((y + cb2) >> 2) + 256]);
}

}  // namespace

namespace vorn::rvf6 {
namespace {

#if defined(__SSE2__)
// Run-time choice of the SSE2 conversion, on by default when it is built; use_vectors switches it.
bool g_vectors = true;

// trunc(x / d) for |x| small enough that the rounded-up reciprocal k of d
// (65536 / d) gives it exactly: 4088 for d = 10, 256 for d = 3.
inline __m128i div_trunc(__m128i x, __m128i k) {
  // Takes |x| through the sign mask, keeps the high 16 bits of |x| * k, and restores the sign, so
  // the quotient truncates toward zero: x = -25, k = 6554 gives 25 * 6554 >> 16 = 2, so -2.
  const __m128i sign = _mm_srai_epi16(x, 15);
  const __m128i q = _mm_mulhi_epi16(_mm_sub_epi16(_mm_xor_si128(x, sign), sign), k);
  return _mm_sub_epi16(_mm_xor_si128(q, sign), sign);
}

// Clamps a lane to 0..c.max, then shifts it right by c.down and left by c.up into its place in the
// 16-bit pixel.
inline __m128i pack_channel(__m128i i, const Channel& c) {
  const __m128i v = _mm_min_epi16(_mm_max_epi16(i, _mm_setzero_si128()), _mm_set1_epi16(c.max));
  return _mm_sll_epi16(_mm_srl_epi16(v, _mm_cvtsi32_si128(c.down)), _mm_cvtsi32_si128(c.up));
}

// Eight samples of one row as 16-bit lanes (saturated, so that a sample
// out of range stays out of range).
inline __m128i row16(const int32_t* s) {
  // The signed pack saturates to -32768..32767, so a 32-bit sample beyond 16 bits still fails the
  // range test below.
  return _mm_packs_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4)));
}

// Eight pixels at a time, as pixel_in_range gives them: the chroma terms
// by reciprocal multiplication instead of their tables, the packing by its
// rule instead of its tables.  A row with a sample outside -4096..4095
// goes through pixel(), which clamps.
void convert_block_sse2(const int32_t* s, uint16_t* d) {
  const Tables& t = tables();
  const __m128i lo = _mm_set1_epi16(-4096), hi = _mm_set1_epi16(4095);
  for (int r = 0; r < 8; ++r, d += kStride) {
    const int32_t* row = s + 8 * r;
    const __m128i Y = row16(row), Cb = row16(row + 64), Cr = row16(row + 128);
    // The minimum and maximum over all three components of the row; any lane outside -4096..4095
    // sends the whole row through pixel().
    const __m128i low = _mm_min_epi16(_mm_min_epi16(Y, Cb), Cr), high = _mm_max_epi16(_mm_max_epi16(Y, Cb), Cr);
    if (_mm_movemask_epi8(_mm_or_si128(_mm_cmplt_epi16(low, lo), _mm_cmpgt_epi16(high, hi)))) {
      for (int x = 0; x < 8; ++x)
        d[x] = pixel(t, static_cast<uint32_t>(row[x]), static_cast<uint32_t>(row[64 + x]),
                     static_cast<uint32_t>(row[128 + x]));
      continue;
    }
    // The same y as pixel_in_range: (Y >> 4) + 128.
    const __m128i y = _mm_add_epi16(_mm_srai_epi16(Y, 4), _mm_set1_epi16(128));
    // cr is trunc((16 * (Cr >> 4) + 8) / 10); with Cr >> 4 in -256..255 the dividend reaches at
    // most 4088 in magnitude, the bound the reciprocal 6554 is exact for.
    const __m128i cr = div_trunc(_mm_add_epi16(_mm_slli_epi16(_mm_srai_epi16(Cr, 4), 4), _mm_set1_epi16(8)),
                                 _mm_set1_epi16(6554));
    // cb3 is trunc((Cb >> 4) / 3), with a dividend of magnitude at most 256.
    const __m128i cb3 = div_trunc(_mm_srai_epi16(Cb, 4), _mm_set1_epi16(21846));
    const __m128i cb2 = _mm_srai_epi16(Cb, 3);
    const __m128i red = _mm_srai_epi16(_mm_add_epi16(y, cr), 2);
    const __m128i green = _mm_srai_epi16(_mm_sub_epi16(_mm_sub_epi16(y, _mm_srai_epi16(cr, 1)), cb3), 2);
    const __m128i blue = _mm_srai_epi16(_mm_add_epi16(y, cb2), 2);
    // The three packed channels ORed together make eight pixels, stored unaligned into the
    // destination row.
    const __m128i px = _mm_or_si128(_mm_or_si128(pack_channel(red, t.channel[0]), pack_channel(green, t.channel[1])),
                                    pack_channel(blue, t.channel[2]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), px);
  }
}
#else
bool g_vectors = false;
#endif

}  // namespace

// Samples are laid out Y at 0..63, Cb at 64..127, Cr at 128..191, rows of 8; destination rows are
// kStride apart. Decides once for the whole block: lo and hi start at 0, and any sample out of
// range sends every pixel through pixel().
void convert_block_portable(const int32_t* s, uint16_t* d) {
  const Tables& t = tables();
  int32_t lo = 0, hi = 0;
  for (int i = 0; i < 3 * 64; ++i) {
    lo = std::min(lo, s[i]);
    hi = std::max(hi, s[i]);
  }
  if (lo >= -4096 && hi <= 4095) {
    for (int r = 0; r < 8; ++r)
      for (int x = 0; x < 8; ++x) {
        const int i = 8 * r + x;
        d[r * kStride + x] = pixel_in_range(t, s[i], s[64 + i], s[128 + i]);
      }
    return;
  }
  for (int r = 0; r < 8; ++r)
    for (int x = 0; x < 8; ++x) {
      const int i = 8 * r + x;
      d[r * kStride + x] = pixel(t, static_cast<uint32_t>(s[i]), static_cast<uint32_t>(s[64 + i]),
                                 static_cast<uint32_t>(s[128 + i]));
    }
}

// Called on a block after its inverse DCT; the SSE2 path decides row by row, the portable one
// block by block.
void convert_block(const int32_t* s, uint16_t* d) {
#if defined(__SSE2__)
  if (g_vectors) return convert_block_sse2(s, d);
#endif
  convert_block_portable(s, d);
}

// Whether the SSE2 conversion was compiled in.
bool vectors_built() {
#if defined(__SSE2__)
  return true;
#else
  return false;
#endif
}

// Returns the previous setting; asking for vectors where they were not built leaves them off.
bool use_vectors(bool on) {
  const bool was = g_vectors;
  g_vectors = on && vectors_built();
  return was;
}

}  // namespace vorn::rvf6

namespace {

// Piece position within its block, by piece number, for each kind used as a
// sub-piece: quarters, 4 x 2 and 2 x 4 pieces of a quarter, 2 x 2 pieces.
inline int quarter_at(int q) { return 4 * (q >> 1) * kStride + 4 * (q & 1); }

// Decodes one frame: the payload holds a bit stream of block types, a stream of 16-bit vector
// words, a stream of packed spiral indices and a range of 4-bit coefficient symbols, each read
// through its own cursor. Any failed read sets bad_, which stays set; run() stops after the block
// in which it was set.
class Frame {
 public:
  // The payload, reference and destination are borrowed for the call; the tables are fetched once.
  Frame(const uint8_t* p, uint32_t size, const uint16_t* ref, uint16_t* dst)
      : p_(p), size_(size), ref_(ref), dst_(dst), t_(tables()), zz_(zigzag()) {}

  int run() {
    // 24 bytes: the quality word and five 32-bit offsets.
    if (size_ < 24) return -1;
    // A negative word marks an intra frame whose quality is its magnitude, capped at 100: -40
    // gives quality 40, -300 gives 100.
    const int32_t q = static_cast<int32_t>(load32(0));
    uint32_t off[5];
    for (int i = 0; i < 5; ++i) {
      off[i] = load32(4 + 4 * i);
      // Each stream start must lie inside the payload; each reader then checks its own further
      // reads.
      if (off[i] > size_) return -1;
    }
    // off[3]..off[4] is the byte range of the coefficient symbols, two per byte.
    if (off[3] > off[4]) return -1;
    // The bit stream starts at off[0], the vector words at off[1], the spiral indices at off[2].
    bits_pos_ = off[0];
    vec_pos_ = off[1];
    idx_pos_ = off[2];
    multipliers(q < 0 ? (q < -100 ? 100 : -q) : q, ml_, mc_);
    unpack(off[3], off[4]);
    const bool intra = q < 0;
    // The bit reader is primed once; it refills itself after each 32 bits.
    fetch();
    // Blocks run in raster order, 51 rows of 64, so the part of the new picture decoded so far is
    // every block above and those to the left.
    for (int by = 0; by < RVF6_HEIGHT / 8; ++by) {
      for (int bx = 0; bx < kStride / 8; ++bx) {
        bx_ = bx;
        by_ = by;
        corner_ = by * 8 * kStride + bx * 8;
        if (intra)
          intra_block();
        else
          inter_block();
        // Pixels already written stay when a block fails.
        if (bad_) return -1;
      }
    }
    return 0;
  }

 private:
  // No bounds check: callers check `at + 4` against size_ first.
  uint32_t load32(uint32_t at) const {
    return p_[at] | (p_[at + 1] << 8) | (p_[at + 2] << 16) | (static_cast<uint32_t>(p_[at + 3]) << 24);
  }

  // ---- streams ----
  // The next word of block types; past the stream's end only a bit read
  // fails.
  void fetch() {
    // With fewer than 4 bytes left the stream is spent: left_ = 0 makes the next bit() fail, and
    // trailing bytes are never read.
    if (bits_pos_ + 4 > size_) {
      left_ = 0;
      return;
    }
    word_ = load32(bits_pos_);
    bits_pos_ += 4;
    left_ = 32;
  }
  // Bits are taken most significant first from little-endian words.
  unsigned bit() {
    if (left_ == 0) {
      bad_ = true;
      return 0;
    }
    const unsigned b = word_ >> 31;
    word_ <<= 1;
    // Refilling right after the 32nd bit means a stream that ends at a word boundary fails only
    // when one more bit is asked for.
    if (--left_ == 0) fetch();
    return b;
  }
  unsigned bits(int n) {
    unsigned v = 0;
    while (n--) v = (v << 1) | bit();
    return v;
  }
  unsigned vector_word() {
    if (vec_pos_ + 2 > size_) {
      bad_ = true;
      return 0;
    }
    // Little-endian 16-bit word.
    const unsigned w = p_[vec_pos_] | (p_[vec_pos_ + 1] << 8);
    vec_pos_ += 2;
    return w;
  }
  // Every 3 bytes hold two 12-bit indices, the low 12 bits first: bytes 0x34 0x12 0xAB give 0x234,
  // then 0xAB1 on the next call.
  int spiral_index() {
    if (parity_) {
      parity_ = 0;
      return pending_;
    }
    if (idx_pos_ + 3 > size_) {
      bad_ = true;
      return 0;
    }
    const uint32_t g = p_[idx_pos_] | (p_[idx_pos_ + 1] << 8) | (p_[idx_pos_ + 2] << 16);
    idx_pos_ += 3;
    parity_ = 1;
    pending_ = static_cast<int>(g >> 12);
    return static_cast<int>(g & 0xFFF);
  }
  // Each byte gives its low nibble, then its high nibble, as two symbols.
  void unpack(uint32_t from, uint32_t to) {
    std::vector<uint8_t>& s = symbols();
    s.resize(2 * static_cast<size_t>(to - from));
    uint8_t* o = s.data();
    for (uint32_t i = from; i < to; ++i) {
      *o++ = p_[i] & 15;
      *o++ = p_[i] >> 4;
    }
    sym_ = s.data();
    sym_end_ = o;
  }
  // One buffer reused by every frame, so it keeps the capacity of the largest symbol range seen.
  static std::vector<uint8_t>& symbols() {
    static std::vector<uint8_t> s;
    return s;
  }
  // Bounded by sym_limit_, which dct_block sets for each block.
  unsigned sym() {
    if (sym_ >= sym_limit_) {
      bad_ = true;
      return 0;
    }
    return *sym_++;
  }

  // ---- copies ----
  // Copies the piece of `kind` at destination offset `at` from `src` (the
  // reference or the destination) at `from`, through `variant`.
  void copy(int kind, int variant, int at, bool current, int from) {
    const int w = kKindW[kind], h = kKindH[kind];
    const int last = variant < 4 ? from + (h - 1) * kStride + (w - 1) : from + (w - 1) * kStride + (h - 1);
    if (from < 0 || last >= kPixels) {
      bad_ = true;
      return;
    }
    const uint16_t* s = current ? dst_ : ref_;
    uint16_t* d = dst_ + at;
    // Only an untransformed copy from the reference goes straight row by row; the other copies go
    // through tmp, so a source inside the new picture is read whole before any pixel is written.
    if (variant == 0 && !current) {
      for (int r = 0; r < h; ++r) std::memcpy(d + r * kStride, s + from + r * kStride, 2 * w);
      return;
    }
    int base, dr, dc;
    // Variant 0 copies as is, 1 mirrors left-right, 2 top-bottom, 3 both; 4..7 read across the
    // source's columns: variant 7 gives tmp[r][c] = source[c * kStride + r].
    switch (variant) {
      case 0: base = 0, dr = kStride, dc = 1; break;
      case 1: base = w - 1, dr = kStride, dc = -1; break;
      case 2: base = (h - 1) * kStride, dr = -kStride, dc = 1; break;
      case 3: base = (h - 1) * kStride + w - 1, dr = -kStride, dc = -1; break;
      case 4: base = (w - 1) * kStride + h - 1, dr = -1, dc = -kStride; break;
      case 5: base = (w - 1) * kStride, dr = 1, dc = -kStride; break;
      case 6: base = h - 1, dr = -1, dc = kStride; break;
      default: base = 0, dr = 1, dc = kStride; break;
    }
    // Large enough for an 8 x 8 piece.
    uint16_t tmp[64];
    const uint16_t* o = s + from + base;
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) tmp[r * w + c] = o[r * dr + c * dc];
    for (int r = 0; r < h; ++r) std::memcpy(d + r * kStride, tmp + r * w, 2 * w);
  }
  void colocated(int kind, int at) { copy(kind, 0, at, false, at); }
  // The spiral table gives a linear offset from the piece's own position, indexed by the next
  // 12-bit index.
  void spiral(int kind, int at) { copy(kind, 0, at, false, at + t_.spiral[spiral_index()]); }
  // Long vector: kinds 0 to 3; in intra frames `variant` holds the two
  // variant bits and bit 15 of the word completes it.
  void long_copy(int kind, int at, int variant, bool intra) {
    // Bits 0..6 give vy (0..127), bits 7..14 vx (0..255), bit 15 the flag used below.
    const unsigned w = vector_word();
    const int vy = w & 127, vx = (w >> 7) & 255;
    const bool high = (w >> 15) != 0;
    // The column wraps modulo 512: bx = 0, vx = 200 gives -72 & 511 = 440.
    const int col = (8 * bx_ + 128 - vx) & 511;
    bool current;
    int row;
    if (intra) {
      variant = 2 * variant + high;
      current = true;
    } else {
      current = high;
    }
    // Rows count from the block's top: a reference source lies 64 - vy rows from it (+64 down to
    // -63), a current one vy rows above (or above row 4 for kinds other than 0).
    if (current)
      row = 8 * by_ + (kind == 0 ? 0 : 4) - vy;
    else
      row = 8 * by_ + 64 - vy;
    // A row above the picture is refused here; one past its bottom fails copy's last-pixel check.
    if (row < 0) {
      bad_ = true;
      return;
    }
    copy(kind, variant, at, current, row * kStride + col);
  }
  void short_copy(int kind, int at, bool intra) {
    const unsigned w = vector_word();
    // Bits 0..11 index the short tables, 12..14 give the variant, 15 chooses the new picture in
    // inter frames; intra frames always copy from the new picture. Offsets are from the block's
    // corner, not the piece's.
    const int i = w & 0xFFF, variant = (w >> 12) & 7;
    const bool current = intra || (w >> 15) != 0;
    copy(kind, variant, at, current, corner_ + (current ? t_.short_cur[i] : t_.short_ref[i]));
  }

  // ---- DCT-coded blocks ----
  void component(uint32_t* b, unsigned& mask, const int32_t* m) {
    auto store = [&](int& k, int v) {
      if (k > 63) {
        bad_ = true;
        return;
      }
      const int n = zz_[k];
      // The value is scaled by the multiplier at coded position k and stored at natural position
      // n, and row n >> 3 and column n & 7 are marked in the mask.
      b[n] = static_cast<uint32_t>(v * m[k]);
      mask |= (1u << (8 + (n >> 3))) | (1u << (n & 7));
      ++k;
    };
    // A 2-bit code gives +1, +2, -2 or -1.
    static constexpr int kPair[4] = {1, 2, -2, -1};
    // Symbols 0..7 give 1..8 and 8..15 give -8..-1.
    auto S = [](unsigned n) { return n < 8 ? static_cast<int>(n) + 1 : static_cast<int>(n) - 16; };
    // The high nibble sign-extended, times 16, plus the low nibble: h = 15, l = 8 gives -1 * 16 +
    // 8 = -8.
    auto signed_byte = [](unsigned h, unsigned l) { return ((static_cast<int>(h) ^ 8) - 8) * 16 + static_cast<int>(l); };
    int k = 0;
    const unsigned h = sym(), l = sym();
    store(k, signed_byte(h, l));
    for (;;) {
      if (bad_) return;
      const unsigned tok = sym();
      switch (tok) {
        // Token 0 ends the component, 1 skips five positions, 14 skips one.
        case 0: return;
        case 1: k += 5; continue;
        case 14: k += 1; continue;
        // Skips tok / 2 positions (1..3) and stores +1, or -1 for odd tokens: token 5 skips 2 and
        // stores -1.
        case 2: case 3: case 4: case 5: case 6: case 7:
          k += static_cast<int>(tok) / 2;
          store(k, tok & 1 ? -1 : 1);
          break;
        // Skips ((a >> 2) & 3) + 1 positions, then stores two to five values of kPair: a & 3 = 0
        // gives 2, 1 gives 3, 2 gives 4, 3 gives 5.
        case 8: {
          const unsigned a = sym(), p = sym();
          k += static_cast<int>((a >> 2) & 3) + 1;
          store(k, kPair[p >> 2]);
          store(k, kPair[p & 3]);
          if ((a & 3) == 1) store(k, kPair[sym() >> 2]);
          if ((a & 3) >= 2) {
            const unsigned e = sym();
            store(k, kPair[e >> 2]);
            store(k, kPair[e & 3]);
            if ((a & 3) == 3) store(k, kPair[sym() >> 2]);
          }
          break;
        }
        // Skips as token 8, then stores (a & 3) + 1 values of S.
        case 9: {
          const unsigned a = sym();
          k += static_cast<int>((a >> 2) & 3) + 1;
          for (unsigned i = 0; i <= (a & 3); ++i) store(k, S(sym()));
          break;
        }
        case 10: {
          const unsigned p = sym();
          store(k, kPair[p >> 2]);
          store(k, kPair[p & 3]);
          break;
        }
        // Stores tok - 10 values of S (1..3), with no skip.
        case 11: case 12: case 13:
          for (unsigned i = 10; i < tok; ++i) store(k, S(sym()));
          break;
        // Escape: a full signed byte at the current position.
        default: {  // 15
          const unsigned hh = sym(), ll = sym();
          store(k, signed_byte(hh, ll));
          break;
        }
      }
      if (k == 64) return;
    }
  }

  void dct_block(int at) {
    uint32_t c[3 * 64] = {};  // Y, Cb, Cr
    unsigned mask[3] = {0, 0, 0};
    // The three components together may read at most 512 symbols from here, and never past the
    // symbol range.
    sym_limit_ = sym_end_ - sym_ > kBlockSymbols ? sym_ + kBlockSymbols : sym_end_;
    component(c, mask[0], ml_);
    component(c + 64, mask[1], mc_);
    component(c + 128, mask[2], mc_);
    if (bad_) return;
    uint16_t* d = dst_ + at;
    // With only DC values in all three components the block is one colour, converted once and
    // copied to all 64 pixels.
    if (mask[0] == 0x0101 && mask[1] == 0x0101 && mask[2] == 0x0101) {
      const uint16_t px = pixel(t_, c[0], c[64], c[128]);
      for (int r = 0; r < 8; ++r)
        for (int x = 0; x < 8; ++x) d[r * kStride + x] = px;
      return;
    }
    for (int i = 0; i < 3; ++i) idct(c + 64 * i, mask[i]);
    // The three coefficient planes become the Y, Cb and Cr samples of convert_block.
    convert_block(reinterpret_cast<const int32_t*>(c), d);
  }

  // ---- inter frames ----
  void inter_block() {
    // Codes: 00 spiral, 010 long copy with 3 variant bits, 011 DCT, 100 two 8 x 4 halves, 101 two
    // 4 x 8 halves, 110 co-located, 1110 four quarters.
    const int at = corner_;
    if (!bit()) {
      if (!bit()) return spiral(0, at);
      if (!bit()) return long_copy(0, at, static_cast<int>(bits(3)), false);
      return dct_block(at);
    }
    if (!bit()) {
      if (!bit()) {
        inter_half(2, at, 0);
        inter_half(2, at, 1);
      } else {
        inter_half(1, at, 0);
        inter_half(1, at, 1);
      }
      return;
    }
    if (!bit()) return colocated(0, at);
    if (!bit()) {
      for (int q = 0; q < 4; ++q) inter_quarter(q);
      return;
    }
    bad_ = true;  // 1111 is not a code
  }
  // kind 2 (8 x 4, index 0 top, 1 bottom) or 1 (4 x 8, 0 left, 1 right).
  void inter_half(int kind, int block, int index) {
    // Codes: 00 spiral, 01 long copy, 10 its two quarters, 11 co-located; the lower or right half
    // sits 4 rows or 4 pixels on.
    const int at = block + (kind == 2 ? 4 * index * kStride : 4 * index);
    if (!bit()) {
      if (!bit()) return spiral(kind, at);
      return long_copy(kind, at, static_cast<int>(bits(3)), false);
    }
    if (!bit()) {
      if (kind == 2) {
        inter_quarter(2 * index);
        inter_quarter(2 * index + 1);
      } else {
        inter_quarter(index);
        inter_quarter(index + 2);
      }
      return;
    }
    colocated(kind, at);
  }
  void inter_quarter(int q) {
    if (bad_) return;
    // Codes: 00 spiral, 01 long copy, 100 co-located, 101, 110 and 111 split as marked.
    const int at = corner_ + quarter_at(q);
    if (!bit()) {
      if (!bit()) return spiral(3, at);
      return long_copy(3, at, static_cast<int>(bits(3)), false);
    }
    const unsigned b1 = bit(), b2 = bit();
    if (!b1 && !b2) return colocated(3, at);
    if (!b1) {  // 101: 4 x 2 pieces, top then bottom
      inter_small(5, at);
      inter_small(5, at + 2 * kStride);
    } else if (!b2) {  // 110: 2 x 4 pieces, left then right
      inter_small(4, at);
      inter_small(4, at + 2);
    } else {
      for (int j = 0; j < 4; ++j) inter_tiny(at + 2 * (j >> 1) * kStride + 2 * (j & 1));
    }
  }
  // Codes: 0 spiral, 10 short copy, 110 co-located, 111 two 2 x 2 pieces, side by side for a 4 x 2
  // piece and stacked for a 2 x 4 one.
  void inter_small(int kind, int at) {
    if (bad_) return;
    if (!bit()) return spiral(kind, at);
    if (!bit()) return short_copy(kind, at, false);
    if (!bit()) return colocated(kind, at);
    const int second = kind == 5 ? 2 : 2 * kStride;
    inter_tiny(at);
    inter_tiny(at + second);
  }
  // Codes: 0 spiral, 10 short copy, 11 co-located.
  void inter_tiny(int at) {
    if (bad_) return;
    if (!bit()) return spiral(6, at);
    if (!bit()) return short_copy(6, at, false);
    colocated(6, at);
  }

  // ---- intra frames ----
  void intra_block() {
    // Codes: 00 two 8 x 4 halves, 01 two 4 x 8 halves, 10 four quarters, 110 DCT, 111 long copy
    // with two variant bits.
    const int at = corner_;
    const unsigned b1 = bit(), b2 = bit();
    if (!b1) {
      if (!b2) {
        intra_half(2, at, 0);
        intra_half(2, at, 1);
      } else {
        intra_half(1, at, 0);
        intra_half(1, at, 1);
      }
      return;
    }
    if (!b2) {
      for (int q = 0; q < 4; ++q) intra_quarter(q);
      return;
    }
    if (!bit()) return dct_block(at);
    long_copy(0, at, static_cast<int>(bits(2)), true);
  }
  void intra_half(int kind, int block, int index) {
    if (bad_) return;
    // Code 1 is a long copy of the half, 0 its two quarters.
    const int at = block + (kind == 2 ? 4 * index * kStride : 4 * index);
    if (bit()) return long_copy(kind, at, static_cast<int>(bits(2)), true);
    if (kind == 2) {
      intra_quarter(2 * index);
      intra_quarter(2 * index + 1);
    } else {
      intra_quarter(index);
      intra_quarter(index + 2);
    }
  }
  void intra_quarter(int q) {
    if (bad_) return;
    const int at = corner_ + quarter_at(q);
    // Codes: 00 long copy, 01 two 4 x 2 pieces, 10 two 2 x 4 pieces, 11 four 2 x 2 short copies.
    const unsigned b1 = bit(), b2 = bit();
    if (!b1 && !b2) return long_copy(3, at, static_cast<int>(bits(2)), true);
    if (!b1) {
      intra_small(5, at);
      intra_small(5, at + 2 * kStride);
    } else if (!b2) {
      intra_small(4, at);
      intra_small(4, at + 2);
    } else {
      for (int j = 0; j < 4; ++j) short_copy(6, at + 2 * (j >> 1) * kStride + 2 * (j & 1), true);
    }
  }
  void intra_small(int kind, int at) {
    if (bad_) return;
    // Code 0 is a short copy of the whole piece, 1 two 2 x 2 short copies.
    if (!bit()) return short_copy(kind, at, true);
    const int second = kind == 5 ? 2 : 2 * kStride;
    short_copy(6, at, true);
    short_copy(6, at + second, true);
  }

  const uint8_t* p_;
  uint32_t size_;
  const uint16_t* ref_;
  uint16_t* dst_;
  const Tables& t_;
  const uint8_t* zz_;
  bool bad_ = false;
  uint32_t bits_pos_ = 0, word_ = 0;
  int left_ = 0;
  uint32_t vec_pos_ = 0, idx_pos_ = 0;
  // The second index of the last triple read, waiting while parity_ is 1.
  int parity_ = 0, pending_ = 0;
  const uint8_t* sym_ = nullptr;
  const uint8_t* sym_end_ = nullptr;
  const uint8_t* sym_limit_ = nullptr;
  // Coefficient multipliers for luminance and chrominance, by coded position, from the frame's
  // quality.
  int32_t ml_[64], mc_[64];
  // corner_ is the linear pixel offset of the current block's top-left pixel.
  int bx_ = 0, by_ = 0, corner_ = 0;
};

// Set once the tables are built; a decode before any set-up builds them for RGB565.
bool g_ready = false;

// Builds every table the decoder reads; they serve every later frame until the other set-up entry
// rebuilds them for its format.
void init(bool rgb555) {
  build_color_tables();
  build_packing(rgb555);
  build_motion_tables();
  g_ready = true;
}

}  // namespace

GL_EXPORT void RVF6_Init_All_16() { init(false); }
GL_EXPORT void RVF6_Init_All_15() { init(true); }

GL_EXPORT int RVF6_Decompression(const void* frame, uint32_t frame_size, const void* reference, void* destination,
                                 void* second) {
  // A null buffer fails before any table is built.
  if (!frame || !reference || !destination) return -1;
  if (!g_ready) RVF6_Init_All_16();
  Frame f(static_cast<const uint8_t*>(frame), frame_size, static_cast<const uint16_t*>(reference),
          static_cast<uint16_t*>(destination));
  const int result = f.run();
  // The copy is made even after -1, so `second` then holds the partly decoded picture.
  if (second) std::memcpy(second, destination, RVF6_PICTURE_BYTES);
  return result;
}

GL_EXPORT void RVF6_Decompression_Warp(int32_t, int32_t) {}
GL_EXPORT void GL_RVF6_Init_All_16() { RVF6_Init_All_16(); }
GL_EXPORT void GL_RVF6_Init_All_15() { RVF6_Init_All_15(); }
GL_EXPORT void GL_RVF6_Decompression_Warp(int32_t a, int32_t b) { RVF6_Decompression_Warp(a, b); }
