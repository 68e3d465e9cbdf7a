// Window manager: creation and activation sequence, message routing and
// ordering, painting, timers, keyboard and mouse input, accelerators,
// z-order and visibility as device contexts see them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "compat/detail/desktop.h"
#include "compat/detail/host.h"
#include "compat/resources.h"
#include "compat/testing.h"
#include "compat/bytes.h"
#include "compat/win32.h"
#include "compat/wingdi.h"

namespace {

struct Rec {
  HWND hwnd;
  UINT msg;
  WPARAM wparam;
  LPARAM lparam;
  HWND foreground;  // GetForegroundWindow() when it arrived
  BOOL foreign;     // InSendMessage(): sent by another thread
};
std::vector<Rec> g_log;
std::vector<RECT> g_paints;
bool g_validate_in_paint = true;

LRESULT CALLBACK recording_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  g_log.push_back({hwnd, msg, wp, lp, GetForegroundWindow(), InSendMessage()});
  if (msg == WM_PAINT && g_validate_in_paint) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    g_paints.push_back(ps.rcPaint);
    EndPaint(hwnd, &ps);
    return 0;
  }
  if (msg == WM_DESTROY) PostQuitMessage(7);
  return DefWindowProcA(hwnd, msg, wp, lp);
}

class User : public ::testing::Test {
 protected:
  void SetUp() override {
    compat::desktop::set_mode(1024, 768, 16);  // whatever an earlier test of this process left
    g_log.clear();
    g_paints.clear();
    g_validate_in_paint = true;
    WNDCLASSA wc{};
    wc.lpfnWndProc = recording_proc;
    wc.lpszClassName = "TestWnd";
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    RegisterClassA(&wc);  // may exist from an earlier test of this process
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  void TearDown() override {
    for (HWND h : made_) DestroyWindow(h);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    compat::testing::use_manual_clock(false);
  }
  HWND make(DWORD style, int x, int y, int w, int h, HWND parent = nullptr) {
    HWND hwnd = CreateWindowExA(0, "TestWnd", "test", style, x, y, w, h, parent, nullptr, nullptr, nullptr);
    if (!parent) made_.push_back(hwnd);
    return hwnd;
  }
  // Dispatches everything waiting; returns the messages taken.
  std::vector<MSG> pump(HWND filter = nullptr) {
    std::vector<MSG> taken;
    MSG m;
    while (PeekMessageA(&m, filter, 0, 0, PM_REMOVE)) {
      taken.push_back(m);
      TranslateMessage(&m);
      DispatchMessageA(&m);
      if (taken.size() > 1000) break;
    }
    return taken;
  }
  std::vector<UINT> msgs_of(HWND hwnd) const {
    std::vector<UINT> r;
    for (const Rec& x : g_log) {
      if (x.hwnd == hwnd) r.push_back(x.msg);
    }
    return r;
  }
  std::vector<HWND> made_;
};

using compat::host::InputEvent;
void inject(InputEvent::Kind kind, int a = 0, int b = 0, int c = 0, const std::string& text = {}) {
  InputEvent e;
  e.kind = kind;
  if (kind == InputEvent::Kind::KeyDown || kind == InputEvent::Kind::KeyUp) {
    e.vkey = a;
    e.text = text;
  } else {
    e.x = a;
    e.y = b;
    e.button = c;
  }
  compat::host::inject(e);
}

TEST_F(User, CreationShowsActivatesAndFocusesInOrder) {
  HWND w = make(WS_POPUP | WS_VISIBLE, 10, 20, 300, 200);
  ASSERT_NE(w, nullptr);
  std::vector<UINT> seq = msgs_of(w);
  std::vector<UINT> want = {WM_NCCREATE, WM_CREATE,   WM_SIZE,     WM_MOVE,     WM_SHOWWINDOW,
                            WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS};
  ASSERT_GE(seq.size(), want.size());
  EXPECT_EQ(std::vector<UINT>(seq.begin(), seq.begin() + static_cast<long>(want.size())), want);
  for (const Rec& r : g_log) {
    if (r.msg == WM_ACTIVATEAPP) {
      EXPECT_EQ(r.wparam, 1u);
      EXPECT_EQ(r.foreground, w);  // what the library's procedure checks
    }
    if (r.msg == WM_SIZE) {
      EXPECT_EQ(r.lparam, MAKELONG(300, 200));
    }
    if (r.msg == WM_MOVE) {
      EXPECT_EQ(r.lparam, MAKELONG(10, 20));
    }
  }
  EXPECT_EQ(GetForegroundWindow(), w);
  EXPECT_EQ(GetActiveWindow(), w);
  EXPECT_EQ(GetFocus(), w);
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_EQ(FindWindowA("testwnd", nullptr), w);
  EXPECT_EQ(FindWindowA(nullptr, "test"), w);
}

TEST_F(User, CloseDestroysAndQuitEndsGetMessage) {
  HWND w = make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND child = make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, w);
  PostMessageA(w, WM_CLOSE, 0, 0);
  MSG m;
  int guard = 0;
  while (GetMessageA(&m, nullptr, 0, 0) && ++guard < 100) DispatchMessageA(&m);
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 7u);
  EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(IsWindow(child));
  // WM_DESTROY goes to the parent before the child.
  std::vector<HWND> destroyed;
  for (const Rec& r : g_log) {
    if (r.msg == WM_DESTROY) destroyed.push_back(r.hwnd);
  }
  EXPECT_EQ(destroyed, (std::vector<HWND>{w, child}));
  made_.clear();
}

