// The demo browser's players: started as processes with their command line
// and waited for, even when they end at once; button pictures drawn inside
// the background only.
#include <sys/stat.h>

#include <filesystem>

#include <compat/testing.h>
#include <vorn/gl.h>

#include "setup_fixture.h"

namespace {

using setup_test::SetupTest;
namespace fs = std::filesystem;

using Players = SetupTest;

TEST_F(Players, APlayerGetsItsCommandLineAndIsWaitedFor) {
  // A fake player: records its arguments after a short while, then ends.
  write("DEMOS/tgaplayer", "#!/bin/sh\nsleep 0.2\necho \"$@\" > played.txt\n");
  ::chmod(disc_file("DEMOS/tgaplayer").c_str(), 0755);
  setup::DemoRecord d;
  std::snprintf(d.files[0], sizeof d.files[0], "DEMOS\\DIAPO1.TGA");
  std::snprintf(d.files[1], sizeof d.files[1], "DEMOS\\DIAPO2.TGA");
  std::snprintf(d.files[2], sizeof d.files[2], "DEMOS\\DIAPO3.TGA");
  ASSERT_TRUE(setup::RunPlayer("DEMOS\\TGAPLAYER.EXE", setup::TgaCommandLine(d), "TGAPLAYER.EXE"));
  // Back only once the player has ended: its file is there.
  EXPECT_EQ(kvtest::read_text(disc_file("played.txt")), "DEMOS\\DIAPO1.TGA DEMOS\\DIAPO2.TGA DEMOS\\DIAPO3.TGA\n");
}

TEST_F(Players, APlayerThatEndsAtOnceDoesNotHoldTheBrowser) {
  write("DEMOS/ubbplayer", "#!/bin/sh\nexit 3\n");
  ::chmod(disc_file("DEMOS/ubbplayer").c_str(), 0755);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(setup::RunPlayer("DEMOS\\UBBPLAYER.EXE", "X.RVF Kalvenor", "UBBPLAYER.EXE"));
}

TEST_F(Players, ButtonPicturesStayInsideTheBackground) {
  setup::State& st = setup::state();
  std::vector<uint16_t> screen(8 * 6, 0), pic(4 * 4, 0x7FFF);
  st.width = 8;
  st.height = 6;
  st.depth = 16;
  st.screen0 = screen.data();
  struct Case {
    int x, y;
    int lit;  // pixels of the background the picture covers
  } cases[] = {{2, 1, 16}, {6, 4, 4}, {-2, -3, 2}, {-10, 0, 0}, {8, 6, 0}};
  for (const Case& c : cases) {
    std::fill(screen.begin(), screen.end(), 0);
    st.buttons[3][0] = setup::ButtonPicture{pic.data(), c.x, c.y, 4, 4, 16};
    setup::DrawButton(3, 1);
    EXPECT_EQ(std::count(screen.begin(), screen.end(), 0x7FFF), c.lit) << c.x << "," << c.y;
  }
  st.screen0 = nullptr;
}

// The menu's and the demo browser's loops poll the mouse; each pass rests
// (2 ms of the program's clock) instead of taking a whole core.  Both end
// when the left and right buttons are down together: the two presses are
// waiting in the queue, one handled a pass.
LRESULT CALLBACK to_library(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  GL_WindowProc(hwnd, msg, wp, lp);
  return DefWindowProcA(hwnd, msg, wp, lp);
}

TEST_F(Players, TheMenuAndBrowserLoopsRestEveryPass) {
  GL_SetErrorMode(3);  // the record has no pictures
  compat::testing::use_virtual_clock(true);
  WNDCLASSA wc{};
  wc.lpfnWndProc = to_library;
  wc.lpszClassName = "SetupLoops";
  RegisterClassA(&wc);
  HWND w = CreateWindowExA(0, "SetupLoops", nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  write("DEMO0/TEXTE.TXT", "pied\r\ntitre\r\n");
  setup::DemoRecord d;
  std::snprintf(d.text_file, sizeof d.text_file, "DEMO0\\TEXTE.TXT");
  setup::state().demos = {d};
  for (void (*loop)() : {setup::MenuLoop, setup::DemoBrowser}) {
    PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    PostMessageA(w, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, 0);
    const DWORD start = GetTickCount();
    loop();
    EXPECT_EQ(GL_MouseK(), 3);
    EXPECT_GE(GetTickCount() - start, 4u);  // two passes
    GL_WindowProc(w, WM_LBUTTONUP, 0, 0);
    GL_WindowProc(w, WM_RBUTTONUP, 0, 0);
  }
  DestroyWindow(w);
  compat::testing::use_virtual_clock(false);
  GL_SetErrorMode(0);
}

}  // namespace
