// Golden pictures for the raster routines: sprites of both encodings with
// clipping on every side, boxes and frames, highlights, block copies,
// translations, atlas blitters, fixed-point helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <random>

#include "platform/raster.h"
#include "platform/sprites.h"
#include "raster_surface.h"

using rtest::FromRows;
using rtest::Surface;
using Rows = std::vector<std::string>;

namespace {

// A 5 x 4 sprite with a hole and a hot spot at (1, 1).
const Rows kSprite = {
    "12345",
    "6.7.8",
    "99999",
    "A...B",
};

std::vector<uint8_t> RunSprite(const Rows& rows, int hx = 1, int hy = 1) {
  auto px = FromRows(rows);
  return sprites::EncodeRunSprite(int32_t(rows[0].size()), int32_t(rows.size()), hx, hy, px.data());
}
std::vector<uint8_t> IsoSprite(const Rows& rows, int hx = 1, int hy = 1) {
  auto px = FromRows(rows);
  return sprites::EncodeIsoSprite(int32_t(rows[0].size()), int32_t(rows.size()), hx, hy, px.data());
}
SpriteRef Ref(const std::vector<uint8_t>& v) { return {v.data(), v.size()}; }

struct ClipCase {
  const char* name;
  int32_t x, y;
  RasterClip clip;
  Rows expect;
};

// 7 x 5 surface; the sprite's hot spot (1, 1) placed at (x, y).
const ClipCase kClipCases[] = {
    {"inside", 2, 1, {0, 0, 6, 4},
     {".12345.", ".6.7.8.", ".99999.", ".A...B.", "......."}},
    {"left and top cut", 0, 0, {0, 0, 6, 4},
     {".7.8...", "9999...", "...B...", ".......", "......."}},
    {"right and bottom cut", 5, 3, {0, 0, 6, 4},
     {".......", ".......", "....123", "....6.7", "....999"}},
    {"narrow clip", 2, 1, {2, 1, 4, 2},
     {".......", "...7...", "..999..", ".......", "......."}},
    {"outside", 20, 1, {0, 0, 6, 4},
     {".......", ".......", ".......", ".......", "......."}},
};

}  // namespace

TEST(RasterSprites, RunSpritesClipOnEverySideInBothDepths) {
  auto spr = RunSprite(kSprite);
  auto table = rtest::DistinctTable();
  for (const auto& c : kClipCases) {
    Surface<uint8_t> s8(7, 5);
    _AffSpr(c.x, c.y, c.clip, s8.w, Ref(spr), s8.top(), 0);
    EXPECT_EQ(s8.rows(), c.expect) << c.name << " (8-bit)";
    Surface<uint16_t> s16(7, 5);
    _AffSpr16(c.x, c.y, c.clip, s16.w, Ref(spr), s16.top(), table.data());
    EXPECT_EQ(s16.rows(table.data()), c.expect) << c.name << " (16-bit)";
  }
}

TEST(RasterSprites, IsometricSpritesClipLikeRunSprites) {
  auto spr = IsoSprite(kSprite);
  ASSERT_TRUE(sprites::CheckIsoSprite(Ref(spr)));
  auto table = rtest::DistinctTable();
  for (const auto& c : kClipCases) {
    Surface<uint16_t> s16(7, 5);
    _AffSprIso(c.x, c.y, c.clip, s16.w, Ref(spr), s16.top(), table.data());
    EXPECT_EQ(s16.rows(table.data()), c.expect) << c.name;
  }
  // The colour offset 512 of AffSprite selects the second table.
  Surface<uint16_t> s(7, 5);
  _AffSprIso(2, 1, s.all(), s.w, Ref(spr), s.top(), table.data() + 256);
  EXPECT_EQ(s.at(1, 0), 0x2001);
  EXPECT_EQ(s.at(5, 3), 0x2000 | 11);
}

