// Messages routed into the library's input state: keys with their repeat
// counts, the mouse word, the close flag; and the command-line tokeniser.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "vorn/gl.h"

namespace {

HWND host() { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x10)); }
// Delivers a message straight to the library's window procedure, with host() as the window.
LRESULT send(UINT msg, WPARAM w, LPARAM l = 0) { return GL_WindowProc(host(), msg, w, l); }
// Packs x into the low word and y into the high word, each as a 16-bit two's-complement value;
// point(-5, 700) is 0x02BCFFFB.
LPARAM point(int x, int y) {
  return static_cast<LPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
                             static_cast<uint16_t>(x));
}

// Leaves no key down for the next test.
void release_all() {
  // A single key-up per code clears that key, however many downs it received.
  for (WPARAM k = 0; k < 256; ++k) send(WM_KEYUP, k);
}

class FrameInput : public ::testing::Test {
 protected:
  void SetUp() override { release_all(); }
  void TearDown() override { release_all(); }
};

TEST_F(FrameInput, KeyDownCountsRepeatsUntilKeyUp) {
  EXPECT_EQ(GL_KbHit(), 0);
  for (int i = 0; i < 3; ++i) send(WM_KEYDOWN, 'A', 0x40000001);  // first press and two repeats
  // KeyHit reads 1 after three downs, and the single key-up below brings it back to 0.
  EXPECT_EQ(GL_KeyHit('A'), 1);
  EXPECT_EQ(GL_KbHit(), 1);
  send(WM_SYSKEYDOWN, VK_MENU);  // Alt goes in like any key
  EXPECT_EQ(GL_KeyHit(VK_MENU), 1);
  send(WM_SYSKEYUP, VK_MENU);
  EXPECT_EQ(GL_KeyHit(VK_MENU), 0);
  send(WM_KEYUP, 'A');
  EXPECT_EQ(GL_KeyHit('A'), 0);
  EXPECT_EQ(GL_KbHit(), 0);
  // Characters change nothing.
  send(WM_CHAR, 'a');
  send(WM_DEADCHAR, '^');
  EXPECT_EQ(GL_KbHit(), 0);
}

TEST_F(FrameInput, RepeatCountIsVisibleThroughSetKeybTable) {
  // The exported handlers behave like the messages.
  GL_SetKeybTable(VK_SPACE, 0);
  // Two sets followed by one clear leave the key up, just as a press, a repeat and one key-up do.
  GL_SetKeybTable(VK_SPACE, 0);
  EXPECT_EQ(GL_KeyHit(VK_SPACE), 1);
  GL_ClrKeybTable(VK_SPACE, 0);
  EXPECT_EQ(GL_KeyHit(VK_SPACE), 0);
}

TEST_F(FrameInput, LastKeyTakesTheLowestCodeFromThirtyTwoOn) {
  for (WPARAM k : {WPARAM{VK_F1}, WPARAM{'Z'}, WPARAM{VK_SHIFT}, WPARAM{VK_SPACE}, WPARAM{'0'}})
    send(WM_KEYDOWN, k);
  std::vector<int> taken;
  // Each call returns the lowest held code from 32 up and never returns it again, ending with -1:
  // 32, 48, 90, then VK_F1 at 112.
  for (int k; (k = GL_GetLastKey()) != -1;) taken.push_back(k);
  EXPECT_EQ(taken, (std::vector<int>{VK_SPACE, '0', 'Z', VK_F1}));
  // Shift (16) is below 32: never returned, still down.
  EXPECT_EQ(GL_KeyHit(VK_SHIFT), 1);
  EXPECT_EQ(GL_KbHit(), 1);
}

TEST_F(FrameInput, KeyHitOutsideTheTableIsZero) {
  // Codes outside 0..255 read as 0 here, whereas a message carrying such a code ends the process.
  EXPECT_EQ(GL_KeyHit(-1), 0);
  EXPECT_EQ(GL_KeyHit(256), 0);
}

