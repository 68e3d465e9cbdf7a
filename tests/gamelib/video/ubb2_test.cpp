// UBB2 decoder: the format's cases on small payloads, the library decoder
// against the literal one on random well-formed payloads and on encoded
// scenes, and broken payloads refused without touching memory outside.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "reference.h"
#include "rvfenc/rvfenc.h"
#include "vorn/gl_codecs.h"

namespace {

// Picture buffers with their spare rows: row 0 of the picture is buffer
// row 1.
struct Buffers {
  int w, h;
  std::vector<uint8_t> ref, dst;
  // Both buffers hold h + 4 rows of w bytes: one spare row above the picture and three below, so a
  // picture row r lives at buffer row r + 1. Seeding both with random bytes lets a test tell
  // copied or written pixels from untouched ones.
  Buffers(int w_, int h_, uint32_t seed = 1) : w(w_), h(h_), ref(size_t(w_) * (h_ + 4)), dst(ref.size()) {
    std::mt19937 rng(seed);
    for (auto& v : ref) v = static_cast<uint8_t>(rng());
    for (auto& v : dst) v = static_cast<uint8_t>(rng());
  }
  int decode(const std::vector<uint8_t>& p) {
    return dcpt_ubb_frame(p.data(), static_cast<uint32_t>(p.size()), ref.data() + w, dst.data() + w, w, h);
  }
  // A row of -1 reaches the spare row above, and rows h to h + 2 reach the spare rows below.
  uint8_t& d(int row, int col) { return dst[size_t(row + 1) * w + col]; }
  uint8_t& r(int row, int col) { return ref[size_t(row + 1) * w + col]; }
};

TEST(Ubb2, EndOfPictureAtOnceWritesNothing) {
  for (uint8_t mode : {0, 1}) {
    Buffers b(320, 20);
    const auto before = b.dst;
    // After the leading byte, a mode byte of 0 or 1 ends the picture with no strip decoded.
    EXPECT_EQ(b.decode({0, mode}), 0);
    EXPECT_EQ(b.dst, before);
  }
}

TEST(Ubb2, SkipsCopyRowsFromThePreviousPicture) {
  Buffers b(320, 20);
  const auto before = b.dst;
  // Mode 2 is a strip of 2 rows. The two 0x20 operations skip 0xFF + 1 = 256 and then 0x3F + 1 =
  // 64 columns, covering exactly 320. 0xE0 0x01 then ends the picture.
  ASSERT_EQ(b.decode({0x00, 0x02, 0x20, 0xFF, 0x20, 0x3F, 0xE0, 0x01}), 0);
  for (int c = 0; c < 320; ++c) {
    EXPECT_EQ(b.d(0, c), b.r(0, c));
    EXPECT_EQ(b.d(1, c), b.r(1, c));
  }
  EXPECT_TRUE(std::equal(before.begin() + 3 * 320, before.end(), b.dst.begin() + 3 * 320));  // rows 2.. untouched
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + 320, b.dst.begin()));             // spare row above
}

TEST(Ubb2, WindowZeroIndex136IsThePiecesOwnPlace) {
  Buffers b(320, 20);
  // Mode 5 gives 2 rows and an 8-bit window index. The block byte 0x03 is isometry 0 with size 3,
  // so width 4. Window 0 starts at (-8, -8) and is 16 wide, so index 136 gives (-8 + 136 / 16, -8
  // + 136 % 16) = (0, 0). The skips of 256 and 60 then complete 4 + 316 = 320 columns.
  ASSERT_EQ(b.decode({0x00, 0x05, 0x03, 0x88, 0x20, 0xFF, 0x20, 0x3B, 0xE0, 0x01}), 0);
  for (int row = 0; row < 2; ++row)
    for (int c = 0; c < 320; ++c) ASSERT_EQ(b.d(row, c), b.r(row, c));
  // Window 8 index 255 is (1, 1); window 0 index 0 is (-8, -8).
  Buffers c(320, 40);
  // Mode 31 is a 4-row strip in window 8, which starts at (-14, -14) and is 16 wide, so index 255
  // is (1, 1). Modes below 32 read the previous picture, which is why the expected values below
  // come from r().
  ASSERT_EQ(c.decode({0x00, 0x1F, 0x20, 0x1F, 0x00, 0xFF, 0x20, 0xFF, 0x20, 0x1E, 0xE0, 0x04,  // rows 0-3
                      0x20, 0xFF, 0x20, 0x3F, 0xE0, 0x07,                                      // rows 4-7
                      0x20, 0x1F, 0x00, 0x00, 0x20, 0xFF, 0x20, 0x1E, 0xE0, 0x01}),            // rows 8-11
            0);
  EXPECT_EQ(c.d(0, 32), c.r(1, 33));
  EXPECT_EQ(c.d(3, 32), c.r(4, 33));
  EXPECT_EQ(c.d(8, 32), c.r(0, 24));
  EXPECT_EQ(c.d(11, 32), c.r(3, 24));
}

