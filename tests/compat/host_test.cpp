// Hosts and runs driven by the environment: the headless host, input
// scripts, screenshots, bounded runs.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "compat/detail/desktop.h"
#include "compat/detail/host.h"
#include "compat/testing.h"
#include "compat/win32.h"
#include "picture.h"
#include "testutil.h"

namespace {

// Posts quit code 7 on WM_DESTROY, so a message loop that ends through a closed window can be told
// apart by its wParam; RunTimeClosesEveryWindow maps 7 to exit code 3.
LRESULT CALLBACK plain_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DESTROY) PostQuitMessage(7);
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// Swallows WM_CLOSE, so DefWindowProcA never destroys the window and a run-time limit has to end
// the process another way.
LRESULT CALLBACK stubborn_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CLOSE) return 0;  // never closes
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// Creates a visible 200x200 popup at the origin. The tests that paint rely on this: pixel
// (100,100) of the desktop lies inside the window. The result of RegisterClassA is not checked.
HWND make_window(WNDPROC proc, const char* cls) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = cls;
  RegisterClassA(&wc);
  return CreateWindowExA(0, cls, "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
}

// Switches to a 16-bit 1024x768 mode and writes three marked pixels under the desktop mutex: the
// first two of the top row and the first of the bottom row. The bottom row is found through pitch
// in bytes, e.g. bits + 767 * pitch. If bpp is not 16, the ASSERT returns before anything is
// written.
void fill_desktop_with_a_mark() {
  compat::desktop::set_mode(1024, 768, 16);
  std::lock_guard g(compat::desktop::mutex());
  compat::desktop::Framebuffer fb = compat::desktop::framebuffer();
  ASSERT_EQ(fb.bpp, 16);
  auto* row0 = reinterpret_cast<uint16_t*>(fb.bits);
  row0[0] = 0x7C00;  // red
  row0[1] = 0x03E0;  // green
  auto* last = reinterpret_cast<uint16_t*>(fb.bits + static_cast<size_t>(fb.height - 1) * fb.pitch);
  last[0] = 0x001F;  // blue
}

TEST(Host, TestsRunOnTheHeadlessHost) { EXPECT_STREQ(compat::host::current().name(), "headless"); }

TEST(Host, TheHostsTitleIsTheActiveWindowsAsItChanges) {
  // Records every title handed to the host, in order, so the test can check which SetWindowTextA
  // calls reached it and how often.
  struct Recorder : compat::host::Host {
    std::vector<std::string>* titles;
    explicit Recorder(std::vector<std::string>* t) : titles(t) {}
    const char* name() const override { return "recorder"; }
    void present(const compat::desktop::Framebuffer&, const RECT&) override {}
    void poll(std::vector<compat::host::InputEvent>*) override {}
    void set_title(const std::string& utf8) override { titles->push_back(utf8); }
  };
  std::vector<std::string> titles;
  compat::host::set_host(std::make_unique<Recorder>(&titles));
  MSG msg;
  // The first PeekMessageA makes this thread the one that pumps the host; without it no title
  // would be forwarded.
  PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);  // this thread pumps the host
  HWND first = make_window(plain_proc, "TitleFirst");
  SetWindowTextA(first, "Programme d'installation");
  // Not created visible and never made active, so its title changes must not reach the host.
  HWND second = CreateWindowExA(0, "TitleFirst", "Menu", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  SetActiveWindow(first);
  SetWindowTextA(second, "Pas active");  // not the active window: the title stays
  SetWindowTextA(first, "Été");
  ASSERT_FALSE(titles.empty());
  // The last title seen is the active window's newest one, passed on as UTF-8 bytes rather than
  // the ANSI text given to SetWindowTextA.
  EXPECT_EQ(titles.back(), "\xC3\x89t\xC3\xA9");
  EXPECT_EQ(std::count(titles.begin(), titles.end(), "Pas active"), 0);
  // The first title reaches the host exactly once, although the window is later made active again.
  EXPECT_EQ(std::count(titles.begin(), titles.end(), "Programme d'installation"), 1);
  DestroyWindow(second);
  DestroyWindow(first);
  // Clearing the host puts the default back for the tests that follow.
  compat::host::set_host(nullptr);
}

