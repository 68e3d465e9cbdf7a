// CBitmap drawing: clip limiting, frames, boxes, highlights, clearing,
// addresses, block copies, sprite stretches and backgrounds, and the copy to
// a device context.
#include <gtest/gtest.h>

#include <compat/wingdi.h>

#include "platform/bitmap.h"
#include "platform/sprites.h"
#include "raster_surface.h"

namespace {

using Rows = std::vector<std::string>;

// Renders an 8-bit surface as one string per row, through rtest::Glyph. It reads Pixel8 only, so
// it suits 8-bit surfaces.
Rows Picture(CBitmap& b) {
  Rows out;
  for (uint32_t y = 0; y < b.Height; ++y) {
    std::string r;
    for (uint32_t x = 0; x < b.Width; ++x) r += rtest::Glyph(*b.Pixel8(int32_t(x), int32_t(y)));
    out.push_back(r);
  }
  return out;
}

// Puts a bank of the given sprites straight into a slot (as SetBankSpr would).
struct OwnBank {
  // The bytes stay owned here and bOwned is 0, so the bitmap never frees them. The OwnBank must
  // outlive every draw from that slot.
  std::vector<uint8_t> image;
  void Into(CBitmap& b, int slot) {
    b.Slots[slot].pImage = image.data();
    b.Slots[slot].ImageSize = uint32_t(image.size());
    b.Slots[slot].nSprites = int32_t(sprites::CheckBankImage(image.data(), image.size()));
    b.Slots[slot].bOwned = 0;
    // Index i maps to 0x4000 | i, and 0 maps to 0. A 16-bit pixel drawn with index 9 therefore
    // reads 0x4009 and can be traced back to its index.
    for (int i = 0; i < 256; ++i) b.Slots[slot].Colors[i] = uint16_t(i ? 0x4000 | i : 0);
    ASSERT_TRUE(b.SelectBankSpr(slot));
  }
};

// Each picture becomes one run-encoded sprite, with its size taken from the rows and the same
// hotspot (hx, hy) for all.
OwnBank BankOf(const std::vector<Rows>& pictures, int hx = 0, int hy = 0) {
  std::vector<std::vector<uint8_t>> s;
  for (auto& p : pictures) {
    auto px = rtest::FromRows(p);
    s.push_back(sprites::EncodeRunSprite(int32_t(p[0].size()), int32_t(p.size()), hx, hy, px.data()));
  }
  return {sprites::BuildBankImage(s)};
}

}  // namespace

// Width 5 is rounded up to 8 per row, so 3 rows take 24 bytes. pTop sits 16 bytes in, the start of
// the third stored row. A clip beyond the surface is narrowed in place to 0..Width-1 and
// 0..Height-1.
TEST(Surface, RowsAreRoundedUpAndClipsLimitedInPlace) {
  CBitmap b(5, 3, 0, FALSE, 8);
  EXPECT_EQ(b.Width, 8u);
  EXPECT_EQ(b.ImageSize, 24u);
  EXPECT_EQ(b.pTop, b.pBits + 16);
  RECT clip{-5, -2, 100, 100};
  b.AffCadre(0, 0, 2, 2, 1, &clip);
  EXPECT_EQ(clip.left, 0);
  EXPECT_EQ(clip.top, 0);
  EXPECT_EQ(clip.right, 7);
  EXPECT_EQ(clip.bottom, 2);
}

// The clip {0, 0, 7, 5} on an 8 x 6 surface leaves out column 7 and row 5. Sides of the frame
// lying outside it are not drawn, and the remaining lines stop at the clip.
TEST(Surface, FramesDropTheSidesOutsideTheClip) {
  struct Case {
    const char* what;
    int x, y, w, h;
    RECT clip;
    Rows expect;
  } cases[] = {
      {"whole", 1, 1, 4, 3, {0, 0, 7, 5}, {"........", ".1111...", ".1..1...", ".1111...", "........", "........"}},
      {"left cut", -1, 1, 4, 3, {0, 0, 7, 5}, {"........", "111.....", "..1.....", "111.....", "........", "........"}},
      {"top cut", 1, -1, 4, 3, {0, 0, 7, 5}, {".1..1...", ".1111...", "........", "........", "........", "........"}},
      {"right cut", 4, 1, 6, 2, {0, 0, 7, 5}, {"........", "....111.", "....111.", "........", "........", "........"}},
      {"beyond", 8, 1, 2, 2, {0, 0, 7, 5}, {"........", "........", "........", "........", "........", "........"}},
  };
  for (auto& c : cases) {
    CBitmap b(8, 6, 0, FALSE, 8);
    b.Cls(0);
    RECT clip = c.clip;
    b.AffCadre(c.x, c.y, c.w, c.h, 1, &clip);
    EXPECT_EQ(Picture(b), c.expect) << c.what;
  }
  CBitmap b(8, 4, 0, FALSE, 8);
  b.Cls(0);
  b.AffCreux(1, 0, 4, 3, 2, 3, nullptr);  // dark 3 left and top, light 2 right and bottom
  EXPECT_EQ(Picture(b), (Rows{".3332...", ".3..2...", ".2222...", "........"}));
  b.Cls(0);
  b.AffCadre(0, 0, 8, 4, 1, nullptr);  // the whole surface: every side drawn
  EXPECT_EQ(Picture(b), (Rows{"11111111", "1......1", "1......1", "11111111"}));
}

