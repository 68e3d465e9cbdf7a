// RVF6 decoder: its tables, the quantiser against libjpeg's, every block
// code, kind and variant and every coefficient token on hand-made frames,
// encoded scenes, all checked against the literal decoder; broken frames
// refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>

#include "../../../gamelib/video/src/rvf6_internal.h"
#include "reference.h"
#include "rvfenc/rvfenc.h"
#include "vorn/gl_codecs.h"

namespace {

// Pixel count of one 512 x 408 picture, 208896; the failure messages in decode_both split an index
// into x = i % 512 and y = i / 512.
constexpr int kPixels = RVF6_WIDTH * RVF6_HEIGHT;
using Pic = std::vector<uint16_t>;

// Each pixel takes the low 16 bits of a seeded Mersenne Twister draw, so one seed always gives the
// same non-flat picture for references and starting outputs.
Pic random_picture(uint32_t seed) {
  std::mt19937 rng(seed);
  Pic p(kPixels);
  for (auto& v : p) v = static_cast<uint16_t>(rng());
  return p;
}

// Decodes with the library and with the literal decoder in both pixel
// formats, the library with its vector colour conversion and with its
// portable one; expects all to agree and returns the library's RGB565
// result.
Pic decode_both(const std::vector<uint8_t>& payload, const Pic& ref, const Pic& before, int expect = 0) {
  // Only the RGB565 result is kept. When vectors are built, the portable pass overwrites the
  // vector pass's copy, and the checks below require the two to be equal anyway.
  Pic out565;
  for (bool vectors : {true, false}) {
    // Without a vector build, only the portable conversion is exercised.
    if (vectors && !vorn::rvf6::vectors_built()) continue;
    // use_vectors returns the previous mode; it is restored after both pixel formats so later
    // tests see the mode they started with.
    const bool was = vorn::rvf6::use_vectors(vectors);
    for (bool rgb555 : {false, true}) {
      // The Init call sets the pixel format for every later RVF6_Decompression call, so it must
      // come before the decode in each pass.
      rgb555 ? RVF6_Init_All_15() : RVF6_Init_All_16();
      // Both outputs start from `before`, so pixels a decoder leaves untouched, or reads back from
      // the current picture, are the same for both.
      Pic fast = before, slow = before;
      // `expect` is 0 for a frame that decodes; a caller passes -1 for a frame that must be
      // refused.
      EXPECT_EQ(
          RVF6_Decompression(payload.data(), static_cast<uint32_t>(payload.size()), ref.data(), fast.data(), nullptr),
          expect);
      reference::rvf6(payload, ref, slow, rgb555);
      // Only the first differing pixel is reported, so a wholesale mismatch gives one failure per
      // pass instead of thousands.
      if (fast != slow) {
        for (int i = 0; i < kPixels; ++i)
          if (fast[i] != slow[i]) {
            ADD_FAILURE() << "first difference at x " << i % 512 << " y " << i / 512 << ": " << fast[i] << " vs "
                          << slow[i] << (rgb555 ? " (555)" : " (565)") << (vectors ? ", vectors" : ", portable");
            break;
          }
      }
      if (!rgb555) out565 = fast;
    }
    vorn::rvf6::use_vectors(was);
  }
  // Leaves the default RGB565 format in place for whatever runs next.
  RVF6_Init_All_16();
  return out565;
}

// A frame whose every block is coded by `block` (given bx, by).
struct FrameBuilder {
  // `bits` takes the prefix codes, while `vectors`, `spirals` and `symbols` are separate streams.
  // The decoder reads each stream in order, so entries must be appended in the order their codes
  // are written. rvf6_payload packs all four with the quality word.
  rvfenc::BitWriter bits;
  std::vector<uint16_t> vectors, spirals;
  std::vector<uint8_t> symbols;
  std::vector<uint8_t> build(int32_t quality_word) const {
    return rvfenc::rvf6_payload(quality_word, bits, vectors, spirals, symbols);
  }
};

// Blocks are visited row by row: 51 rows of 64 blocks, that is 408 / 8 by 512 / 8. The callback's
// append order is therefore the decoder's read order.
std::vector<uint8_t> frame_of(int32_t q, const std::function<void(FrameBuilder&, int, int)>& block) {
  FrameBuilder f;
  for (int by = 0; by < 51; ++by)
    for (int bx = 0; bx < 64; ++bx) block(f, bx, by);
  return f.build(q);
}

// The first 13 entries fix the spiral's start, and index 4095 ends at (32, 32). The 4096 entries
// must fall in the 64 x 64 window from -31 to 32.
TEST(Rvf6Tables, SpiralOrderAndCoverage) {
  const int first[13][2] = {{1, 0},  {0, 0},   {0, 1},   {1, 1},   {2, 1},  {2, 0}, {2, -1},
                            {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {-1, 2}};
  for (int i = 0; i < 13; ++i) {
    int dx, dy;
    vorn::rvf6::spiral_displacement(i, &dx, &dy);
    EXPECT_EQ(dx, first[i][0]) << i;
    EXPECT_EQ(dy, first[i][1]) << i;
  }
  int dx, dy;
  vorn::rvf6::spiral_displacement(4095, &dx, &dy);
  EXPECT_EQ(dx, 32);
  EXPECT_EQ(dy, 32);
  std::set<std::pair<int, int>> seen;
  for (int i = 0; i < 4096; ++i) {
    vorn::rvf6::spiral_displacement(i, &dx, &dy);
    ASSERT_TRUE(dx >= -31 && dx <= 32 && dy >= -31 && dy <= 32);
    seen.insert({dx, dy});
  }
  // 4096 distinct pairs inside a 64 x 64 window means every displacement in it occurs exactly
  // once.
  EXPECT_EQ(seen.size(), 4096u);
}

TEST(Rvf6Tables, ZigzagIsAPermutation) {
  // A set of 64 elements means the table's 64 entries are distinct; the spot checks below pin the
  // standard row-major zigzag order.
  std::set<int> seen(vorn::rvf6::zigzag(), vorn::rvf6::zigzag() + 64);
  EXPECT_EQ(seen.size(), 64u);
  const int start[16] = {0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(vorn::rvf6::zigzag()[i], start[i]);
  EXPECT_EQ(vorn::rvf6::zigzag()[58], 61);
  EXPECT_EQ(vorn::rvf6::zigzag()[63], 63);
}

// The base tables and their scaling are the JPEG standard's, as libjpeg
// builds them, with 8 as the smallest quantiser.
TEST(Rvf6Tables, QuantiserMatchesLibjpeg) {
  // libjpeg is used only to build its quantisation tables through jpeg_set_quality; no image is
  // compressed. TRUE forces baseline, capping entries at 255.
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  cinfo.in_color_space = JCS_RGB;
  cinfo.input_components = 3;
  jpeg_set_defaults(&cinfo);
  for (int q = 1; q <= 100; ++q) {
    jpeg_set_quality(&cinfo, q, TRUE);
    uint16_t luma[64], chroma[64];
    vorn::rvf6::quantiser(q, luma, chroma);
    for (int i = 0; i < 64; ++i) {
      // In libjpeg, table 0 is luminance and table 1 is chrominance; the decoder's tables add a
      // floor of 8.
      ASSERT_EQ(luma[i], std::max<int>(8, cinfo.quant_tbl_ptrs[0]->quantval[i])) << "quality " << q << " at " << i;
      ASSERT_EQ(chroma[i], std::max<int>(8, cinfo.quant_tbl_ptrs[1]->quantval[i])) << "quality " << q << " at " << i;
    }
  }
  jpeg_destroy_compress(&cinfo);
  // Quality 50 is the base tables themselves.
  uint16_t luma[64], chroma[64];
  vorn::rvf6::quantiser(50, luma, chroma);
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(luma[i], std::max<int>(8, vorn::rvf6::base_luma()[i]));
    EXPECT_EQ(chroma[i], std::max<int>(8, vorn::rvf6::base_chroma()[i]));
  }
}

// The vector colour conversion gives the portable one's pixels, in both
// pixel formats: every pair of (Cb >> 3, Cr >> 4) that the inverse DCT
// can give in range, with Y running over its range beside them; then rows
// with samples beyond the range (down to the 32-bit ends), which both send
// through the clamping conversion.
TEST(Rvf6Colour, VectorConversionMatchesThePortableOne) {
  using vorn::rvf6::convert_block;
  using vorn::rvf6::convert_block_portable;
  if (!vorn::rvf6::vectors_built()) GTEST_SKIP() << "this build has no vector conversion";
  // Each output has 8 rows at the picture's 512-pixel stride, because convert_block writes into
  // picture rows; only the first 8 columns of each row are compared.
  std::vector<uint16_t> fast(8 * 512), slow(8 * 512);
  // Y, Cb and Cr samples sit at offsets 0, 64 and 128, each an 8 x 8 block in row-major order, as
  // the failure message indexes them.
  int32_t block[3 * 64];
  int blocks = 0;
  auto check = [&](const char* what) {
    convert_block(block, fast.data());
    convert_block_portable(block, slow.data());
    ++blocks;
    for (int r = 0; r < 8; ++r)
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(fast[512 * r + x], slow[512 * r + x])
            << what << " block " << blocks << " pixel " << x << "," << r << ": Y " << block[8 * r + x] << " Cb "
            << block[64 + 8 * r + x] << " Cr " << block[128 + 8 * r + x];
  };
  for (bool rgb555 : {false, true}) {
    rgb555 ? RVF6_Init_All_15() : RVF6_Init_All_16();
    const bool was = vorn::rvf6::use_vectors(true);
    int n = 0;
    // Cb runs -512 to 511 and Cr runs -256 to 255, so cb * 8 + n % 8 >> 3 gives cb and cr * 16 +
    // (n * 5) % 16 >> 4 gives cr. That covers every pair once. Y = ((n * 37) % 512 - 256) * 16 + n
    // % 16 spans -4096 to 4095; for n = 0 all three samples are -4096.
    for (int cb = -512; cb < 512; ++cb)
      for (int cr = -256; cr < 256; ++cr, ++n) {
        // Each pair fills one sample slot; a block is converted once all 64 slots are set. 1024 *
        // 512 pairs divide evenly into 8192 blocks, so no partial block is left unchecked.
        const int i = n % 64;
        block[i] = ((n * 37) % 512 - 256) * 16 + n % 16;
        block[64 + i] = cb * 8 + n % 8;
        block[128 + i] = cr * 16 + (n * 5) % 16;
        if (i == 63) check("in range");
      }
    std::mt19937 rng(5);
    const int32_t beyond[] = {4096, -4097, 8191, -8192, 40000, -40000, INT32_MAX, INT32_MIN};
    for (int t = 0; t < 2000; ++t) {
      // Samples are drawn from -4096 to 4095, then one to three of them are replaced by extreme
      // values, so both conversions take their clamping path.
      for (int i = 0; i < 3 * 64; ++i) block[i] = static_cast<int32_t>(rng() % 8192) - 4096;
      for (int k = 0, m = 1 + static_cast<int>(rng() % 3); k < m; ++k)
        block[rng() % (3 * 64)] = beyond[rng() % (sizeof beyond / sizeof *beyond)];
      check("beyond the range");
    }
    vorn::rvf6::use_vectors(was);
  }
  RVF6_Init_All_16();
}

// A DC-only block of value 1 in every component decodes to multiplier / 16
// above mid-grey; the quality word picks the multiplier.
TEST(Rvf6Frames, DcMultipliersFollowTheQualityWord) {
  struct Case {
    int32_t q;
    int luma_dc;  // the DC multiplier
  };
  const Case cases[] = {{-50, 32}, {-75, 16}, {-90, 16}, {-100, 16}, {-1000, 16}, {-3, 16 * 0 + 2 * 255}};
  for (const Case& c : cases) {
    // Y DC = 16 (h = 1, l = 0) times the multiplier: y = 128 + multiplier.
    auto payload = frame_of(c.q, [](FrameBuilder& f, int, int) {
      // With a negative quality word, code 110 is a DCT block; ZeroBlockIsMidGreyAtAnyQuality uses
      // 011 for it when the word is not negative.
      f.bits.put(0b110, 3);
      for (int comp = 0; comp < 3; ++comp) {
        // Y gets DC nibbles 1 and 0, and Cb and Cr get zero. Each component's list ends with 0, as
        // every well-formed list in these tests does.
        f.symbols.insert(f.symbols.end(), {static_cast<uint8_t>(comp == 0 ? 1 : 0), 0, 0});
      }
    });
    // The frame is intra, so the all-zero reference and starting output only give both decoders
    // the same inputs.
    const Pic out = decode_both(payload, Pic(kPixels, 0), Pic(kPixels, 0));
    const int y = 128 + c.luma_dc;  // 16 * m / 16
    // The expected grey takes i = y >> 2 capped at 127, green i capped at 62, and red and blue i
    // >> 1 capped at 31. For multiplier 16, y = 144 and i = 36, giving 18 << 11 | 36 << 5 | 18.
    const int i = std::min(y >> 2, 127);
    const uint16_t expect = static_cast<uint16_t>(std::min(i >> 1, 31) << 11 | std::min(i, 62) << 5 | std::min(i >> 1, 31));
    EXPECT_EQ(out[0], expect) << "quality word " << c.q;
    EXPECT_EQ(out[kPixels - 1], expect);
  }
}

TEST(Rvf6Frames, ZeroBlockIsMidGreyAtAnyQuality) {
  // The three words cover a negative, a zero and a positive quality word; the DCT block code
  // changes with the sign.
  for (int32_t q : {-75, 0, 75}) {
    auto payload = frame_of(q, [q](FrameBuilder& f, int, int) {
      f.bits.put(q < 0 ? 0b110 : 0b011, 3);
      for (int comp = 0; comp < 3; ++comp) f.symbols.insert(f.symbols.end(), {0, 0, 0});
    });
    // A random reference shows the DCT block's pixels come from its coefficients alone.
    const Pic out = decode_both(payload, random_picture(3), Pic(kPixels, 0));
    EXPECT_EQ(out[12345], 0x8410) << q;  // red 16, green 32, blue 16
  }
  // The RGB555 value is checked directly, since decode_both returns only the RGB565 result.
  RVF6_Init_All_15();
  auto payload = frame_of(-75, [](FrameBuilder& f, int, int) {
    f.bits.put(0b110, 3);
    for (int comp = 0; comp < 3; ++comp) f.symbols.insert(f.symbols.end(), {0, 0, 0});
  });
  Pic out(kPixels);
  const Pic ref(kPixels, 0);
  ASSERT_EQ(RVF6_Decompression(payload.data(), static_cast<uint32_t>(payload.size()), ref.data(), out.data(), nullptr), 0);
  EXPECT_EQ(out[0], 16 << 10 | 16 << 5 | 16);
  RVF6_Init_All_16();
}

// Each coefficient token (and the saturating colours) in a DCT block of
// an intra frame, against the literal decoder.
TEST(Rvf6Frames, EveryCoefficientToken) {
  using S = std::vector<uint8_t>;
  // Each list is one component's symbols for the named token. decode_both compares the result
  // against the literal decoder instead of against fixed pixels.
  const std::vector<std::pair<const char*, S>> cases = {
      {"dc only", {3, 4, 0}},
      {"negative dc", {0xC, 0x7, 0}},
      {"token 1 and 14 zero runs", {1, 0, 1, 14, 2, 0}},
      {"tokens 2 to 7", {0, 5, 2, 3, 4, 5, 6, 7, 0}},
      {"token 8 each form", {0, 0, 8, 0, 1, 8, 5, 6, 9, 8, 10, 3, 12, 8, 15, 15, 15, 8, 0}},
      {"token 9 each count", {0, 0, 9, 0, 7, 9, 7, 8, 15, 1, 2, 0}},
      {"token 10 to 13", {1, 1, 10, 6, 11, 8, 12, 0, 15, 13, 3, 4, 12, 0}},
      {"token 15 with value 0", {2, 2, 15, 0, 0, 0}},
      {"token 15 large values", {7, 15, 15, 7, 15, 15, 8, 0, 0}},
      {"last value at position 63", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 14, 14, 11, 3}},
      {"first row only", {2, 0, 11, 4, 0}},
      {"first column only", {2, 0, 14, 11, 4, 0}},
      {"row 7 set", {1, 1, 1, 1, 1, 1, 1, 1, 14, 14, 14, 14, 11, 5, 0}},
      {"tokens 13", {2, 0, 13, 1, 2, 3, 0}},
      {"saturating", {7, 15, 15, 7, 15, 15, 7, 15, 0}},
  };
  // The generator is shared with the lambda, so the other components' DC values differ from block
  // to block.
  std::mt19937 rng(5);
  for (const auto& c : cases) {
    const auto& name = c.first;
    const auto& one = c.second;  // clang 14 cannot capture a structured binding
    // One component from the case, the others random DC-only.
    auto payload = frame_of(-60, [&](FrameBuilder& f, int bx, int by) {
      f.bits.put(0b110, 3);
      // The case's component rotates with (bx + by) % 3. Each of Y, Cb and Cr carries it on about
      // a third of the blocks; for example, bx = 1, by = 1 puts it in Cr.
      const int which = (bx + by) % 3;
      for (int comp = 0; comp < 3; ++comp) {
        if (comp == which) {
          f.symbols.insert(f.symbols.end(), one.begin(), one.end());
        } else {
          f.symbols.insert(f.symbols.end(), {static_cast<uint8_t>(rng() % 16), static_cast<uint8_t>(rng() % 16), 0});
        }
      }
    });
    SCOPED_TRACE(name);
    // The returned picture is unused; the agreement checks inside decode_both are the test.
    decode_both(payload, Pic(kPixels, 0), Pic(kPixels, 0));
  }
}

// The inter-frame codes of every piece kind and variant, each on every
// block away from the picture's edges (the others co-located), against
// the literal decoder.
TEST(Rvf6Frames, EveryInterCodeKindAndVariant) {
  const Pic ref = random_picture(11);
  const Pic before = random_picture(12);
  std::mt19937 rng(13);
  // Edge blocks are co-located copies. The 9-row and 17-column margins leave room for the inner
  // blocks' copy sources, which lw and sw draw randomly.
  auto edge = [](int bx, int by) { return by < 9 || by > 42 || bx < 17 || bx > 46; };
  // Bit 15 flags a copy from the current picture, bits 7 to 14 hold vx and bits 0 to 6 hold vy.
  // The current-picture vy is kept to 8 to 67.
  auto lw = [&](bool current) {  // a long word with the source inside the picture
    const int vy = current ? 8 + static_cast<int>(rng() % 60) : static_cast<int>(rng() % 128);
    const int vx = static_cast<int>(rng() % 256);
    return static_cast<uint16_t>((current ? 0x8000 : 0) | vx << 7 | vy);
  };
  // Bit 15 is the current-picture flag, bits 12 to 14 a 3-bit field and the low 12 bits an index
  // from 0 to 4095.
  auto sw = [&](bool current) {
    const int i = current ? static_cast<int>(rng() % 4096) : static_cast<int>(rng() % 4096);
    return static_cast<uint16_t>((current ? 0x8000 : 0) | (rng() % 8) << 12 | i);
  };
  auto spiral = [&](FrameBuilder& f) { f.spirals.push_back(static_cast<uint16_t>(rng() % 4096)); };
  // Sub-trees: each writes one piece's code of the named form.
  using Piece = std::function<void(FrameBuilder&)>;
  auto tiny = [&](int form) -> Piece {
    // `form` is captured by value because the closure outlives the call that made it; rng and the
    // other lambdas live for the whole test, so they are captured by reference.
    return [&, form](FrameBuilder& f) {
      if (form == 0) f.bits.put(0, 1), spiral(f);
      else if (form == 1) f.bits.put(0b10, 2), f.vectors.push_back(sw(rng() % 2));
      else f.bits.put(0b11, 2);
    };
  };
  auto small = [&](int form) -> Piece {
    return [&, form](FrameBuilder& f) {
      if (form == 0) f.bits.put(0, 1), spiral(f);
      else if (form == 1) f.bits.put(0b10, 2), f.vectors.push_back(sw(rng() % 2));
      else if (form == 2) f.bits.put(0b110, 3);
      else f.bits.put(0b111, 3), tiny(rng() % 3)(f), tiny(rng() % 3)(f);
    };
  };
  // Form 1 writes a 3-bit variant before its long word. Forms 101 and 110 each split into two
  // small pieces, and 111 splits into four tiny ones.
  auto quarter = [&](int form, int variant) -> Piece {
    return [&, form, variant](FrameBuilder& f) {
      if (form == 0) f.bits.put(0b00, 2), spiral(f);
      else if (form == 1) f.bits.put(0b01, 2), f.bits.put(variant, 3), f.vectors.push_back(lw(rng() % 2));
      else if (form == 2) f.bits.put(0b100, 3);
      else if (form == 3) f.bits.put(0b101, 3), small(rng() % 4)(f), small(rng() % 4)(f);
      else if (form == 4) f.bits.put(0b110, 3), small(rng() % 4)(f), small(rng() % 4)(f);
      else {
        f.bits.put(0b111, 3);
        for (int j = 0; j < 4; ++j) tiny(rng() % 3)(f);
      }
    };
  };
  auto half = [&](int form, int variant) -> Piece {
    return [&, form, variant](FrameBuilder& f) {
      // Form 10 splits into two quarters with their own random forms and variants; form 11 carries
      // no data.
      if (form == 0) f.bits.put(0b00, 2), spiral(f);
      else if (form == 1) f.bits.put(0b01, 2), f.bits.put(variant, 3), f.vectors.push_back(lw(rng() % 2));
      else if (form == 2) f.bits.put(0b10, 2), quarter(rng() % 6, rng() % 8)(f), quarter(rng() % 6, rng() % 8)(f);
      else f.bits.put(0b11, 2);
    };
  };
  struct Form {
    const char* name;
    std::function<void(FrameBuilder&, int variant)> code;
  };
  // The top-level inter codes are 00, 010 plus a 3-bit variant, 100, 101, 110, 1110 and 011. 1111
  // is the code BrokenFramesStopThePicture expects to be refused.
  const Form forms[] = {
      {"spiral block", [&](FrameBuilder& f, int) { f.bits.put(0b00, 2), spiral(f); }},
      {"long vector block", [&](FrameBuilder& f, int v) { f.bits.put(0b010, 3), f.bits.put(v, 3), f.vectors.push_back(lw(rng() % 2)); }},
      {"8x4 halves", [&](FrameBuilder& f, int v) { f.bits.put(0b100, 3), half(rng() % 4, v)(f), half(rng() % 4, v)(f); }},
      {"4x8 halves", [&](FrameBuilder& f, int v) { f.bits.put(0b101, 3), half(rng() % 4, v)(f), half(rng() % 4, v)(f); }},
      {"co-located block", [&](FrameBuilder& f, int) { f.bits.put(0b110, 3); }},
      {"quarters", [&](FrameBuilder& f, int v) {
         f.bits.put(0b1110, 4);
         for (int q = 0; q < 4; ++q) quarter(rng() % 6, v)(f);
       }},
      {"dct block", [&](FrameBuilder& f, int) {
         f.bits.put(0b011, 3);
         // Per component: a random DC high nibble, then the fixed symbols 3, 11, 5 and 0.
         for (int c = 0; c < 3; ++c) f.symbols.insert(f.symbols.end(), {static_cast<uint8_t>(rng() % 16), 3, 11, 5, 0});
       }},
  };
  // 7 forms times 8 variants gives 56 frames; forms without a variant simply ignore it.
  for (const Form& form : forms)
    for (int variant = 0; variant < 8; ++variant) {
      auto payload = frame_of(60, [&](FrameBuilder& f, int bx, int by) {
        if (edge(bx, by)) f.bits.put(0b110, 3);
        else form.code(f, variant);
      });
      SCOPED_TRACE(std::string(form.name) + " variant " + std::to_string(variant));
      decode_both(payload, ref, before);
    }
}

// Intra codes: 00 and 01 each take two halves, 10 takes four quarters, and 111 takes a 2-bit
// variant and a long word. The 2-bit variant replaces the inter frames' 3-bit one.
TEST(Rvf6Frames, EveryIntraCodeKindAndVariant) {
  const Pic before = random_picture(21);
  std::mt19937 rng(22);
  auto edge = [](int bx, int by) { return by < 9 || by > 42 || bx < 17 || bx > 46; };
  auto lw = [&]() { return static_cast<uint16_t>((rng() % 2) << 15 | (rng() % 256) << 7 | (8 + rng() % 60)); };
  auto sw = [&]() { return static_cast<uint16_t>((rng() % 65536) & 0xFFFF); };
  auto small = [&](FrameBuilder& f) {
    if (rng() % 2) f.bits.put(0, 1), f.vectors.push_back(sw());
    else f.bits.put(1, 1), f.vectors.push_back(sw()), f.vectors.push_back(sw());
  };
  // A quarter is 00 with a 2-bit variant and a long word, 01 or 10 with two small pieces, or 11
  // with four short words.
  auto quarter = [&](FrameBuilder& f, int vv) {
    switch (rng() % 4) {
      case 0: f.bits.put(0b00, 2), f.bits.put(vv, 2), f.vectors.push_back(lw()); break;
      case 1: f.bits.put(0b01, 2), small(f), small(f); break;
      case 2: f.bits.put(0b10, 2), small(f), small(f); break;
      default:
        f.bits.put(0b11, 2);
        for (int j = 0; j < 4; ++j) f.vectors.push_back(sw());
    }
  };
  auto half = [&](FrameBuilder& f, int vv) {
    if (rng() % 2) f.bits.put(1, 1), f.bits.put(vv, 2), f.vectors.push_back(lw());
    else f.bits.put(0, 1), quarter(f, vv), quarter(f, vv);
  };
  for (int form = 0; form < 4; ++form)
    for (int vv = 0; vv < 4; ++vv) {
      auto payload = frame_of(-40, [&](FrameBuilder& f, int bx, int by) {
        // Edge blocks are DCT blocks (110 in an intra frame) with a random DC and a short
        // coefficient list, so the inner blocks' sources hold non-trivial pixels.
        if (edge(bx, by)) {
          f.bits.put(0b110, 3);
          for (int c = 0; c < 3; ++c) f.symbols.insert(f.symbols.end(), {static_cast<uint8_t>(rng() % 16), 0, 11, 2, 0});
          return;
        }
        switch (form) {
          case 0: f.bits.put(0b00, 2), half(f, vv), half(f, vv); break;
          case 1: f.bits.put(0b01, 2), half(f, vv), half(f, vv); break;
          case 2:
            f.bits.put(0b10, 2);
            for (int q = 0; q < 4; ++q) quarter(f, vv);
            break;
          default: f.bits.put(0b111, 3), f.bits.put(vv, 2), f.vectors.push_back(lw()); break;
        }
      });
      SCOPED_TRACE("form " + std::to_string(form) + " vv " + std::to_string(vv));
      const Pic a = decode_both(payload, Pic(kPixels, 0), before);
      // An intra frame never reads the reference.
      Pic b = before;
      // A second decode against a different random reference, starting from the same `before`,
      // must give the same picture.
      const Pic other = random_picture(99);
      ASSERT_EQ(RVF6_Decompression(payload.data(), static_cast<uint32_t>(payload.size()), other.data(), b.data(), nullptr), 0);
      EXPECT_EQ(a, b);
    }
}

TEST(Rvf6Frames, CopiesReadTheirSourcesAsTheFormatSays) {
  // A long word with vx = 128, vy = 64 is the block's own place in the
  // reference; variant 1 mirrors it in place.
  const Pic ref = random_picture(31);
  auto payload = frame_of(50, [](FrameBuilder& f, int, int) {
    // The six bits are code 010 followed by the 3-bit variant 001.
    f.bits.put(0b010001, 6);
    f.vectors.push_back(128 << 7 | 64);
  });
  const Pic out = decode_both(payload, ref, Pic(kPixels, 0));
  for (int y : {0, 7, 200, 407})
    for (int x : {0, 5, 300, 511}) EXPECT_EQ(out[y * 512 + x], ref[y * 512 + (x & ~7) + 7 - (x & 7)]);
  // Spiral index 1 is the co-located copy, index 0 one pixel to the right;
  // every block co-located reproduces the reference.
  auto colocated = frame_of(50, [](FrameBuilder& f, int, int) { f.bits.put(0b110, 3); });
  EXPECT_EQ(decode_both(colocated, ref, Pic(kPixels, 0)), ref);
  // Code 00 with spiral index 1 means displacement (0, 0), matching the spiral table's second
  // entry.
  auto spiral1 = frame_of(50, [](FrameBuilder& f, int, int) { f.bits.put(0b00, 2), f.spirals.push_back(1); });
  EXPECT_EQ(decode_both(spiral1, ref, Pic(kPixels, 0)), ref);
  // Start columns wrap within the row: block 0 from column 511 - 7 ...
  auto wrap = frame_of(50, [](FrameBuilder& f, int bx, int) {
    // Variant 0 copies without mirroring. Only block column 0 uses vx 136; every other block reads
    // its own place.
    f.bits.put(0b010000, 6);
    f.vectors.push_back(static_cast<uint16_t>((bx == 0 ? 136 : 128) << 7 | 64));
  });
  const Pic w = decode_both(wrap, ref, Pic(kPixels, 0));
  // Row 8, column 0 comes from column 504 of that same row, not of the row above, so the wrap
  // stays inside the row.
  EXPECT_EQ(w[8 * 512 + 0], ref[8 * 512 + 504]);
  // With a second output both pictures are the same.
  Pic dst(kPixels, 0), second(kPixels, 1);
  ASSERT_EQ(RVF6_Decompression(payload.data(), static_cast<uint32_t>(payload.size()), ref.data(), dst.data(), second.data()), 0);
  EXPECT_EQ(dst, second);
}

// The background gradient moves 6 pixels per frame through sx, with yellow squares wherever (sx /
// 40 + y / 40) % 7 is 0. A red disc of radius 30 (900 = 30 squared) moves 9 right and 2 up per
// frame.
rvfenc::Picture test_scene(int t) {
  rvfenc::Picture p(kPixels);
  for (int y = 0; y < 408; ++y)
    for (int x = 0; x < 512; ++x) {
      const int sx = x + 6 * t;
      rvfenc::Rgb c{static_cast<uint8_t>(40 + y / 3), static_cast<uint8_t>(90 + (sx % 128)), static_cast<uint8_t>(200 - y / 4)};
      if ((sx / 40 + y / 40) % 7 == 0) c = {230, 220, 40};
      const int cx = 100 + 9 * t, cy = 200 - 2 * t;
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < 900) c = {200, 30, 30};
      p[y * 512 + x] = c;
    }
  return p;
}

