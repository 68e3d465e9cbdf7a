// Wave-out queues and multimedia timers under the manual clock.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "compat/detail/audio.h"
#include "compat/mmsystem.h"
#include "compat/testing.h"
#include "compat/winbase.h"

namespace {

// advance_clock_ns counts nanoseconds, so times are written as milliseconds times kMs.
constexpr uint64_t kMs = 1000000;

// Switches the manual clock on for one test's scope and back off when the scope ends, even when an
// ASSERT returns early.
struct ManualClock {
  ManualClock() { compat::testing::use_manual_clock(true); }
  ~ManualClock() { compat::testing::use_manual_clock(false); }
};

WAVEFORMATEX stereo22() {
  // 22050 Hz, two channels, 16 bits: 4 bytes per frame and 22050 * 4 = 88200 bytes a second.
  return WAVEFORMATEX{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
}

TEST(WaveOut, HeadersPlayInOrderAndResetMarksThemDone) {
  ManualClock clock;
  HWAVEOUT h = nullptr;
  WAVEFORMATEX f = stereo22();
  ASSERT_EQ(waveOutOpen(&h, WAVE_MAPPER, &f, 0, 0, WAVE_ALLOWSYNC), MMSYSERR_NOERROR);
  std::vector<char> a(2205 * 4), b(2205 * 4);  // 100 ms each
  // The headers start with WHDR_DONE set but unprepared, so the first write is refused as
  // WAVERR_UNPREPARED.
  WAVEHDR ha{a.data(), static_cast<DWORD>(a.size()), 0, 0, WHDR_DONE, 0, nullptr, 0};
  WAVEHDR hb{b.data(), static_cast<DWORD>(b.size()), 0, 0, WHDR_DONE, 0, nullptr, 0};
  EXPECT_EQ(waveOutWrite(h, &ha, sizeof ha), WAVERR_UNPREPARED);
  ASSERT_EQ(waveOutPrepareHeader(h, &ha, sizeof ha), MMSYSERR_NOERROR);
  ASSERT_EQ(waveOutPrepareHeader(h, &hb, sizeof hb), MMSYSERR_NOERROR);
  ASSERT_EQ(waveOutWrite(h, &ha, sizeof ha), MMSYSERR_NOERROR);
  ASSERT_EQ(waveOutWrite(h, &hb, sizeof hb), MMSYSERR_NOERROR);
  EXPECT_EQ(ha.dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_INQUEUE);
  EXPECT_EQ(waveOutUnprepareHeader(h, &ha, sizeof ha), WAVERR_STILLPLAYING);
  // After 150 ms the first 100 ms header has played, while the second (100 to 200 ms) is still
  // queued; audio_sync lets the output catch up before the flags are read.
  compat::testing::advance_clock_ns(150 * kMs);
  compat::testing::audio_sync();
  EXPECT_EQ(ha.dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_DONE);
  EXPECT_EQ(hb.dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_INQUEUE);
  // Close is refused while a header is queued; reset then marks every header done, after which
  // unprepare and close succeed.
  EXPECT_EQ(waveOutClose(h), WAVERR_STILLPLAYING);
  EXPECT_EQ(waveOutReset(h), MMSYSERR_NOERROR);
  EXPECT_EQ(hb.dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_DONE);
  EXPECT_EQ(waveOutUnprepareHeader(h, &ha, sizeof ha), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutUnprepareHeader(h, &hb, sizeof hb), MMSYSERR_NOERROR);
  EXPECT_EQ(ha.dwFlags & WHDR_PREPARED, 0u);
  EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
  // A second close of the same handle finds it already gone.
  EXPECT_EQ(waveOutClose(h), MMSYSERR_INVALHANDLE);
}

TEST(WaveOut, RefusesOtherFormatsAndDevices) {
  HWAVEOUT h = nullptr;
  WAVEFORMATEX f = stereo22();
  // Only WAVE_MAPPER is a valid device here, and 24-bit samples are refused.
  EXPECT_EQ(waveOutOpen(&h, 3, &f, 0, 0, 0), MMSYSERR_BADDEVICEID);
  f.wBitsPerSample = 24;
  EXPECT_EQ(waveOutOpen(&h, WAVE_MAPPER, &f, 0, 0, 0), WAVERR_BADFORMAT);
}

// Atomics because the callbacks may run on the timer's own thread.
std::atomic<int> g_ticks{0};
std::atomic<DWORD_PTR> g_user{0};
void count_tick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  g_user = user;
  ++g_ticks;
}

TEST(Timers, PeriodicTicksFollowTheClockAndStopWhenKilled) {
  ManualClock clock;
  g_ticks = 0;
  ASSERT_EQ(timeBeginPeriod(10), TIMERR_NOERROR);
  UINT id = timeSetEvent(10, 10, count_tick, 77, TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  // The first tick falls at 10 ms, so 9 ms gives none; 110 ms in all gives ticks at 10, 20, ...,
  // 110, which makes 11.
  compat::testing::advance_clock_with_timers_ns(9 * kMs);
  EXPECT_EQ(g_ticks, 0);
  compat::testing::advance_clock_with_timers_ns(101 * kMs);
  EXPECT_EQ(g_ticks, 11);
  EXPECT_EQ(g_user, 77u);
  EXPECT_EQ(timeKillEvent(id), MMSYSERR_NOERROR);
  compat::testing::advance_clock_with_timers_ns(50 * kMs);
  EXPECT_EQ(g_ticks, 11);
  EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);
  EXPECT_EQ(timeEndPeriod(10), TIMERR_NOERROR);
}

TEST(Timers, OneShotFiresOnce) {
  ManualClock clock;
  g_ticks = 0;
  UINT id = timeSetEvent(5, 1, count_tick, 0, TIME_ONESHOT);
  ASSERT_NE(id, 0u);
  compat::testing::advance_clock_with_timers_ns(40 * kMs);
  EXPECT_EQ(g_ticks, 1);
  // Killing a one-shot timer that has already fired still succeeds; a delay of 0 gives no timer.
  EXPECT_EQ(timeKillEvent(id), MMSYSERR_NOERROR);
  EXPECT_EQ(timeSetEvent(0, 1, count_tick, 0, TIME_ONESHOT), 0u);
}

// Periods from 1 to 1000 ms can be asked for and given back; timers wait
// from 1 ms to 1000 s.  Anything outside fails.
TEST(Timers, PeriodAndDelayBounds) {
  const struct {
    UINT ms;
    bool period, delay;
  } cases[] = {
      {0, false, false},       {1, true, true},        {10, true, true},
      {1000, true, true},      {1001, false, true},    {1000000, false, true},
      {1000001, false, false}, {0xFFFFFFFF, false, false},
  };
  ManualClock clock;
  for (const auto& c : cases) {
    // A period outside 1 to 1000 ms fails in both begin and end.
    const MMRESULT period = c.period ? TIMERR_NOERROR : TIMERR_NOCANDO;
    EXPECT_EQ(timeBeginPeriod(c.ms), period) << c.ms << " ms";
    EXPECT_EQ(timeEndPeriod(c.ms), period) << c.ms << " ms";
    const UINT id = timeSetEvent(c.ms, 1, count_tick, 0, TIME_ONESHOT);
    EXPECT_EQ(id != 0, c.delay) << c.ms << " ms";
    if (id) {
      EXPECT_EQ(timeKillEvent(id), MMSYSERR_NOERROR);
    }
  }
}

void kill_self(UINT id, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
  ++g_ticks;
  EXPECT_EQ(timeKillEvent(id), MMSYSERR_NOERROR);
}

TEST(Timers, CallbackMayKillItsOwnTimer) {
  ManualClock clock;
  g_ticks = 0;
  // The callback kills its timer at the first tick, so 100 ms gives one tick and the id is no
  // longer known afterwards.
  UINT id = timeSetEvent(10, 10, kill_self, 0, TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  compat::testing::advance_clock_with_timers_ns(100 * kMs);
  EXPECT_EQ(g_ticks, 1);
  EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);
}

TEST(Timers, RealClockTicksToo) {
  g_ticks = 0;
  DWORD t0 = timeGetTime();
  UINT id = timeSetEvent(2, 1, count_tick, 0, TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  while (g_ticks < 3 && timeGetTime() - t0 < 5000) Sleep(1);
  EXPECT_EQ(timeKillEvent(id), MMSYSERR_NOERROR);
  int after = g_ticks;
  EXPECT_GE(after, 3);
  // Ten more milliseconds with the count unchanged show that ticks stopped with the kill.
  Sleep(10);
  EXPECT_EQ(g_ticks, after);  // the thread was joined: no tick after the kill
}

}  // namespace