TEST_F(User, InvalidRegionsGiveOnePaintAfterPostedMessages) {
  HWND w = make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
  pump();
  g_log.clear();
  g_paints.clear();
  RECT a{10, 10, 20, 20}, b{50, 5, 60, 15};
  InvalidateRect(w, &a, FALSE);
  InvalidateRect(w, &b, TRUE);
  PostMessageA(w, WM_USER + 1, 0, 0);
  std::vector<MSG> taken = pump();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].message, WM_USER + 1);
  EXPECT_EQ(taken[1].message, WM_PAINT);
  ASSERT_EQ(g_paints.size(), 1u);
  EXPECT_EQ(g_paints[0].left, 10);
  EXPECT_EQ(g_paints[0].top, 5);
  EXPECT_EQ(g_paints[0].right, 60);
  EXPECT_EQ(g_paints[0].bottom, 20);
  // The erase request reached WM_ERASEBKGND inside BeginPaint.
  EXPECT_EQ(msgs_of(w), (std::vector<UINT>{WM_USER + 1, WM_PAINT, WM_ERASEBKGND}));

  // Validated before the pump: no paint.  Whole validation too.
  InvalidateRect(w, nullptr, FALSE);
  ValidateRect(w, nullptr);
  EXPECT_TRUE(pump().empty());
  // A hidden window is not painted until shown.
  ShowWindow(w, SW_HIDE);
  InvalidateRect(w, nullptr, FALSE);
  EXPECT_TRUE(pump().empty());
  ShowWindow(w, SW_SHOW);
  EXPECT_EQ(pump().size(), 1u);
  // UpdateWindow paints at once, without the queue.
  g_paints.clear();
  InvalidateRect(w, &a, FALSE);
  UpdateWindow(w);
  EXPECT_EQ(g_paints.size(), 1u);
  EXPECT_TRUE(pump().empty());
}

TEST_F(User, SendRunsAtOncePostWaitsForThePump) {
  HWND w = make(WS_POPUP, 0, 0, 10, 10);
  g_log.clear();
  PostMessageA(w, WM_USER + 1, 1, 0);
  SendMessageA(w, WM_USER + 2, 2, 0);
  ASSERT_EQ(g_log.size(), 1u);
  EXPECT_EQ(g_log[0].msg, WM_USER + 2);
  PostMessageA(w, WM_USER + 3, 3, 0);
  pump();
  ASSERT_EQ(g_log.size(), 3u);
  EXPECT_EQ(g_log[1].msg, WM_USER + 1);
  EXPECT_EQ(g_log[2].msg, WM_USER + 3);
  // A filter on another window leaves the messages waiting.
  HWND other = make(WS_POPUP, 0, 0, 10, 10);
  PostMessageA(w, WM_USER + 4, 0, 0);
  MSG m;
  EXPECT_FALSE(PeekMessageA(&m, other, 0, 0, PM_REMOVE));
  EXPECT_TRUE(PeekMessageA(&m, nullptr, WM_USER + 4, WM_USER + 4, PM_NOREMOVE));
  EXPECT_TRUE(PeekMessageA(&m, w, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 4);
  // Posting to a window that does not exist fails.
  EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(0x123456), WM_USER, 0, 0));
  // A window whose procedure was taken away answers 0, sent or dispatched.
  SetWindowLongPtrA(other, GWL_WNDPROC, 0);
  const size_t avant = g_log.size();
  EXPECT_EQ(SendMessageA(other, WM_USER + 5, 0, 0), 0);
  PostMessageA(other, WM_USER + 6, 0, 0);
  pump();
  EXPECT_EQ(g_log.size(), avant);
}

TEST_F(User, PeekFilteredToAWindowTakesItsChildrenMessages) {
  HWND top = make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND child = make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
  HWND other = make(WS_POPUP, 0, 0, 10, 10);
  pump();
  PostMessageA(child, WM_USER, 0, 0);
  PostMessageA(other, WM_USER, 0, 0);
  std::vector<MSG> taken = pump(top);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].hwnd, child);
  EXPECT_EQ(pump().size(), 1u);
}

int g_timer_calls = 0;
void CALLBACK timer_proc(HWND, UINT msg, UINT_PTR id, DWORD) {
  if (msg == WM_TIMER && id == 5) ++g_timer_calls;
}

TEST_F(User, TimersFireOnTheManualClockOncePerDue) {
  compat::testing::use_manual_clock(true);
  HWND w = make(WS_POPUP, 0, 0, 10, 10);
  ASSERT_NE(SetTimer(w, 1, 100, nullptr), 0u);
  auto timers = [&] {
    int n = 0;
    for (const MSG& m : pump()) n += m.message == WM_TIMER && m.wParam == 1;
    return n;
  };
  EXPECT_EQ(timers(), 0);
  compat::testing::advance_clock_ns(60'000'000);
  EXPECT_EQ(timers(), 0);
  compat::testing::advance_clock_ns(50'000'000);
  EXPECT_EQ(timers(), 1);
  EXPECT_EQ(timers(), 0);
  // Late by several periods: one message, not a burst.
  compat::testing::advance_clock_ns(450'000'000);
  EXPECT_EQ(timers(), 1);
  EXPECT_TRUE(KillTimer(w, 1));
  compat::testing::advance_clock_ns(500'000'000);
  EXPECT_EQ(timers(), 0);
  EXPECT_FALSE(KillTimer(w, 1));

  // A timer procedure is called by DispatchMessage.
  g_timer_calls = 0;
  SetTimer(w, 5, 50, timer_proc);
  compat::testing::advance_clock_ns(50'000'000);
  pump();
  EXPECT_EQ(g_timer_calls, 1);
  // Timers go with their window.
  DestroyWindow(w);
  compat::testing::advance_clock_ns(500'000'000);
  pump();
  EXPECT_EQ(g_timer_calls, 1);
}

