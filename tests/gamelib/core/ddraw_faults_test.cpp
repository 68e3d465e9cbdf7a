// DirectDraw screens whose surfaces misbehave as a display driver's can:
// lost and not restorable, lost under a changed display mode, busy for
// ever; and the desktop's own surface, wider than the screens.
#include <compat/detail/desktop.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "../../../gamelib/core/src/ddraw_internal.h"
#include "vorn/gl.h"

namespace {

// A surface that answers IsLost, Restore, Lock and Unlock as the test says
// and hands everything else to the real one.
class Faulty : public IDirectDrawSurface {
 public:
  explicit Faulty(LPDIRECTDRAWSURFACE real) : real_(real) {}
  HRESULT lost = DD_OK;             // what IsLost answers
  std::deque<HRESULT> restores;     // what Restore answers, in turn (then DD_OK)
  HRESULT lock_result = DD_OK;      // DD_OK: the real Lock
  int restored = 0, locks = 0, released = 0;

  ULONG AddRef() override { return real_->AddRef(); }
  ULONG Release() override {
    ++released;
    return real_->Release();
  }
  HRESULT QueryInterface(REFIID riid, void** object) override { return real_->QueryInterface(riid, object); }
  HRESULT AddAttachedSurface(LPDIRECTDRAWSURFACE s) override { return real_->AddAttachedSurface(s); }
  HRESULT Blt(LPRECT d, LPDIRECTDRAWSURFACE s, LPRECT r, DWORD f, LPDDBLTFX fx) override {
    return real_->Blt(d, s, r, f, fx);
  }
  HRESULT BltFast(DWORD x, DWORD y, LPDIRECTDRAWSURFACE s, LPRECT r, DWORD f) override {
    return real_->BltFast(x, y, s, r, f);
  }
  HRESULT Flip(LPDIRECTDRAWSURFACE t, DWORD f) override { return real_->Flip(t, f); }
  HRESULT GetAttachedSurface(LPDDSCAPS c, LPDIRECTDRAWSURFACE* s) override { return real_->GetAttachedSurface(c, s); }
  HRESULT GetBltStatus(DWORD f) override { return real_->GetBltStatus(f); }
  HRESULT GetCaps(LPDDSCAPS c) override { return real_->GetCaps(c); }
  HRESULT GetColorKey(DWORD f, LPDDCOLORKEY k) override { return real_->GetColorKey(f, k); }
  HRESULT GetDC(HDC* dc) override { return real_->GetDC(dc); }
  HRESULT GetFlipStatus(DWORD f) override { return real_->GetFlipStatus(f); }
  HRESULT GetPalette(LPDIRECTDRAWPALETTE* p) override { return real_->GetPalette(p); }
  HRESULT GetPixelFormat(LPDDPIXELFORMAT f) override { return real_->GetPixelFormat(f); }
  HRESULT GetSurfaceDesc(LPDDSURFACEDESC d) override { return real_->GetSurfaceDesc(d); }
  HRESULT IsLost() override { return lost; }
  HRESULT Lock(LPRECT r, LPDDSURFACEDESC d, DWORD f, HANDLE e) override {
    ++locks;
    return lock_result == DD_OK ? real_->Lock(r, d, f, e) : lock_result;
  }
  HRESULT ReleaseDC(HDC dc) override { return real_->ReleaseDC(dc); }
  HRESULT Restore() override {
    ++restored;
    if (restores.empty()) {
      lost = DD_OK;
      return DD_OK;
    }
    HRESULT r = restores.front();
    restores.pop_front();
    if (r == DD_OK) lost = DD_OK;
    return r;
  }
  HRESULT SetClipper(LPDIRECTDRAWCLIPPER c) override { return real_->SetClipper(c); }
  HRESULT SetColorKey(DWORD f, LPDDCOLORKEY k) override { return real_->SetColorKey(f, k); }
  HRESULT SetPalette(LPDIRECTDRAWPALETTE p) override { return real_->SetPalette(p); }
  HRESULT Unlock(LPVOID bits) override { return real_->Unlock(bits); }

 private:
  LPDIRECTDRAWSURFACE real_;
};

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
// result's name, in every error mode; a window's surfaces never take the
// display over to restore themselves (the desktop keeps its size).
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

// In full screen a display mode changed behind the chain is set again,
// and the restore then succeeds.
LRESULT CALLBACK plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

TEST(DdrawFullScreenFaults, ALostChainUnderAnotherModeGetsItsModeBack) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = plain;
  wc.lpszClassName = "DdrawFullScreenFaults";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(0, "DdrawFullScreenFaults", nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                              nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  ASSERT_EQ(GL_OpenDdraw(hwnd, 640, 480, 16, 1), 15);
  auto& primary = vorn::ddraw::state().surface[0];
  LPDIRECTDRAWSURFACE real = primary;
  Faulty f(real);
  f.lost = DDERR_SURFACELOST;
  f.restores = {DDERR_WRONGMODE, DD_OK};
  primary = &f;
  compat::desktop::set_mode(800, 600, 16);  // another program's mode
  EXPECT_NE(GL_LockLogicalScreen(), nullptr);
  GL_UnlockLogicalScreen();
  EXPECT_EQ(f.restored, 2);
  EXPECT_EQ(compat::desktop::framebuffer().width, 640);
  EXPECT_EQ(compat::desktop::framebuffer().height, 480);
  primary = real;
  GL_CloseDdraw();
  DestroyWindow(hwnd);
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

uint16_t desktop_pixel(int x, int y) {
  std::lock_guard<std::recursive_mutex> lock(compat::desktop::mutex());
  auto fb = compat::desktop::framebuffer();
  uint16_t v;
  std::memcpy(&v, fb.bits + y * fb.pitch + x * 2, 2);
  return v;
}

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
