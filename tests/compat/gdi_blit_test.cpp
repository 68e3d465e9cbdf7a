// DIB sections, memory DCs and blits between depths, stretched and not.
#include <gtest/gtest.h>

#include <compat/detail/desktop.h>
#include <compat/win32.h>

#include "gdi_testutil.h"

using gditest::Canvas;
using gditest::make_info;

// Rows are padded to a multiple of four bytes. For a width of 5, the row is 5, 10, 15 or 20 bytes
// at 8, 16, 24 or 32 bits, which gives the pitches 8, 12, 16 and 20 listed in the cases.
TEST(GdiDib, RowOrderPitchAndObject) {
  struct Case {
    int bpp;
    bool top_down;
    int pitch;
  };
  for (const Case c : {Case{8, false, 8}, Case{8, true, 8}, Case{16, true, 12}, Case{24, false, 16},
                       Case{32, true, 20}}) {
    SCOPED_TRACE(testing::Message() << c.bpp << " bits, top-down " << c.top_down);
    Canvas cv(5, 3, c.bpp, c.top_down);
    ASSERT_NE(cv.bits, nullptr);
    DIBSECTION ds{};
    ASSERT_EQ(GetObjectA(cv.bitmap, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmWidthBytes, c.pitch);
    EXPECT_EQ(ds.dsBm.bmBits, cv.bits);
    // A top-down DIB reports a negative height in its header.
    EXPECT_EQ(ds.dsBmih.biHeight, c.top_down ? -3 : 3);
    // The first bytes in memory are the top row only for a top-down DIB.
    std::memset(cv.bits, 0xFF, static_cast<size_t>(c.bpp / 8));
    EXPECT_EQ(GetPixel(cv.dc, 0, c.top_down ? 0 : 2), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(cv.dc, 0, c.top_down ? 2 : 0), RGB(0, 0, 0));
    // x 5 is one past the width of 5, so the pixel lies outside the bitmap and the read gives
    // CLR_INVALID.
    EXPECT_EQ(GetPixel(cv.dc, 5, 0), CLR_INVALID);
  }
}

// Entry 0 of the table is not set here, and every depth expects it to come out as 0. Each RGBQUAD
// is blue, green, red, reserved, so entry 1 is pure red. In 5-5-5 that is 0x7C00, and in 24 or 32
// bits it is 0xFF0000.
TEST(GdiBlit, ConvertsBetweenDepths) {
  auto info = make_info(4, 1, 8, true);
  info.colours[1] = RGBQUAD{0, 0, 255, 0};      // red
  info.colours[2] = RGBQUAD{0, 255, 0, 0};      // green
  info.colours[3] = RGBQUAD{255, 255, 255, 0};  // white
  Canvas src(4, 1, 8, true, &info);
  for (int x = 0; x < 4; ++x) src.set(x, 0, static_cast<uint32_t>(x));

  struct Case {
    int bpp;
    uint32_t expected[4];
  };
  for (const Case& c : {Case{16, {0, 0x7C00, 0x03E0, 0x7FFF}}, Case{24, {0, 0xFF0000, 0x00FF00, 0xFFFFFF}},
                        Case{32, {0, 0xFF0000, 0x00FF00, 0xFFFFFF}}}) {
    SCOPED_TRACE(c.bpp);
    // The destination is bottom-up, so the copy also crosses row order. With a single row, only
    // the colour conversion is checked.
    Canvas dst(4, 1, c.bpp, false);
    ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, SRCCOPY));
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.at(x, 0), c.expected[x]) << x;
    // And back to 8 bits through the nearest colour of the table.
    Canvas back(4, 1, 8, true, &info);
    ASSERT_TRUE(BitBlt(back.dc, 0, 0, 4, 1, dst.dc, 0, 0, SRCCOPY));
    for (int x = 0; x < 4; ++x) EXPECT_EQ(back.at(x, 0), static_cast<uint32_t>(x)) << x;
  }
}

// Replacing entries 7 to 9 of the source's table must change what its pixels 7 and 9 draw as. The
// blit happens after the change.
TEST(GdiBlit, EightBitsThroughChangedColourTable) {
  Canvas src(2, 1, 8);
  src.set(0, 0, 7);
  src.set(1, 0, 9);
  const RGBQUAD table[3] = {{0, 0, 248, 0}, {0, 0, 0, 0}, {248, 0, 0, 0}};  // 7 red, 9 blue
  // The call returns the number of entries written. Entry 7 is red 248, which is 0xF8 and keeps
  // all five top bits, so it becomes 0x7C00. Entry 9 is blue 248, which becomes 0x001F.
  EXPECT_EQ(SetDIBColorTable(src.dc, 7, 3, table), 3u);
  Canvas dst(2, 1, 16);
  BitBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(dst.at(0, 0), 0x7C00u);
  EXPECT_EQ(dst.at(1, 0), 0x001Fu);
  RGBQUAD back[1];
  // Reading back from index 9 gives the third entry that was written.
  EXPECT_EQ(GetDIBColorTable(src.dc, 9, 1, back), 1u);
  EXPECT_EQ(back[0].rgbBlue, 248);
}