TEST_F(User, KeyStateAndCharacters) {
  HWND w = make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  pump();
  g_log.clear();
  GetAsyncKeyState('A');
  inject(InputEvent::Kind::KeyDown, 'A');
  // The asynchronous state moves when the input arrives...
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_NE(GetAsyncKeyState('A') & 0x8000, 0);
  EXPECT_EQ(GetKeyState('A') & 0x8000, 0);
  // ...the synchronous one when the message is taken.
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_KEYDOWN);
  EXPECT_EQ(m.wParam, static_cast<WPARAM>('A'));
  EXPECT_NE(GetKeyState('A') & 0x8000, 0);
  TranslateMessage(&m);
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_CHAR);
  EXPECT_EQ(m.wParam, static_cast<WPARAM>('a'));
  inject(InputEvent::Kind::KeyUp, 'A');
  pump();
  EXPECT_EQ(GetAsyncKeyState('A') & 0x8000, 0);
  EXPECT_EQ(GetKeyState('A') & 0x8000, 0);

  struct Case {
    std::vector<int> held;
    int vk;
    std::string host_text;
    std::vector<WPARAM> chars;
  };
  const Case cases[] = {
      {{VK_SHIFT}, 'B', "", {'B'}},
      {{}, '7', "", {'7'}},
      {{}, VK_RETURN, "", {'\r'}},
      {{}, VK_LEFT, "", {}},
      {{VK_CONTROL}, 'C', "", {3}},
      {{}, '2', "\xE9", {0xE9}},  // the host says what the key typed (é on a French keyboard)
  };
  for (const Case& c : cases) {
    for (int h : c.held) inject(InputEvent::Kind::KeyDown, h);
    inject(InputEvent::Kind::KeyDown, c.vk, 0, 0, c.host_text);
    std::vector<WPARAM> chars;
    for (const MSG& x : pump()) {
      if (x.message == WM_CHAR) chars.push_back(x.wParam);
    }
    EXPECT_EQ(chars, c.chars) << "key " << c.vk;
    inject(InputEvent::Kind::KeyUp, c.vk);
    for (int h : c.held) inject(InputEvent::Kind::KeyUp, h);
    pump();
  }

  // A press and release between two queries is still reported.
  GetAsyncKeyState(VK_SPACE);
  inject(InputEvent::Kind::KeyDown, VK_SPACE);
  inject(InputEvent::Kind::KeyUp, VK_SPACE);
  pump();
  SHORT s = GetAsyncKeyState(VK_SPACE);
  EXPECT_EQ(s & 0x8000, 0);
  EXPECT_EQ(s & 1, 1);
  EXPECT_EQ(GetAsyncKeyState(VK_SPACE), 0);

  // Alt turns keys into system keys.
  inject(InputEvent::Kind::KeyDown, VK_MENU);
  inject(InputEvent::Kind::KeyDown, 'X');
  std::vector<MSG> taken = pump();
  ASSERT_EQ(taken.size(), 3u);  // Alt down, X down, WM_SYSCHAR
  EXPECT_EQ(taken[1].message, WM_SYSKEYDOWN);
  EXPECT_NE(taken[1].lParam & (1 << 29), 0);
  inject(InputEvent::Kind::KeyUp, 'X');
  inject(InputEvent::Kind::KeyUp, VK_MENU);
  pump();
  EXPECT_TRUE(IsWindow(w));
}

TEST_F(User, KeyStateQueriesSeeInputButRunNoProcedure) {
  HWND w = make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  pump();
  g_log.clear();
  inject(InputEvent::Kind::KeyDown, 'Q');
  std::this_thread::sleep_for(std::chrono::milliseconds(2));  // queries pump at most every ms
  EXPECT_NE(GetAsyncKeyState('Q') & 0x8000, 0);
  EXPECT_TRUE(g_log.empty());
  std::vector<MSG> taken = pump();
  ASSERT_FALSE(taken.empty());
  EXPECT_EQ(taken[0].message, WM_KEYDOWN);
  EXPECT_EQ(taken[0].hwnd, w);
  inject(InputEvent::Kind::KeyUp, 'Q');
  pump();
}

TEST_F(User, MouseGoesToTheWindowUnderThePointerOrTheCapture) {
  HWND top = make(WS_POPUP | WS_VISIBLE, 100, 100, 400, 300);
  HWND child = make(WS_CHILD | WS_VISIBLE, 50, 40, 100, 100, top);
  pump();
  inject(InputEvent::Kind::MouseMove, 160, 150);
  inject(InputEvent::Kind::MouseDown, 160, 150, 0);
  std::vector<MSG> taken = pump();
  std::vector<MSG> mouse;
  for (const MSG& m : taken) {
    if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) mouse.push_back(m);
  }
  ASSERT_EQ(mouse.size(), 2u);
  EXPECT_EQ(mouse[0].hwnd, child);
  EXPECT_EQ(mouse[0].message, WM_MOUSEMOVE);
  EXPECT_EQ(mouse[0].lParam, MAKELONG(10, 10));
  EXPECT_EQ(mouse[1].message, WM_LBUTTONDOWN);
  EXPECT_EQ(mouse[1].wParam & MK_LBUTTON, MK_LBUTTON);
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 160);
  EXPECT_EQ(p.y, 150);

  // With the capture, a point outside still goes to the captor.
  SetCapture(child);
  inject(InputEvent::Kind::MouseUp, 5, 5, 0);
  taken = pump();
  ASSERT_FALSE(taken.empty());
  EXPECT_EQ(taken.back().hwnd, child);
  EXPECT_EQ(taken.back().message, WM_LBUTTONUP);
  EXPECT_EQ(GET_X_LPARAM(taken.back().lParam), -145);
  EXPECT_EQ(GET_Y_LPARAM(taken.back().lParam), -135);
  ReleaseCapture();
  // Outside every window: nobody gets it.
  inject(InputEvent::Kind::MouseMove, 5, 5);
  EXPECT_TRUE(pump().empty());
  // Moves coalesce while they wait.
  inject(InputEvent::Kind::MouseMove, 110, 110);
  inject(InputEvent::Kind::MouseMove, 111, 111);
  inject(InputEvent::Kind::MouseMove, 112, 112);
  taken = pump();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].lParam, MAKELONG(12, 12));
}

