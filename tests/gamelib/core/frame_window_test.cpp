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

#include <compat/detail/host.h>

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

// A host window procedure: the library first, as every host does.  The
// host destroys itself on WM_USER + 1.
LRESULT CALLBACK host_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  GL_WindowProc(h, m, w, l);
  if (m == WM_USER + 1) {
    DestroyWindow(h);
    return 0;
  }
  if (m == WM_PAINT) {
    GL_BlitScreen(5, h, 0, 0, 8, 4);  // slot 5 (2 x 1 pixels) stretched
    ValidateRect(h, nullptr);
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
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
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

// The program's focus from the host: lost or given back.
void focus(bool active) {
  compat::host::InputEvent e;
  e.kind = compat::host::InputEvent::Kind::Focus;
  e.active = active ? 1 : 0;
  compat::host::inject(e);
}

TEST_F(HostWindow, GetMessagesWaitsUntilTheApplicationIsActive) {
  SetForegroundWindow(hwnd_);
  focus(false);
  GL_GetMessages2();
  ASSERT_EQ(GL_IsAppActive(), 0);
  PostMessageA(hwnd_, WM_USER, 7, 0);
  PostMessageA(hwnd_, WM_USER, 8, 0);
  SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    focus(true);
  });
  // The first message is handled, then the pump waits (handling messages)
  // until the focus comes back.
  EXPECT_EQ(GL_GetMessages(), 7u);
  EXPECT_EQ(GL_IsAppActive(), 1);
  EXPECT_EQ(GL_GetMessages2(), 0u);  // nothing left
}

// A wait that would never end without help: a timer of the calling
// thread makes the application active after 2 s, and says so.
bool g_rescued = false;
void CALLBACK rescue(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  g_rescued = true;
  vorn::frame::app_active() = 1;
}

// Waits for activity with the rescue armed; whether the wait needed it.
bool wait_rescued() {
  g_rescued = false;
  const UINT_PTR id = SetTimer(nullptr, 0, 2000, rescue);
  GL_WaitForAppActive();
  KillTimer(nullptr, id);
  return g_rescued;
}

// The application is active when the host window comes to the front,
// even when another window of the program (a splash over the host) took
// the activation first and the host window never had a WM_ACTIVATEAPP of
// its own: the wait returns at once.
TEST_F(HostWindow, WaitForAppActiveReturnsOnceTheHostWindowIsInFront) {
  SetForegroundWindow(hwnd_);
  focus(false);
  GL_GetMessages2();
  EXPECT_EQ(GL_IsAppActive(), 0);
  HWND splash = CreateWindowExA(0, "HostWindowTest", nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 8, 8, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(splash, nullptr);
  focus(true);  // the splash in front: WM_ACTIVATEAPP to both windows
  GL_GetMessages2();
  GL_WindowProc(splash, WM_ACTIVATEAPP, 1, 0);
  EXPECT_EQ(GL_IsAppActive(), 0) << "the splash speaks for the host window";
  DestroyWindow(splash);  // the host window in front, without WM_ACTIVATEAPP
  EXPECT_EQ(GetForegroundWindow(), hwnd_);
  EXPECT_FALSE(wait_rescued());
  EXPECT_EQ(GL_IsAppActive(), 1);
}

// Nothing is left to wait for once the host window is destroyed, or the
// program quits: the waits for activity and for a key end, and the quit
// message stays for the host's own loop.
TEST_F(HostWindow, WaitForAppActiveEndsWhenTheWindowGoesOrTheProgramQuits) {
  SetForegroundWindow(hwnd_);
  focus(false);
  GL_GetMessages2();
  ASSERT_EQ(GL_IsAppActive(), 0);
  PostQuitMessage(5);
  EXPECT_FALSE(wait_rescued());
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 5u);
  // The pumps leave the quit message too.
  PostQuitMessage(6);
  EXPECT_EQ(GL_GetMessages2(), 6u);
  EXPECT_EQ(GL_GetMessages(), 6u);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  PostMessageA(hwnd_, WM_USER + 1, 0, 0);
  EXPECT_FALSE(wait_rescued());
  EXPECT_FALSE(IsWindow(hwnd_));
  EXPECT_EQ(GL_IsAppActive(), 0);
  // Waiting for a key with no window left to type in ends at once.
  g_rescued = false;
  const UINT_PTR id = SetTimer(nullptr, 0, 2000, rescue);
  GL_WaitKey();
  KillTimer(nullptr, id);
  EXPECT_FALSE(g_rescued);
  focus(true);
  GL_GetMessages2();
}

}  // namespace
