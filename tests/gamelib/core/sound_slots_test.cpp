// DirectSound slots and wave-out on the null output under the manual clock.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <compat/bytes.h>
#include <compat/detail/audio.h>
#include <compat/dsound.h>
#include <compat/testing.h>

#include "testutil.h"
#include "vorn/gl.h"

namespace {

// Nanoseconds per millisecond, because the manual clock is advanced in nanoseconds.
constexpr uint64_t kMs = 1000000;

class Slots : public ::testing::Test {
 protected:
  // With the manual clock on, play positions depend only on advance_clock_ns, so the expected byte
  // offsets are exact. Error mode 3 reports a failure and lets the test carry on.
  void SetUp() override {
    compat::testing::use_manual_clock(true);
    GL_SetErrorMode(3);
    GL_SetDebugFlag(0);
  }
  void TearDown() override {
    // Every slot is freed before DirectSound is closed. The manual clock is switched off last, so
    // later tests see the real clock.
    for (int s = 0; s < GL_SOUND_SLOTS; ++s) GL_FreeDirectSound(s);
    GL_CloseDirectSound();
    CloseAudioCard(1);
    compat::testing::use_manual_clock(false);
  }
  kvtest::TempDir dir_;
};

TEST_F(Slots, DebugFlagTwoKeepsDirectSoundAway) {
  // Debug flag 2 makes each call below answer 0 or null without touching DirectSound.
  GL_SetDebugFlag(2);
  EXPECT_EQ(GL_InitDirectSound(), 0);
  EXPECT_EQ(GL_AllocDirectSound(22050, 4000, 16, 2, 0), 0);
  EXPECT_EQ(GL_LockDirectSoundAdr(100, 0, 0), nullptr);
  GL_PlayDirectSound(0, 1);
  EXPECT_EQ(GL_GetDirectSoundStatus(0), 0);
  EXPECT_EQ(GL_StopDirectSound(0), 0);
  EXPECT_EQ(GL_FreeDirectSound(0), 0);
}

TEST_F(Slots, SlotPlaysOnceAndReadsZeroAfterItsEnd) {
  ASSERT_EQ(GL_InitDirectSound(), 1);
  // Before any allocation, slot 3 reads -1 (free), and stopping it answers with the slot number.
  EXPECT_EQ(GL_GetDirectSoundStatus(3), -1);
  EXPECT_EQ(GL_StopDirectSound(3), 3);
  // 16-bit stereo is 4 bytes per frame, so 22050 * 4 / 10 = 8820 bytes is 2205 frames, which is
  // 100 ms at 22050 Hz.
  EXPECT_EQ(GL_AllocDirectSound(22050, 22050 * 4 / 10, 16, 2, 3), 0);  // 100 ms
  auto* p = static_cast<uint8_t*>(GL_LockDirectSoundAdr(8820, 0, 3));
  ASSERT_NE(p, nullptr);
  std::memset(p, 0x11, 8820);
  GL_FreeDirectSoundAdr(3);
  EXPECT_EQ(GL_GetDirectSoundStatus(3), 0);
  // Flag 0 plays the slot once, so the status has PLAYING without LOOPING.
  GL_PlayDirectSound(3, 0);
  EXPECT_EQ(GL_GetDirectSoundStatus(3), static_cast<int32_t>(DSBSTATUS_PLAYING));
  compat::testing::advance_clock_ns(50 * kMs);
  DWORD play = 1, write = 1;
  GL_GetDirectSoundPosition(3, &play, &write);
  // 50 ms is 1102.5 frames, kept as 1102, which is 4408 bytes.
  EXPECT_EQ(play, 1102u * 4);
  compat::testing::advance_clock_ns(60 * kMs);
  GL_GetDirectSoundPosition(3, &play, &write);
  // At 110 ms the 100 ms buffer has ended. The one-shot slot stops, its position reads 0 and its
  // status reads 0.
  EXPECT_EQ(play, 0u);
  EXPECT_EQ(GL_GetDirectSoundStatus(3), 0);
  EXPECT_EQ(GL_FreeDirectSound(3), 3);
  EXPECT_EQ(GL_GetDirectSoundStatus(3), -1);
}

TEST_F(Slots, LoopingFrequencyAndReallocation) {
  ASSERT_EQ(GL_InitDirectSound(), 1);
  // 16-bit mono is 2 bytes per frame, so 2000 bytes is a ring of 1000 frames. The second
  // allocation replaces the first in slot 0.
  GL_AllocDirectSound(11025, 1000 * 2, 16, 1, 0);
  GL_AllocDirectSound(11025, 1000 * 2, 16, 1, 0);  // over a live slot: the old one goes
  GL_SetDirectSoundFrequency(0, 22050);
  GL_SetDirectSoundVolume(0, -600);
  GL_SetDirectSoundPan(0, 300);
  // 200 bytes is frame 100. The frequency set just above is 22050, so 100 ms advances 2205 frames:
  // (100 + 2205) % 1000 = 305 frames, which is 610 bytes.
  GL_SetDirectSoundPosition(0, 200);
  GL_PlayDirectSound(0, 1);
  compat::testing::advance_clock_ns(100 * kMs);  // 2205 frames from frame 100, in a ring of 1000
  DWORD play = 0;
  GL_GetDirectSoundPosition(0, &play, nullptr);
  EXPECT_EQ(play, ((100 + 2205) % 1000) * 2u);
  EXPECT_EQ(GL_GetDirectSoundStatus(0), static_cast<int32_t>(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));
  EXPECT_EQ(GL_StopDirectSound(0), 0);
  EXPECT_EQ(GL_GetDirectSoundStatus(0), 0);
}

TEST_F(Slots, BadSlotsAndEmptySlotsAreHarmless) {
  ASSERT_EQ(GL_InitDirectSound(), 1);
  // Slot 5 is in range but never allocated, while -1, 16 and 1000 are out of range. None of the
  // calls may fail or close DirectSound. The final -1 status proves it stayed open, since a closed
  // DirectSound answers 0.
  for (int32_t slot : {-1, 5, 16, 1000}) {
    EXPECT_EQ(GL_LockDirectSoundAdr(10, 0, slot), nullptr);
    GL_FreeDirectSoundAdr(slot);
    DWORD play = 9, write = 9;
    GL_GetDirectSoundPosition(slot, &play, &write);
    EXPECT_EQ(play, 0u);
    GL_SetDirectSoundPosition(slot, 4);
    GL_SetDirectSoundFrequency(slot, 8000);
    GL_SetDirectSoundVolume(slot, -100);
    GL_SetDirectSoundPan(slot, 0);
    GL_PlayDirectSound(slot, 1);
    GL_LoadDirectSound(nullptr, 10, slot);
    // Slot 5 is swapped for 99 so that the allocation is tried on a bad slot while slot 5 stays
    // free.
    EXPECT_EQ(GL_AllocDirectSound(22050, 100, 16, 2, slot < 0 || slot >= 16 ? slot : 99), 0);
    EXPECT_EQ(GL_GetDirectSoundStatus(slot), -1);
  }
}

// In error mode 3 a failure closes DirectSound and the caller goes on:
// every later slot call must be safe.
TEST_F(Slots, AfterAReportedFailureEverythingIsANoOp) {
  ASSERT_EQ(GL_InitDirectSound(), 1);
  GL_AllocDirectSound(22050, 1000, 16, 2, 1);
  // 800 + 400 = 1200 runs past the 1000-byte buffer, so the lock is refused and DirectSound is
  // closed.
  EXPECT_EQ(GL_LockDirectSoundAdr(400, 800, 1), nullptr);  // would wrap
  EXPECT_EQ(GL_GetDirectSoundStatus(1), 0);                 // DirectSound was closed
  EXPECT_EQ(GL_LockDirectSoundAdr(100, 0, 1), nullptr);
  GL_SetDirectSoundVolume(1, 1);
  GL_PlayDirectSound(1, 0);
  // After reopening, volume 1 is above the accepted range (-600 passed earlier), so it is reported
  // and DirectSound closes again.
  ASSERT_EQ(GL_InitDirectSound(), 1);
  GL_SetDirectSoundVolume(1, 1);  // out of range: reported, closed again
  EXPECT_EQ(GL_GetDirectSoundStatus(1), 0);
}

TEST_F(Slots, LoadDirectSoundReadsTheWavSamples) {
  ASSERT_EQ(GL_InitDirectSound(), 1);
  std::vector<uint8_t> wav(44 + 400);
  std::memcpy(wav.data(), "RIFF", 4);
  compat::store_le32(wav.data() + 4, 36 + 400);
  std::memcpy(wav.data() + 8, "WAVEfmt ", 8);
  compat::store_le32(wav.data() + 16, 16);
  const uint8_t fmt[16] = {1, 0, 2, 0, 0x22, 0x56, 0, 0, 0x88, 0x58, 1, 0, 4, 0, 16, 0};
  std::memcpy(wav.data() + 20, fmt, 16);
  std::memcpy(wav.data() + 36, "data", 4);
  compat::store_le32(wav.data() + 40, 400);
  for (int i = 0; i < 400; ++i) wav[44 + i] = static_cast<uint8_t>(i);
  // A 44-byte header followed by 400 data bytes; GL_OpenWAV leaves the handle at the first sample.
  std::string path = dir_ / "v.wav";
  kvtest::write_file(path, wav);
  HANDLE h = GL_OpenWAV(path.c_str());
  ASSERT_NE(h, nullptr);
  GL_AllocDirectSound(22050, 400, 16, 2, 0);
  // Reads 400 bytes from the handle into slot 0, so the handle can be closed before the buffer is
  // checked.
  GL_LoadDirectSound(h, 400, 0);
  GL_CloseWAV(h);
  auto* p = static_cast<uint8_t*>(GL_LockDirectSoundAdr(400, 0, 0));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::memcmp(p, wav.data() + 44, 400), 0);
  GL_FreeDirectSoundAdr(0);

