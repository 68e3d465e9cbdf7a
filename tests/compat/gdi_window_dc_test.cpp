// Window DCs draw into the desktop at the window's origin, clipped to what
// other windows leave visible, and mark what they change.
#include <gtest/gtest.h>

#include <compat/detail/desktop.h>
#include <compat/win32.h>

#include <cstring>

namespace compat::desktop::detail {
bool take_dirty(RECT* out);
}

namespace {

uint16_t screen16(int x, int y) {
  std::lock_guard lock(compat::desktop::mutex());
  const auto fb = compat::desktop::framebuffer();
  uint16_t v;
  std::memcpy(&v, fb.bits + y * fb.pitch + x * 2, 2);
  return v;
}

HWND make(int x, int y, int w, int h, DWORD style = WS_POPUP | WS_VISIBLE) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "GdiTestWnd";
  RegisterClassA(&wc);  // may exist already
  return CreateWindowExA(0, "GdiTestWnd", "", style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
}

void pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

}  // namespace

TEST(GdiWindowDc, DrawsAtTheOriginClippedByWindowsAbove) {
  HWND below = make(100, 50, 40, 30);
  HWND above = make(120, 60, 40, 30);  // created later: on top
  ASSERT_NE(below, nullptr);
  ASSERT_NE(above, nullptr);
  pump();
  RECT dirty;
  compat::desktop::detail::take_dirty(&dirty);

  HDC dc = GetDC(below);
  ASSERT_NE(dc, nullptr);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT all{-10, -10, 100, 100};
  FillRect(dc, &all, red);
  EXPECT_EQ(screen16(100, 50), 0x7C00);   // the window's (0, 0)
  EXPECT_EQ(screen16(139, 59), 0x7C00);   // right edge, above the other window
  EXPECT_NE(screen16(125, 65), 0x7C00);   // covered by the window above
  EXPECT_NE(screen16(99, 50), 0x7C00);    // outside, left
  EXPECT_NE(screen16(100, 80), 0x7C00);   // outside, below
  ASSERT_TRUE(compat::desktop::detail::take_dirty(&dirty));
  EXPECT_GE(dirty.left, 100);
  EXPECT_GE(dirty.top, 50);
  EXPECT_LE(dirty.right, 140);
  EXPECT_LE(dirty.bottom, 80);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 25, 15), CLR_INVALID);  // not visible
  EXPECT_EQ(ReleaseDC(below, dc), 1);

  // Lines clip the same way.
  HDC top = GetDC(above);
  HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  HGDIOBJ old = SelectObject(top, white);
  MoveToEx(top, -50, 5, nullptr);
  LineTo(top, 100, 5);
  SelectObject(top, old);
  ReleaseDC(above, top);
  EXPECT_EQ(screen16(120, 65), 0x7FFF);
  EXPECT_EQ(screen16(159, 65), 0x7FFF);
  EXPECT_NE(screen16(119, 65), 0x7FFF);
  EXPECT_NE(screen16(160, 65), 0x7FFF);

  // A hidden window's DC draws nothing.
  ShowWindow(above, SW_HIDE);
  pump();
  HDC hidden = GetDC(above);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(hidden, &all, blue);
  EXPECT_NE(screen16(150, 70), 0x001F);
  ReleaseDC(above, hidden);

  DeleteObject(red);
  DeleteObject(blue);
  DeleteObject(white);
  DestroyWindow(above);
  DestroyWindow(below);
}

TEST(GdiWindowDc, WholeWindowAndClientOrigins) {
  HWND w = make(200, 100, 50, 40, WS_POPUP | WS_BORDER | WS_VISIBLE);
  pump();
  RECT client;
  GetClientRect(w, &client);
  POINT origin{0, 0};
  ClientToScreen(w, &origin);
  HDC whole = GetWindowDC(w);
  HDC inner = GetDC(w);
  EXPECT_TRUE(SetPixel(whole, 0, 0, RGB(0, 255, 0)) != CLR_INVALID);
  SetPixel(inner, 0, 0, RGB(255, 0, 0));
  EXPECT_EQ(screen16(200, 100), 0x03E0);
  EXPECT_EQ(screen16(origin.x, origin.y), 0x7C00);
  // The client DC cannot reach the frame.
  ASSERT_EQ(origin.x, 201);  // a one-pixel border
  EXPECT_EQ(SetPixel(inner, -1, -1, RGB(0, 0, 255)), CLR_INVALID);
  EXPECT_EQ(SetPixel(whole, 0, 0, RGB(0, 0, 255)), RGB(0, 0, 255));
  ReleaseDC(w, inner);
  ReleaseDC(w, whole);
  DestroyWindow(w);
  EXPECT_EQ(GetDC(w), nullptr);  // a destroyed window has no DC
}