// A button that comes at another point than the pointer's carries the
// pointer there first, with the buttons held before it, as a mouse does:
// a program that takes the pointer from WM_MOUSEMOVE alone sees the click
// where it is.
TEST_F(User, AButtonAtAnotherPointMovesThePointerThereFirst) {
  HWND w = make(WS_POPUP | WS_VISIBLE, 0, 0, 400, 300);
  pump();
  inject(InputEvent::Kind::MouseMove, 10, 10);
  pump();
  struct Step {
    InputEvent::Kind kind;
    int x, y;
    std::vector<UINT> want;  // the mouse messages, in order
    WPARAM move_keys;        // the move's wParam, when it comes
  };
  const Step steps[] = {
      {InputEvent::Kind::MouseDown, 200, 150, {WM_MOUSEMOVE, WM_LBUTTONDOWN}, 0},
      {InputEvent::Kind::MouseUp, 200, 150, {WM_LBUTTONUP}, 0},
      {InputEvent::Kind::MouseDown, 200, 150, {WM_LBUTTONDOWN}, 0},
      {InputEvent::Kind::MouseUp, 250, 160, {WM_MOUSEMOVE, WM_LBUTTONUP}, MK_LBUTTON},
  };
  for (const Step& s : steps) {
    inject(s.kind, s.x, s.y, 0);
    std::vector<MSG> mouse;
    for (const MSG& m : pump(w))
      if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) mouse.push_back(m);
    std::vector<UINT> got;
    for (const MSG& m : mouse) got.push_back(m.message);
    EXPECT_EQ(got, s.want) << s.x << "," << s.y;
    for (const MSG& m : mouse) EXPECT_EQ(m.lParam, MAKELONG(s.x, s.y)) << m.message;
    if (!mouse.empty() && mouse[0].message == WM_MOUSEMOVE) {
      EXPECT_EQ(mouse[0].wParam, s.move_keys);
    }
  }
}

TEST_F(User, AcceleratorsFromRegisteredTables) {
  compat::resources::add_accelerators("Clav", {{FVIRTKEY | FCONTROL, 'S', 100}, {FVIRTKEY, VK_F1, 101}});
  HACCEL acc = LoadAcceleratorsA(reinterpret_cast<HINSTANCE>(1), "CLAV");
  ASSERT_NE(acc, nullptr);
  EXPECT_EQ(LoadAcceleratorsA(reinterpret_cast<HINSTANCE>(1), "Autre"), nullptr);
  HWND w = make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  pump();
  g_log.clear();
  auto translated = [&](std::vector<int> held, int vk) {
    for (int h : held) inject(InputEvent::Kind::KeyDown, h);
    inject(InputEvent::Kind::KeyDown, vk);
    int cmd = -1;
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      g_log.clear();
      if (TranslateAcceleratorA(w, acc, &m)) {
        for (const Rec& r : g_log) {
          if (r.msg == WM_COMMAND) cmd = LOWORD(r.wparam);
        }
        continue;
      }
      DispatchMessageA(&m);
    }
    inject(InputEvent::Kind::KeyUp, vk);
    for (int h : held) inject(InputEvent::Kind::KeyUp, h);
    pump();
    return cmd;
  };
  EXPECT_EQ(translated({}, VK_F1), 101);
  EXPECT_EQ(translated({VK_CONTROL}, 'S'), 100);
  EXPECT_EQ(translated({}, 'S'), -1);
  EXPECT_EQ(translated({VK_SHIFT}, VK_F1), -1);
  EXPECT_TRUE(DestroyAcceleratorTable(acc));
  MSG m{w, WM_KEYDOWN, VK_F1, 0, 0, {}};
  EXPECT_EQ(TranslateAcceleratorA(w, acc, &m), 0);
}

std::vector<RECT> visible_of(HWND w, bool client = true) {
  POINT o;
  std::vector<RECT> v;
  EXPECT_TRUE(compat::desktop::dc_geometry(w, client, &o, &v));
  return v;
}

long area(const std::vector<RECT>& v) {
  long a = 0;
  for (const RECT& r : v) a += static_cast<long>(r.right - r.left) * (r.bottom - r.top);
  return a;
}