// The host's wait is ended for messages from other threads; the pumping
// thread's own posts find it awake.  A host put back is chosen again.
TEST(Host, OnlyOtherThreadsWakeTheHost) {
  // Counts calls to wake() so the test can tell which posts interrupted the host's wait.
  struct Counter : compat::host::Host {
    std::atomic<int>* wakes;
    explicit Counter(std::atomic<int>* w) : wakes(w) {}
    const char* name() const override { return "counter"; }
    void present(const compat::desktop::Framebuffer&, const RECT&) override {}
    void poll(std::vector<compat::host::InputEvent>*) override {}
    void wake() override { ++*wakes; }
  };
  std::atomic<int> wakes{0};
  compat::host::set_host(std::make_unique<Counter>(&wakes));
  EXPECT_STREQ(compat::host::current().name(), "counter");
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }  // this thread pumps the host
  HWND w = make_window(plain_proc, "WakeCounter");
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  // Reset after the creation messages are drained, so only the two posts below are counted.
  wakes = 0;
  ASSERT_TRUE(PostMessageA(w, WM_USER, 1, 0));
  EXPECT_EQ(wakes, 0);
  // The join makes sure the post from the other thread has finished before the count is read.
  std::thread([w] { PostMessageA(w, WM_USER, 2, 0); }).join();
  EXPECT_EQ(wakes, 1);
  std::vector<WPARAM> got;
  while (PeekMessageA(&msg, w, WM_USER, WM_USER, PM_REMOVE)) got.push_back(msg.wParam);
  // Both posts are queued in the order they were made, whichever thread made them.
  EXPECT_EQ(got, (std::vector<WPARAM>{1, 2}));
  DestroyWindow(w);
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  compat::host::set_host(nullptr);
  EXPECT_STREQ(compat::host::current().name(), "headless");
}

LRESULT CALLBACK painting_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_PAINT) return DefWindowProcA(hwnd, msg, wp, lp);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc) FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EndPaint(hwnd, &ps);
  return 0;
}

// A top-level window updated at once reaches the screen at once (a splash
// shown before a long start-up); a child's update waits for the next pump.
TEST(Host, UpdateWindowShowsATopLevelWindowAtOnce) {
  // Counts each present call; each call stands for one frame sent to the screen.
  struct Presents : compat::host::Host {
    int* n;
    explicit Presents(int* c) : n(c) {}
    const char* name() const override { return "presents"; }
    void present(const compat::desktop::Framebuffer&, const RECT&) override { ++*n; }
    void poll(std::vector<compat::host::InputEvent>*) override {}
  };
  int presents = 0;
  compat::host::set_host(std::make_unique<Presents>(&presents));
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }  // this thread pumps the host
  HWND top = make_window(painting_proc, "UpdateTop");
  HWND child = CreateWindowExA(0, "UpdateTop", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top, nullptr, nullptr,
                               nullptr);
  ASSERT_NE(child, nullptr);
  presents = 0;
  // A child's update paints but does not present; the frame waits for the next pump.
  UpdateWindow(child);
  EXPECT_EQ(presents, 0);
  UpdateWindow(top);
  EXPECT_EQ(presents, 1);
  // The first UpdateWindow validated the whole window, so no WM_PAINT is sent and nothing is
  // presented.
  UpdateWindow(top);  // nothing left to paint
  EXPECT_EQ(presents, 1);
  DestroyWindow(top);
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  compat::host::set_host(nullptr);
}

