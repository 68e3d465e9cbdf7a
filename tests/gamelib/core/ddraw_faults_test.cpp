// DirectDraw screens whose surfaces misbehave as a display driver's can:
// lost and not restorable, lost under a changed display mode, busy for
// ever; and the desktop's own surface, wider than the screens.
#include <compat/detail/desktop.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "../../../gamelib/core/src/ddraw_internal.h"
#include "ddraw_testutil.h"
#include "vorn/gl.h"

namespace {

using ddtest::Faulty;

constexpr int W = 40, H = 24;

class DdrawFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GL_SetErrorMode(3);
    ASSERT_EQ(GL_OpenDdraw(nullptr, W, H, 16, 0), 15);
  }
  void TearDown() override {
    put_back();
    GL_CloseDdraw();
    GL_SetErrorMode(0);
  }
  // Puts a faulty surface in the place of screen i.
  Faulty& wrap(int i) {
    auto& s = vorn::ddraw::state().surface[i];
    wrapped_[i] = s;
    faulty_[i] = std::make_unique<Faulty>(s);
    s = faulty_[i].get();
    return *faulty_[i];
  }
  void put_back() {
    for (int i = 0; i < 3; ++i)
      if (faulty_[i] && vorn::ddraw::state().surface[i] == faulty_[i].get())
        vorn::ddraw::state().surface[i] = wrapped_[i];
  }
  std::unique_ptr<Faulty> faulty_[3];
  LPDIRECTDRAWSURFACE wrapped_[3] = {};
};

// A lost surface that will not come back ends the program with the
// result's name, in every error mode (here the mode cannot be set again:
// the screens are too small for a display mode, and the desktop keeps its
// size).
TEST_F(DdrawFaults, AScreenThatCannotBeRestoredEndsTheProgramNamingTheResult) {
  struct Case {
    const char* what;
    HRESULT restore;
    int screen;  // the lost one; the lock is of screen 1
    const char* expected;
  } cases[] = {
      {"the desktop's mode changed", DDERR_WRONGMODE, 0, "^erreur restore Lock Full Screen : DDERR_WRONGMODE$"},
      {"a driver failure", DDERR_GENERIC, 2, "^erreur restore Lock Full Screen : DDERR_GENERIC$"},
      {"no memory for it", DDERR_OUTOFMEMORY, 1, "^erreur restore Lock Full Screen : DDERR_OUTOFMEMORY$"},
  };
  const int desktop_width = compat::desktop::framebuffer().width;
  for (const auto& c : cases) {
    Faulty& f = wrap(c.screen);
    f.lost = DDERR_SURFACELOST;
    f.restores = {c.restore, c.restore};
    for (int mode : {3, 0}) {
      GL_SetErrorMode(mode);
      std::fflush(stdout);
      EXPECT_EXIT(
          {
            static int width;
            width = desktop_width;
            std::atexit([] {
              if (compat::desktop::framebuffer().width != width) std::fputs(" (the display mode changed)", stdout);
              std::fflush(stdout);
            });
            dup2(2, 1);
            GL_LockScreen(1);
            std::fputs("went on", stdout);
            std::exit(0);
          },
          ::testing::ExitedWithCode(1), c.expected)
          << c.what << ", error mode " << mode;
    }
    put_back();
  }
}

// A surface busy for ever is given up after a bounded number of tries,
// reported as a failed lock ("erreur lock Ecran"), instead of holding the
// program.
TEST_F(DdrawFaults, ASurfaceBusyForEverIsGivenUp) {
  for (HRESULT busy : {DDERR_SURFACEBUSY, DDERR_WASSTILLDRAWING}) {
    Faulty& f = wrap(1);
    f.lock_result = busy;
    EXPECT_EQ(GL_LockScreen(1), nullptr);
    EXPECT_GT(f.locks, 1);  // retried
    EXPECT_LE(f.locks, 100000);
    put_back();
    ASSERT_EQ(GL_OpenDdraw(nullptr, W, H, 16, 0), 15);  // the failure closed DirectDraw
  }
}

// A second open replaces the first: the first one's surfaces and
// interfaces are released (they held the display), and sizes that make no
// screen are refused, leaving DirectDraw closed.  Every open forgets the
// video player's open file (its windowed presentation would stay off).
TEST_F(DdrawFaults, ASecondOpenReleasesTheFirstAndEmptySizesAreRefused) {
  Faulty& first = wrap(1);
  vorn::frame::video_open() = 1;
  ASSERT_EQ(GL_OpenDdraw(nullptr, W / 2, H / 2, 16, 0), 15);
  EXPECT_EQ(first.released, 1);
  EXPECT_EQ(vorn::frame::video_open(), 0);
  EXPECT_EQ(vorn::ddraw::width(), W / 2);
  struct Case {
    int width, height, depth;
  } cases[] = {{0, H, 16}, {W, 0, 16}, {-W, -H, 16}, {W, H, 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(GL_OpenDdraw(nullptr, c.width, c.height, c.depth, 0), 0) << c.width << " x " << c.height;
    EXPECT_EQ(vorn::ddraw::width(), 0);
    EXPECT_EQ(GL_LockScreen(1), nullptr);
    EXPECT_EQ(GL_ClsScreen(1), 0);
  }
}

using ddtest::desktop_pixel;

void fill_desktop(uint16_t v) {
  std::lock_guard<std::recursive_mutex> lock(compat::desktop::mutex());
  auto fb = compat::desktop::framebuffer();
  for (int y = 0; y < fb.height; ++y)
    for (int x = 0; x < fb.width; ++x) std::memcpy(fb.bits + y * fb.pitch + x * 2, &v, 2);
}

// In a window, screen 0 is the whole desktop, whose rows are longer than
// the screens': clearing it, or copying a screen onto it, touches its
// top-left width x height pixels, row by row with the desktop's pitch.
TEST_F(DdrawFaults, TheDesktopsScreenIsClearedAndCopiedRowByRow) {
  ASSERT_GT(compat::desktop::framebuffer().width, W);
  fill_desktop(0x7FFF);
  EXPECT_EQ(GL_ClsScreen(0), 1);
  EXPECT_EQ(desktop_pixel(0, 0), 0);
  EXPECT_EQ(desktop_pixel(W - 1, H - 1), 0);
  EXPECT_EQ(desktop_pixel(W, 0), 0x7FFF);   // right of the screen's rows
  EXPECT_EQ(desktop_pixel(0, H), 0x7FFF);   // below them
  auto* p = static_cast<uint16_t*>(GL_LockScreen(1));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < W * H; ++i) p[i] = 0x001F;
  GL_UnlockScreen(1);
  EXPECT_EQ(GL_CopyEcran(1, 0), 1);
  EXPECT_EQ(desktop_pixel(W - 1, H - 1), 0x001F);
  EXPECT_EQ(desktop_pixel(0, 1), 0x001F);
  EXPECT_EQ(desktop_pixel(W, 0), 0x7FFF);
  EXPECT_EQ(desktop_pixel(0, H), 0x7FFF);
}

}  // namespace