TEST_F(User, ZOrderAndVisibilityShapeTheDrawingArea) {
  HWND low = make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
  HWND high = make(WS_POPUP | WS_VISIBLE, 150, 50, 100, 100);
  POINT o;
  std::vector<RECT> v;
  ASSERT_TRUE(compat::desktop::dc_geometry(high, true, &o, &v));
  EXPECT_EQ(o.x, 150);
  EXPECT_EQ(o.y, 50);
  EXPECT_EQ(area(visible_of(high)), 100 * 100);
  EXPECT_EQ(area(visible_of(low)), 200 * 100 - 50 * 50);
  // Raising the lower one swaps the roles.
  SetWindowPos(low, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(area(visible_of(low)), 200 * 100);
  EXPECT_EQ(area(visible_of(high)), 100 * 100 - 50 * 50);
  // Hidden or minimised: nothing to draw.
  ShowWindow(low, SW_HIDE);
  EXPECT_TRUE(visible_of(low).empty());
  EXPECT_EQ(area(visible_of(high)), 100 * 100);
  ShowWindow(low, SW_SHOW);
  ShowWindow(high, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(high));
  EXPECT_TRUE(visible_of(high).empty());
  ShowWindow(high, SW_RESTORE);
  EXPECT_FALSE(IsIconic(high));
  RECT r;
  GetWindowRect(high, &r);
  EXPECT_EQ(r.left, 150);
  // Off the screen: clipped to the desktop.
  MoveWindow(low, -50, 0, 200, 100, TRUE);
  EXPECT_EQ(area(visible_of(low)), 150 * 100);

  // Children: clipped to the parent; siblings clip each other only with
  // WS_CLIPSIBLINGS; a parent with WS_CLIPCHILDREN leaves them out.
  HWND frame = make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 300, 300, 200, 200);
  HWND a = make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 100, 100, frame);
  HWND b = make(WS_CHILD | WS_VISIBLE, 50, 50, 200, 200, frame);  // created later: on top
  EXPECT_EQ(area(visible_of(b)), 150 * 150);
  EXPECT_EQ(area(visible_of(a)), 100 * 100 - 50 * 50);  // a new window goes on top
  SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetTopWindow(frame), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
  EXPECT_EQ(area(visible_of(a)), 100 * 100 - 50 * 50);
  EXPECT_EQ(area(visible_of(frame)), 200 * 200 - (100 * 100 + 150 * 150 - 50 * 50));
  POINT pt{10, 10};
  ClientToScreen(b, &pt);
  EXPECT_EQ(pt.x, 360);
  EXPECT_EQ(pt.y, 360);
  ScreenToClient(a, &pt);
  EXPECT_EQ(pt.x, 60);
  EXPECT_EQ(pt.y, 60);
  EXPECT_FALSE(compat::desktop::dc_geometry(reinterpret_cast<HWND>(0x99), true, &pt, &v));
}

TEST_F(User, UncoveredAreasAreRepaintedOrCleared) {
  HWND low = make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
  HWND high = make(WS_POPUP | WS_VISIBLE, 150, 50, 100, 100);
  pump();
  // Something drawn by the upper window, outside the lower one.
  {
    std::lock_guard g(compat::desktop::mutex());
    compat::desktop::Framebuffer fb = compat::desktop::framebuffer();
    reinterpret_cast<uint16_t*>(fb.bits + static_cast<size_t>(120) * fb.pitch)[220] = 0x7FFF;
  }
  g_paints.clear();
  g_log.clear();
  ShowWindow(high, SW_HIDE);
  pump();
  ASSERT_EQ(g_paints.size(), 1u);  // the lower window, where the upper one was
  EXPECT_EQ(g_paints[0].left, 150);
  EXPECT_EQ(g_paints[0].top, 50);
  EXPECT_EQ(g_paints[0].right, 200);
  EXPECT_EQ(g_paints[0].bottom, 100);
  for (const Rec& r : g_log) {
    if (r.msg == WM_PAINT) {
      EXPECT_EQ(r.hwnd, low);
    }
  }
  {
    std::lock_guard g(compat::desktop::mutex());
    compat::desktop::Framebuffer fb = compat::desktop::framebuffer();
    EXPECT_EQ(reinterpret_cast<uint16_t*>(fb.bits + static_cast<size_t>(120) * fb.pitch)[220], 0);
  }
  // Showing or raising a window repaints that window only.
  g_log.clear();
  ShowWindow(high, SW_SHOW);
  SetWindowPos(low, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  pump();
  std::vector<HWND> painted;
  for (const Rec& r : g_log) {
    if (r.msg == WM_PAINT) painted.push_back(r.hwnd);
  }
  std::sort(painted.begin(), painted.end());
  std::vector<HWND> want{high, low};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(painted, want);  // once each
}

TEST_F(User, SendFromAnotherThreadRunsOnTheOwnerThread) {
  HWND w = make(WS_POPUP, 0, 0, 10, 10);
  pump();
  g_log.clear();
  std::atomic<bool> done{false};
  LRESULT result = -1;
  std::thread other([&] {
    result = SendMessageA(w, WM_GETTEXTLENGTH, 0, 0);
    PostMessageA(w, WM_USER + 9, 0, 0);
    done = true;
  });
  // The owner's pump runs the sent message; the other thread waits for it.
  MSG m;
  while (!done) PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
  other.join();
  EXPECT_EQ(result, 4);  // "test"
  std::vector<MSG> taken = pump();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].message, WM_USER + 9);
  ASSERT_FALSE(g_log.empty());
  EXPECT_EQ(g_log[0].msg, WM_GETTEXTLENGTH);
  EXPECT_TRUE(g_log[0].foreign);
  EXPECT_FALSE(g_log.back().foreign);  // the posted one
}

