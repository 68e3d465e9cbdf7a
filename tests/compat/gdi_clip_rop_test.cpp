// The 16 binary raster operations of pens on 8- and 16-bit pixels, and the
// clip rectangle of a DC (SelectClipRgn, IntersectClipRect, GetClipBox).
#include <gtest/gtest.h>

#include "gdi_testutil.h"

using gditest::Canvas;

namespace {

// Gives the value a pixel should hold after one binary raster operation, working out the formula
// for `rop` on the full 32 bits and then keeping only the bits in `mask`. For example, R2_NOT on
// 0x3C gives 0xFFFFFFC3, and the 0xFF mask cuts that to 0xC3. R2_XORPEN with pen 0x5A on 0x3C
// gives 0x66. A `rop` outside the sixteen cases leaves v at 0.
uint32_t Attendu(int rop, uint32_t pen, uint32_t dst, uint32_t mask) {
  uint32_t v = 0;
  switch (rop) {
    case R2_BLACK: v = 0; break;
    case R2_NOTMERGEPEN: v = ~(pen | dst); break;
    case R2_MASKNOTPEN: v = ~pen & dst; break;
    case R2_NOTCOPYPEN: v = ~pen; break;
    case R2_MASKPENNOT: v = pen & ~dst; break;
    case R2_NOT: v = ~dst; break;
    case R2_XORPEN: v = pen ^ dst; break;
    case R2_NOTMASKPEN: v = ~(pen & dst); break;
    case R2_MASKPEN: v = pen & dst; break;
    case R2_NOTXORPEN: v = ~(pen ^ dst); break;
    case R2_NOP: v = dst; break;
    case R2_MERGENOTPEN: v = ~pen | dst; break;
    case R2_COPYPEN: v = pen; break;
    case R2_MERGEPENNOT: v = pen | ~dst; break;
    case R2_MERGEPEN: v = pen | dst; break;
    case R2_WHITE: v = 0xFFFFFFFF; break;
  }
  // The mask is needed because `~` sets every high bit, which no 8- or 16-bit pixel can hold.
  return v & mask;
}

// Draws row y from x 0 to 4 with the given pen and raster operation. The end pixel is left out, so
// x 0 to 3 change. The old pen goes back in before the new one is deleted. The raster operation
// stays set on the DC afterwards.
void Trait(HDC dc, COLORREF couleur, int rop, int y) {
  HPEN p = CreatePen(PS_SOLID, 1, couleur);
  HGDIOBJ old = SelectObject(dc, p);
  SetROP2(dc, rop);
  MoveToEx(dc, 0, y, nullptr);
  LineTo(dc, 4, y);
  SelectObject(dc, old);
  DeleteObject(p);
}

}  // namespace

TEST(GdiRop2, EveryOperationOnEightAndSixteenBits) {
  // 8 bits over a grey ramp: the pen's colour is index 0x5A exactly.
  Canvas c8(4, 16, 8);
  Canvas c16(4, 16, 16);
  const uint32_t d8 = 0x3C, d16 = 0x2D4B;
  c8.clear(d8);
  c16.clear(d16);
  // (0x10 << 10) | (0x0A << 5) | 0x1F = 0x415F. Each channel of the RGB below is the 5-bit value
  // shifted left by 3, so taking its top five bits gives back exactly these fields.
  const uint32_t pen16 = (0x10 << 10) | (0x0A << 5) | 0x1F;  // RGB555 of the pen below
  // Goes through ops 1 to 16. Each op draws on its own row, rop - 1, over the freshly cleared
  // background. It is read at x = 1, which the line always covers.
  for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
    Trait(c8.dc, RGB(0x5A, 0x5A, 0x5A), rop, rop - 1);
    Trait(c16.dc, RGB(0x10 << 3, 0x0A << 3, 0x1F << 3), rop, rop - 1);
    EXPECT_EQ(c8.at(1, rop - 1), Attendu(rop, 0x5A, d8, 0xFF)) << rop;
    // RGB555 keeps its 16th bit clear.
    EXPECT_EQ(c16.at(1, rop - 1), Attendu(rop, pen16, d16, 0x7FFF)) << rop;
  }
}

