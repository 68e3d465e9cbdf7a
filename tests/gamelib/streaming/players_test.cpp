// The installer build's players over the reader thread: frames in order,
// the frame count, repetitions, the title statistics and the stop rules.
#include <unistd.h>

#include <cstring>

#include "streaming_testutil.h"

namespace {

using streamtest::Host;

class StreamingPlayer : public Host {};

// Releases every key and button after a few waiting steps (a player that
// waits for the release would otherwise wait for ever).
int g_release_after = -1;
void release_later() {
  compat::testing::advance_clock_with_timers_ns(1000000);
  if (g_release_after > 0 && --g_release_after == 0) GL_ClrKeybTable('A', 0);
}

// A key held for ever: the program quits after a few waiting steps; a
// rescue releases the key long after, so that a wait that missed the quit
// fails the test instead of hanging it.
int g_steps = 0;
void quit_while_held() {
  compat::testing::advance_clock_with_timers_ns(1000000);
  if (++g_steps == 5) PostQuitMessage(3);
  if (g_steps == 10000) GL_ClrKeybTable('A', 0);
}

TEST_F(StreamingPlayer, GdiPlaysEveryFrameOnceAndShowsItsStatistics) {
  on_paint() = [] { compat::testing::advance_clock_ns(5000000); };  // each frame takes 5 ms
  GL_PlayRvfGDI(clip(streamtest::ubb2_clip(6)).c_str(), 1, 16);
  // (Setting the title repaints the window as well.)
  auto shown = painted();
  shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  char title[512] = {};
  GetWindowTextA(hwnd_, title, sizeof title);
  EXPECT_NE(std::string(title).find("clip.rvf, Img/Sec: "), std::string::npos) << title;
  EXPECT_NE(std::string(title).find(", Num Img : 4, Avance Snd "), std::string::npos) << title;
  EXPECT_TRUE(compat::testing::message_boxes().empty());
}

TEST_F(StreamingPlayer, TheFrameCountEndsTheVideoAndRepetitionsPlayItAgain) {
  auto bytes = streamtest::ubb2_clip(6);
  bytes[16] = 2;  // the first block and 2 more, though 6 follow
  GL_PlayRvfGDI(clip(bytes).c_str(), 2, 16);
  EXPECT_EQ(painted(), (std::vector<int>{1, 2, 1, 2}));
}

TEST_F(StreamingPlayer, AShortFileEndsWhereItsDataEnds) {
  auto bytes = streamtest::ubb2_clip(5);
  const uint32_t real = static_cast<uint32_t>(bytes.size());
  bytes.resize(bytes.size() - 10);  // the last block cut short
  bytes[12] = static_cast<uint8_t>(real);  // the header still claims it whole
  bytes[13] = static_cast<uint8_t>(real >> 8);
  GL_PlayRvfGDI(clip(bytes).c_str(), 1, 16);
  EXPECT_EQ(painted(), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(compat::testing::message_boxes().empty());
}

TEST_F(StreamingPlayer, GdiStopsOnAKeyOrAWindowClose) {
  on_paint() = [] {
    if (paints().size() == 2) GL_SetKeybTable('A', 0);
  };
  g_release_after = -1;
  GL_PlayRvfGDI(clip(streamtest::ubb2_clip(8)).c_str(), 3, 16);  // the key cancels the repetitions
  EXPECT_EQ(painted(), (std::vector<int>{1, 2}));
  GL_ClrKeybTable('A', 0);
  paints().clear();
  on_paint() = [] {
    if (paints().size() == 3) vorn::frame::close_requested() = 1;
  };
  GL_PlayRvfGDI(clip(streamtest::ubb2_clip(8)).c_str(), 3, 16);
  EXPECT_EQ(painted(), (std::vector<int>{1, 2, 3}));
}

TEST_F(StreamingPlayer, DirectDrawStopsOnAKeyOnlyWhileBreakingIsEnabled) {
  vorn::rvf::set_wait_step(release_later);
  // A key held from the start: ignored without breaking.
  GL_SetKeybTable('A', 0);
  g_release_after = -1;
  EXPECT_EQ(GL_PlayRvfDDRAW(clip(streamtest::ubb2_clip(5)).c_str(), 1, 16, "Kalvenor", 0), 0);
  EXPECT_EQ(painted(), (std::vector<int>{1, 2, 3, 4}));
  // With breaking, it stops at once, once the key is released: result 1.
  GL_EnableBreakRvf(1);
  paints().clear();
  g_release_after = 5;
  EXPECT_EQ(GL_PlayRvfDDRAW(clip(streamtest::ubb2_clip(5)).c_str(), 3, 16, "Kalvenor", 0), 1);
  EXPECT_EQ(painted(), (std::vector<int>{1}));
  EXPECT_EQ(GL_KbHit(), 0);
  // A key still held when the program quits: the wait for its release
  // ends, and the quit message stays for the host's own loop.
  paints().clear();
  GL_SetKeybTable('A', 0);
  g_steps = 0;
  vorn::rvf::set_wait_step(quit_while_held);
  EXPECT_EQ(GL_PlayRvfDDRAW(clip(streamtest::ubb2_clip(5)).c_str(), 3, 16, "Kalvenor", 0), 1);
  EXPECT_LT(g_steps, 10000);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
  GL_ClrKeybTable('A', 0);
  GL_EnableBreakRvf(0);
}

TEST_F(StreamingPlayer, ABrokenFileStopsWithItsMessage) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* caption;
    const char* text;
  };
  rvfenc::RvfWriter big_writer("UBB2", 320, 16);
  big_writer.chunk("RC", 0, std::vector<uint8_t>(0x7D000));  // more than the ring holds with a refill
  big_writer.picture(streamtest::flat_picture(1, 16));
  big_writer.end_frame();
  const auto big = big_writer.finish();
  auto bad = streamtest::ubb2_clip(3);
  bad[64] = 0xFF;  // the first block longer than the largest
  bad[65] = 0xFF;
  const Case cases[] = {
      {"not a video", {'R', 'I', 'F', 'F', 0, 0, 0, 0}, "Erreur Rvf", "Version incorrecte"},
      {"largest block too large", big, "Erreur Rvf", "Bloc trop grand"},
      {"block longer than the largest", bad, "Erreur Rvf", "Bloc incorrect"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    compat::testing::clear_message_boxes();
    GL_PlayRvfGDI(clip(c.bytes).c_str(), 1, 16);
    const auto boxes = compat::testing::message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, c.caption);
    EXPECT_EQ(boxes[0].text, c.text);
  }
}