// Input the host is handed by another thread between the pumping thread's
// look at its queue and its wait (a key, or a stop signal's watcher waking
// the pump) ends that wait: the wait does not outlast it.
TEST_F(User, InputHandedOverJustBeforeTheWaitEndsIt) {
  HWND w = make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  SetFocus(w);
  pump();
  static int looks;
  looks = 0;
  compat::testing::after_empty_look([] {
    if (++looks == 1) std::thread([] { inject(InputEvent::Kind::KeyDown, 'Q'); }).join();
  });
  // Only a lost wake lets a minute pass: a message of the test's own then
  // ends the wait in the key's place.
  const DWORD me = GetCurrentThreadId();
  std::mutex mu;
  std::condition_variable cv;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock g(mu);
    if (!cv.wait_for(g, std::chrono::minutes(1), [&] { return done; })) PostThreadMessageA(me, WM_USER + 77, 0, 0);
  });
  MSG m{};
  GetMessageA(&m, nullptr, 0, 0);
  {
    std::lock_guard g(mu);
    done = true;
  }
  cv.notify_all();
  watchdog.join();
  compat::testing::after_empty_look(nullptr);
  EXPECT_EQ(looks, 1);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(m.wParam, static_cast<WPARAM>('Q'));
  inject(InputEvent::Kind::KeyUp, 'Q');
  pump();
}

// The wake count's two checks, each on its own.  On the virtual clock the
// host's wait is not used: a wake that came just before the wait (a key
// handed over by another thread) ends it only by the check made before
// the wait; without it the thread waits to its next deadline (here a
// timer a second away, on the run's clock).
TEST_F(User, AWakeBeforeTheWaitEndsItOnTheVirtualClock) {
  HWND w = make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  SetFocus(w);
  pump();
  compat::testing::use_virtual_clock(true);
  SetTimer(w, 1, 1000, nullptr);
  static int looks;
  looks = 0;
  compat::testing::after_empty_look([] {
    if (++looks == 1) std::thread([] { inject(InputEvent::Kind::KeyDown, 'Q'); }).join();
  });
  const DWORD start = GetTickCount();
  MSG m{};
  GetMessageA(&m, nullptr, 0, 0);
  const DWORD waited = GetTickCount() - start;
  compat::testing::after_empty_look(nullptr);
  KillTimer(w, 1);
  compat::testing::use_virtual_clock(false);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(waited, 0u);
  inject(InputEvent::Kind::KeyUp, 'Q');
  pump();
}

// A host whose own wait blocks until it is woken (or its time is out), and
// then reports no input of its own (the queue's wait follows): a key handed over while the
// host waits ends the host's wait, and the check made after it ends the
// queue's; without it the thread waits to its next deadline (a timer a
// minute away: only a lost wake lets it come).
TEST_F(User, AWakeDuringTheHostsWaitEndsTheQueuesWait) {
  class Blocking final : public compat::host::Host {
   public:
    const char* name() const override { return "blocking"; }
    void present(const compat::desktop::Framebuffer&, const RECT&) override {}
    void poll(std::vector<InputEvent>*) override {}
    bool wait_input(int timeout_ms) override {
      std::unique_lock g(mu);
      waiting = true;
      changed.notify_all();
      if (timeout_ms < 0) changed.wait(g, [this] { return woken; });
      else changed.wait_for(g, std::chrono::milliseconds(timeout_ms), [this] { return woken; });
      woken = waiting = false;
      return false;
    }
    void wake() override {
      std::lock_guard g(mu);
      woken = true;
      changed.notify_all();
    }
    std::mutex mu;
    std::condition_variable changed;
    bool waiting = false, woken = false;
  };
  auto owned = std::make_unique<Blocking>();
  Blocking* host = owned.get();
  compat::host::set_host(std::move(owned));
  HWND w = make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  SetFocus(w);
  pump();
  SetTimer(w, 1, 60000, nullptr);
  // The key comes once the pumping thread waits in the host.
  std::thread other([host] {
    std::unique_lock g(host->mu);
    host->changed.wait(g, [host] { return host->waiting; });
    g.unlock();
    inject(InputEvent::Kind::KeyDown, 'Q');
  });
  const DWORD start = GetTickCount();
  MSG m{};
  GetMessageA(&m, nullptr, 0, 0);
  const DWORD waited = GetTickCount() - start;
  other.join();
  KillTimer(w, 1);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_LT(waited, 60000u);
  inject(InputEvent::Kind::KeyUp, 'Q');
  pump();
  for (HWND h : made_) DestroyWindow(h);
  made_.clear();
  compat::host::set_host(nullptr);
}

TEST_F(User, OverlappedWindowsGetAFrameAndACaption) {
  RECT r{0, 0, 640, 480};
  AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
  EXPECT_EQ(r.left, -4);
  EXPECT_EQ(r.top, -23);
  EXPECT_EQ(r.right, 644);
  EXPECT_EQ(r.bottom, 484);
  HWND w = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, r.right - r.left, r.bottom - r.top);
  RECT c;
  GetClientRect(w, &c);
  EXPECT_EQ(c.right, 640);
  EXPECT_EQ(c.bottom, 480);
  POINT p{0, 0};
  ClientToScreen(w, &p);
  EXPECT_EQ(p.x, 104);
  EXPECT_EQ(p.y, 123);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  // The title is written in light letters across the caption at the next
  // pump, again each time the frame is drawn anew.
  auto light_in_caption = [&](int left, int top) {
    HDC screen = GetDC(nullptr);
    int n = 0;
    for (int y = top + 4; y < top + 23; ++y) {
      for (int x = left + 4; x < left + 200; ++x) {
        const COLORREF c = GetPixel(screen, x, y);
        if (GetRValue(c) > 0xB0 && GetGValue(c) > 0xB0 && GetBValue(c) > 0xB0) ++n;
      }
    }
    ReleaseDC(nullptr, screen);
    return n;
  };
  pump();
  EXPECT_GT(light_in_caption(100, 100), 0);
  SetWindowPos(w, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(light_in_caption(300, 200), 0);
  pump();
  EXPECT_GT(light_in_caption(300, 200), 0);
}