// With no clip, the box's right edge of 20 is cut to the surface width of 8.
TEST(Surface, BoxesInBothDepthsAndTheHighlight) {
  CBitmap b(8, 3, 0, FALSE, 8);
  b.Cls(0);
  RECT r{2, 1, 20, 3};
  b.AffBox(&r, 5, nullptr);
  EXPECT_EQ(Picture(b), (Rows{"........", "..555555", "..555555"}));
  RECT clip{0, 0, 100, 100};  // limited to 7, 2: the last column and row stay
  RECT all{0, 0, 8, 3};
  b.AffBox(&all, 1, &clip);
  EXPECT_EQ(Picture(b), (Rows{"1111111.", "11111115", "..555555"}));
  // Here every pixel goes up by 2: 1 becomes 3, 5 becomes 7 and 0 becomes 2.
  b.RopBox(&all, nullptr, 0x0F, 0x00, 2);
  EXPECT_EQ(Picture(b), (Rows{"33333332", "33333337", "22777777"}));

  CBitmap w(4, 1, 0, FALSE, 16);
  w.Cls(0x7FFF);
  *w.Pixel16(1, 0) = 0x0000;
  RECT line{0, 0, 4, 1};
  // 0x1CE7 is 7 in each 5-bit channel. White gives 0x7FFF + 0x1CE7 = 0x9CE6, so the carry runs
  // into the next channel and into the top bit.
  w.RopBox(&line, nullptr, 0, 0, 0);
  EXPECT_EQ(*w.Pixel16(0, 0), 0x9CE6);  // a plain 16-bit addition: white carries
  EXPECT_EQ(*w.Pixel16(1, 0), 0x1CE7);
  OwnBank bank = BankOf({{"1"}});
  bank.Into(w, 0);
  // On a 16-bit surface the box colour goes through the selected slot's table: index 9 becomes
  // 0x4009.
  w.AffBox(&line, 9, nullptr);
  EXPECT_EQ(*w.Pixel16(3, 0), 0x4009);
}

// Out-of-range coordinates are clamped to the nearest edge on each axis separately.
TEST(Surface, AddressesAreClampedOnEverySide) {
  CBitmap b(8, 4, 0, FALSE, 16);
  struct {
    int x, y, ex, ey;
  } cases[] = {{3, 2, 3, 2}, {-5, 1, 0, 1}, {2, -9, 2, 0}, {50, 50, 7, 3}, {-1, 99, 0, 3}};
  for (auto c : cases)
    EXPECT_EQ(b.GetAdrBitmap(c.x, c.y), reinterpret_cast<uint8_t*>(b.Pixel16(c.ex, c.ey)))
        << c.x << "," << c.y;
  EXPECT_EQ(b.GetAdrBitmap(99, 99), b.pBits + 2 * 7);  // last pixel of the bottom row
}

TEST(Surface, CopyBlocMovesOverlappingBlocksAndStaysInside) {
  CBitmap b(8, 4, 0, FALSE, 16);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) *b.Pixel16(x, y) = uint16_t(y * 10 + x);
  // Source (0, 0) goes to destination (2, 1) and is cut at the right and bottom edges. (7, 3)
  // receives source (5, 2) = 25. That value survives only because the overlapping copy reads each
  // source pixel before it is overwritten.
  b.CopyBloc(0, 0, 2, 1, 8, 4);  // to the right and down: cut at both edges
  EXPECT_EQ(*b.Pixel16(2, 1), 0);
  EXPECT_EQ(*b.Pixel16(7, 3), 25);
  EXPECT_EQ(*b.Pixel16(1, 1), 11);  // outside the destination: unchanged
  // Cutting the 3 negative source columns also moves the destination: source column 0 lands at
  // destination column 3.
  b.CopyBloc(-3, 0, 0, 0, 5, 1);    // a negative source is cut
  EXPECT_EQ(*b.Pixel16(3, 0), 0);
}

