// DirectDraw screens in a window on the headless desktop: the pixel format,
// the logical-screen cycle, locks, clear and copy with the surfaces' own
// pitch, presentation, and safety once DirectDraw is closed.
#include <compat/detail/desktop.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../../../gamelib/core/src/ddraw_internal.h"
#include "ddraw_testutil.h"
#include "vorn/gl.h"

namespace {

constexpr int W = 40, H = 24;

using ddtest::desktop_pixel;

class DdrawScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    GL_SetErrorMode(3);
    format_ = GL_OpenDdraw(nullptr, W, H, 16, 0);
  }
  void TearDown() override {
    GL_CloseDdraw();
    GL_SetErrorMode(0);
  }
  // Fills a logical screen with a value per pixel.
  static void fill(int screen, uint16_t (*f)(int, int)) {
    auto* p = static_cast<uint8_t*>(GL_LockScreen(screen));
    ASSERT_NE(p, nullptr);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const uint16_t v = f(x, y);
        std::memcpy(p + y * row_pitch(screen) + x * 2, &v, 2);
      }
    GL_UnlockScreen(screen);
  }
  // Off-screen surfaces of this width have packed rows (80 bytes).
  static int row_pitch(int) { return W * 2; }
  static uint16_t get(int screen, int x, int y) {
    auto* p = static_cast<uint8_t*>(GL_LockScreen(screen));
    uint16_t v = 0;
    if (p) std::memcpy(&v, p + y * row_pitch(screen) + x * 2, 2);
    GL_UnlockScreen(screen);
    return v;
  }
  int format_ = 0;
};

TEST_F(DdrawScreens, OpensOnTheRgb555DesktopAsFifteenBits) {
  EXPECT_EQ(format_, 15);
  EXPECT_EQ(GL_TestIfDdraw(), 1);
  EXPECT_EQ(vorn::ddraw::width(), W);
  EXPECT_EQ(vorn::ddraw::bytes_per_pixel(), 2);
}

TEST_F(DdrawScreens, LogicalScreensAlternateFromTwo) {
  std::vector<int> seen{GL_GetNumLogicalScreen()};
  const int parity = vorn::ddraw::flip_parity();
  for (int i = 0; i < 4; ++i) {
    GL_FlipScreen();
    seen.push_back(GL_GetNumLogicalScreen());
  }
  EXPECT_EQ(seen, (std::vector<int>{2, 1, 2, 1, 2}));
  EXPECT_EQ(vorn::ddraw::flip_parity(), parity);  // flipped four times
}

TEST_F(DdrawScreens, CopyAndClearWholeScreens) {
  fill(1, [](int x, int y) { return static_cast<uint16_t>(x * 64 + y); });
  EXPECT_EQ(GL_CopyEcran(1, 2), 1);
  for (auto [x, y] : {std::pair{0, 0}, {W - 1, 0}, {7, 11}, {W - 1, H - 1}})
    EXPECT_EQ(get(2, x, y), x * 64 + y) << x << "," << y;
  EXPECT_EQ(GL_ClsScreen(1), 1);
  EXPECT_EQ(get(1, W - 1, H - 1), 0);
  EXPECT_EQ(get(2, W - 1, H - 1), (W - 1) * 64 + H - 1);  // the copy stays
}

TEST_F(DdrawScreens, WindowShowsAScreenOnlyWhenPresented) {
  vorn::frame::client_rect() = RECT{5, 3, 5 + W, 3 + H};
  fill(2, [](int, int) { return uint16_t{0x7C00}; });
  fill(1, [](int, int) { return uint16_t{0x03E0}; });
  const uint16_t before = desktop_pixel(5, 3);
  GL_ClsScreen(1);
  EXPECT_EQ(desktop_pixel(5, 3), before);
  GL_ViewEcran();  // the current screen is 2
  EXPECT_EQ(desktop_pixel(5, 3), 0x7C00);
  EXPECT_EQ(desktop_pixel(5 + W - 1, 3 + H - 1), 0x7C00);
  EXPECT_NE(desktop_pixel(5 + W, 3 + H), 0x7C00);
  GL_FlipScreen();  // presents screen 1, cleared
  EXPECT_EQ(desktop_pixel(5, 3), 0);
  // A window hanging off the desktop's corner is clipped, not an error.
  vorn::frame::client_rect() = RECT{-10, -5, -10 + W, -5 + H};
  fill(1, [](int, int) { return uint16_t{0x001F}; });
  EXPECT_EQ(GL_ViewEcran(), 0);
  EXPECT_EQ(desktop_pixel(0, 0), 0x001F);
  vorn::frame::client_rect() = RECT{};
}