TEST(GdiClip, ClipRectangleBoundsEveryDrawingCall) {
  Canvas c(20, 10, 8);
  c.clear(0);
  // On a DC that has no clip yet, the intersection is just this rectangle.
  EXPECT_EQ(IntersectClipRect(c.dc, 5, 2, 15, 8), SIMPLEREGION);
  RECT box;
  EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.bottom, 8);
  // A second intersection narrows it.
  EXPECT_EQ(IntersectClipRect(c.dc, 0, 0, 12, 20), SIMPLEREGION);
  // The clip is now x 5 to 12 and y 2 to 8, right and bottom exclusive. Filling the whole surface
  // colours only that area, columns 5 to 11 on rows 2 to 7.
  HBRUSH b = CreateSolidBrush(RGB(9, 9, 9));
  RECT all{0, 0, 20, 10};
  FillRect(c.dc, &all, b);
  DeleteObject(b);
  EXPECT_EQ(c.mask(9)[1], "....................");
  EXPECT_EQ(c.mask(9)[2], ".....#######........");
  EXPECT_EQ(c.mask(9)[7], ".....#######........");
  EXPECT_EQ(c.mask(9)[8], "....................");
  HPEN p = CreatePen(PS_SOLID, 1, RGB(7, 7, 7));
  HGDIOBJ old = SelectObject(c.dc, p);
  // This diagonal runs through the clip and well outside it. Any pixel of colour 7 must lie inside
  // the clip.
  MoveToEx(c.dc, 0, 9, nullptr);
  LineTo(c.dc, 20, 0);
  SelectObject(c.dc, old);
  DeleteObject(p);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x)
      if (c.at(x, y) == 7) {
        EXPECT_TRUE(x >= 5 && x < 12 && y >= 2 && y < 8) << x << "," << y;
      }
  // A null region lifts the clip.
  EXPECT_EQ(SelectClipRgn(c.dc, nullptr), SIMPLEREGION);
  EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 20);
  // A region is copied: deleting it keeps the DC's clip.
  HRGN r = CreateRectRgn(10, 0, 2, 4);  // corners in any order
  RECT rb;
  // CreateRectRgn puts the corners in order, so (10, 0, 2, 4) becomes left 2, right 10.
  EXPECT_EQ(GetRgnBox(r, &rb), SIMPLEREGION);
  EXPECT_EQ(rb.left, 2);
  EXPECT_EQ(SelectClipRgn(c.dc, r), SIMPLEREGION);
  DeleteObject(r);
  EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 10);
  // Disjoint: nothing left to draw in.
  EXPECT_EQ(IntersectClipRect(c.dc, 15, 5, 18, 9), NULLREGION);
  c.clear(0);
  // With the clip empty the fill changes nothing. Row 6 keeps the cleared value 0.
  FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(c.mask(0)[6], "####################");
}

TEST(GdiClip, TextAndBlitsKeepToTheClip) {
  Canvas c(40, 20, 8);
  c.clear(0);
  Canvas src(40, 20, 8);
  src.clear(200);
  IntersectClipRect(c.dc, 10, 5, 30, 15);
  // The blit copies the whole source, but only the clip rectangle receives 200.
  BitBlt(c.dc, 0, 0, 40, 20, src.dc, 0, 0, SRCCOPY);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) EXPECT_EQ(c.at(x, y) == 200, x >= 10 && x < 30 && y >= 5 && y < 15) << x << "," << y;
  c.clear(0);
  SetBkMode(c.dc, TRANSPARENT);
  SetTextColor(c.dc, RGB(255, 255, 255));
  TextOutA(c.dc, 0, 0, "WWWWWWWWWW", 10);
  int dedans = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x)
      if (c.at(x, y) == 255) {
        EXPECT_TRUE(x >= 10 && x < 30 && y >= 5 && y < 15) << x << "," << y;
        ++dedans;
      }
  // This requires some ink inside the clip, so a TextOutA that drew nothing cannot pass.
  EXPECT_GT(dedans, 0);
}