TEST(Surface, StretchedSpritesRectanglesAndBackgrounds) {
  CBitmap b(8, 4, 0, FALSE, 8);
  b.Cls(0);
  // A 2 x 2 sprite with hotspot (1, 1). At factor 2 the hotspot offset doubles, so drawing at (4,
  // 2) covers columns 2-5 and rows 0-3.
  OwnBank bank = BankOf({{"12", "34"}}, 1, 1);
  bank.Into(b, 0);
  b.AffSprite(4, 2, nullptr, 0, 2.0f, 2.0f, 0);
  EXPECT_EQ(Picture(b), (Rows{"..1122..", "..1122..", "..3344..", "..3344.."}));
  b.Cls(0);
  b.AffSprite(4, 2, nullptr, 0, 0.0f, 1.0f, 0);  // invalid factors draw nothing
  b.AffSprite(4, 2, nullptr, 0, 3.5f, 1.0f, 0);
  EXPECT_EQ(Picture(b)[0], "........");
  RECT r;
  b.CalcRectSprite(4, 2, 0, 1.5f, &r);
  EXPECT_EQ(r.left, 3);
  EXPECT_EQ(r.top, 1);
  EXPECT_EQ(r.right, 6);
  EXPECT_EQ(r.bottom, 4);
  b.CalcRectSprite(0, 0, 0, 2.0f, &r);  // raised to 0
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 2);
  b.CalcRectSprite(4, 2, 0, 0.0f, &r);
  EXPECT_EQ(r.right, 1);
  // Covering stretch of the whole surface, and tiling.
  b.ClsWithSprite(nullptr, 0, nullptr, 0);
  EXPECT_EQ(Picture(b), (Rows{"11112222", "11112222", "33334444", "33334444"}));
  b.Cls(0);
  b.FillWithSprite(nullptr, 0);
  EXPECT_EQ(Picture(b), (Rows{"12121212", "34343434", "12121212", "34343434"}));
}

// White 0x7FFF from the other surface arrives as 0x1CE7. Destination pixels that have no source
// pixel keep 0x1111.
TEST(Surface, SixteenBitBackgroundReadsOnlyInsideTheOtherSurface) {
  CBitmap src(4, 2, 0, FALSE, 16);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) *src.Pixel16(x, y) = 0x7FFF;
  CBitmap dst(4, 4, 0, FALSE, 16);
  dst.Cls(0x1111);
  dst.ClsWithSprite(nullptr, 0, &src, 0);
  EXPECT_EQ(*dst.Pixel16(0, 0), 0x1CE7);
  EXPECT_EQ(*dst.Pixel16(3, 1), 0x1CE7);
  EXPECT_EQ(*dst.Pixel16(0, 2), 0x1111);  // past the source's last row: untouched
  dst.Cls(0x1111);
  dst.ClsWithSprite(nullptr, 0, &src, 2);  // two pixels into the top row
  EXPECT_EQ(*dst.Pixel16(1, 0), 0x1CE7);
  EXPECT_EQ(*dst.Pixel16(2, 0), 0x1111);  // would be past the end of the pixels
  // From an 8-bit surface: through its current table at half intensity.
  CBitmap pal(4, 1, 0, FALSE, 8);
  pal.Cls(1);
  OwnBank bank = BankOf({{"1"}});
  bank.Into(pal, 0);
  dst.ClsWithSprite(nullptr, 0, &pal, 0);
  // An 8-bit source pixel of index 1 goes through pal's selected table to 0x4001, then to Half555
  // of that.
  EXPECT_EQ(*dst.Pixel16(0, 0), Half555(0x4001));
}

// The clip is in device coordinates and the surface is placed at (2, 1). Device pixel (3, 1) is
// therefore surface (1, 0) = 0x101, and (4, 2) would be surface (2, 1).
TEST(Surface, DrawCopiesTheClippedSurfaceIntoADeviceContext) {
  // Target: a 16-bit DIB section selected in a memory DC.
  SBitmapInfo256 info{};
  info.bmiHeader = {40, 8, -4, 1, 16, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP target = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_TRUE(target);
  HGDIOBJ old = SelectObject(mem, target);
  auto* px = static_cast<uint16_t*>(bits);  // top-down, 8 per row
  // Both storage kinds, plain memory and a DIB section, must give the same device pixels.
  for (bool section : {false, true}) {
    std::fill(px, px + 32, 0);
    CBitmap b(4, 2, DIB_RGB_COLORS, section, 16);
    ASSERT_TRUE(b.HasPixels());
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) *b.Pixel16(x, y) = uint16_t(0x100 + y * 4 + x);
    RECT clip{3, 1, 5, 3};  // surface at (2, 1): its columns 1..2, both rows
    b.Draw(mem, &clip, 2, 1);
    EXPECT_EQ(px[8 + 3], 0x101) << section;
    EXPECT_EQ(px[8 + 4], 0x102) << section;
    EXPECT_EQ(px[16 + 3], 0x105) << section;
    EXPECT_EQ(px[8 + 2], 0) << section;
    EXPECT_EQ(px[8 + 5], 0) << section;
  }
  SelectObject(mem, old);
  DeleteObject(target);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
}