TEST(RasterSprites, ColourOffsetWrapsAndTransparentPixelsStay) {
  auto spr = RunSprite({"1.", ".2"}, 0, 0);
  Surface<uint8_t> s(2, 2, 7);
  _AffSpr(0, 0, s.all(), s.w, Ref(spr), s.top(), 255);
  EXPECT_EQ(s.at(0, 0), 0);  // 1 + 255 wraps to 0
  EXPECT_EQ(s.at(1, 0), 7);  // transparent: untouched
  EXPECT_EQ(s.at(1, 1), 1);
}

TEST(RasterSprites, HandMadeRunsCrossRowEnds) {
  // 4 x 3: "0xFE 5" repeats 3 times, a literal of 3 starting two pixels
  // before the end of the first row carries on into the second row.
  std::vector<uint8_t> spr = {0x04, 0x80, 3, 0, 0, 0, 0, 0,
                              0xFF, 1,          // 2 x colour 1
                              0x02, 2, 3, 4,    // literal of 3 across the row end
                              0xFE, 5,          // 3 x colour 5
                              0x81, 0,          // 128 transparent (cut to the 4 left)
                              0x7F};            // literal with nothing left: ignored
  Surface<uint8_t> s(4, 3);
  _AffSpr(0, 0, s.all(), s.w, Ref(spr), s.top(), 0);
  EXPECT_EQ(s.rows(), (Rows{"1123", "4555", "...."}));
  std::vector<uint8_t> lit = {0x01, 0x80, 128, 0, 1, 0, 0, 0, 0x7F};
  for (int i = 0; i < 128; ++i) lit.push_back(uint8_t(i % 9 + 1));
  std::vector<uint8_t> out;
  ASSERT_TRUE(sprites::DecodeRunSprite(Ref(lit), &out));
  EXPECT_EQ(out.size(), 128u);
  EXPECT_EQ(out[127], 127 % 9 + 1);
  EXPECT_TRUE(sprites::CheckRunSprite(Ref(lit)));
}

TEST(RasterSprites, SpriteWithoutBit15IsNotDrawn) {
  auto spr = RunSprite(kSprite);
  spr[1] &= 0x7F;
  Surface<uint8_t> s(7, 5);
  _AffSpr(2, 1, s.all(), s.w, Ref(spr), s.top(), 0);
  EXPECT_EQ(s.rows()[0], ".......");
}

TEST(RasterSprites, TruncatedStreamsStopAtTheirEnd) {
  auto run = RunSprite(kSprite);
  auto iso = IsoSprite(kSprite);
  auto table = rtest::DistinctTable();
  for (size_t cut = 0; cut < run.size(); ++cut) {
    std::vector<uint8_t> part(run.begin(), run.begin() + long(cut));
    Surface<uint8_t> s(7, 5);
    _AffSpr(2, 1, s.all(), s.w, {part.data(), part.size()}, s.top(), 0);
    _AffSprStr(0, 0, s.all(), s.w, {part.data(), part.size()}, s.top(), 30000, 30000, 0);
    EXPECT_FALSE(sprites::CheckRunSprite({part.data(), part.size()})) << cut;
  }
  for (size_t cut = 0; cut < iso.size(); ++cut) {
    std::vector<uint8_t> part(iso.begin(), iso.begin() + long(cut));
    Surface<uint16_t> s(7, 5);
    _AffSprIso(2, 1, s.all(), s.w, {part.data(), part.size()}, s.top(), table.data());
    EXPECT_FALSE(sprites::CheckIsoSprite({part.data(), part.size()})) << cut;
  }
}

TEST(RasterSprites, StretchesDecodeOnlyWhatTheStreamHolds) {
  // The header announces 32767 x 65535 pixels; the stream holds three.
  std::vector<uint8_t> spr = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x02, 4, 5, 6};
  Surface<uint8_t> s(8, 2);
  _AffSprStr(0, 0, s.all(), s.w, Ref(spr), s.top(), 32768, 65536, 0);
  EXPECT_EQ(s.rows(), (Rows{"445566..", "........"}));
  EXPECT_EQ(sprites::RunSpriteRows(Ref(spr)), 1);
}

