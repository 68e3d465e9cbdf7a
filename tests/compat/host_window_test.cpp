// The sdl2 host's window: the largest size at the desktop's aspect that the
// screen's usable area holds, and a scaling that keeps every stroke of the
// text (smoothed unless the scale is a whole number; COMPAT_SMOOTH=0 and 1
// choose).  The real host runs on SDL's display-less driver, whose frames
// are read back as pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "compat/detail/desktop.h"
#include "compat/detail/host.h"
#include "picture.h"
#include "testutil.h"

namespace {

using compat::host::WindowSize;

TEST(HostWindow, OpensAtTheLargestSizeAtTheDesktopsAspect) {
  struct Case {
    int desk_w, desk_h, usable_w, usable_h, frame_w, frame_h;
    int w, h;
  } cases[] = {
      {1024, 768, 1366, 768, 0, 0, 1024, 768},    // the height binds: the desktop's own size
      {1024, 768, 1366, 740, 0, 0, 986, 740},     // a panel below: smaller, 4:3 kept
      {1024, 768, 1366, 740, 2, 30, 946, 710},    // and the window manager's frame
      {1024, 768, 1920, 1050, 0, 0, 1400, 1050},  // a larger screen: larger
      {800, 600, 1366, 740, 0, 0, 986, 740},
      {640, 480, 1280, 1024, 0, 0, 1280, 960},    // the width binds
      {1024, 768, 800, 1280, 0, 0, 800, 600},
      {1024, 768, 100, 60, 0, 0, 256, 192},       // never below a quarter
  };
  for (const Case& c : cases) {
    const WindowSize s = compat::host::fit_window(c.desk_w, c.desk_h, c.usable_w, c.usable_h, c.frame_w, c.frame_h);
    EXPECT_EQ(s.width, c.w) << c.usable_w << "x" << c.usable_h;
    EXPECT_EQ(s.height, c.h) << c.usable_w << "x" << c.usable_h;
  }
}

TEST(HostWindow, SmoothsEveryScaleButWholeNumbersUnlessTold) {
  struct Case {
    const char* smooth;  // COMPAT_SMOOTH, or null
    int out_w, out_h;
    bool linear;
  } cases[] = {
      {nullptr, 1024, 768, false}, {nullptr, 986, 740, true},  {nullptr, 2048, 1536, false},
      {nullptr, 2048, 1600, false},  // letterboxed at twice the size
      {nullptr, 1400, 1050, true},  {"0", 986, 740, false},    {"1", 1024, 768, true},
      {"yes", 2048, 1536, true},    {"off", 1400, 1050, false}, {"", 986, 740, true},
  };
  for (const Case& c : cases) {
    if (c.smooth) setenv("COMPAT_SMOOTH", c.smooth, 1);
    else unsetenv("COMPAT_SMOOTH");
    EXPECT_EQ(compat::host::smooth_scaling(1024, 768, c.out_w, c.out_h), c.linear)
        << (c.smooth ? c.smooth : "(unset)") << " " << c.out_w << "x" << c.out_h;
  }
  unsetenv("COMPAT_SMOOTH");
}

// The desktop: black, with a band of strokes one pixel wide, every third
// column (as the stems of "m" in small text); the sdl2 host shows it on a
// screen whose usable area is 1366 x 740 (a panel takes the rest).
struct Strokes {
  std::vector<int> columns;
  static constexpr int kTop = 300, kBottom = 330;
};

Strokes draw_strokes() {
  Strokes s;
  compat::desktop::set_mode(1024, 768, 16);
  std::lock_guard g(compat::desktop::mutex());
  const compat::desktop::Framebuffer fb = compat::desktop::framebuffer();
  std::fill(fb.bits, fb.bits + static_cast<size_t>(fb.pitch) * fb.height, 0);
  for (int x = 10; x < 1010; x += 3) {
    s.columns.push_back(x);
    for (int y = Strokes::kTop; y < Strokes::kBottom; ++y)
      reinterpret_cast<uint16_t*>(fb.bits + static_cast<size_t>(y) * fb.pitch)[x] = 0x7FFF;
  }
  return s;
}

// The window's last frame, as SDL's display-less driver saved it.
kvtest::Picture shown(const kvtest::TempDir& dir) {
  char old[4096];
  EXPECT_NE(::getcwd(old, sizeof old), nullptr);
  EXPECT_EQ(::chdir(dir.path().c_str()), 0);
  {
    auto host = compat::host::make_sdl2();
    EXPECT_NE(host, nullptr);
    if (host) {
      std::lock_guard g(compat::desktop::mutex());
      host->present(compat::desktop::framebuffer(), RECT{0, 0, 1024, 768});
    }
  }
  EXPECT_EQ(::chdir(old), 0);
  std::vector<std::string> frames;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().extension() == ".bmp") frames.push_back(e.path().string());
  std::sort(frames.begin(), frames.end());
  kvtest::Picture p;
  EXPECT_FALSE(frames.empty());
  if (!frames.empty()) {
    EXPECT_TRUE(kvtest::read_bmp(frames.back(), &p)) << frames.back();
  }
  for (const std::string& f : frames) std::filesystem::remove(f);
  return p;
}

// The strokes no longer seen in the window: no pixel of the columns each
// one falls on, in the middle of the band, is lit to a third.
int strokes_lost(const Strokes& s, const kvtest::Picture& p) {
  const double scale = static_cast<double>(p.width) / 1024;
  const int y = static_cast<int>((Strokes::kTop + Strokes::kBottom) / 2 * scale);
  int lost = 0;
  for (int x : s.columns) {
    int best = 0;
    for (int ox = static_cast<int>(x * scale) - 1; ox <= static_cast<int>((x + 1) * scale) + 1; ++ox)
      if (ox >= 0 && ox < p.width) best = std::max(best, static_cast<int>(p.at(ox, y) >> 8 & 0xFF));
    lost += best < 85;
  }
  return lost;
}

TEST(HostWindow, TheSdl2WindowFitsTheUsableAreaAndKeepsEveryStroke) {
  kvtest::TempDir dir;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_DISPLAY_USABLE_BOUNDS", "0,0,1366,740", 1);
  setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
  unsetenv("COMPAT_FULLSCREEN");
  unsetenv("COMPAT_SMOOTH");
  const Strokes s = draw_strokes();
  kvtest::Picture p = shown(dir);
  EXPECT_EQ(p.width, 986);
  EXPECT_EQ(p.height, 740);
  EXPECT_EQ(strokes_lost(s, p), 0);
  // Without smoothing, rows and columns of pixels are dropped: strokes go.
  setenv("COMPAT_SMOOTH", "0", 1);
  p = shown(dir);
  EXPECT_EQ(p.width, 986);
  EXPECT_GT(strokes_lost(s, p), 5);
  compat::desktop::set_mode(1024, 768, 16);
}

}  // namespace
