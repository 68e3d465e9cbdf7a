// GDI screen slots and the drawing primitives, checked pixel by pixel on a
// DirectDraw logical screen of the headless desktop (RGB555).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "vorn/gl.h"

namespace {

constexpr int W = 32, H = 20;
constexpr uint16_t kRed = 0x7C00, kGreen = 0x03E0, kBlue = 0x001F;

class ScreensDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    GL_SetErrorMode(3);
    ASSERT_EQ(GL_OpenDdraw(nullptr, W, H, 16, 0), 15);
    GL_InitAllScreen();
    GL_SetGraphScreen(1);
    GL_ClsScreen(1);
  }
  void TearDown() override {
    GL_ReleaseGraphColor();
    GL_ResetAllScreen();
    GL_CloseDdraw();
    GL_SetErrorMode(0);
  }
  // The logical screen as rows of pixels.
  static std::vector<uint16_t> pixels(int screen = 1) {
    std::vector<uint16_t> out(W * H);
    auto* p = static_cast<const uint8_t*>(GL_LockScreen(screen));
    if (p) std::memcpy(out.data(), p, out.size() * 2);
    GL_UnlockScreen(screen);
    return out;
  }
  // The pixels of colour c, as a picture of '#' and '.' rows.
  static std::vector<std::string> mask(uint16_t c, int rows = H, int cols = W) {
    auto px = pixels();
    std::vector<std::string> out;
    for (int y = 0; y < rows; ++y) {
      std::string r;
      for (int x = 0; x < cols; ++x) r += px[y * W + x] == c ? '#' : '.';
      out.push_back(r);
    }
    return out;
  }
};

TEST_F(ScreensDraw, LineOmitsItsEndPoint) {
  GL_SetGraphColor(255, 0, 0);
  EXPECT_EQ(GL_Line(1, 1, 6, 1), 1);
  EXPECT_EQ(GL_Line(2, 3, 2, 6), 1);
  EXPECT_EQ(mask(kRed, 7, 8), (std::vector<std::string>{
                                  "........",
                                  ".#####..",
                                  "........",
                                  "..#.....",
                                  "..#.....",
                                  "..#.....",
                                  "........",
                              }));
}

TEST_F(ScreensDraw, BoxIsClosedAndPBoxIsFilled) {
  GL_SetGraphColor(0, 255, 0);
  GL_Box(1, 1, 5, 4);
  GL_SetGraphColor(0, 0, 255);
  GL_PBox(7, 1, 11, 4);  // right and bottom excluded
  EXPECT_EQ(mask(kGreen, 6, 12), (std::vector<std::string>{
                                     "............",
                                     ".#####......",
                                     ".#...#......",
                                     ".#...#......",
                                     ".#####......",
                                     "............",
                                 }));
  EXPECT_EQ(mask(kBlue, 6, 12), (std::vector<std::string>{
                                    "............",
                                    ".......####.",
                                    ".......####.",
                                    ".......####.",
                                    "............",
                                    "............",
                                }));
}

TEST_F(ScreensDraw, ColourKeepsOnlyTheLowByteOfEachComponent) {
  GL_SetGraphColor(0x1FF, 0x100, 0x100);  // 255, 0, 0
  GL_PBox(0, 0, 2, 2);
  EXPECT_EQ(pixels()[0], kRed);
}

TEST_F(ScreensDraw, OpaqueTextHasABlackBackgroundInTheDrawingColour) {
  GL_PBox(0, 0, W, H);  // no colour yet: nothing drawn with a null pen
  GL_SetGraphColor(255, 255, 255);
  GL_PBox(0, 0, W, H);
  GL_SetGraphColor(255, 0, 0);
  EXPECT_EQ(GL_TexteOpaque(1, 1, "H", 14), 1);
  auto px = pixels();
  int red = 0, black = 0;
  for (uint16_t v : px) red += v == kRed, black += v == 0;
  EXPECT_GT(red, 3);
  EXPECT_GT(black, 3);
  GL_SetGraphColor(0, 255, 0);
  EXPECT_EQ(GL_Texte(16, 1, "H", 14), 1);
  px = pixels();
  int green = 0, black_right = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 16; x < W; ++x) green += px[y * W + x] == kGreen, black_right += px[y * W + x] == 0;
  EXPECT_GT(green, 3);
  EXPECT_EQ(black_right, 0);  // transparent: the white stays around the glyph
}

TEST_F(ScreensDraw, SixteenBitSlotBlitsItsPixels) {
  auto* p = static_cast<uint16_t*>(GL_GetScreen(4, 2, 2, 16, nullptr));
  ASSERT_NE(p, nullptr);
  p[0] = kRed, p[1] = kGreen, p[2] = kBlue, p[3] = 0x7FFF;  // top-down rows of 2
  EXPECT_TRUE(GL_BlitDdrawScreen(4, 0, 0, 4, 4));           // stretched twice
  auto px = pixels(GL_GetNumLogicalScreen());
  EXPECT_EQ(px[0], kRed);
  EXPECT_EQ(px[1 * W + 1], kRed);
  EXPECT_EQ(px[3], kGreen);
  EXPECT_EQ(px[2 * W], kBlue);
  EXPECT_EQ(px[3 * W + 3], 0x7FFF);
  EXPECT_EQ(px[4], 0);
}