TEST_F(User, MinimisingTheOnlyWindowDeactivatesTheProgram) {
  HWND w = make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  pump();
  g_log.clear();
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w));
  bool size_min = false, deactivated = false;
  for (const Rec& r : g_log) {
    if (r.msg == WM_SIZE && r.wparam == SIZE_MINIMIZED) size_min = true;
    if (r.msg == WM_ACTIVATEAPP && r.wparam == 0) deactivated = true;
  }
  EXPECT_TRUE(size_min);
  EXPECT_TRUE(deactivated);
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  ShowWindow(w, SW_RESTORE);
  EXPECT_EQ(GetForegroundWindow(), w);

  // The host window minimised and restored by the user: every window goes
  // and comes back, also one the program had minimised itself.
  InputEvent e;
  e.kind = InputEvent::Kind::Minimized;
  e.active = 1;
  compat::host::inject(e);
  pump();
  EXPECT_TRUE(IsIconic(w));
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  e.active = 0;
  compat::host::inject(e);
  pump();
  EXPECT_FALSE(IsIconic(w));
  EXPECT_EQ(GetForegroundWindow(), w);
  ShowWindow(w, SW_MINIMIZE);
  compat::host::inject(e);
  pump();
  EXPECT_FALSE(IsIconic(w));
  EXPECT_EQ(GetForegroundWindow(), w);
}

TEST_F(User, WindowLongsAndClassLongs) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = recording_proc;
  wc.lpszClassName = "TestExtra";
  wc.cbWndExtra = 8;
  wc.cbClsExtra = 4;
  RegisterClassA(&wc);
  EXPECT_EQ(RegisterClassA(&wc), 0);  // already there
  HWND w = CreateWindowExA(0, "TestExtra", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           reinterpret_cast<HINSTANCE>(0x400000), nullptr);
  made_.push_back(w);
  EXPECT_EQ(GetWindowLongA(w, GWL_HINSTANCE), 0x400000);
  EXPECT_EQ(SetWindowLongA(w, 4, 1234), 0);
  EXPECT_EQ(GetWindowLongA(w, 4), 1234);
  EXPECT_EQ(GetWindowLongA(w, GWL_STYLE) & static_cast<LONG>(WS_POPUP), static_cast<LONG>(WS_POPUP));
  SetWindowLongA(w, GWL_USERDATA, 77);
  EXPECT_EQ(GetWindowLongA(w, GWL_USERDATA), 77);
  EXPECT_EQ(GetWindowLongPtrA(w, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&recording_proc));
  HCURSOR no = LoadCursorA(nullptr, IDC_NO);
  ASSERT_NE(no, nullptr);
  EXPECT_EQ(LoadCursorA(nullptr, IDC_NO), no);
  SetClassLongA(w, GCL_HCURSOR, static_cast<LONG>(reinterpret_cast<uintptr_t>(no)));
  EXPECT_EQ(GetClassLongA(w, GCL_HCURSOR), reinterpret_cast<uintptr_t>(no));
  // The class cursor is set on WM_SETCURSOR by the default procedure.
  SetCursor(nullptr);
  SendMessageA(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(w), MAKELONG(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), no);
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_EQ(ShowCursor(TRUE), 0);
  EXPECT_FALSE(UnregisterClassA("TestExtra", nullptr));  // a window still uses it
  DestroyWindow(w);
  made_.clear();
  EXPECT_TRUE(UnregisterClassA("TestExtra", nullptr));
}