TEST(RasterSprites, EncodersRoundTripRandomPictures) {
  std::mt19937 rng(7);
  for (int t = 0; t < 40; ++t) {
    int w = 1 + int(rng() % 300), h = 1 + int(rng() % 6);
    std::vector<uint8_t> px(size_t(w) * h);
    for (auto& p : px) p = (rng() % 3 == 0) ? 0 : uint8_t(rng() % (t % 2 ? 3 : 255) + 1);
    auto run = sprites::EncodeRunSprite(w, h, 0, 0, px.data());
    std::vector<uint8_t> back;
    ASSERT_TRUE(sprites::DecodeRunSprite(Ref(run), &back));
    EXPECT_EQ(back, px);
    EXPECT_TRUE(sprites::CheckRunSprite(Ref(run)));
    auto iso = sprites::EncodeIsoSprite(w, h, 0, 0, px.data());
    ASSERT_TRUE(sprites::CheckIsoSprite(Ref(iso)));
    // Drawn through an identity-like table the iso sprite gives the pixels.
    std::vector<uint16_t> ident(256);
    std::iota(ident.begin(), ident.end(), 0);
    Surface<uint16_t> s(w, h);
    _AffSprIso(0, 0, s.all(), s.w, Ref(iso), s.top(), ident.data());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) ASSERT_EQ(s.at(x, y), px[size_t(y) * w + x]) << t;
  }
}

// Runs of every length from 1 to 70, opaque and transparent, repeated and
// literal, many crossing row ends: drawn wholly inside the clip, and cut by
// the clip on each side in turn, each pixel is the picture's (through the
// colour offset or the table) and nothing outside the sprite changes.
TEST(RasterSprites, RunsOfEveryLengthDrawAsTheirPicture) {
  std::mt19937 rng(11);
  auto table = rtest::DistinctTable();
  for (int t = 0; t < 60; ++t) {
    const int w = 1 + int(rng() % 70), h = 1 + int(rng() % 6);
    std::vector<uint8_t> px;
    while (px.size() < size_t(w) * h) {
      const size_t n = 1 + rng() % 70;
      const uint32_t kind = rng() % 4;  // transparent, one colour, two colours, noise
      const uint8_t a = kind == 0 ? 0 : uint8_t(1 + rng() % 255), b = uint8_t(1 + rng() % 255);
      for (size_t i = 0; i < n; ++i)
        px.push_back(kind == 3 ? uint8_t(rng() % 256) : kind == 2 && i % 2 ? b : a);
    }
    px.resize(size_t(w) * h);
    auto spr = sprites::EncodeRunSprite(w, h, 0, 0, px.data());
    // The sprite at (3, 2) on a surface with a margin of 3 on every side.
    const int sw = w + 6, sh = h + 6;
    const RasterClip clips[] = {{0, 0, sw - 1, sh - 1},
                                {4, 0, sw - 1, sh - 1},
                                {0, 3, sw - 1, sh - 1},
                                {0, 0, w + 1, sh - 1},
                                {0, 0, sw - 1, h}};
    for (const RasterClip& clip : clips) {
      Surface<uint8_t> s8(sw, sh, 0xEE);
      _AffSpr(3, 2, clip, s8.w, Ref(spr), s8.top(), 3);
      Surface<uint16_t> s16(sw, sh, 0xEEEE);
      _AffSpr16(3, 2, clip, s16.w, Ref(spr), s16.top(), table.data());
      for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
          const bool in = x >= 3 && x < 3 + w && y >= 2 && y < 2 + h && x >= clip.left && x <= clip.right &&
                          y >= clip.top && y <= clip.bottom;
          const uint8_t v = in ? px[size_t(y - 2) * w + size_t(x - 3)] : 0;
          ASSERT_EQ(s8.at(x, y), v ? uint8_t(v + 3) : 0xEE) << t << " at " << x << "," << y;
          ASSERT_EQ(s16.at(x, y), v ? table[v] : 0xEEEE) << t << " at " << x << "," << y;
        }
    }
  }
}