// Each RGB565 channel is widened to 8 bits by shifting, so red 31 becomes 248. The squared error
// is averaged over three channels, and the 1e-9 floor keeps identical pictures from dividing by
// zero.
double psnr(const Pic& decoded, const rvfenc::Picture& source) {
  double e = 0;
  for (int i = 0; i < kPixels; ++i) {
    const int r = (decoded[i] >> 11) << 3, g = ((decoded[i] >> 5) & 63) << 2, b = (decoded[i] & 31) << 3;
    e += (r - source[i].r) * (r - source[i].r) + (g - source[i].g) * (g - source[i].g) + (b - source[i].b) * (b - source[i].b);
  }
  e /= 3.0 * kPixels;
  return 10 * std::log10(255.0 * 255.0 / std::max(e, 1e-9));
}

TEST(Rvf6Encoder, ScenesRoundTripAndMatchTheLiteralDecoder) {
  rvfenc::Rvf6Encoder enc(75);
  Pic ref(kPixels, 0), dst(kPixels, 0);
  size_t inter_bytes = 0, intra_bytes = 0;
  for (int t = 0; t < 4; ++t) {
    const rvfenc::Picture scene = test_scene(t);
    // The two motion pairs' magnitudes are the scene's per-frame steps: 6 for the background and 9
    // and 2 for the disc.
    const auto payload = t == 0 ? enc.intra(scene) : enc.inter(scene, {{6, 0}, {-9, 2}});
    (t == 0 ? intra_bytes : inter_bytes) += payload.size();
    const Pic out = decode_both(payload, ref, dst);
    // The encoder keeps its own reconstruction, which must match the decoder's output bit for bit,
    // or later inter frames would drift.
    EXPECT_EQ(out, enc.decoded());
    EXPECT_GT(psnr(out, scene), 28.0) << "frame " << t;
    // The buffers rotate: the next output starts from the previous reference, and the picture just
    // decoded becomes the reference.
    dst = ref;
    ref = out;
  }
  // Three inter frames against one intra frame: the average inter frame must be under half the
  // intra frame's size.
  EXPECT_LT(inter_bytes / 3, intra_bytes / 2);  // copies make inter frames small
}