namespace {

// A 16-bit top-down DIB section selected in a memory DC, as a target.
struct Target {
  // Members are initialised in declaration order, so screen exists before dc is created from it.
  // The destructor reselects old before deleting the bitmap it released.
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  uint16_t* px = nullptr;
  HBITMAP bmp = nullptr;
  HGDIOBJ old = nullptr;
  int w;
  Target(int w_, int h) : w(w_) {
    SBitmapInfo256 info{};
    // A negative height makes the DIB top-down. at() indexes y * w + x and so assumes rows with no
    // padding. That holds for 16-bit rows when w is even.
    info.bmiHeader = {40, w_, -h, 1, 16, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bmp = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    px = static_cast<uint16_t*>(bits);
    old = SelectObject(dc, bmp);
  }
  ~Target() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
  }
  uint16_t at(int x, int y) const { return px[size_t(y) * w + x]; }
};

}  // namespace

TEST(Surface, EightBitSurfacesReachTheScreenThroughTheirColourTable) {
  Target t(8, 4);
  ASSERT_TRUE(t.px);
  for (BOOL section : {FALSE, TRUE}) {
    CBitmap b(4, 2, DIB_RGB_COLORS, section, 8);
    ASSERT_TRUE(b.HasPixels());
    // In RGB555, pure red is 0x7C00 and pure blue is 0x001F.
    b.SetColor(3, 255, 0, 0);
    b.SetColor(4, 0, 0, 255);
    b.Cls(3);
    *b.Pixel8(1, 0) = 4;
    b.Draw(t.dc, nullptr, 0, 0);
    EXPECT_EQ(t.at(0, 0), 0x7C00) << section;
    EXPECT_EQ(t.at(1, 0), 0x001F) << section;
  }
}

TEST(Surface, StretchTilesAndBlitsBetweenDeviceContexts) {
  CBitmap b(4, 2, DIB_RGB_COLORS, TRUE, 16);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) *b.Pixel16(x, y) = uint16_t(1 + y * 4 + x);
  {
    // The top-left 2 x 1 part stretched onto 4 x 2.
    Target t(8, 4);
    // The 2 x 1 part is doubled both ways at (1, 1). Pixel value 1 fills columns 1-2, value 2
    // fills columns 3-4 on rows 1-2, and column 5 stays 0.
    b.DrawStretch(t.dc, 1, 1, 2, 1, 4, 2);
    EXPECT_EQ(t.at(1, 1), 1);
    EXPECT_EQ(t.at(2, 2), 1);
    EXPECT_EQ(t.at(4, 1), 2);
    EXPECT_EQ(t.at(5, 1), 0);
  }
  {
    // Tiles of 4 x 2 over 8 x 4, only inside the rectangle.
    Target t(8, 4);
    RECT r{2, 1, 7, 4};
    // Tiles start at the device origin. (2, 1) takes tile pixel (2, 1) = 1 + 4 + 2 = 7 and (4, 2)
    // takes (0, 0) = 1. Pixels outside r stay 0.
    b.FillInDC(t.dc, &r, 8, 4);
    EXPECT_EQ(t.at(1, 1), 0);
    EXPECT_EQ(t.at(2, 1), 7);
    EXPECT_EQ(t.at(4, 2), 1);
    EXPECT_EQ(t.at(6, 3), 7);
    EXPECT_EQ(t.at(7, 3), 0);
  }
  {
    // From a DC holding the surface's section to another, at an offset.
    Target t(8, 4);
    HDC src = CreateCompatibleDC(t.screen);
    HGDIOBJ old = SelectObject(src, b.hDIB);
    RECT clip{3, 2, 8, 4};
    // With the surface at (2, 2), device (3, 2) is surface (1, 0) = 2 and (5, 3) is surface (3, 1)
    // = 8. (2, 2) lies left of the clip.
    b.DrawInDC(t.dc, src, &clip, 2, 2, SRCCOPY);
    EXPECT_EQ(t.at(2, 2), 0);
    EXPECT_EQ(t.at(3, 2), 2);
    EXPECT_EQ(t.at(5, 3), 8);
    SelectObject(src, old);
    DeleteDC(src);
    // A surface without a section has no hDIB, and the test only checks that this call returns.
    CBitmap memory(4, 2, 0, FALSE, 16);  // no section: nothing
    memory.DrawInDC(t.dc, src, &clip, 0, 0, SRCCOPY);
  }
}