TEST_F(DdrawScreens, ClosedScreensAreHarmless) {
  // A silent error closes DirectDraw; the callers then carry on.
  EXPECT_EQ(GL_QuitWithError("DDRAW ERROR", "erreur blt"), 0);
  EXPECT_EQ(vorn::ddraw::width(), 0);
  EXPECT_EQ(GL_LockScreen(1), nullptr);
  EXPECT_EQ(GL_LockLogicalScreen(), nullptr);
  EXPECT_EQ(GL_UnlockScreen(1), 0);
  EXPECT_EQ(GL_ClsLogicalScreen(), 0);
  EXPECT_EQ(GL_CopyEcran(1, 2), 0);
  EXPECT_EQ(GL_GetScreenHdc(0), nullptr);
  EXPECT_EQ(GL_ViewEcran(), 0);
  EXPECT_EQ(GL_FlipScreen(), 0);
  EXPECT_EQ(GL_FlipToGDI(), 0);
  EXPECT_EQ(GL_RestoreSurfaces(), 0);
  EXPECT_EQ(GL_CloseDdraw(), 3);
}

TEST_F(DdrawScreens, ScreenNumbersOutsideTheThreeAreRefused) {
  EXPECT_EQ(GL_LockScreen(3), nullptr);
  EXPECT_EQ(GL_LockScreen(-1), nullptr);
  EXPECT_EQ(GL_ClsScreen(7), 0);
  EXPECT_EQ(GL_CopyEcran(0, 9), 0);
}

}  // namespace

namespace {

// Full screen: the display takes the screens' mode, screens 1 and 2 are the
// chain's back buffer, and a flip shows it.  A chain lost under another
// display mode gets its mode set again before it is restored.
LRESULT CALLBACK plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

TEST(DdrawFullScreen, FlipChainShowsTheBackBuffer) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = plain;
  wc.lpszClassName = "DdrawFullScreen";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(0, "DdrawFullScreen", nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                              nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  ASSERT_EQ(GL_OpenDdraw(hwnd, 640, 480, 16, 1), 15);
  EXPECT_TRUE(vorn::ddraw::full_screen());
  EXPECT_EQ(compat::desktop::framebuffer().width, 640);
  auto* p = static_cast<uint16_t*>(GL_LockLogicalScreen());
  ASSERT_NE(p, nullptr);
  p[0] = 0x7C00;
  GL_UnlockLogicalScreen();
  EXPECT_EQ(GL_CopyEcran(1, 2), 1);  // one surface: nothing to copy
  GL_FlipScreen();
  EXPECT_EQ(desktop_pixel(0, 0), 0x7C00);
  auto& primary = vorn::ddraw::state().surface[0];
  LPDIRECTDRAWSURFACE real = primary;
  ddtest::Faulty lost(real);
  lost.lost = DDERR_SURFACELOST;
  lost.restores = {DDERR_WRONGMODE, DD_OK};
  primary = &lost;
  compat::desktop::set_mode(800, 600, 16);  // another program's mode
  EXPECT_NE(GL_LockLogicalScreen(), nullptr);
  GL_UnlockLogicalScreen();
  EXPECT_EQ(lost.restored, 2);
  EXPECT_EQ(compat::desktop::framebuffer().width, 640);
  EXPECT_EQ(compat::desktop::framebuffer().height, 480);
  primary = real;
  // Back to a window of the same size and depth.
  EXPECT_EQ(GL_ToggleWinFullScreen(), 15);
  EXPECT_FALSE(vorn::ddraw::full_screen());
  EXPECT_EQ(GL_GetNumLogicalScreen(), 2);
  GL_CloseDdraw();
  DestroyWindow(hwnd);
}

// In a window too, a screen lost under another display mode takes the
// exclusive level and the screens' mode, and is restored: the game goes on.
TEST(DdrawWindow, AScreenLostUnderAnotherModeSetsTheScreensModeAgain) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = plain;
  wc.lpszClassName = "DdrawWindowMode";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(0, "DdrawWindowMode", nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                              nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  ASSERT_EQ(GL_OpenDdraw(hwnd, 640, 480, 16, 0), 15);
  for (int screen : {0, 2}) {
    auto& slot = vorn::ddraw::state().surface[screen];
    LPDIRECTDRAWSURFACE real = slot;
    ddtest::Faulty lost(real);
    lost.lost = DDERR_SURFACELOST;
    lost.restores = {DDERR_WRONGMODE, DD_OK};
    slot = &lost;
    compat::desktop::set_mode(800, 600, 16);  // another program's mode
    EXPECT_NE(GL_LockScreen(1), nullptr) << screen;
    GL_UnlockScreen(1);
    EXPECT_EQ(lost.restored, 2) << screen;
    EXPECT_EQ(compat::desktop::framebuffer().width, 640) << screen;
    EXPECT_EQ(compat::desktop::framebuffer().height, 480) << screen;
    slot = real;
  }
  GL_CloseDdraw();
  DestroyWindow(hwnd);
}

}  // namespace