TEST(Rvf6Frames, BrokenFramesStopThePicture) {
  auto good = frame_of(50, [](FrameBuilder& f, int, int) { f.bits.put(0b110, 3); });
  const Pic ref = random_picture(41);
  Pic dst(kPixels, 0);
  auto decode = [&](const std::vector<uint8_t>& p) {
    return RVF6_Decompression(p.data(), static_cast<uint32_t>(p.size()), ref.data(), dst.data(), nullptr);
  };
  ASSERT_EQ(decode(good), 0);
  // Overwrites 32-bit header field `field` in little-endian order, starting at byte 4. The cases
  // use fields 0, 1 and 4 for the offsets their names give.
  auto with_offset = [&](int field, uint32_t value) {
    auto p = good;
    for (int i = 0; i < 4; ++i) p[4 + 4 * field + i] = static_cast<uint8_t>(value >> (8 * i));
    return p;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> payload;
  };
  auto truncated = good;
  // 100 bytes is enough to keep a 20-byte header whole but too few for every block's code.
  truncated.resize(100);
  std::vector<uint8_t> many_symbols;  // one block of more than 512 symbols
  const std::vector<Case> cases = {
      {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
      {"bit stream offset past the end", with_offset(0, 1u << 30)},
      {"vector offset past the end", with_offset(1, static_cast<uint32_t>(good.size() + 1))},
      {"nibble end before its start", with_offset(4, 10)},
      {"bit stream cut", truncated},
      {"code 1111", frame_of(50, [](FrameBuilder& f, int, int) { f.bits.put(0b1111, 4); })},
      {"vector stream empty", frame_of(50, [](FrameBuilder& f, int, int) { f.bits.put(0b010000, 6); })},
      {"long vector above the picture", frame_of(50, [](FrameBuilder& f, int, int) {
         f.bits.put(0b010000, 6);
         // vy 127 is the largest value a long word can hold, with vx at the block's own column.
         f.vectors.push_back(128 << 7 | 127);
       })},
      {"current-picture copy below the picture", frame_of(-50, [](FrameBuilder& f, int, int) {
         // Four 11 quarters each take four short words, so sixteen zero words are read. The case
         // name says these send the copy below the picture.
         f.bits.put(0b10, 2);
         for (int q = 0; q < 4; ++q) f.bits.put(0b11, 2);
         for (int j = 0; j < 16; ++j) f.vectors.push_back(0);
       })},
      {"spiral index stream empty", frame_of(50, [](FrameBuilder& f, int, int) { f.bits.put(0b00, 2); })},
      {"coefficient past position 63", frame_of(-50, [](FrameBuilder& f, int, int) {
         // DC nibbles 1 and 1, thirteen 1 tokens and then a 2 token carry the coefficient position
         // past 63.
         f.bits.put(0b110, 3);
         f.symbols.insert(f.symbols.end(), {1, 1});
         for (int i = 0; i < 13; ++i) f.symbols.push_back(1);
         f.symbols.push_back(2);
       })},
      {"block of more than 512 symbols", frame_of(-50, [](FrameBuilder& f, int, int) {
         f.bits.put(0b110, 3);
         for (int c = 0; c < 3; ++c) {
           // Each component has a DC pair and 63 triples, so 3 * (2 + 189) = 573 symbols, over the
           // 512 limit.
           f.symbols.insert(f.symbols.end(), {1, 1});
           for (int k = 1; k < 64; ++k) f.symbols.insert(f.symbols.end(), {15, 1, 1});
         }
       })},
      {"coefficient stream cut", frame_of(-50, [](FrameBuilder& f, int bx, int by) {
         f.bits.put(0b110, 3);
         // Only block 0 gets a complete list; every later DCT block finds the symbol stream
         // already used up.
         if (bx + by == 0) f.symbols.insert(f.symbols.end(), {1, 1, 0});
       })},
  };
  // Every case must be refused with -1, whatever stage the fault is in.
  for (const Case& c : cases) EXPECT_EQ(decode(c.payload), -1) << c.what;
  // The first block of a frame with 1111 in block 100 is still decoded.
  auto late = frame_of(50, [](FrameBuilder& f, int bx, int by) { f.bits.put(bx + 64 * by == 100 ? 0b1111 : 0b110, bx + 64 * by == 100 ? 4 : 3); });
  std::fill(dst.begin(), dst.end(), 0);
  EXPECT_EQ(decode(late), -1);
  EXPECT_EQ(dst[0], ref[0]);
}

}  // namespace