TEST(RasterSprites, StretchedSpritesDoubleEachPixelAndClip) {
  auto spr = RunSprite({"12", "3."}, 1, 1);
  auto table = rtest::DistinctTable();
  const Rows expect = {"..1122", "..1122", "..33..", "..33..", "......"};
  Surface<uint8_t> s8(6, 5);
  // Hot spot (1, 1) scaled by 2: top-left at (4 - 2, 2 - 2).
  _AffSprStr(4, 2, s8.all(), s8.w, Ref(spr), s8.top(), 32768, 32768, 0);
  EXPECT_EQ(s8.rows(), expect);
  Surface<uint16_t> s16(6, 5);
  _SprStr16(4, 2, s16.all(), s16.w, Ref(spr), s16.top(), 32768, 32768, table.data());
  EXPECT_EQ(s16.rows(table.data()), expect);
  // Clipped to one column; a zero step draws nothing.
  Surface<uint8_t> c(6, 5);
  _AffSprStr(4, 2, {3, 0, 3, 4}, c.w, Ref(spr), c.top(), 32768, 32768, 0);
  _AffSprStr(4, 2, c.all(), c.w, Ref(spr), c.top(), 0, 32768, 0);
  EXPECT_EQ(c.rows(), (Rows{"...1..", "...1..", "...3..", "...3..", "......"}));
  // Translucent: one square of a checkerboard.
  Surface<uint8_t> t(6, 5);
  _AffSprStrtrans(4, 2, t.all(), t.w, Ref(spr), t.top(), 32768, 32768);
  EXPECT_EQ(t.rows(), (Rows{"..1.2.", "...1.2", "..3...", "...3..", "......"}));
}

TEST(RasterSprites, RecolouringSpritesRewriteTheDestination) {
  auto spr = RunSprite({"11", "1."}, 0, 0);
  // 16-bit: destination by luminance, white (31) and black (0).
  std::vector<uint16_t> lum(256, 0);
  lum[31] = 0x1111;
  lum[0] = 0x2222;
  Surface<uint16_t> s(2, 2, 0x7FFF);
  s.at(1, 0) = 0;
  _Taches16(0, 0, s.all(), s.w, Ref(spr), s.top(), 65536, 65536, lum.data());
  EXPECT_EQ(s.at(0, 0), 0x1111);
  EXPECT_EQ(s.at(1, 0), 0x2222);
  EXPECT_EQ(s.at(1, 1), 0x7FFF);  // under a transparent pixel
  EXPECT_EQ(Luminance555(0x7C00), 9);
  // 8-bit: table[destination].
  std::vector<uint16_t> conv(256);
  for (int i = 0; i < 256; ++i) conv[i] = uint16_t(255 - i);
  Surface<uint8_t> e(2, 2, 5);
  _ConvSprStr(0, 0, e.all(), e.w, Ref(spr), e.top(), 65536, 65536, conv.data());
  EXPECT_EQ(e.rows(), (Rows{"??", "?5"}));
  EXPECT_EQ(e.at(0, 0), 250);
}

TEST(RasterBoxes, LinesFramesBoxesInBothDepths) {
  auto table = rtest::DistinctTable();
  Surface<uint8_t> s(6, 5);
  _Cadre(s.top() + 1, s.w, 4, 3, 1);
  _Box(s.top() - 3 * s.w + 2, s.w, 3, 2, 2);
  _VertiLine(s.top() + 5, s.w, 5, 3);
  _HorizLine(s.top(), 2, 4);
  EXPECT_EQ(s.rows(), (Rows{"441113", ".1..13", ".11113", "..2223", "..2223"}));
  Surface<uint16_t> t(6, 5);
  _Box16(t.top() - 3 * t.w + 2, t.w, 3, 2, 2, table.data());
  _V_Line16(t.top() + 5, t.w, 5, 3, table.data());
  _H_Line16(t.top(), 2, 4, table.data());
  EXPECT_EQ(t.rows(table.data()), (Rows{"44...3", ".....3", ".....3", "..2223", "..2223"}));
}