TEST(Ubb2, LiteralsFillsAndLongRuns) {
  Buffers b(320, 8);
  std::vector<uint8_t> p{0x00, 0x02, 0xA0, 0xFF};
  for (int i = 0; i < 257 * 2; ++i) p.push_back(static_cast<uint8_t>(i * 7));
  // 0x60 writes one column from one byte per row. 0xE0 0x00 n v fills n + 1 columns with v, here
  // columns 258 to 319. An 0xE0 followed by anything other than 0 ends the strip and names the
  // next mode or the end.
  p.insert(p.end(), {0x60, 0x11, 0x22, 0xE0, 0x00, 0x3D, 0x99, 0xE0, 0x04});
  // Second strip: 4 rows, fill 256 then 64 columns.
  p.insert(p.end(), {0xE0, 0x00, 0xFF, 0x42, 0xE0, 0x00, 0x3F, 0x43, 0xE0, 0x01});
  ASSERT_EQ(b.decode(p), 0);
  EXPECT_EQ(b.d(0, 0), 0);
  EXPECT_EQ(b.d(1, 0), 7);
  EXPECT_EQ(b.d(0, 256), static_cast<uint8_t>(512 * 7));
  EXPECT_EQ(b.d(0, 257), 0x11);
  EXPECT_EQ(b.d(1, 257), 0x22);
  EXPECT_EQ(b.d(1, 319), 0x99);
  EXPECT_EQ(b.d(2, 0), 0x42);  // the 4-row strip covers rows 2 to 5
  EXPECT_EQ(b.d(5, 255), 0x42);
  EXPECT_EQ(b.d(5, 256), 0x43);
}

TEST(Ubb2, CurrentPictureBlockReadsEachGroupBeforeWritingIt) {
  // Mode 32: 2 rows, 16-bit offset, current picture; offset 0xFFFF is the
  // displacement -1.  A block of width 8 at column 10.
  Buffers b(320, 8);
  const auto old = b.dst;
  auto oldd = [&](int row, int col) { return old[size_t(row + 1) * 320 + col]; };
  // Columns 0 to 9 are skipped, then the block of width 8 at column 10 is copied from one column
  // to its left. The two skips of 256 and 46 bring the strip to 320 columns.
  ASSERT_EQ(b.decode({0x00, 0x20, 0x20, 0x09, 0x07, 0xFF, 0xFF, 0x20, 0xFF, 0x20, 0x2D, 0xE0, 0x01}), 0);
  for (int row = 0; row < 2; ++row) {
    const uint8_t left = b.r(row, 9);  // column 9 came from the skip
    EXPECT_EQ(b.d(row, 10), left);
    // Reads happen in groups of four columns taken before the group is written. Columns 10 to 13
    // therefore see column 9's new value but the old values of columns 10 to 12. Column 14 starts
    // the next group and sees column 13's new value.
    for (int c = 11; c <= 13; ++c) EXPECT_EQ(b.d(row, c), oldd(row, c - 1)) << c;
    EXPECT_EQ(b.d(row, 14), b.d(row, 13));  // the new value of column 13
    for (int c = 15; c <= 17; ++c) EXPECT_EQ(b.d(row, c), oldd(row, c - 1)) << c;
  }
}

