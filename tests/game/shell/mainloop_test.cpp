// Run-flag rules, tick arithmetic, the auto-repeat timing of the loop and
// game time on the manual clock.
#include "shell/mainloop.h"

#include <compat/testing.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "model/horloge.h"
#include "shell/kvapp.h"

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
      {0, tick - 1, f, 0},  // a fraction carries over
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
      {1010, ClicAction::Rien, 0},   {1021, ClicAction::Arme, 1},    // 20 ms to arm
      {1300, ClicAction::Rien, 1},   {1521, ClicAction::Rien, 1},    // 500 ms not yet passed
      {1522, ClicAction::Repete, 2},                                 // ~520 ms after the press
      {1542, ClicAction::Rien, 2},   {1543, ClicAction::Repete, 2},  // then every 20 ms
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

namespace {

constexpr uint64_t kTickNs = 62'500'000;  // 1/16 s

// Game time on the platform's manual clock: 24 s of running time make one
// game day; time with the clock stopped is not caught up.
TEST(GameTime, TwentyFourSecondsOfRunningTimeMakeOneDay) {
  compat::testing::use_manual_clock(true);
  RunFlags = 0;
  SetRunFlags(0xFF);
  InitTime();
  Timer16 = TimerHeures = 0;
  GlobeCount = 0;
  const int32_t jours = cHorloge.NbJours;
  const int32_t chrono = cHorloge.Chrono;

  compat::testing::advance_clock_ns(kTickNs / 2);
  EXPECT_FALSE(TempsPasse());  // half a tick: nothing, the lap start stays
  compat::testing::advance_clock_ns(kTickNs / 2);
  EXPECT_TRUE(TempsPasse());
  EXPECT_EQ(Timer16, 1u);

  for (int i = 1; i < 24 * 16 - 1; ++i) {
    compat::testing::advance_clock_ns(kTickNs);
    TempsPasse();
  }
  EXPECT_EQ(GlobeCount, 23);
  EXPECT_EQ(cHorloge.NbJours, jours);
  compat::testing::advance_clock_ns(kTickNs);
  TempsPasse();
  EXPECT_EQ(GlobeCount, 0);
  EXPECT_EQ(cHorloge.NbJours, jours + 1);
  EXPECT_EQ(cHorloge.Chrono, chrono + MINUTES_JOUR);

  // Newspaper shown (0xDF): a minute passes, no tick counts, and none is
  // caught up when time runs again.
  SetRunFlags(0xDF);
  compat::testing::advance_clock_ns(60'000'000'000ull);
  EXPECT_FALSE(TempsPasse());
  SetRunFlags(0xFF);
  const uint32_t before = Timer16;
  compat::testing::advance_clock_ns(kTickNs);
  EXPECT_TRUE(TempsPasse());
  EXPECT_EQ(Timer16, before + 1);
  compat::testing::use_manual_clock(false);
}

}  // namespace