TEST(RasterBoxes, RopBoxesRecolour) {
  Surface<uint8_t> s(2, 1, 0xF3);
  _BoxRop(s.top(), s.w, 2, 1, 0x0F, 0x20, 0xF0);  // ((0xF3 & 0x0F) | 0x20) + 0xF0 = 0x113
  EXPECT_EQ(s.at(0, 0), 0x13);
  // 16-bit highlight: 0x1CE7 added as one 16-bit number, 7 on each channel
  // of 24 or less; a brighter channel carries into the next one.
  struct {
    uint16_t in, out;
  } cases[] = {{0x0000, 0x1CE7}, {0x6318, 0x7FFF}, {0x0C63, 0x294A}, {0x7FFF, 0x9CE6},
               {0x7C00, 0x98E7}, {0x03E0, 0x20C7}};
  for (auto c : cases) {
    Surface<uint16_t> t(1, 1, c.in);
    _BoxRop16(t.top(), t.w, 1, 1);
    EXPECT_EQ(t.at(0, 0), c.out) << std::hex << c.in;
  }
}

TEST(RasterCopies, OverlappingBlocksCopyAsAMoveWouldInEveryDirection) {
  // Reference: copy through a temporary.  Each direction pair is the one
  // CopyBloc picks for that displacement.
  const int W = 9, H = 7;
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy) {
      Surface<uint16_t> s(W, H), ref(W, H);
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) s.at(x, y) = ref.at(x, y) = uint16_t(y * 16 + x + 1);
      const int x1 = 2, y1 = 2, w = 4, h = 3, x2 = x1 + dx, y2 = y1 + dy;
      std::vector<uint16_t> tmp;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) tmp.push_back(ref.at(x1 + x, y1 + y));
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ref.at(x2 + x, y2 + y) = tmp[size_t(y) * w + x];
      const uint16_t* src = &s.at(x1, y1);
      uint16_t* dst = &s.at(x2, y2);
      if (x1 < x2) (y2 > y1 ? _CopyGH16 : _CopyGB16)(src, dst, W, w, h);
      else (y2 > y1 ? _CopyDH16 : _CopyDB16)(src, dst, W, w, h);
      EXPECT_EQ(s.px, ref.px) << dx << "," << dy;
      Surface<uint8_t> b(W, H), bref(W, H);
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) b.at(x, y) = bref.at(x, y) = uint8_t(y * 16 + x + 1);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          bref.at(x2 + x, y2 + y) = uint8_t(tmp[size_t(y) * w + x]);
      if (x1 < x2) (y2 > y1 ? _CopyBlocGH : _CopyBlocGB)(&b.at(x1, y1), &b.at(x2, y2), W, w, h);
      else (y2 > y1 ? _CopyBlocDH : _CopyBlocDB)(&b.at(x1, y1), &b.at(x2, y2), W, w, h);
      EXPECT_EQ(b.px, bref.px) << dx << "," << dy << " (8-bit)";
    }
  char mem[8] = {1, 2, 3, 4, 5, 6, 7, 0};
  _CopyMem(mem, mem + 1, 7);
  EXPECT_EQ(std::string(mem, 8), std::string("\x01\x01\x02\x03\x04\x05\x06\x07", 8));
}

TEST(RasterCopies, TranslationsHalveAndQuarter) {
  std::vector<uint16_t> table(256, 0);
  table[1] = 0x7FFF;
  table[2] = 0x0421;
  Surface<uint8_t> src(2, 1);
  src.at(0, 0) = 1;
  src.at(1, 0) = 2;
  Surface<uint16_t> d(2, 1);
  _Trans(d.top(), d.w, src.top(), src.w, 2, 1, table.data());
  EXPECT_EQ(d.at(0, 0), 0x3DEF);
  EXPECT_EQ(d.at(1, 0), 0x0000);  // 1 in each channel halves to 0
  Surface<uint16_t> s16(2, 1);
  s16.at(0, 0) = 0x7FFF;
  s16.at(1, 0) = 0x0C63;
  _Trans16(d.top(), d.w, s16.top(), s16.w, 2, 1);
  EXPECT_EQ(d.at(0, 0), 0x1CE7);
  EXPECT_EQ(d.at(1, 0), 0x0000);
  uint8_t row[4] = {1, 2, 3, 4}, out[8] = {};
  _Copy1(out, row, 8, 32768);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 8), std::string("\1\1\2\2\3\3\4\4", 8));
}