TEST_F(ScreensDraw, EightBitSlotsShareOneColourTable) {
  std::vector<uint8_t> first(768, 0), second(768, 0);
  first[3 * 1 + 2] = 255;   // entry 1 red (blue, green, red triples)
  second[3 * 1 + 0] = 255;  // entry 1 blue
  auto* a = static_cast<uint8_t*>(GL_GetScreen(0, 4, 1, 8, first.data()));
  ASSERT_NE(a, nullptr);
  std::memset(a, 1, 4);
  GL_BlitDdrawScreen(0, 0, 0, 4, 1);
  EXPECT_EQ(pixels(GL_GetNumLogicalScreen())[0], kRed);
  ASSERT_NE(GL_GetScreen(1, 4, 1, 8, second.data()), nullptr);
  GL_BlitDdrawScreen(0, 0, 0, 4, 1);  // slot 0 again: now blue
  EXPECT_EQ(pixels(GL_GetNumLogicalScreen())[0], kBlue);
}

TEST_F(ScreensDraw, SlotBookkeeping) {
  EXPECT_EQ(GL_FreeScreen(9), 9);  // a free slot is left alone
  ASSERT_NE(GL_GetScreen(9, 3, 3, 15, nullptr), nullptr);
  ASSERT_NE(GL_GetScreen(10, 3, 3, 24, nullptr), nullptr);
  ASSERT_NE(GL_GetScreen(9, 5, 5, 32, nullptr), nullptr);  // a used slot is replaced
  EXPECT_EQ(GL_FreeScreen(9), 9);
  EXPECT_NE(vorn::screens::slot_bitmap(10), nullptr);  // the neighbour is untouched
  EXPECT_EQ(vorn::screens::slot_bitmap(9), nullptr);
  // Outside the 32 slots or a bad depth: refused (error mode 3 goes on).
  EXPECT_EQ(GL_GetScreen(32, 3, 3, 16, nullptr), nullptr);
  EXPECT_EQ(GL_GetScreen(-1, 3, 3, 16, nullptr), nullptr);
  EXPECT_EQ(GL_GetScreen(2, 3, 3, 12, nullptr), nullptr);
  EXPECT_EQ(GL_GetScreen(2, 3, 3, 8, nullptr), nullptr);  // 8 bits need a palette
  EXPECT_EQ(GL_FreeScreen(40), 40);
  EXPECT_EQ(GL_ResetAllScreen(), 31);
  EXPECT_EQ(vorn::screens::slot_bitmap(10), nullptr);
}

// Creating a used slot again leaves its old picture to the caller, who
// frees a slot before making it anew: the old pixels stay writable and the
// old bitmap alive.  Setting a colour likewise leaves the brush handed out
// before usable.
TEST_F(ScreensDraw, RecreatingASlotOrAColourLeavesTheOldOnesToTheCaller) {
  auto* old_pixels = static_cast<uint16_t*>(GL_GetScreen(5, 4, 4, 16, nullptr));
  ASSERT_NE(old_pixels, nullptr);
  HBITMAP old_bitmap = vorn::screens::slot_bitmap(5);
  ASSERT_NE(GL_GetScreen(5, 2, 2, 16, nullptr), nullptr);
  EXPECT_NE(vorn::screens::slot_bitmap(5), old_bitmap);
  BITMAP bm{};
  EXPECT_EQ(GetObjectA(old_bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 4);
  old_pixels[15] = kRed;  // still the caller's
  DeleteObject(old_bitmap);

  HBRUSH red = GL_SetGraphColor(255, 0, 0);
  GL_SetGraphColor(0, 0, 255);
  auto* px = static_cast<uint16_t*>(GL_GetScreen(6, 2, 2, 16, nullptr));
  ASSERT_NE(px, nullptr);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = GL_SelectScreen(mem, 6);
  RECT all{0, 0, 2, 2};
  EXPECT_NE(FillRect(mem, &all, red), 0);
  SelectObject(mem, old);
  DeleteDC(mem);
  EXPECT_EQ(px[3], kRed);
  DeleteObject(red);
}

// A blit onto the logical screen answers with its memory context's
// DeleteDC, whatever the slot held; a slot outside the 32 or a closed
// DirectDraw is refused.
TEST_F(ScreensDraw, BlitOntoTheLogicalScreenAnswersDeleteDC) {
  ASSERT_NE(GL_GetScreen(3, 2, 2, 16, nullptr), nullptr);
  struct Case {
    const char* what;
    int slot;
    BOOL expected;
  } cases[] = {{"a used slot", 3, TRUE}, {"a free slot", 4, TRUE}, {"no slot", 32, FALSE}, {"no slot", -1, FALSE}};
  for (const auto& c : cases) EXPECT_EQ(GL_BlitDdrawScreen(c.slot, 0, 0, 4, 4), c.expected) << c.what;
  GL_CloseDdraw();
  EXPECT_EQ(GL_BlitDdrawScreen(3, 0, 0, 4, 4), FALSE);
}

}  // namespace
