// Lines, rectangles, fills, pixels and palettes on memory DCs.
#include <gtest/gtest.h>

#include <compat/win32.h>

#include "gdi_testutil.h"

using gditest::Canvas;
using Rows = std::vector<std::string>;

namespace {
constexpr uint32_t kWhite555 = 0x7FFF;

// A 16-bit 8x6 canvas cleared to black with a one-pixel white pen selected.
struct Board : Canvas {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  HGDIOBJ old_pen;
  Board(int w = 8, int h = 6) : Canvas(w, h, 16) { old_pen = SelectObject(dc, pen); }
  ~Board() {
    SelectObject(dc, old_pen);
    DeleteObject(pen);
  }
  void line(int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
  }
};
}  // namespace

TEST(GdiLines, LastPixelIsNotDrawn) {
  struct Case {
    int x0, y0, x1, y1;
    Rows expected;
  };
  const Case cases[] = {
      {1, 1, 5, 1, {"........", ".####...", "........", "........", "........", "........"}},
      {5, 1, 1, 1, {"........", "..####..", "........", "........", "........", "........"}},
      {2, 0, 2, 4, {"..#.....", "..#.....", "..#.....", "..#.....", "........", "........"}},
      {0, 0, 4, 4, {"#.......", ".#......", "..#.....", "...#....", "........", "........"}},
      {7, 0, 3, 4, {".......#", "......#.", ".....#..", "....#...", "........", "........"}},
      // Clipped at every edge, even from far away.
      {-100, 2, 100, 2, {"........", "........", "########", "........", "........", "........"}},
      {3, -1000000, 3, 1000000, {"...#....", "...#....", "...#....", "...#....", "...#....", "...#...."}},
      {4, 4, 4, 4, {"........", "........", "........", "........", "........", "........"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
    Board b;
    b.line(c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(b.mask(kWhite555), c.expected);
  }
}

TEST(GdiLines, CurrentPositionAndRasterOperation) {
  Board b;
  b.line(0, 0, 3, 0);
  LineTo(b.dc, 3, 3);  // continues from (3, 0)
  POINT p;
  MoveToEx(b.dc, 0, 0, &p);
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 3);
  EXPECT_EQ(b.mask(kWhite555)[1], "...#....");
  // XOR twice gives back the original pixels.
  EXPECT_EQ(SetROP2(b.dc, R2_XORPEN), R2_COPYPEN);
  b.line(0, 0, 8, 0);
  EXPECT_EQ(b.mask(kWhite555)[0], "....####");
  b.line(0, 0, 8, 0);
  EXPECT_EQ(b.mask(kWhite555)[0], "####....");
}

TEST(GdiLines, WidePen) {
  Board b;
  HPEN wide = CreatePen(PS_SOLID, 2, RGB(255, 255, 255));
  HGDIOBJ old = SelectObject(b.dc, wide);
  b.line(2, 2, 6, 2);
  const Rows expected = {"........", ".#####..", ".#####..", "........", "........", "........"};
  EXPECT_EQ(b.mask(kWhite555), expected);
  SelectObject(b.dc, old);
  DeleteObject(wide);
}

// A wide pen covers the union of squares of its width centred on the
// line's points, each pixel once: checked against that definition on
// lines of every direction, partly outside the surface; a pen far wider
// than the surface fills what it covers without walking its area.
TEST(GdiLines, WidePenIsTheUnionOfItsSquares) {
  constexpr int W = 24, H = 16;
  struct Case {
    int x0, y0, x1, y1, width;
  } cases[] = {{2, 3, 20, 9, 3},   {20, 9, 2, 3, 4},   {5, 1, 9, 14, 2},  {9, 14, 5, 1, 5},
               {-6, -4, 30, 20, 3}, {12, -10, 13, 40, 6}, {0, 8, 23, 8, 7}, {3, 3, 3, 12, 2},
               {22, 1, 1, 13, 3},  {-40, 5, 60, 11, 9}};
  for (const Case& c : cases) {
    Board b(W, H);
    HPEN wide = CreatePen(PS_SOLID, c.width, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(b.dc, wide);
    SetROP2(b.dc, R2_XORPEN);  // a pixel drawn twice would come back black
    b.line(c.x0, c.y0, c.x1, c.y1);
    // The definition: the points of the thin line, each a square.
    Rows expected(H, std::string(W, '.'));
    const int dx = c.x1 - c.x0, dy = c.y1 - c.y0, n = std::max(std::abs(dx), std::abs(dy));
    for (int i = 0; i < n; ++i) {
      auto centre = [&](int d0, int d) {  // d0 + i * d / n, rounded half up
        const long num = 2L * i * d + n, den = 2L * n;
        return d0 + static_cast<int>(num >= 0 ? num / den : -((-num + den - 1) / den));
      };
      const int x = centre(c.x0, dx), y = centre(c.y0, dy);
      for (int yy = y - c.width / 2; yy < y - c.width / 2 + c.width; ++yy)
        for (int xx = x - c.width / 2; xx < x - c.width / 2 + c.width; ++xx)
          if (xx >= 0 && yy >= 0 && xx < W && yy < H) expected[yy][xx] = '#';
    }
    EXPECT_EQ(b.mask(kWhite555), expected) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1 << " w" << c.width;
    SelectObject(b.dc, old);
    DeleteObject(wide);
  }
  Board b(W, H);
  HPEN huge = CreatePen(PS_SOLID, 0x7FFFFFFF, RGB(255, 255, 255));
  HGDIOBJ old = SelectObject(b.dc, huge);
  b.line(-100000, 5, 100000, 7);
  EXPECT_EQ(b.mask(kWhite555), Rows(H, std::string(W, '#')));
  SelectObject(b.dc, old);
  DeleteObject(huge);
}

TEST(GdiShapes, RectangleCoverage) {
  Board b;
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ old_brush = SelectObject(b.dc, red);
  Rectangle(b.dc, 1, 1, 6, 5);
  const Rows outline = {"........", ".#####..", ".#...#..", ".#...#..", ".#####..", "........"};
  EXPECT_EQ(b.mask(kWhite555), outline);
  const Rows inside = {"........", "........", "..###...", "..###...", "........", "........"};
  EXPECT_EQ(b.mask(0x7C00), inside);

  // Without a pen the fill stops one pixel short on the right and bottom.
  Board n;
  SelectObject(n.dc, GetStockObject(NULL_PEN));
  SelectObject(n.dc, red);
  Rectangle(n.dc, 1, 1, 6, 5);
  const Rows filled = {"........", ".####...", ".####...", ".####...", "........", "........"};
  EXPECT_EQ(n.mask(0x7C00), filled);
  SelectObject(n.dc, GetStockObject(WHITE_BRUSH));
  SelectObject(b.dc, old_brush);
  EXPECT_TRUE(DeleteObject(red));
}

TEST(GdiShapes, FillAndFrameRectAreClipped) {
  Board b;
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  RECT r{-3, 4, 3, 20};
  FillRect(b.dc, &r, white);
  RECT f{5, 0, 8, 3};
  FrameRect(b.dc, &f, white);
  const Rows expected = {".....###", ".....#.#", ".....###", "........", "###.....", "###....."};
  EXPECT_EQ(b.mask(kWhite555), expected);
  DeleteObject(white);
  // A system colour index + 1 stands for its brush (COLOR_WINDOW is white).
  Board s;
  RECT all{0, 0, 8, 6};
  FillRect(s.dc, &all, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(5 + 1)));
  EXPECT_EQ(s.at(7, 5), kWhite555);
}

TEST(GdiShapes, EllipseStaysInsideItsBox) {
  Board b(12, 10);
  SelectObject(b.dc, GetStockObject(WHITE_BRUSH));
  Ellipse(b.dc, 1, 1, 11, 9);
  const Rows m = b.mask(kWhite555);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x)
      if (m[y][x] == '#') {
        EXPECT_TRUE(x >= 1 && x < 11 && y >= 1 && y < 9) << x << "," << y;
      }
  EXPECT_EQ(m[5][6], '#');   // centre
  EXPECT_EQ(m[1][1], '.');   // corner of the box
  EXPECT_EQ(m[5][1], '#');   // left end of the middle row
  EXPECT_EQ(m[5][10], '#');  // right end
}

TEST(GdiPixels, SetPixelGetPixelAndPaletteColours) {
  Canvas cv(4, 1, 16);
  EXPECT_EQ(SetPixel(cv.dc, 0, 0, RGB(255, 0, 0)), RGB(255, 0, 0));
  EXPECT_EQ(cv.at(0, 0), 0x7C00u);
  EXPECT_EQ(SetPixel(cv.dc, 4, 0, RGB(255, 0, 0)), CLR_INVALID);
  // Channels keep their top five bits.
  EXPECT_EQ(SetPixel(cv.dc, 1, 0, RGB(140, 132, 140)), RGB(140, 132, 140));

  // PALETTEINDEX goes through the DC's logical palette; PALETTERGB is a colour.
  struct {
    WORD version = 0x300, count = 4;
    PALETTEENTRY e[4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}};
  } log;
  HPALETTE pal = CreatePalette(reinterpret_cast<const LOGPALETTE*>(&log));
  ASSERT_NE(pal, nullptr);
  HPALETTE old = SelectPalette(cv.dc, pal, FALSE);
  RealizePalette(cv.dc);
  SetPixel(cv.dc, 2, 0, PALETTEINDEX(2));
  SetPixel(cv.dc, 3, 0, PALETTERGB(0, 0, 255));
  EXPECT_EQ(cv.at(2, 0), 0x03E0u);
  EXPECT_EQ(cv.at(3, 0), 0x001Fu);

  PALETTEENTRY got[4];
  EXPECT_EQ(GetPaletteEntries(pal, 2, 4, got), 2u);
  EXPECT_EQ(got[0].peGreen, 255);
  const PALETTEENTRY yellow{255, 255, 0, 0};
  EXPECT_EQ(SetPaletteEntries(pal, 3, 1, &yellow), 1u);
  EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(250, 250, 10)), 3u);
  EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 4u);
  SelectPalette(cv.dc, old, FALSE);
  EXPECT_TRUE(DeleteObject(pal));
}

TEST(GdiPixels, EightBitTargetsTakeTheNearestTableColour) {
  auto info = gditest::make_info(2, 1, 8, true);
  info.colours[200] = RGBQUAD{0, 0, 250, 0};
  Canvas cv(2, 1, 8, true, &info);
  SetPixel(cv.dc, 0, 0, RGB(255, 0, 0));
  EXPECT_EQ(cv.at(0, 0), 200u);
  SetPixel(cv.dc, 1, 0, RGB(77, 77, 77));
  EXPECT_EQ(cv.at(1, 0), 77u);
}

TEST(GdiShapes, HugeShapesOnlyCostTheirVisiblePart) {
  Board b;
  SelectObject(b.dc, GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(Ellipse(b.dc, -2000000000, -2000000000, 2000000000, 2000000000));
  EXPECT_EQ(b.at(4, 3), kWhite555);  // well inside
  EXPECT_TRUE(Rectangle(b.dc, -2000000000, -2000000000, 2000000000, 2000000000));
  b.line(-2000000000, -2000000000, 2000000000, 2000000000);
  SUCCEED();
}