TEST(RasterArithmetic, FixedPointHelpersUse64BitsAndNeverDivideByZero) {
  EXPECT_EQ(_PourFFFF(1000, 0xFFFF), 1000);
  EXPECT_EQ(_PourFFFF(1000, 0x8000), 500);
  EXPECT_EQ(_PourFFFF(100000, 0x10000), 100000);  // 100000 x 65536 overflows 32 bits
  EXPECT_EQ(_GetPourFFFF(1, 2), 0x8000);
  EXPECT_EQ(_GetPourFFFF(50000, 100000), 0x8000);
  EXPECT_EQ(_GetPourFFFF(7, 0), 0);
  EXPECT_EQ(_GetPourFFFF(0x40000000, 1), INT32_MAX);
  EXPECT_EQ(_GetDist(0, 720 * 3 + 4, 720), 9 + 16);
  EXPECT_EQ(_GetDist(5, 5, 0), 0);
}

namespace {

// A small atlas: cells of state 1 in a block, state 2 elsewhere; the picture
// holds 10 + picture column in its first row, 20 + column in the second...
struct Atlas {
  std::vector<uint16_t> cells = std::vector<uint16_t>(size_t(kAtlasCols) * kAtlasRows, 2 << 8);
  std::vector<uint16_t> picture = std::vector<uint16_t>(size_t(2 * kAtlasCols) * 2 * kAtlasRows);
  // Picture pixel (x, y) counted from the top (the picture is bottom-up).
  uint16_t pic(int x, int y) const { return picture[size_t(2 * kAtlasRows - 1 - y) * 1440 + x]; }
  const uint16_t* top() const { return picture.data() + size_t(2 * kAtlasRows - 1) * 1440; }
  uint8_t shown[64] = {};
  uint8_t border[64] = {};
  Atlas() {
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = uint16_t(0x0400 | (i % 1440 % 30) | (i / 1440 % 7) << 5);
  }
  AtlasSource<uint16_t> src(int32_t first) {
    return {top(), 2 * kAtlasCols, 2 * kAtlasRows, cells.data(), first, shown, border};
  }
};

}  // namespace

TEST(RasterAtlas, Zoom2CopiesShownHalvesOthersAndOutlinesBorders) {
  Atlas a;
  a.shown[1] = 1;
  // State 1 at cells (1, 0) and (2, 0) of row 0; border-marked.
  a.cells[1] = a.cells[2] = 1 << 8;
  a.border[1] = 1;
  Surface<uint16_t> s(8, 2);
  _AffMap2_16(a.src(0), s.top(), s.w, 8, 2);
  // Cell 0: state 2, not shown: halved; cells 1 and 2: bordered (their
  // neighbours are state 2): cyan; cell 3: halved.
  EXPECT_EQ(s.at(0, 0), Half555(a.pic(0, 0)));
  EXPECT_EQ(s.at(1, 1), Half555(a.pic(1, 1)));
  for (int x = 2; x < 6; ++x) EXPECT_EQ(s.at(x, 1), kBorderColour) << x;
  EXPECT_EQ(s.at(6, 0), Half555(a.pic(6, 0)));
  // Without the border mark the shown cells are copied as they are.
  a.border[1] = 0;
  _AffMap2_16(a.src(0), s.top(), s.w, 8, 2);
  EXPECT_EQ(s.at(2, 0), a.pic(2, 0));
  EXPECT_EQ(s.at(5, 1), a.pic(5, 1));
}