TEST_F(User, ResourcesByNameAndNumber) {
  compat::resources::add_string(12, "Bonjour");
  char buf[5];
  EXPECT_EQ(LoadStringA(nullptr, 12, buf, sizeof buf), 4);
  EXPECT_STREQ(buf, "Bonj");
  EXPECT_EQ(LoadStringA(nullptr, 13, buf, sizeof buf), 0);
  compat::resources::add_menu("Menu", {{0, "Fichier", MF_POPUP, {{10, "Ouvrir", 0, {}}}},
                                       {0, "Debug", MF_POPUP, {{20, "Trace", 0, {}}, {21, "Stop", 0, {}}}}});
  HMENU m = LoadMenuA(reinterpret_cast<HINSTANCE>(1), "menu");
  ASSERT_NE(m, nullptr);
  HMENU debug = GetSubMenu(m, 1);
  EXPECT_EQ(GetMenuItemCount(debug), 2);
  EXPECT_EQ(GetMenuItemID(debug, 1), 21u);
  compat::resources::Image img{2, 2, 0, 0, {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000}};
  compat::resources::add_cursor(MAKEINTRESOURCEA(7), img);
  EXPECT_NE(LoadCursorA(reinterpret_cast<HINSTANCE>(1), "#7"), nullptr);
  EXPECT_EQ(LoadCursorA(reinterpret_cast<HINSTANCE>(1), "CursorPoint"), nullptr);

  // A 3 x 2 bitmap at 8 bits, as a .bmp file; then the same, cut short.
  std::vector<uint8_t> bmp(14 + 40 + 256 * 4 + 2 * 4, 0);
  uint8_t* p = bmp.data();
  compat::store_le16(p, 0x4D42);
  compat::store_le32(p + 2, static_cast<uint32_t>(bmp.size()));
  compat::store_le32(p + 10, 14 + 40 + 256 * 4);
  compat::store_le32(p + 14, 40);
  compat::store_le32(p + 18, 3);
  compat::store_le32(p + 22, 2);
  compat::store_le16(p + 26, 1);
  compat::store_le16(p + 28, 8);
  compat::resources::add_bitmap("Init", {bmp});
  HBITMAP hb = LoadBitmapA(reinterpret_cast<HINSTANCE>(1), "INIT");
  ASSERT_NE(hb, nullptr);
  BITMAP info{};
  ASSERT_NE(GetObjectA(hb, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 3);
  EXPECT_EQ(info.bmHeight, 2);
  DeleteObject(hb);
  bmp.resize(bmp.size() - 3);
  compat::resources::add_bitmap("Init", {bmp});
  EXPECT_EQ(LoadBitmapA(reinterpret_cast<HINSTANCE>(1), "Init"), nullptr);
  EXPECT_EQ(LoadBitmapA(reinterpret_cast<HINSTANCE>(1), "Absent"), nullptr);
}

// Rectangles exclude their right and bottom edges.  Each case runs both
// ways round, and again with the result written over the first rectangle.
std::array<LONG, 4> Edges(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
std::string Text(const RECT& r) {
  return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + "}";
}

TEST(Rect, IntersectionIsTheCommonPartOrEmpty) {
  const struct {
    RECT a, b, common;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}},        // corners overlapping
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},            // one inside the other
      {{0, 4, 10, 6}, {4, 0, 6, 10}, {4, 4, 6, 6}},            // a cross
      {{0, 0, 10, 10}, {9, 9, 20, 20}, {9, 9, 10, 10}},        // one pixel
      {{-10, -10, 0, 0}, {-5, -20, 5, -5}, {-5, -10, 0, -5}},  // left of and above the origin
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}},         // side by side: the edge is not shared
      {{0, 0, 10, 10}, {0, 10, 10, 20}, {0, 0, 0, 0}},         // one above the other
      {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 0, 0}},        // apart
      {{5, 0, 5, 10}, {0, 0, 10, 10}, {0, 0, 0, 0}},           // no width
      {{0, 5, 10, 5}, {0, 0, 10, 10}, {0, 0, 0, 0}},           // no height
  };
  for (const auto& c : cases) {
    const BOOL some = !IsRectEmpty(&c.common);
    for (const auto& [a, b] : {std::pair{c.a, c.b}, std::pair{c.b, c.a}}) {
      RECT out{-1, -1, -1, -1};
      EXPECT_EQ(IntersectRect(&out, &a, &b), some) << Text(a) << " & " << Text(b);
      EXPECT_EQ(Edges(out), Edges(c.common)) << Text(a) << " & " << Text(b);
      RECT in_place = a;
      EXPECT_EQ(IntersectRect(&in_place, &in_place, &b), some) << Text(a) << " & " << Text(b);
      EXPECT_EQ(Edges(in_place), Edges(c.common)) << Text(a) << " & " << Text(b) << ", written over the first";
    }
  }
}

// A rectangle loses what another covers only where the other spans one of
// its sides whole (what is left is then still a rectangle); the result is
// FALSE, and all zero, when nothing is left.
TEST(Rect, SubtractionCutsOnlyAWholeSide) {
  const RECT a{0, 0, 10, 10};
  const struct {
    RECT from, cut, left;
  } cases[] = {
      {a, {-1, -1, 11, 4}, {0, 4, 10, 10}},   // the top, beyond the sides
      {a, {0, 0, 10, 4}, {0, 4, 10, 10}},     // the top, exactly
      {a, {0, 6, 10, 12}, {0, 0, 10, 6}},     // the bottom
      {a, {-5, 0, 3, 10}, {3, 0, 10, 10}},    // the left
      {a, {7, -2, 12, 12}, {0, 0, 7, 10}},    // the right
      {a, {-1, 3, 11, 6}, a},                 // a band across the middle: no rectangle left
      {a, {3, -1, 6, 11}, a},                 // a band down the middle
      {a, {2, 2, 8, 8}, a},                   // a hole
      {a, {0, 0, 5, 5}, a},                   // a corner
      {a, {10, 0, 20, 10}, a},                // beside it
      {a, {20, 20, 30, 30}, a},               // apart
      {a, {0, 0, 0, 0}, a},                   // nothing
      {a, {-1, -1, 11, 11}, {0, 0, 0, 0}},    // all of it
      {a, a, {0, 0, 0, 0}},                   // itself
      {{4, 4, 4, 9}, {20, 20, 30, 30}, {0, 0, 0, 0}},  // nothing to cut from
  };
  for (const auto& c : cases) {
    RECT out{-1, -1, -1, -1};
    const BOOL some = !IsRectEmpty(&c.left);
    EXPECT_EQ(SubtractRect(&out, &c.from, &c.cut), some) << Text(c.from) << " - " << Text(c.cut);
    EXPECT_EQ(Edges(out), Edges(c.left)) << Text(c.from) << " - " << Text(c.cut);
    RECT in_place = c.from;
    EXPECT_EQ(SubtractRect(&in_place, &in_place, &c.cut), some) << Text(c.from) << " - " << Text(c.cut);
    EXPECT_EQ(Edges(in_place), Edges(c.left)) << Text(c.from) << " - " << Text(c.cut) << ", written over the first";
  }
}

}  // namespace