TEST(Ubb2, MirroredBlockAndLinearAddressing) {
  // Mode 2: 2 rows, 16-bit offset 0x8000 = displacement 0; isometry 1,
  // width 6 at column 0: the source is read leftwards, past the left edge
  // onto the end of the row above.
  Buffers b(320, 8);
  // The block byte 0x25 is isometry 1 with size 5, so width 6. Its offset 0x8000 minus 32768 gives
  // displacement 0.
  ASSERT_EQ(b.decode({0x00, 0x02, 0x25, 0x00, 0x80, 0x20, 0xFF, 0x20, 0x39, 0xE0, 0x01}), 0);
  EXPECT_EQ(b.d(0, 0), b.r(0, 0));
  // Offsets are linear in the buffer, so column -1 of row 0 is column 319 of the spare row above.
  EXPECT_EQ(b.d(0, 1), b.r(-1, 319));
  EXPECT_EQ(b.d(1, 5), b.r(0, 315));
}

// Random well-formed payloads: every strip mode, isometry, window and
// operation, with sources kept inside the buffers.
std::vector<uint8_t> random_payload(std::mt19937& rng, int w, int h) {
  // The first byte is the leading byte that every payload in these tests starts with.
  std::vector<uint8_t> p{0};
  // Offsets are relative to picture row 0. The range from -w to w * (h + 3) - 1 covers the spare
  // row above and the three spare rows below.
  const long low = -w, limit = static_cast<long>(w) * (h + 3);
  int top = 0;
  auto pick = [&](int n) { return static_cast<int>(rng() % n); };
  std::vector<int> modes;
  auto next_mode = [&](int row) {
    for (;;) {
      const int m = 2 + pick(46);
      // Modes 2 to 4 give 2 to 4 rows and modes 5 to 7 do the same. Modes 8 to 15 give 2 rows, 16
      // to 23 give 3, and 24 to 31 give 4. Modes 32 to 39 give 2 rows and 40 to 47 give 3. A strip
      // may extend into the spare rows, but not past row h + 2.
      const int rows = m <= 4 ? m : m <= 7 ? m - 3 : m <= 15 ? 2 : m <= 23 ? 3 : m <= 31 ? 4 : m <= 39 ? 2 : 3;
      if (row + rows <= h + 3) return std::pair{m, rows};
    }
  };
  auto [mode, rows] = next_mode(0);
  p.push_back(static_cast<uint8_t>(mode));
  while (true) {
    const bool current = mode >= 32;
    // Modes 2 to 4, 32 and 40 carry a 16-bit offset. All other modes carry an 8-bit index into
    // their window.
    const bool off16 = mode <= 4 || mode == 32 || mode == 40;
    int col = 0;
    while (col < w) {
      const int left = w - col;
      // Kinds 4 to 9 are blocks, and so is kind 2 when fewer than 2 columns remain. If all 50
      // block attempts fail, col is unchanged and another kind is drawn.
      const int kind = pick(10);
      if (kind == 0) {
        const int n = 1 + pick(std::min(left, 256));
        p.insert(p.end(), {0x20, static_cast<uint8_t>(n - 1)});
        col += n;
      } else if (kind == 1) {
        p.push_back(0x60);
        for (int r = 0; r < rows; ++r) p.push_back(static_cast<uint8_t>(rng()));
        col += 1;
      } else if (kind == 2 && left >= 2) {
        const int n = 2 + pick(std::min(left - 1, 20));
        p.insert(p.end(), {0xA0, static_cast<uint8_t>(n - 2)});
        for (int i = 0; i < n * rows; ++i) p.push_back(static_cast<uint8_t>(rng()));
        col += n;
      } else if (kind == 3) {
        const int n = 1 + pick(std::min(left, 256));
        p.insert(p.end(), {0xE0, 0x00, static_cast<uint8_t>(n - 1), static_cast<uint8_t>(rng())});
        col += n;
      } else {
        // A block: retry until its source fits.
        for (int attempt = 0; attempt < 50; ++attempt) {
          const int iso = pick(8), size = pick(32);
          // An odd isometry with size 0 would give the bytes 0x20, 0x60, 0xA0 or 0xE0, which are
          // the skip, column, run and fill/end codes.
          if (size == 0 && (iso & 1)) continue;
          int width;
          // For 2-row strips, sizes 0 to 15 give widths 1 to 16, sizes 16 to 27 give widths 18 to
          // 40 in steps of 2, and sizes 28 to 31 give widths 44 to 56 in steps of 4. For example,
          // size 31 gives 44 + 12 = 56.
          if (rows == 2) width = size < 16 ? size + 1 : size < 28 ? 18 + 2 * (size - 16) : 44 + 4 * (size - 28);
          else if (rows == 3) width = size < 20 ? size + 1 : 22 + 2 * (size - 20);
          else width = size < 26 ? size + 1 : 28 + 2 * (size - 26);
          if (width > left) continue;
          long disp;
          uint8_t a = 0, b2 = 0;
          if (off16) {
            // Mostly nearby displacements, so the source often fits.
            const long near = static_cast<long>(pick(40) - 20) * w + pick(40) - 20;
            // In the current picture the source must lie before the block and is stored as disp +
            // 65536, so -1 becomes 0xFFFF. In the previous picture the offset is centred on 32768,
            // so 0 becomes 0x8000.
            disp = current ? -1 - pick(4 * w) : near;
            const long off = current ? disp + 65536 : disp + 32768;
            a = static_cast<uint8_t>(off), b2 = static_cast<uint8_t>(off >> 8);
          } else {
            // Window win covers rows from r0 and columns from c0, n columns a row, so index i
            // reaches (r0 + i / n, c0 + i % n). Window 9, for example, is 32 wide and 8 rows deep.
            static const int r0[16] = {-8, -8, -8, -2, -14, -2, -2, -14, -14, -8, -16, -16, -16, -32, -32, -32};
            static const int c0[16] = {-8, -2, -14, -8, -8, -2, -14, -2, -14, -16, -8, -24, 8, -4, -12, 4};
            static const int n[16] = {16, 16, 16, 16, 16, 16, 16, 16, 16, 32, 16, 16, 16, 8, 8, 8};
            // Modes 2 to 7 use window 0. Each run of eight modes from 8 up to 31 maps to windows 1
            // to 8, and modes 33 to 39 and 41 to 47 map to windows 9 to 15.
            const int win = mode <= 7 ? 0 : mode <= 15 ? mode - 7 : mode <= 23 ? mode - 15 : mode <= 31 ? mode - 23
                                                                  : mode <= 39 ? mode - 24 : mode - 32;
            const int i = pick(256);
            a = static_cast<uint8_t>(i);
            disp = static_cast<long>(r0[win] + i / n[win]) * w + c0[win] + i % n[win];
          }
          // For block position (r, c), the source is anchor + (r * rr + c * rc) * w + r * cr + c *
          // cc. Isometry 1, for instance, reads columns leftwards, and isometries 4 to 7 swap rows
          // for columns.
          static const int rr[8] = {1, 1, -1, -1, 0, 0, 0, 0}, rc[8] = {0, 0, 0, 0, 1, -1, 1, -1};
          static const int cr[8] = {0, 0, 0, 0, 1, 1, -1, -1}, cc[8] = {1, -1, 1, -1, 0, 0, 0, 0};
          const long anchor = static_cast<long>(top) * w + col + disp;
          long lo = anchor, hi = anchor;
          // The offset is linear in r and c, so its extremes lie at the block's four corners.
          for (int r : {0, rows - 1})
            for (int c : {0, width - 1}) {
              const long o = anchor + static_cast<long>(r * rr[iso] + c * rc[iso]) * w + r * cr[iso] + c * cc[iso];
              lo = std::min(lo, o), hi = std::max(hi, o);
            }
          if (lo < low || hi >= limit) continue;
          p.push_back(static_cast<uint8_t>(iso << 5 | size));
          p.push_back(a);
          if (off16) p.push_back(b2);
          col += width;
          break;
        }
      }
    }
    top += rows;
    p.push_back(0xE0);
    // After each strip, the payload ends with 1 once the picture is covered, or in one case in 50.
    // An early end leaves the rest of dst as it was, and the literal decoder must agree.
    if (top >= h || pick(50) == 0) {
      p.push_back(1);
      return p;
    }
    std::tie(mode, rows) = next_mode(top);
    p.push_back(static_cast<uint8_t>(mode));
  }
}