TEST(RasterAtlas, Zoom4DrawsTwoPixelStripsOnTheSidesFacingOtherStates) {
  Atlas a;
  a.shown[1] = a.shown[2] = 1;
  a.border[1] = 1;
  // A state-1 cell at column 0 of row 0 whose left neighbour (wrapped to
  // column 719 of the same row) and upper neighbour (row clamped to itself)
  // are state 1 too: only the right and lower sides face another state.
  a.cells[0] = a.cells[719] = 1 << 8;
  Surface<uint16_t> s(4, 4);
  _AffMap4_16(a.src(0), s.top(), s.w, 4, 4);
  const uint16_t C = kBorderColour;
  uint16_t expect[4][4] = {{0, 0, C, C}, {0, 0, C, C}, {C, C, C, C}, {C, C, C, C}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(s.at(x, y), expect[y][x]) << x << "," << y;
  EXPECT_FALSE(AtlasBorderCell(a.cells.data(), 719, nullptr));
  EXPECT_TRUE(AtlasBorderCell(a.cells.data(), 0, a.border));
  // A plain shown cell: each picture pixel becomes a 2 x 2 block; then
  // cell 719, whose left and lower neighbours are state 2.
  Surface<uint16_t> p(8, 4);
  _AffMap4_16(a.src(718), p.top(), p.w, 8, 4);
  EXPECT_EQ(p.at(0, 0), a.pic(1436, 0));
  EXPECT_EQ(p.at(1, 1), a.pic(1436, 0));
  EXPECT_EQ(p.at(2, 3), a.pic(1437, 1));
  EXPECT_EQ(p.at(4, 0), C);
  EXPECT_EQ(p.at(6, 0), 0);
  EXPECT_EQ(p.at(6, 3), C);
  // Columns wrap past the last cell: cell 0 follows cell 719.
  _AffMap4_16(a.src(719), p.top(), p.w, 8, 4);
  EXPECT_EQ(p.at(4, 0), 0);
  EXPECT_EQ(p.at(6, 0), C);
  // The last cell row: the row below is clamped, nothing past it is drawn.
  Surface<uint16_t> b(4, 8, 0x1234);
  _AffMap4_16(a.src(359 * 720 + 5), b.top(), b.w, 4, 8);
  EXPECT_EQ(b.at(0, 0), a.pic(10, 718));
  EXPECT_EQ(b.at(0, 4), 0x1234);
}

TEST(RasterAtlas, FractionalZoomAndEightBitMembers) {
  Atlas a;
  a.shown[2] = 1;
  a.cells[1] = 1 << 8;  // not shown
  Surface<uint16_t> s(4, 1);
  _AffMap1_16(a.src(0), s.top(), s.w, 4, 1, 0x10000, 0x10000);
  EXPECT_EQ(s.at(1, 0), a.pic(1, 0));
  EXPECT_EQ(s.at(2, 0), Half555(a.pic(2, 0)));
  _AffMap1_16(a.src(0), s.top(), s.w, 4, 1, 0x20000, 0x10000);
  EXPECT_EQ(s.at(1, 0), Half555(a.pic(2, 0)));
  EXPECT_EQ(s.at(2, 0), a.pic(4, 0));
  // 8-bit: the same geometry, the darkening table for hidden cells.
  std::vector<uint8_t> pic8(a.picture.size());
  for (size_t i = 0; i < pic8.size(); ++i) pic8[i] = uint8_t(a.picture[i]);
  auto p8 = [&](int x, int y) { return uint8_t(a.pic(x, y)); };
  AtlasSource<uint8_t> s8{pic8.data() + size_t(719) * 1440, 1440, 720, a.cells.data(), 0, a.shown, nullptr};
  Surface<uint8_t> d(8, 4);
  _AffMap4(s8, d.top(), d.w, 8, 4);
  EXPECT_EQ(d.at(1, 1), p8(0, 0));
  EXPECT_EQ(d.at(5, 2), p8(2, 1) >> 1);
  uint8_t dark[256];
  for (int i = 0; i < 256; ++i) dark[i] = 200;
  SetTableAssombrir(dark);
  _AffMap2(s8, d.top(), d.w, 8, 4);
  EXPECT_EQ(d.at(2, 0), 200);
  EXPECT_EQ(d.at(0, 0), p8(0, 0));
  SetTableAssombrir(nullptr);
}