TEST_F(StreamingPlayer, LogicalScreenCopiesGoBetweenTheCurrentScreenAndAnother) {
  ASSERT_NE(GL_OpenDdraw(hwnd_, 64, 48, 16, 0), 0);
  const int current = GL_GetNumLogicalScreen();
  const int other = current == 1 ? 2 : 1;
  auto fill = [](int screen, uint8_t value) {
    auto* p = static_cast<uint8_t*>(GL_LockScreen(screen));
    ASSERT_NE(p, nullptr);
    std::memset(p, value, 64 * 2);
    GL_UnlockScreen(screen);
  };
  auto first = [](int screen) {
    auto* p = static_cast<uint8_t*>(GL_LockScreen(screen));
    const int v = p ? p[0] : -1;
    GL_UnlockScreen(screen);
    return v;
  };
  fill(current, 0x5A);
  fill(other, 0x11);
  GL_CopyFromLogicalScreen(other);
  EXPECT_EQ(first(other), 0x5A);
  fill(other, 0x22);
  GL_CopyToLogicalScreen(other);
  EXPECT_EQ(first(current), 0x22);
  GL_CloseDdraw();
}

// A copy that fails (no such screen, or no screens at all) is reported as
// the library reports a failed blit, and ends the program in the console
// error mode.
void copy_in_console_mode(bool to, int screen) {
  dup2(2, 1);
  GL_SetHwnd(nullptr);
  GL_SetErrorMode(0);
  if (to) GL_CopyToLogicalScreen(screen);
  else GL_CopyFromLogicalScreen(screen);
  std::fflush(stdout);
  std::_Exit(0);
}

TEST_F(StreamingPlayer, AFailedLogicalScreenCopyIsReported) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(copy_in_console_mode(false, 1), ::testing::ExitedWithCode(1), "DDRAW ERROR\nerreur blt");
  EXPECT_EXIT(copy_in_console_mode(true, 1), ::testing::ExitedWithCode(1), "DDRAW ERROR\nerreur blt");
  ASSERT_NE(GL_OpenDdraw(hwnd_, 64, 48, 16, 0), 0);
  EXPECT_EXIT(copy_in_console_mode(false, 7), ::testing::ExitedWithCode(1), "DDRAW ERROR\nerreur blt");
  GL_CloseDdraw();
}

}  // namespace