TEST_F(FrameInput, KeyCodeAboveTheTableEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  GL_SetErrorMode(3);  // even the silent mode ends here
  // A message with a key code of 256 or more ends the process with code 1, even in the silent
  // mode. In mode 0 the two-line text goes to standard output, which is redirected below so it can
  // be matched.
  EXPECT_EXIT(send(WM_KEYDOWN, 256), ::testing::ExitedWithCode(1), "");
  GL_SetErrorMode(0);
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(2, 1);
        send(WM_KEYUP, 300);
      },
      ::testing::ExitedWithCode(1), "^Clavier down Error\nNo de Touche trop grand\n$");
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(2, 1);
        send(WM_KEYDOWN, 300);
      },
      ::testing::ExitedWithCode(1), "^Clavier up Error\nNo de Touche trop grand\n$");
}

TEST_F(FrameInput, MouseWordFollowsButtonsAndMoves) {
  struct Step {
    UINT msg;
    WPARAM w;
    LPARAM l;
    int x, y, k;
  };
  // Presses set and releases clear bit 1 for left, 2 for right and 4 for middle, and the position
  // is kept. A move takes both coordinates and copies wParam as the whole word, so after MK_SHIFT
  // | MK_MBUTTON (0x14) the middle release clears only 4 and leaves 0x10. Coordinates come back
  // sign-extended from 16 bits.
  const Step steps[] = {
      {WM_MOUSEMOVE, 0, point(10, 20), 10, 20, 0},
      {WM_LBUTTONDOWN, MK_LBUTTON, point(99, 99), 10, 20, 1},  // buttons keep the position
      {WM_RBUTTONDOWN, MK_RBUTTON, 0, 10, 20, 3},
      {WM_LBUTTONUP, 0, 0, 10, 20, 2},
      {WM_MBUTTONDOWN, MK_MBUTTON, 0, 10, 20, 6},                            // middle press sets 4
      {WM_LBUTTONDBLCLK, 0, 0, 10, 20, 6},                                   // double clicks do nothing
      {WM_MOUSEMOVE, MK_SHIFT | MK_MBUTTON, point(-5, 700), -5, 700, 0x14},  // a move replaces the word
      {WM_MBUTTONUP, 0, 0, -5, 700, 0x10},
      {WM_MOUSEMOVE, 0, point(0x7FFF, -32768), 0x7FFF, -32768, 0},
  };
  for (const auto& s : steps) {
    send(s.msg, s.w, s.l);
    EXPECT_EQ(GL_MouseX(), s.x) << s.msg;
    EXPECT_EQ(GL_MouseY(), s.y) << s.msg;
    EXPECT_EQ(GL_MouseK(), s.k) << s.msg;
  }
}

TEST_F(FrameInput, CloseSetsTheCloseRequestedFlag) {
  // Cleared before and after, so the result does not depend on other tests.
  vorn::frame::close_requested() = 0;
  send(WM_CLOSE, 0);
  EXPECT_EQ(vorn::frame::close_requested(), 1);
  vorn::frame::close_requested() = 0;
}

TEST(FrameArgs, TokenisesAtBlanksInPlace) {
  char line[] = "  film.rvf  Le   titre ";
  std::vector<std::string> tokens;
  // Each token is copied out as it is returned, and GL_GetNextArg continues from where the
  // previous call stopped.
  for (char* t = GL_GetFirstArg(line); t; t = GL_GetNextArg()) tokens.emplace_back(t);
  EXPECT_EQ(tokens, (std::vector<std::string>{"film.rvf", "Le", "titre"}));
  // After the last token, further calls stay null, and a line of blanks alone gives null at once.
  EXPECT_EQ(GL_GetNextArg(), nullptr);
  char empty[] = "   ";
  EXPECT_EQ(GL_GetFirstArg(empty), nullptr);
  EXPECT_EQ(GL_GetNextArg(), nullptr);
}

}  // namespace