TEST(Surface, PaletteKeepsItsEntries) {
  CPalette pal(0);
  ASSERT_TRUE(pal.hPalette);
  RGBQUAD in[256] = {};
  for (int i = 0; i < 256; ++i) in[i] = RGBQUAD{uint8_t(i), 2, 3, uint8_t(i % 2)};
  // Entries with an odd index have the fourth byte set, so entry 1 gets blue 1 and entry 2 keeps
  // blue 0. Mode 0 below copies entry 2 as well.
  pal.AddColors(in, 2);  // only the entries whose fourth byte is set
  RGBQUAD out[256];
  pal.GetColors(out);
  EXPECT_EQ(out[1].rgbBlue, 1);
  EXPECT_EQ(out[2].rgbBlue, 0);
  EXPECT_EQ(out[2].rgbReserved, 1);
  EXPECT_EQ(pal.Log.palPalEntry[2].peFlags, PC_NOCOLLAPSE);
  pal.AddColors(in, 0);
  pal.GetColors(out);
  EXPECT_EQ(out[2].rgbBlue, 2);
  HDC screen = GetDC(nullptr);
  pal.MakePalette(screen);
  ReleaseDC(nullptr, screen);
}

TEST(Surface, AtlasDrawsInsideTheSurfaceOnly) {
  std::vector<uint16_t> cells(size_t(kAtlasCols) * kAtlasRows, 1 << 8);
  std::vector<uint16_t> picture(size_t(1440) * 720, 0x0421);
  uint8_t shown[64] = {}, border[64] = {};
  shown[1] = 1;
  // Every cell holds 1 << 8 and only shown[1] is set. The picture pointer starts at row 719 of the
  // 1440 x 720 picture.
  AtlasSource<uint16_t> src{picture.data() + size_t(719) * 1440, 1440, 720, cells.data(), 0, shown, border};
  CBitmap b(8, 4, 0, FALSE, 16);
  struct {
    int x, y, w, h;
    int drawn;  // pixels set to the picture's colour
  } cases[] = {{0, 0, 8, 4, 32}, {6, 2, 100, 100, 4}, {7, 0, 4, 4, 0}, {0, 3, 4, 4, 0}, {-1, 0, 4, 4, 0}, {2, 1, 0, 3, 0}};
  for (auto c : cases) {
    // Each rectangle must give the same count of drawn pixels at all three zoom values.
    for (uint32_t zoom : {0x20000u, 0x40000u, 0x18000u}) {
      b.Cls(0);
      b.AffAtlas(c.x, c.y, c.w, c.h, src, zoom, 0x10000);
      int drawn = 0;
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) drawn += *b.Pixel16(x, y) == 0x0421;
      EXPECT_EQ(drawn, c.drawn) << c.x << "," << c.y << " zoom " << std::hex << zoom;
    }
  }
}

TEST(Surface, IsometricColourOffsetsOutsideTheTablesDrawNothing) {
  CBitmap b(8, 4, 0, FALSE, 16);
  std::vector<uint8_t> px(8, 5);
  OwnBank bank{sprites::BuildBankImage({sprites::EncodeIsoSprite(4, 2, 0, 0, px.data())})};
  bank.Into(b, 0);
  b.Slots[0].Colors[256 + 5] = 0x2222;
  // Offsets 512 and 0 reach Colors[256 + 5] and Colors[5], so the offset counts bytes into the
  // 16-bit table. A negative, odd or too large offset draws nothing.
  for (int offset : {-2, 1, 514, 4096}) {
    b.Cls(0);
    b.AffSprite(0, 0, nullptr, 0, offset, 3);
    EXPECT_EQ(*b.Pixel16(0, 0), 0) << offset;
  }
  b.AffSprite(0, 0, nullptr, 0, 512, 3);
  EXPECT_EQ(*b.Pixel16(3, 1), 0x2222);
  b.AffSprite(0, 0, nullptr, 0, 0, 3);
  EXPECT_EQ(*b.Pixel16(3, 1), 0x4005);
}