TEST(Ubb2, MatchesTheLiteralDecoderOnRandomPayloads) {
  std::mt19937 rng(7);
  for (int w : {320, 500, 640}) {
    for (int round = 0; round < 40; ++round) {
      const int h = 8 + static_cast<int>(rng() % 60);
      Buffers b(w, h, static_cast<uint32_t>(round));
      const auto p = random_payload(rng, w, h);
      std::vector<uint8_t> expected = b.dst;
      // The literal decoder works on a copy of dst, so both decoders start from the same bytes.
      reference::ubb2(p, b.ref, expected, w);
      ASSERT_EQ(b.decode(p), 0) << "width " << w << " round " << round;
      ASSERT_EQ(b.dst, expected) << "width " << w << " round " << round;
    }
  }
}

// A small scene: a striped background that pans and a square that moves.
std::vector<uint8_t> scene(int w, int h, int t) {
  std::vector<uint8_t> px(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[size_t(y) * w + x] = static_cast<uint8_t>(((x + 3 * t) / 16 + y / 24) % 5 + 16);
  for (int y = 20 + t; y < 50 + t && y < h; ++y)
    for (int x = 40 + 5 * t; x < 80 + 5 * t && x < w; ++x) px[size_t(y) * w + x] = static_cast<uint8_t>(200 + (x ^ y) % 3);
  return px;
}

TEST(Ubb2, EncodedScenesDecodeExactlyAndMatchTheLiteralDecoder) {
  for (int w : {320, 500, 640}) {
    for (int h : {37, 60}) {
      Buffers b(w, h);
      // A zero reference matches the zero prev given to the encoder for the first frame.
      std::fill(b.ref.begin(), b.ref.end(), 0);
      std::vector<uint8_t> prev(size_t(w) * h, 0);
      for (int t = 0; t < 4; ++t) {
        const auto cur = scene(w, h, t);
        const auto p = rvfenc::encode_ubb2(prev.data(), cur.data(), w, h);
        std::vector<uint8_t> expected = b.dst;
        reference::ubb2(p, b.ref, expected, w);
        ASSERT_EQ(b.decode(p), 0);
        ASSERT_EQ(b.dst, expected);
        ASSERT_TRUE(std::equal(cur.begin(), cur.end(), b.dst.begin() + w)) << w << "x" << h << " frame " << t;
        // The decoded frame becomes the next frame's reference, as the encoder's prev does.
        std::swap(b.ref, b.dst);
        prev = cur;
      }
    }
  }
}

// Random pictures whose rows repeat rows 1 to 4 above (the copies of the
// rows above that a 2- or 3-row strip may use), each frame a partial
// change of the one before: every encoded frame decodes, with the picture
// before last in the destination as in the player, to its source.
TEST(Ubb2, EncodedFramesWithRepeatedRowsDecodeToTheirSource) {
  std::mt19937 rng(11);
  for (int w : {320, 500, 640}) {
    for (int h : {24, 41}) {
      Buffers b(w, h, static_cast<uint32_t>(w + h));
      // The first source is the random picture part of ref, so the reference and the encoder's
      // prev agree from the start.
      std::vector<uint8_t> prev(b.ref.begin() + w, b.ref.begin() + w + static_cast<long>(w) * h);
      std::vector<uint8_t> cur = prev;
      for (int t = 0; t < 6; ++t) {
        for (int y = 0; y < h; ++y) {
          uint8_t* row = cur.data() + static_cast<size_t>(y) * w;
          const int kind = static_cast<int>(rng() % 8);
          // Kinds 0 to 3 copy the row 1 to 4 rows above, when there is one. Otherwise, and for
          // kinds 4 and 5, the row gets short runs of new pixels, while kinds 6 and 7 leave it
          // unchanged.
          if (kind < 4 && y > kind) {
            std::copy(row - static_cast<size_t>(kind + 1) * w, row - static_cast<size_t>(kind) * w, row);
          } else if (kind < 6) {
            // A few short runs of new pixels.
            for (int k = 0; k < 4; ++k) {
              const int x = static_cast<int>(rng() % w), n = 1 + static_cast<int>(rng() % 24);
              for (int i = x; i < x + n && i < w; ++i) row[i] = static_cast<uint8_t>(rng() % 6);
            }
          }
        }
        const auto p = rvfenc::encode_ubb2(prev.data(), cur.data(), w, h);
        ASSERT_EQ(b.decode(p), 0);
        ASSERT_TRUE(std::equal(cur.begin(), cur.end(), b.dst.begin() + w)) << w << "x" << h << " frame " << t;
        std::swap(b.ref, b.dst);
        prev = cur;
      }
    }
  }
}

TEST(Ubb2, BrokenPayloadsStopThePicture) {
  struct Case {
    const char* what;
    std::vector<uint8_t> payload;
  };
  // The cases cover payloads that run out, strip modes above 47, strips that cover more or fewer
  // than the picture's columns, and block sources outside the buffer. Offset 0 in mode 32 means
  // -65536, and 0xFFFF in mode 2 means +32767. Mode 7's window 0 at index 0 reaches 8 rows above
  // row 0.
  const Case cases[] = {
      {"empty", {}},
      {"one byte", {0}},
      {"strip mode 48", {0, 48}},
      {"strip mode 255", {0, 255}},
      {"no end of picture", {0, 2, 0x20, 0xFF, 0x20, 0x3F}},
      {"strip wider than the picture", {0, 2, 0x20, 0xFF, 0x20, 0xFF, 0xE0, 0x01}},
      {"strip narrower than the picture", {0, 2, 0x20, 0xFF, 0xE0, 0x01}},
      {"literal run cut short", {0, 2, 0xA0, 0x05, 1, 2, 3}},
      {"block operand missing", {0, 2, 0x05}},
      {"current picture source above the buffer", {0, 32, 0x07, 0x00, 0x00, 0x20, 0xFF, 0x20, 0x37, 0xE0, 0x01}},
      {"window above the picture", {0, 7, 0x07, 0x00, 0x20, 0xFF, 0x20, 0x37, 0xE0, 0x01}},
      {"previous picture source far below", {0, 2, 0x07, 0xFF, 0xFF, 0x20, 0xFF, 0x20, 0x37, 0xE0, 0x01}},
  };
  for (const Case& c : cases) {
    Buffers b(320, 4);
    EXPECT_EQ(b.decode(c.payload), -1) << c.what;
  }
  // Strips past the three spare rows.
  Buffers b(320, 4);
  // Two 4-row strips need rows 0 to 7, but a 4-row picture has spare rows only up to row 6.
  std::vector<uint8_t> p{0, 4};
  for (int s = 0; s < 2; ++s) p.insert(p.end(), {0x20, 0xFF, 0x20, 0x3F, 0xE0, static_cast<uint8_t>(s == 0 ? 4 : 1)});
  EXPECT_EQ(b.decode(p), -1);
  // Other widths are not decoded.
  std::vector<uint8_t> buf(400 * 10);
  const uint8_t end[] = {0, 1};
  // Only the widths 320, 500 and 640 used above decode; with width 400, even an immediate end is
  // refused.
  EXPECT_EQ(dcpt_ubb_frame(end, 2, buf.data() + 400, buf.data() + 400, 400, 4), -1);
}

}  // namespace