TEST(GdiBlit, ClipsToBothBitmaps) {
  Canvas src(4, 4, 16);
  src.clear(0x1234);
  Canvas dst(6, 3, 16);
  // The destination's columns -2 to 1 take source columns 0 to 3, and only dst x 0 and 1 survive.
  // Dst rows 1 and 2 take source rows 0 and 1. Row 0 is left alone, and '#' marks the pixels that
  // equal 0x1234.
  BitBlt(dst.dc, -2, 1, 10, 10, src.dc, 0, 0, SRCCOPY);
  const std::vector<std::string> expected = {"......", "##....", "##...."};
  EXPECT_EQ(dst.mask(0x1234), expected);
}

TEST(GdiBlit, StretchIsNearestNeighbour) {
  Canvas src(2, 2, 8);
  src.set(0, 0, 1);
  src.set(1, 0, 2);
  src.set(0, 1, 3);
  src.set(1, 1, 4);
  Canvas big(4, 4, 8);
  // At double size, each source pixel fills a 2x2 block.
  ASSERT_TRUE(StretchBlt(big.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
  const uint32_t expected[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(big.at(x, y), expected[y][x]) << x << "," << y;

  Canvas small(1, 1, 8);
  // Shrinking 4x4 to one pixel samples the top-left source pixel.
  StretchBlt(small.dc, 0, 0, 1, 1, big.dc, 0, 0, 4, 4, SRCCOPY);
  EXPECT_EQ(small.at(0, 0), 1u);
  Canvas third(3, 1, 8);
  // For a 4-to-3 column scale, dst x maps to source x*4/3, rounded down. That gives 0, 1 and 2,
  // and in row 2 (3 3 4 4) those hold 3, 3 and 4.
  StretchBlt(third.dc, 0, 0, 3, 1, big.dc, 0, 2, 4, 1, SRCCOPY);  // columns 0, 1, 2
  EXPECT_EQ(third.at(0, 0), 3u);
  EXPECT_EQ(third.at(1, 0), 3u);
  EXPECT_EQ(third.at(2, 0), 4u);
}

TEST(GdiBlit, StretchDIBitsCountsBottomUpRowsFromTheBottom) {
  // A bottom-up 2x4 8-bit DIB whose rows, from the top, hold 10, 20, 30, 40.
  auto info = make_info(2, 4, 8, false);
  // Each row is 2 pixels padded to 4 bytes. Only the first pixel of each row is set.
  std::vector<uint8_t> bits(4 * 4);
  // In a bottom-up DIB, memory row 0 is the bottom of the picture. So memory rows 0 to 3 hold 40,
  // 30, 20 and 10, and from the top the picture reads 10, 20, 30, 40.
  for (int row = 0; row < 4; ++row) bits[static_cast<size_t>(row) * 4] = static_cast<uint8_t>(40 - 10 * row);
  Canvas dst(1, 4, 8);
  // The top two rows of the picture: source y 2 counted from the bottom.
  EXPECT_EQ(StretchDIBits(dst.dc, 0, 0, 1, 4, 0, 2, 1, 2, bits.data(), info.get(), DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(dst.at(0, 0), 10u);
  EXPECT_EQ(dst.at(0, 1), 10u);
  EXPECT_EQ(dst.at(0, 2), 20u);
  EXPECT_EQ(dst.at(0, 3), 20u);

  auto top_down = make_info(2, 4, 8, true);
  Canvas dst2(1, 2, 8);
  // With the top-down header, the same bytes are read in memory order, and source y 1 counts from
  // the top. Memory rows 1 and 2 hold 30 and 20.
  SetDIBitsToDevice(dst2.dc, 0, 0, 1, 2, 0, 1, 0, 4, bits.data(), top_down.get(), DIB_RGB_COLORS);
  EXPECT_EQ(dst2.at(0, 0), 30u);  // memory row 1 is the second row from the top
  EXPECT_EQ(dst2.at(0, 1), 20u);
}

TEST(GdiBlit, SixteenBitMasks) {
  struct Masked {
    BITMAPINFOHEADER h;
    // With BI_BITFIELDS, the three masks sit right after the header where a colour table would be.
    // Here they describe 5-6-5.
    DWORD masks[3];
  } m{};
  m.h.biSize = sizeof m.h;
  m.h.biWidth = 1;
  m.h.biHeight = -1;
  m.h.biPlanes = 1;
  m.h.biBitCount = 16;
  m.h.biCompression = BI_BITFIELDS;
  m.masks[0] = 0xF800;
  m.masks[1] = 0x07E0;
  m.masks[2] = 0x001F;
  const uint16_t green565 = 0x07E0;
  Canvas dst(1, 1, 16);
  StretchDIBits(dst.dc, 0, 0, 1, 1, 0, 0, 1, 1, &green565, reinterpret_cast<const BITMAPINFO*>(&m), DIB_RGB_COLORS,
                SRCCOPY);
  // Full green in 5-6-5 (0x07E0) becomes full green in the 5-5-5 destination.
  EXPECT_EQ(dst.at(0, 0), 0x03E0u);
}

TEST(GdiBlit, OverlappingMoveWithinOneBitmap) {
  Canvas cv(3, 4, 16);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 3; ++x) cv.set(x, y, static_cast<uint32_t>(y * 10 + x));
  // Source and destination overlap. Each row must get the original row above it, so no source row
  // may be read after it has been overwritten.
  BitBlt(cv.dc, 0, 1, 3, 3, cv.dc, 0, 0, SRCCOPY);  // scroll down one row
  for (int y = 1; y < 4; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(cv.at(x, y), static_cast<uint32_t>((y - 1) * 10 + x));
}

TEST(GdiBlit, CompatibleBitmapOfTheScreenAndObjectLifetimes) {
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), compat::desktop::framebuffer().width);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), compat::desktop::framebuffer().bpp);
  HBITMAP bm = CreateCompatibleBitmap(screen, 7, 5);
  BITMAP info{};
  ASSERT_EQ(GetObjectA(bm, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 7);
  EXPECT_EQ(info.bmBitsPixel, compat::desktop::framebuffer().bpp);
  HDC mem = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(mem, bm);
  // The bitmap is selected into mem, so it cannot be deleted yet.
  EXPECT_FALSE(DeleteObject(bm));  // selected
  HDC other = CreateCompatibleDC(screen);
  EXPECT_EQ(SelectObject(other, bm), nullptr);  // already in another DC
  // Selecting the old object back releases bm, and after that the first delete succeeds. The
  // second delete of the same handle fails.
  SelectObject(mem, old);
  EXPECT_TRUE(DeleteObject(bm));
  EXPECT_FALSE(DeleteObject(bm));
  EXPECT_TRUE(DeleteDC(mem));
  EXPECT_TRUE(DeleteDC(other));
  // A DC that has already been deleted cannot be deleted again.
  EXPECT_FALSE(DeleteDC(other));
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST(GdiBlit, ScreenDcDrawsIntoTheDesktop) {
  Canvas src(2, 2, 32);
  // In 32-bit memory, 0x00FF0000 is pure red.
  src.clear(0x00FF0000);
  HDC screen = GetDC(nullptr);
  BitBlt(screen, 10, 20, 2, 2, src.dc, 0, 0, SRCCOPY);
  {
    // The framebuffer is read directly, so the desktop mutex is held while doing so.
    std::lock_guard lock(compat::desktop::mutex());
    const auto fb = compat::desktop::framebuffer();
    ASSERT_EQ(fb.bpp, 16);
    uint16_t p;
    // The byte offset is row 20 times the pitch, plus x 10 times 2 bytes per pixel. Red in 16 bits
    // is 0x7C00.
    std::memcpy(&p, fb.bits + 20 * fb.pitch + 10 * 2, 2);
    EXPECT_EQ(p, 0x7C00);
    // Row 22 lies below the two blitted rows, so it is expected to stay 0.
    std::memcpy(&p, fb.bits + 22 * fb.pitch + 10 * 2, 2);
    EXPECT_EQ(p, 0);
  }
  EXPECT_EQ(GetPixel(screen, 11, 21), RGB(255, 0, 0));
  ReleaseDC(nullptr, screen);
}

TEST(GdiDib, PaletteIndexColourTableAndTwentyFourBits) {
  // DIB_PAL_COLORS: the table holds indices into the DC's palette.
  struct {
    WORD version = 0x300, count = 3;
    // Each PALETTEENTRY is red, green, blue, flags. So palette index 1 is red and index 2 is blue.
    PALETTEENTRY e[3] = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 255, 0}};
  } log;
  HPALETTE pal = CreatePalette(reinterpret_cast<const LOGPALETTE*>(&log));
  HDC mem = CreateCompatibleDC(nullptr);
  HPALETTE old = SelectPalette(mem, pal, FALSE);
  struct {
    BITMAPINFOHEADER h{};
    // With DIB_PAL_COLORS, table entry 0 names palette index 2 (blue) and entry 1 names index 1
    // (red).
    WORD indices[256] = {2, 1};
  } info;
  info.h.biSize = sizeof info.h;
  info.h.biWidth = 2;
  info.h.biHeight = -1;
  info.h.biPlanes = 1;
  info.h.biBitCount = 8;
  void* bits = nullptr;
  HBITMAP bm = CreateDIBSection(mem, reinterpret_cast<const BITMAPINFO*>(&info), DIB_PAL_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bm, nullptr);
  static_cast<uint8_t*>(bits)[0] = 0;
  static_cast<uint8_t*>(bits)[1] = 1;
  // The palette is deselected before any pixel is read. The expected colours still come through,
  // so the indices must be resolved when the section is created.
  SelectPalette(mem, old, FALSE);
  HGDIOBJ old_bm = SelectObject(mem, bm);
  EXPECT_EQ(GetPixel(mem, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(mem, 1, 0), RGB(255, 0, 0));

  Canvas rgb(2, 1, 24);
  BitBlt(rgb.dc, 0, 0, 2, 1, mem, 0, 0, SRCCOPY);
  // A 24-bit pixel is stored as blue, green, red. Pixel 0 is blue, so byte 0 is 255. Pixel 1 is
  // red, so its red byte is byte 5.
  EXPECT_EQ(rgb.row(0)[0], 255);  // blue byte first
  EXPECT_EQ(rgb.row(0)[5], 255);  // red byte last
  EXPECT_EQ(rgb.at(0, 0), 0x0000FFu);
  SelectObject(mem, old_bm);
  DeleteObject(bm);
  DeleteDC(mem);
  WORD entries = 0;
  // GetObject on a palette writes its entry count as one WORD and returns the 2 bytes written.
  EXPECT_EQ(GetObjectA(pal, sizeof entries, &entries), 2);
  EXPECT_EQ(entries, 3);
  DeleteObject(pal);
}

TEST(GdiDib, RefusesBadHeaders) {
  auto info = make_info(4, 4, 8, true);
  // bits starts out non-null, so the test can see that a failed call sets it to nullptr.
  void* bits = reinterpret_cast<void*>(1);
  info.header.biWidth = 0;
  EXPECT_EQ(CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
  // Too wide a width is refused, as is a zero width.
  info.header.biWidth = 100000;
  EXPECT_EQ(CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  Canvas dst(2, 2, 16);
  EXPECT_EQ(StretchDIBits(dst.dc, 0, 0, 2, 2, 0, 0, 2, 2, nullptr, make_info(2, 2, 8, true).get(), DIB_RGB_COLORS,
                          SRCCOPY),
            0);
  // A value cast to a DC handle, not one returned by any call here, makes the blit fail.
  EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 1, 1, reinterpret_cast<HDC>(static_cast<uintptr_t>(0x1238)), 0, 0, SRCCOPY));
}

namespace {
// EXPECT_DEATH runs this in a child process, where a MERGEPAINT blit is expected to stop with a
// message about it not being supported.
void blit_with_mergepaint() {
  Canvas a(1, 1, 16), b(1, 1, 16);
  BitBlt(a.dc, 0, 0, 1, 1, b.dc, 0, 0, MERGEPAINT);
}
}  // namespace

TEST(GdiDeathTest, UnsupportedRasterOperationTraps) { EXPECT_DEATH(blit_with_mergepaint(), "not supported"); }

// The row copies (through a colour table or 32 to 16 bits, in whole blocks
// and a tail; stretched rows drawn again) give what the pixel-by-pixel path
// gives: a SRCPAINT onto black draws the same picture through it.
TEST(GdiBlit, RowCopiesMatchThePixelByPixelPath) {
  // The lambda builds a top-down header with a full table seeded by seed. For 5-6-5, the first
  // three table slots are overwritten with the masks that BI_BITFIELDS reads there.
  auto info = [](int w, int h, int bpp, bool rgb565, int seed) {
    auto i = make_info(w, h, bpp, true);
    for (int c = 0; c < 256; ++c)
      i.colours[c] =
          RGBQUAD{static_cast<BYTE>(c * 7 + seed), static_cast<BYTE>(c * 13), static_cast<BYTE>(255 - c), 0};
    if (rgb565) {
      const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
      i.header.biCompression = BI_BITFIELDS;
      std::memcpy(i.colours, masks, sizeof masks);
    }
    return i;
  };
  struct Case {
    int src_bpp, dst_bpp;
    bool rgb565;
    // right and bottom hold the width and height here, not the far corner.
    RECT to;    // x, y, width, height
    RECT from;  // x, y, width, height
  };
  // The cases cover a plain copy, source and destination offsets, negative origins that must be
  // clipped, and stretches both up and across unequal ratios.
  const Case cases[] = {
      {8, 16, false, {0, 0, 37, 5}, {0, 0, 37, 5}},   {8, 16, true, {-3, 1, 37, 5}, {2, 0, 37, 5}},
      {8, 32, false, {1, 0, 40, 6}, {-2, -1, 40, 6}}, {8, 8, false, {0, 0, 37, 5}, {0, 0, 37, 5}},
      {32, 16, false, {0, 0, 37, 5}, {0, 0, 37, 5}},  {32, 16, true, {4, 2, 33, 4}, {0, 1, 33, 4}},
      {8, 16, false, {0, 0, 53, 11}, {0, 0, 37, 5}},  {8, 8, false, {0, 0, 50, 12}, {3, 1, 30, 4}},
      {32, 16, true, {2, 0, 45, 12}, {0, 0, 37, 5}},  {16, 16, false, {0, 0, 53, 11}, {1, 0, 37, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.src_bpp << " -> " << c.dst_bpp << (c.rgb565 ? " 565 " : " ")
                                    << c.to.right << "x" << c.to.bottom);
    const auto src_info = info(40, 6, c.src_bpp, false, 1);
    Canvas src(40, 6, c.src_bpp, true, &src_info);
    uint32_t v = 12345;
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 40; ++x) src.set(x, y, v = v * 1103515245u + 12345u);
    const auto dst_info = info(56, 12, c.dst_bpp, c.rgb565, 9);
    Canvas fast(56, 12, c.dst_bpp, true, &dst_info), slow(56, 12, c.dst_bpp, true, &dst_info);
    const RECT& t = c.to;
    const RECT& f = c.from;
    ASSERT_TRUE(StretchBlt(fast.dc, t.left, t.top, t.right, t.bottom, src.dc, f.left, f.top, f.right,
                           f.bottom, SRCCOPY));
    // SRCPAINT ORs the source onto the black canvas. The picture is the same, but it is drawn one
    // pixel at a time.
    ASSERT_TRUE(StretchBlt(slow.dc, t.left, t.top, t.right, t.bottom, src.dc, f.left, f.top, f.right,
                           f.bottom, SRCPAINT));
    std::string first;
    int differing = 0;
    // Every differing pixel is counted, and the first one is kept for the failure message.
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 56; ++x)
        if (fast.at(x, y) != slow.at(x, y) && differing++ == 0)
          first = std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(fast.at(x, y)) +
                  " != " + std::to_string(slow.at(x, y));
    EXPECT_EQ(differing, 0) << first;
  }
  // 32 to 5-6-5 bits keeps the top bits of each channel.
  const auto dst_info = info(1, 1, 16, true, 0);
  Canvas src(1, 1, 32), dst(1, 1, 16, true, &dst_info);
  src.set(0, 0, 0x00FF8040);
  BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, SRCCOPY);
  // 0x00FF8040 is red FF, green 80 and blue 40. Keeping the top bits gives red 31<<11 = 0xF800,
  // green 0x80>>2 = 0x20, shifted to 0x400, and blue 0x40>>3 = 8. Together that is 0xFC08.
  EXPECT_EQ(dst.at(0, 0), 0xFC08u);
}

// A stretch within one bitmap reads each source row as it is when drawn,
// even where an earlier destination row was written over it.
TEST(GdiBlit, StretchWithinOneBitmapReadsRowsAsTheyAre) {
  Canvas cv(4, 2, 8);
  for (int x = 0; x < 4; ++x) cv.set(x, 0, static_cast<uint32_t>(x + 1));
  // Dst row 0 is written from source row 0's x 2 and 3, which gives 3 3 4 4. Row 1 then samples
  // the same source row, whose x 2 and 3 now hold 4 and 4.
  ASSERT_TRUE(StretchBlt(cv.dc, 0, 0, 4, 2, cv.dc, 2, 0, 2, 1, SRCCOPY));  // 3 3 4 4, then 4 4 4 4
  // mask(4) marks with '#' the pixels equal to 4.
  EXPECT_EQ(cv.mask(4), (std::vector<std::string>{"..##", "####"}));
}
