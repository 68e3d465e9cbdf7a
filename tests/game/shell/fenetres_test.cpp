// The frame painters and the credits' painter: strokes where the frames
// put them, and nothing written outside the surfaces (frames that reach
// past an edge, restore rectangles above and below the picture; the
// sanitizer build checks the memory).
#include <gtest/gtest.h>

#include <cstring>

#include "platform/bitmap.h"
#include "shell/credits.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"
#include "shell/windows.h"

namespace {

constexpr uint8_t kFond = 7, kClairI = 5, kSombreI = 9;

// An 8-bit DIB section whose colour table holds the two frame colours.
struct Surface {
  CBitmap b;
  Surface(int w, int h) : b(static_cast<uint32_t>(w), static_cast<uint32_t>(h), DIB_RGB_COLORS, TRUE, 8) {
    RGBQUAD t[256];
    for (int i = 0; i < 256; ++i) t[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 200, 0};
    t[kFond] = {255, 255, 255, 0};
    t[kClairI] = {132, 140, 140, 0};  // blue, green, red: (140, 140, 132)
    t[kSombreI] = {0, 0, 0, 0};
    b.SetColor(t, 0, 256);
    for (uint32_t y = 0; y < b.Height; ++y) std::memset(b.Pixel8(0, static_cast<int32_t>(y)), kFond, b.Width);
  }
  uint8_t at(int x, int y) { return *b.Pixel8(x, y); }
};

constexpr COLORREF kClair = 0x02848C8C, kSombre = 0x02000000;

TEST(Peintres, RaisedAndSunkenFramesDrawTheirStrokes) {
  Surface s(24, 12);
  ASSERT_TRUE(s.b.hDIB);
  CadreBosse(nullptr, RECT{0, 0, 23, 11}, &s.b, kClair, kSombre);
  // Light on the top and left (two pixels deep), dark on the bottom and right.
  EXPECT_EQ(s.at(0, 5), kClairI);
  EXPECT_EQ(s.at(1, 5), kClairI);
  EXPECT_EQ(s.at(10, 0), kClairI);
  EXPECT_EQ(s.at(10, 1), kClairI);
  EXPECT_EQ(s.at(23, 5), kSombreI);
  EXPECT_EQ(s.at(22, 5), kSombreI);
  EXPECT_EQ(s.at(10, 11), kSombreI);
  EXPECT_EQ(s.at(10, 10), kSombreI);
  EXPECT_EQ(s.at(10, 5), kFond);
  Surface c(24, 12);
  CadreCreux(nullptr, RECT{0, 0, 23, 11}, &c.b, kClair, kSombre);
  EXPECT_EQ(c.at(0, 5), kSombreI);
  EXPECT_EQ(c.at(23, 5), kClairI);
}

TEST(Peintres, FramesOpenOnOneSideStayOnTheSurface) {
  // The overlay's frame runs one pixel past its right edge, the major
  // project's one pixel before its left edge: both are cut to the surface.
  Surface a(24, 12);
  CadreBosseGC1(nullptr, RECT{0, 0, 23, 11}, &a.b, kClair, kSombre);
  EXPECT_EQ(a.at(23, 0), kClairI);   // the top runs to the right edge
  EXPECT_EQ(a.at(23, 11), kSombreI);  // and the bottom
  EXPECT_EQ(a.at(23, 5), kFond);      // no right side
  EXPECT_EQ(a.at(0, 5), kClairI);
  Surface b(24, 12);
  CadreBosseGC2(nullptr, RECT{0, 0, 23, 11}, &b.b, kClair, kSombre);
  EXPECT_EQ(b.at(0, 0), kClairI);    // the top runs from the left edge
  EXPECT_EQ(b.at(0, 5), kFond);      // no left side
  EXPECT_EQ(b.at(23, 5), kSombreI);
  EXPECT_EQ(b.at(0, 11), kSombreI);
  // A frame far outside the surface draws nothing and writes nothing.
  Surface c(24, 12);
  CadreBosse(nullptr, RECT{-100, -50, 300, 200}, &c.b, kClair, kSombre);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 24; ++x) EXPECT_EQ(c.at(x, y), kFond);
}

// The credits drawn over their picture: rectangles restored from the
// clean copy are cut to the picture, lines at the end of the table are
// read round, and the restore list ends with its mark.
TEST(Peintres, CreditsRestoreOnlyInsideTheirPicture) {
  Surface fond(640, 480), propre(640, 480), ecran(640, 480);
  for (int y = 0; y < 480; ++y) std::memset(propre.b.Pixel8(0, y), 3, 640);
  pbmCredits = &fond.b;
  pbmCredits2 = &propre.b;
  HRes = 640, VRes = 480;
  hFont[2] = CreateFontA(24, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 32, "Times New Roman");
  // Rectangles from above the picture to below it.
  CreditsFond[0] = {-29, 1, 10, 630};
  CreditsFond[1] = {471, 509, 10, 630};
  CreditsFond[2] = {-1, 0, 0, 0};
  ligne = NB_LIGNES_CREDITS - 3;  // the last lines, then the first ones again
  decal = 12;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ ancien = SelectObject(dc, ecran.b.hDIB);
  PeindreCredits(dc, RECT{0, 0, 640, 480});
  EXPECT_EQ(CreditsFond[0].top, -1);  // those lines are empty: nothing to restore next time
  CreditsFond[0] = {-29, 1, 10, 630};
  CreditsFond[1] = {471, 509, 10, 630};
  CreditsFond[2] = {-1, 0, 0, 0};
  ligne = 10;
  PeindreCredits(dc, RECT{0, 0, 640, 480});
  SelectObject(dc, ancien);
  DeleteDC(dc);
  // The restored strips hold the clean picture.
  EXPECT_EQ(fond.at(300, 0), 3);
  EXPECT_EQ(fond.at(300, 479), 3);
  EXPECT_EQ(fond.at(5, 479), kFond);  // left of the strip
  // The list of what was drawn ends with its mark.
  int n = 0;
  while (n < NB_FONDS_CREDITS && CreditsFond[n].top != -1) ++n;
  EXPECT_LT(n, NB_FONDS_CREDITS);
  EXPECT_GE(n, 2);
  for (int i = 0; i < n; ++i) EXPECT_GT(CreditsFond[i].top, -60);
  pbmCredits = pbmCredits2 = nullptr;
  DeleteObject(hFont[2]);
  hFont[2] = nullptr;
}

}  // namespace