  // Wave-out plays the same file to its end.
  EXPECT_EQ(GL_IsWavFinished(2), 1);  // closed: always finished
  ASSERT_EQ(InitAudioCard(), 1);
  // A loaded but unplayed wave-out slot still counts as finished.
  GL_LoadWav(path.c_str(), 2);
  EXPECT_EQ(GL_IsWavFinished(2), 1);
  GL_PlayWav(2);
  EXPECT_EQ(GL_IsWavFinished(2), 0);
  GL_LoadWav(path.c_str(), 2);  // reloading a queued slot stops it first
  GL_PlayWav(2);
  // 400 bytes is 100 frames at 22050 Hz, about 4.5 ms. audio_sync lets the null output consume
  // them before the check.
  compat::testing::advance_clock_ns(5 * kMs);  // 100 frames last 4.5 ms
  compat::testing::audio_sync();
  EXPECT_EQ(GL_IsWavFinished(2), 1);
  // Out-of-range wave-out slots are ignored and always read as finished.
  for (int32_t slot : {-1, 16}) {
    GL_LoadWav(path.c_str(), slot);
    GL_PlayWav(slot);
    EXPECT_EQ(GL_IsWavFinished(slot), 1);
  }
  CloseAudioCard(1);
  EXPECT_EQ(GL_IsWavFinished(2), 1);
}

TEST_F(Slots, PlayWavDirectSoundPlaysTheFileOnce) {
  ASSERT_EQ(GL_InitDirectSound(), 1);
  std::string path = dir_ / "raw.wav";
  kvtest::write_file(path, std::vector<uint8_t>(5000, 0x40));
  // A file without a RIFF header is still played, once. The second call restarts slot 4, so the
  // 1200 ms are counted from it, past 100002 / 88200 ≈ 1.13 s.
  GL_PlayWavDirectSound(path.c_str(), 22050, 4);
  EXPECT_EQ(GL_GetDirectSoundStatus(4), static_cast<int32_t>(DSBSTATUS_PLAYING));
  GL_PlayWavDirectSound(path.c_str(), 22050, 4);  // replaces the slot
  compat::testing::advance_clock_ns(1200 * kMs);  // 100002 bytes at 88200 per second
  EXPECT_EQ(GL_GetDirectSoundStatus(4), 0);
}

}  // namespace
