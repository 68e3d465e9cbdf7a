// Run-flag rules, tick arithmetic and the auto-repeat timing of the loop.
#include <gtest/gtest.h>

#include <cstdint>

#include "shell/mainloop.h"

namespace {

TEST(RunFlags, GameOverTakesOnlyTheCredits) {
  RunFlags = 0;
  SetRunFlags(0xFF);
  EXPECT_EQ(RunFlags, 0xFF);
  SetRunFlags(0xDF);
  EXPECT_EQ(RunFlags, 0xDF);
  SetRunFlags(RF_GAME_OVER);
  EXPECT_EQ(RunFlags, RF_GAME_OVER);
  for (int32_t v : {0xFF, 0x40, 0, 0x300, RF_GAME_OVER | RF_CREDITS}) {
    SetRunFlags(v);
    EXPECT_EQ(RunFlags, RF_GAME_OVER) << v;
  }
  SetRunFlags(RF_CREDITS);
  EXPECT_EQ(RunFlags, RF_CREDITS);
  SetRunFlags(0xFF);  // the credits end the game-over rule
  EXPECT_EQ(RunFlags, 0xFF);
}

TEST(Ticks, WholeSixteenthsOfASecondIn64Bits) {
  constexpr int64_t f = 10'000'000;  // the counter's 10 MHz
  constexpr int64_t tick = f / 16;
  struct Case {
    int64_t lap, now, freq;
    uint32_t ticks;
  };
  const Case cases[] = {
      {0, tick - 1, f, 0},                     // a fraction carries over
      {0, tick, f, 1},
      {5, 5 + 16 * tick, f, 16},               // one second
      {0, 24 * 16 * tick + tick - 1, f, 384},  // one game day and a bit
      // Weeks of uptime: the low 32 bits wrapped long ago; nothing jumps.
      {int64_t{21} * 24 * 3600 * f, int64_t{21} * 24 * 3600 * f + 3 * tick, f, 3},
      {(int64_t{1} << 32) - tick, (int64_t{1} << 32) + tick, f, 2},  // across a 32-bit wrap
      {100, 50, f, 0},                                               // never backwards
      {0, 1000, 15, 0},                                              // no usable frequency
      {0, int64_t{1} << 62, 16, 0xFFFFFFFFu},                        // clamps, never wraps
  };
  for (const auto& c : cases) EXPECT_EQ(TicksEntre(c.lap, c.now, c.freq), c.ticks) << c.lap << " " << c.now;
}

TEST(AutoRepeat, FirstRepeatAfterArmingAndWaitingThenEveryTwentyMs) {
  ClicFirst = 0;
  ClicTime = 1000;
  struct Step {
    DWORD now;
    ClicAction action;
    uint8_t first;
  };
  const Step steps[] = {
      {1010, ClicAction::Rien, 0},    {1021, ClicAction::Arme, 1},    // 20 ms to arm
      {1300, ClicAction::Rien, 1},    {1521, ClicAction::Rien, 1},    // 500 ms not yet passed
      {1522, ClicAction::Repete, 2},                                  // ~520 ms after the press
      {1542, ClicAction::Rien, 2},    {1543, ClicAction::Repete, 2},  // then every 20 ms
      {1564, ClicAction::Repete, 2},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(ClicPas(s.now), s.action) << s.now;
    EXPECT_EQ(ClicFirst, s.first) << s.now;
  }
}

TEST(AutoRepeat, TickCountWrapIsHarmless) {
  ClicFirst = 2;
  ClicTime = 0xFFFFFFF0u;
  EXPECT_EQ(ClicPas(0x00000004u), ClicAction::Rien);  // 20 ms later across the wrap: not yet > 20
  EXPECT_EQ(ClicPas(0x00000005u), ClicAction::Repete);
}

}  // namespace
