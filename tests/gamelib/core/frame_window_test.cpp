// The library frame with real windows of the headless desktop: activity and
// the client rectangle from moves, sizes and activation; the box mode of the
// fatal-error path on the host window.
#include <gtest/gtest.h>

#include <compat/testing.h>

#include <cstdio>
#include <cstdlib>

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
    child_ = CreateWindowExA(0, "FrameWindowTest", nullptr, WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, top_, nullptr,
                             nullptr, nullptr);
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