TEST(Host, InputScriptsAreCheckedLineByLine) {
  struct Case {
    const char* text;
    int events;
    const char* error;
  };
  // Expected counts: in the third case move 1, click 2, key 2, keydown 1, and text gives 2 for
  // each of a, b, 1 and the space plus 1 for the non-ASCII letter, 15 in all. The wait case gives
  // 3 because wait-limit adds no event. The fifth gives wheel 1, screenshot 1, close 1 and key 2,
  // so 5. A count of -1 goes with an error naming the first bad line.
  const Case cases[] = {
      {"", 0, ""},
      {"# nothing\n\n   \n", 0, ""},
      // click and key are two events each; text a key (down and up) for each letter, digit and space
      {"0 move 1 2\r\n10 click 5 5 right\n20 key F12\n30 keydown 0x41\n40 text ab1 \xC3\xA9\n", 15, ""},
      {"0 wait-window Kalvenor : ERREUR!\n0 wait-limit 500\n5 wait-pixel 1 2 00ff7F\n"
       "5 wait-change 0 0 10 10\n",
       3, ""},
      {"5 wheel -120\n6 screenshot /tmp/x.png\n7 close\n8 key Numpad7\n", 5, ""},
      // the blanks before a comment are not typed
      {"0 text ab   # the two letters\n", 4, ""},
      {"x move 1 2\n", -1, "line 1: bad time \"x\""},
      {"-5 move 1 2\n", -1, "line 1: bad time \"-5\""},
      {"0 move 1\n", -1, "line 1: move needs X Y"},
      {"0 click 1 2 side\n", -1, "line 1: unknown button \"side\""},
      {"0 move 1 2\n1 key F13\n", -1, "line 2: unknown key \"F13\""},
      {"0 key 300\n", -1, "line 1: unknown key \"300\""},
      {"0\n", -1, "line 1: no command"},
      {"99999999999999999999 move 1 2\n", -1, "line 1: bad time \"99999999999999999999\""},
      {"0 wait-window\n", -1, "line 1: wait-window needs a title"},
      {"0 wait-pixel 1 2 FFFFF\n", -1, "line 1: wait-pixel needs X Y RRGGBB"},
      {"0 wait-pixel 1 2 FFFFFG\n", -1, "line 1: wait-pixel needs X Y RRGGBB"},
      {"0 wait-change 1 2 0 5\n", -1, "line 1: wait-change needs X Y W H"},
      {"0 wait-change 1 2 3\n", -1, "line 1: wait-change needs X Y W H"},
      {"0 wait-limit 0\n", -1, "line 1: wait-limit needs a time in ms"},
  };
  for (const Case& c : cases) {
    std::string error;
    // Each case reports both the count and the error text; on success the error must stay empty.
    EXPECT_EQ(compat::host::check_input_script(c.text, &error), c.events) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(Host, ScreenshotsAsBmpAndPng) {
  kvtest::TempDir dir;
  fill_desktop_with_a_mark();
  ASSERT_TRUE(compat::host::save_screenshot(dir / "shot.bmp"));
  std::vector<uint8_t> bmp = kvtest::read_file(dir / "shot.bmp");
  // A 54-byte header followed by 3 bytes per pixel. 1024*3 is already a multiple of 4, so the rows
  // carry no padding.
  ASSERT_EQ(bmp.size(), 54u + 1024u * 768u * 3u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  // Width and height are little-endian at offsets 18 and 22; only their low two bytes are
  // compared.
  EXPECT_EQ(bmp[18] | bmp[19] << 8, 1024);
  EXPECT_EQ(bmp[22] | bmp[23] << 8, 768);
  // Rows are bottom-up, pixels B, G, R: the first row of the file is the
  // last of the screen.
  EXPECT_EQ(bmp[54], 0xFF);
  // Blue and red bytes of the file's first pixel, which is the screen's bottom-left pixel marked
  // by fill_desktop_with_a_mark.
  EXPECT_EQ(bmp[55], 0);
  EXPECT_EQ(bmp[56], 0);
  // Start of the last row in the file, 54 + 767*3072, which holds the screen's top row. Pixel 1
  // starts at top+3, so its green byte is top+4.
  size_t top = 54 + static_cast<size_t>(767) * 1024 * 3;
  EXPECT_EQ(bmp[top + 2], 0xFF);  // red
  EXPECT_EQ(bmp[top + 4], 0xFF);  // green of the second pixel

  // An upper-case extension still selects PNG, as the signature check below shows.
  ASSERT_TRUE(compat::host::save_screenshot(dir / "shot.PNG"));
  std::vector<uint8_t> png = kvtest::read_file(dir / "shot.PNG");
  ASSERT_GT(png.size(), 60u);
  const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  EXPECT_TRUE(std::equal(sig, sig + 8, png.begin()));
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  // IHDR data starts at 16 and is big-endian; only the low two bytes of width (18,19) and height
  // (22,23) are compared.
  EXPECT_EQ(png[18] << 8 | png[19], 1024);
  EXPECT_EQ(png[22] << 8 | png[23], 768);
  // IDAT holds the zlib stream of the rows, each with its filter byte.
  size_t idat = 8 + 25;
  // The first chunk after IHDR (8-byte signature plus 25 bytes of IHDR: length, type, 13 data
  // bytes and CRC) must be IDAT. The test expects all pixel data in this one chunk.
  EXPECT_EQ(std::string(png.begin() + static_cast<long>(idat) + 4, png.begin() + static_cast<long>(idat) + 8), "IDAT");
  const uint32_t idat_len = uint32_t(png[idat]) << 24 | png[idat + 1] << 16 | png[idat + 2] << 8 | png[idat + 3];
  ASSERT_LE(idat + 8 + idat_len, png.size());
  // Each of the 768 rows is one filter byte plus 1024 RGB pixels: 3073 bytes.
  std::vector<uint8_t> rows(size_t(768) * (1024 * 3 + 1));
  uLongf got = rows.size();
  ASSERT_EQ(uncompress(rows.data(), &got, png.data() + idat + 8, idat_len), Z_OK);
  ASSERT_EQ(got, rows.size());
  // PNG pixels are R, G, B, so rows[1] is pixel 0's red and rows[5] is pixel 1's green (pixel 1
  // spans rows[4..6]).
  EXPECT_EQ(rows[0], 0);  // filter
  EXPECT_EQ(rows[1], 0xFF);
  EXPECT_EQ(rows[2], 0);
  EXPECT_EQ(rows[5], 0xFF);

  // A path whose folder does not exist makes save_screenshot return false.
  EXPECT_FALSE(compat::host::save_screenshot(dir / "no/such/folder/x.bmp"));
}

// Runs inside the death-test child, so the result is passed back as the exit code. The window
// exists before the environment is reloaded.
[[noreturn]] void run_script_child(const std::string& path) {
  setenv("COMPAT_INPUT", path.c_str(), 1);
  compat::testing::use_manual_clock(true);
  HWND w = make_window(plain_proc, "ScriptWnd");
  compat::host::reload_environment();
  // With the manual clock, 200 ms of simulated time covers every event in the script, whose times
  // run from 0 to 30.
  compat::testing::advance_clock_ns(200'000'000);
  std::vector<std::pair<UINT, WPARAM>> got;
  MSG m;
  while (PeekMessageA(&m, w, 0, 0, PM_REMOVE)) {
    // Paint messages are left out because their number does not depend on the script.
    if (m.message != WM_PAINT) got.emplace_back(m.message, m.wParam);
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  // The WM_CHAR '\r' comes from TranslateMessage on the Enter key-down. The typed letter arrives
  // as a WM_CHAR of 0xE9. The button and key releases come after it.
  std::vector<std::pair<UINT, WPARAM>> want = {
      {WM_MOUSEMOVE, 0}, {WM_LBUTTONDOWN, MK_LBUTTON}, {WM_KEYDOWN, VK_RETURN}, {WM_CHAR, '\r'},
      {WM_CHAR, 0xE9},   {WM_LBUTTONUP, 0},            {WM_KEYUP, VK_RETURN}};
  // Prints what was received so that a failing child leaves a trace on stderr.
  for (const auto& [msg, wp] : got) std::fprintf(stderr, "%x %lx\n", msg, static_cast<unsigned long>(wp));
  std::exit(got == want ? 0 : 1);
}

TEST(HostDeathTest, InputScriptBecomesMessages) {
  kvtest::TempDir dir;
  kvtest::write_file(dir / "input.txt",
                     "# a click, a key and a typed letter\n"
                     "0 move 100 100\n"
                     "10 click 100 100\n"
                     "20 key Enter\n"
                     "30 text \xC3\xA9\n");  // é in UTF-8
  std::string path = dir / "input.txt";
  EXPECT_EXIT(run_script_child(path), ::testing::ExitedWithCode(0), "");
}

TEST(HostDeathTest, AListOfScriptsGivesTheNextOnesToStartedPrograms) {
  kvtest::TempDir dir;
  kvtest::write_file(dir / "a.txt", "0 key A\n");
  kvtest::write_file(dir / "b.txt", "0 key B\n");
  // With a list, only the first script is read. The rest, without it, becomes COMPAT_INPUT for
  // started programs, or is unset when nothing is left. c.txt does not exist, yet the third case
  // exits 0 because that script is never read here.
  struct Case {
    std::string list;
    const char* left;  // COMPAT_INPUT for the programs this one starts
  } cases[] = {{dir / "a.txt", nullptr},
               {dir / "a.txt;" + dir / "b.txt", "b.txt"},
               {dir / "a.txt;" + dir / "b.txt;" + dir / "c.txt", "b.txt;"},
               {dir / "a.txt;", nullptr}};
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          setenv("COMPAT_INPUT", c.list.c_str(), 1);
          compat::host::reload_environment();  // would end with 2 on an unreadable script
          const char* left = std::getenv("COMPAT_INPUT");
          const bool ok = c.left ? left && std::string(left).find(c.left) != std::string::npos &&
                                       std::string(left).find("a.txt") == std::string::npos
                                 : left == nullptr;
          std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << c.list;
  }
}

TEST(HostDeathTest, BadInputScriptIsReportedWithItsLine) {
  kvtest::TempDir dir;
  kvtest::write_file(dir / "bad.txt", "0 move 1 2\n5 jump 3\n");
  std::string path = dir / "bad.txt";
  EXPECT_EXIT(
      {
        setenv("COMPAT_INPUT", path.c_str(), 1);
        compat::host::reload_environment();
      },
      ::testing::ExitedWithCode(2), "line 2: unknown command \"jump\"");
}

// Nothing saves the screenshot explicitly; it appears only because the process exits with
// COMPAT_SCREENSHOT set.
TEST(HostDeathTest, ScreenshotWrittenAtExit) {
  kvtest::TempDir dir;
  std::string path = dir / "exit.png";
  EXPECT_EXIT(
      {
        setenv("COMPAT_SCREENSHOT", path.c_str(), 1);
        compat::host::reload_environment();
        fill_desktop_with_a_mark();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  std::vector<uint8_t> png = kvtest::read_file(path);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
}

// The exit screenshot shows the program's last frame: its window drawn, not
// the bare desktop left once the window went, nor the display mode put
// back; a frame drawn after a window went is shown as it is.
TEST(HostDeathTest, TheExitScreenshotShowsTheLastFrame) {
  kvtest::TempDir dir;
  // Runs the program in a child with an exit screenshot set and a 1024x768 mode, then reads the
  // BMP in the parent.
  auto shot = [&](const std::string& name, auto program) {
    const std::string path = dir / (name + ".bmp");
    EXPECT_EXIT(
        {
          setenv("COMPAT_SCREENSHOT", path.c_str(), 1);
          compat::host::reload_environment();
          compat::desktop::set_mode(1024, 768, 16);
          program();
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    kvtest::Picture p;
    EXPECT_TRUE(kvtest::read_bmp(path, &p)) << name;
    return p;
  };
  auto paint = [](HWND w, COLORREF c) {
    HDC dc = GetDC(w);
    RECT r{0, 0, 200, 200};
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
    ReleaseDC(w, dc);
  };
  kvtest::Picture p = shot("destroyed", [&] {
    HWND w = make_window(plain_proc, "LastFrameA");
    paint(w, RGB(255, 0, 0));
    DestroyWindow(w);
  });
  ASSERT_EQ(p.width, 1024);
  // The red window was destroyed, yet its pixels are still in the shot.
  EXPECT_EQ(p.at(100, 100), 0xFF0000u);
  p = shot("mode", [&] {
    HWND w = make_window(plain_proc, "LastFrameB");
    paint(w, RGB(0, 0, 255));
    compat::desktop::set_mode(640, 480, 16);
  });
  // The mode change after painting does not shrink the shot; it keeps the 1024-wide frame with the
  // blue window.
  ASSERT_EQ(p.width, 1024);
  EXPECT_EQ(p.at(100, 100), 0x0000FFu);
  p = shot("again", [&] {
    HWND w = make_window(plain_proc, "LastFrameC");
    paint(w, RGB(255, 0, 0));
    DestroyWindow(w);
    w = make_window(plain_proc, "LastFrameD");
    paint(w, RGB(0, 255, 0));
  });
  // The later green window replaces the red frame of the destroyed one.
  EXPECT_EQ(p.at(100, 100), 0x00FF00u);
}

TEST(HostDeathTest, RunTimeClosesEveryWindow) {
  // A run time of 0 closes windows at once. The long grace keeps the process from being cut short,
  // so only plain_proc's quit code 7 can produce exit 3.
  EXPECT_EXIT(
      {
        setenv("COMPAT_RUN_MS", "0", 1);
        setenv("COMPAT_RUN_GRACE_MS", "600000", 1);
        compat::host::reload_environment();
        make_window(plain_proc, "RunWnd");
        MSG m;
        while (GetMessageA(&m, nullptr, 0, 0)) DispatchMessageA(&m);
        std::exit(m.wParam == 7 ? 3 : 1);
      },
      ::testing::ExitedWithCode(3), "");
}

// A program that outlives the run's end is cut short, and says so with
// its exit code (it exited 0, as if it had ended on its own).
TEST(HostDeathTest, RunTimeEndsAProgramThatIgnoresClosing) {
  // The window refuses to close, and after a 20 ms grace the host ends the process with code 5 and
  // "still running" on stderr. The loop never exits on its own.
  EXPECT_EXIT(
      {
        setenv("COMPAT_RUN_MS", "0", 1);
        setenv("COMPAT_RUN_GRACE_MS", "20", 1);
        compat::host::reload_environment();
        make_window(stubborn_proc, "StubbornWnd");
        MSG m;
        for (;;) {
          while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        }
      },
      ::testing::ExitedWithCode(5), "still running");
}

}  // namespace
