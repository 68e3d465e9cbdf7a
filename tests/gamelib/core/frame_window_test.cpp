// The library frame with real windows of the headless desktop: activity and
// the client rectangle from moves, sizes and activation; the box mode of the
// fatal-error path on the host window; a host painting a GDI screen; the
// pump waiting for activity.
#include <compat/detail/desktop.h>
#include <compat/testing.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vorn/gl.h"

namespace {

LRESULT CALLBACK plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

class FrameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc{};
    wc.lpfnWndProc = plain;
    wc.lpszClassName = "FrameWindowTest";
    RegisterClassA(&wc);
    top_ = CreateWindowExA(0, "FrameWindowTest", nullptr, WS_POPUP | WS_VISIBLE, 30, 40, 200, 100, nullptr,
                           nullptr, nullptr, nullptr);
    child_ = CreateWindowExA(0, "FrameWindowTest", nullptr, WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, top_,
                             nullptr, nullptr, nullptr);
    ASSERT_NE(top_, nullptr);
    ASSERT_NE(child_, nullptr);
  }
  void TearDown() override {
    if (IsWindow(top_)) DestroyWindow(top_);
    UnregisterClassA("FrameWindowTest", nullptr);
    GL_SetHwnd(nullptr);
    GL_SetErrorMode(0);
  }
  HWND top_ = nullptr;
  HWND child_ = nullptr;
};

TEST_F(FrameWindow, SizeRecordsTheClientAreaOnTheScreenAndActivity) {
  GL_WindowProc(top_, WM_SIZE, SIZE_RESTORED, 0);
  EXPECT_EQ(GL_IsAppActive(), 1);
  const RECT& rc = vorn::frame::client_rect();
  EXPECT_EQ(rc.left, 30);
  EXPECT_EQ(rc.top, 40);
  EXPECT_EQ(rc.right, 230);
  EXPECT_EQ(rc.bottom, 140);
  MoveWindow(top_, 5, 6, 200, 100, FALSE);
  GL_WindowProc(top_, WM_MOVE, 0, 0);
  EXPECT_EQ(vorn::frame::client_rect().left, 5);
  EXPECT_EQ(vorn::frame::client_rect().top, 6);
  ShowWindow(top_, SW_MINIMIZE);
  GL_WindowProc(top_, WM_SIZE, SIZE_MINIMIZED, 0);
  EXPECT_EQ(GL_IsAppActive(), 0);
}

TEST_F(FrameWindow, ActivationIsJudgedOnTheTopLevelWindow) {
  SetForegroundWindow(top_);
  GL_WindowProc(top_, WM_ACTIVATEAPP, 0, 0);
  EXPECT_EQ(GL_IsAppActive(), 0);
  GL_WindowProc(top_, WM_ACTIVATEAPP, 1, 0);
  EXPECT_EQ(GL_IsAppActive(), 1);
  GL_WindowProc(top_, WM_ACTIVATEAPP, 0, 0);
  // A child (the game's video window) reports for its top-level window.
  GL_WindowProc(child_, WM_ACTIVATEAPP, 1, 0);
  EXPECT_EQ(GL_IsAppActive(), 1);
}

TEST_F(FrameWindow, BoxModeShowsTheBoxOnTheWindowThenDestroysIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  GL_SetErrorMode(2);
  GL_SetHwnd(top_);
  static HWND s_top;
  s_top = top_;
  EXPECT_EXIT(
      {
        std::atexit([] {
          auto boxes = compat::testing::message_boxes();
          if (boxes.size() == 1 && boxes[0].caption == "Erreur" && boxes[0].text == "Delete Object" &&
              !IsWindow(s_top))
            std::fputs("box shown, window gone", stderr);
        });
        GL_QuitWithError("Erreur", "Delete Object");
      },
      ::testing::ExitedWithCode(1), "box shown, window gone");
}

}  // namespace

namespace {

// A host window procedure: the library first, as every host does.
LRESULT CALLBACK host_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  GL_WindowProc(h, m, w, l);
  if (m == WM_PAINT) {
    GL_BlitScreen(5, h, 0, 0, 8, 4);  // slot 5 (2 x 1 pixels) stretched
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

class HostWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc{};
    wc.lpfnWndProc = host_proc;
    wc.lpszClassName = "HostWindowTest";
    RegisterClassA(&wc);
    hwnd_ = CreateWindowExA(0, "HostWindowTest", nullptr, WS_POPUP | WS_VISIBLE, 100, 50, 16, 8, nullptr,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd_, nullptr);
    GL_SetHwnd(hwnd_);
  }
  void TearDown() override {
    GL_FreeScreen(5);
    DestroyWindow(hwnd_);
    UnregisterClassA("HostWindowTest", nullptr);
    GL_SetHwnd(nullptr);
  }
  HWND hwnd_ = nullptr;
};

uint16_t screen_pixel(int x, int y) {
  std::lock_guard<std::recursive_mutex> lock(compat::desktop::mutex());
  auto fb = compat::desktop::framebuffer();
  uint16_t v;
  std::memcpy(&v, fb.bits + y * fb.pitch + x * 2, 2);
  return v;
}

TEST_F(HostWindow, BlitScreenPaintsTheSlotStretchedDuringPainting) {
  auto* p = static_cast<uint16_t*>(GL_GetScreen(5, 2, 1, 16, nullptr));
  ASSERT_NE(p, nullptr);
  p[0] = 0x7C00;
  p[1] = 0x001F;
  InvalidateRect(hwnd_, nullptr, FALSE);
  UpdateWindow(hwnd_);
  EXPECT_EQ(screen_pixel(100, 50), 0x7C00);
  EXPECT_EQ(screen_pixel(103, 53), 0x7C00);
  EXPECT_EQ(screen_pixel(104, 50), 0x001F);
  EXPECT_EQ(screen_pixel(107, 53), 0x001F);
  EXPECT_NE(screen_pixel(108, 50), 0x001F);
}

TEST_F(HostWindow, GetMessagesWaitsUntilTheApplicationIsActive) {
  SetForegroundWindow(hwnd_);
  vorn::frame::app_active() = 0;
  PostMessageA(hwnd_, WM_USER, 7, 0);
  PostMessageA(hwnd_, WM_ACTIVATEAPP, 1, 0);
  // The first message is handled, then the pump waits (handling messages)
  // until the activation arrives.
  EXPECT_EQ(GL_GetMessages(), 7u);
  EXPECT_EQ(GL_IsAppActive(), 1);
  EXPECT_EQ(GL_GetMessages2(), 0u);  // nothing left
}

}  // namespace
