// DirectSound buffers on the null output: cursors follow the (manual) clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "compat/detail/audio.h"
#include "compat/dsound.h"
#include "compat/testing.h"

namespace {

constexpr uint64_t kMs = 1000000;

WAVEFORMATEX pcm(DWORD rate, WORD channels, WORD bits) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = channels;
  f.nSamplesPerSec = rate;
  f.wBitsPerSample = bits;
  f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  f.nAvgBytesPerSec = f.nBlockAlign * rate;
  return f;
}

class DSound : public ::testing::Test {
 protected:
  void SetUp() override {
    compat::testing::use_manual_clock(true);
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds_, nullptr), DS_OK);
    ASSERT_EQ(ds_->SetCooperativeLevel(nullptr, DSSCL_EXCLUSIVE), DS_OK);
  }
  void TearDown() override {
    if (ds_) ds_->Release();
    compat::testing::use_manual_clock(false);
  }
  IDirectSoundBuffer* make(DWORD bytes, WAVEFORMATEX f, DWORD flags = 0xE0) {
    DSBUFFERDESC d{};
    d.dwSize = 20;
    d.dwFlags = flags;
    d.dwBufferBytes = bytes;
    d.lpwfxFormat = &f;
    IDirectSoundBuffer* b = nullptr;
    EXPECT_EQ(ds_->CreateSoundBuffer(&d, &b, nullptr), DS_OK);
    return b;
  }
  static DWORD play_pos(IDirectSoundBuffer* b) {
    DWORD p = 0, w = 0;
    EXPECT_EQ(b->GetCurrentPosition(&p, &w), DS_OK);
    return p;
  }
  static DWORD status(IDirectSoundBuffer* b) {
    DWORD s = 0xFFFF;
    EXPECT_EQ(b->GetStatus(&s), DS_OK);
    return s;
  }
  IDirectSound* ds_ = nullptr;
};

TEST_F(DSound, EnumeratesOneDevice) {
  int n = 0;
  EXPECT_EQ(DirectSoundEnumerateA(
                [](LPGUID guid, LPCSTR, LPCSTR, LPVOID ctx) -> BOOL {
                  EXPECT_EQ(guid, nullptr);
                  ++*static_cast<int*>(ctx);
                  return TRUE;
                },
                &n),
            DS_OK);
  EXPECT_EQ(n, 1);
  EXPECT_STREQ(compat::testing::audio_output_name(), "null");
}

TEST_F(DSound, OneShotPlaysAtItsRateThenStopsAtZero) {
  auto* b = make(22050 * 2, pcm(22050, 1, 16));  // one second
  EXPECT_EQ(status(b), 0u);
  EXPECT_EQ(b->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(status(b), DSBSTATUS_PLAYING);
  compat::testing::advance_clock_ns(100 * kMs);
  EXPECT_EQ(play_pos(b), 2205u * 2);
  DWORD p, w;
  b->GetCurrentPosition(&p, &w);
  EXPECT_GT(w, p);  // the write cursor runs ahead while playing
  compat::testing::advance_clock_ns(950 * kMs);
  EXPECT_EQ(status(b), 0u);
  EXPECT_EQ(play_pos(b), 0u);
  b->Release();
}

TEST_F(DSound, LoopingWrapsAndStopKeepsThePosition) {
  auto* b = make(4410 * 4, pcm(44100, 2, 16));  // 100 ms
  EXPECT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_EQ(status(b), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  compat::testing::advance_clock_ns(250 * kMs);
  EXPECT_EQ(play_pos(b), 2205u * 4);
  EXPECT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);  // playing again does not restart
  EXPECT_EQ(play_pos(b), 2205u * 4);
  EXPECT_EQ(b->Stop(), DS_OK);
  compat::testing::advance_clock_ns(30 * kMs);
  EXPECT_EQ(play_pos(b), 2205u * 4);
  EXPECT_EQ(b->SetCurrentPosition(400), DS_OK);
  EXPECT_EQ(play_pos(b), 400u);
  EXPECT_EQ(b->SetCurrentPosition(4410 * 4), DSERR_INVALIDPARAM);
  b->Release();
}

TEST_F(DSound, FrequencyChangesTheSpeed) {
  auto* b = make(22050 * 4, pcm(11025, 2, 16));
  DWORD f = 0;
  EXPECT_EQ(b->GetFrequency(&f), DS_OK);
  EXPECT_EQ(f, 11025u);
  b->Play(0, 0, DSBPLAY_LOOPING);
  compat::testing::advance_clock_ns(100 * kMs);
  EXPECT_EQ(play_pos(b), 1102u * 4);  // 1102.5 frames: whole frames count
  EXPECT_EQ(b->SetFrequency(22050), DS_OK);
  compat::testing::advance_clock_ns(100 * kMs);
  EXPECT_EQ(play_pos(b), (1102u + 2205u) * 4);
  EXPECT_EQ(b->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
  EXPECT_EQ(b->GetFrequency(&f), DS_OK);
  EXPECT_EQ(f, 11025u);
  EXPECT_EQ(b->SetFrequency(50), DSERR_INVALIDPARAM);
  b->Release();
}

TEST_F(DSound, LockGivesTwoRegionsWhenTheRangeWraps) {
  auto* b = make(1000, pcm(22050, 2, 16));
  void *p1, *p2;
  DWORD n1, n2;
  ASSERT_EQ(b->Lock(800, 400, &p1, &n1, &p2, &n2, 0), DS_OK);
  EXPECT_EQ(n1, 200u);
  EXPECT_EQ(n2, 200u);
  EXPECT_EQ(static_cast<char*>(p1) - static_cast<char*>(p2), 800);
  for (DWORD i = 0; i < n1; ++i) EXPECT_EQ(static_cast<uint8_t*>(p1)[i], 0);  // new buffers are silent
  EXPECT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
  ASSERT_EQ(b->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
  EXPECT_EQ(n1, 1000u);
  EXPECT_EQ(n2, 0u);
  b->Unlock(p1, n1, p2, n2);
  const struct {
    DWORD offset, bytes;
  } bad[] = {{0, 0}, {1000, 4}, {0, 1004}};
  for (auto c : bad) EXPECT_EQ(b->Lock(c.offset, c.bytes, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  b->Release();
}

TEST_F(DSound, ControlsAndFormatsAreChecked) {
  auto* plain = make(1000, pcm(22050, 1, 8), 0);
  EXPECT_EQ(plain->SetVolume(-100), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(plain->SetPan(0), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(plain->SetFrequency(8000), DSERR_CONTROLUNAVAIL);
  plain->Release();
  auto* b = make(1000, pcm(22050, 1, 8));
  EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetVolume(-10001), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetVolume(-1500), DS_OK);
  LONG v = 0;
  EXPECT_EQ(b->GetVolume(&v), DS_OK);
  EXPECT_EQ(v, -1500);
  EXPECT_EQ(b->SetPan(10001), DSERR_INVALIDPARAM);
  b->Release();

  WAVEFORMATEX bad = pcm(22050, 3, 16);
  DSBUFFERDESC d{20, 0xE0, 1000, 0, &bad};
  IDirectSoundBuffer* out = nullptr;
  EXPECT_EQ(ds_->CreateSoundBuffer(&d, &out, nullptr), DSERR_BADFORMAT);
  EXPECT_EQ(out, nullptr);
  DSBUFFERDESC primary{20, DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr};
  ASSERT_EQ(ds_->CreateSoundBuffer(&primary, &out, nullptr), DS_OK);
  WAVEFORMATEX f = pcm(22050, 2, 16);
  EXPECT_EQ(out->SetFormat(&f), DS_OK);
  out->Release();
}

// The mixer's sums: a constant signal at a known volume and pan.
TEST_F(DSound, MixerAppliesVolumeAndPan) {
  auto* b = make(4410 * 2, pcm(44100, 1, 16));
  void *p1, *p2;
  DWORD n1, n2;
  ASSERT_EQ(b->Lock(0, 4410 * 2, &p1, &n1, &p2, &n2, 0), DS_OK);
  for (DWORD i = 0; i < n1; i += 2) {
    static_cast<uint8_t*>(p1)[i] = 0x10;  // 10000 = 0x2710
    static_cast<uint8_t*>(p1)[i + 1] = 0x27;
  }
  b->Unlock(p1, n1, p2, n2);
  b->SetVolume(-2000);  // a tenth
  b->SetPan(2000);      // left down by another tenth
  b->Play(0, 0, DSBPLAY_LOOPING);
  int16_t out[64];
  compat::testing::audio_mix(out, 32);
  EXPECT_NEAR(out[0], 100, 1);
  EXPECT_NEAR(out[1], 1000, 1);
  b->Stop();
  compat::testing::audio_mix(out, 32);
  EXPECT_EQ(out[0], 0);
  b->Release();
}

// Other rates and formats come out at the output's rate unchanged in level.
TEST_F(DSound, MixerConvertsRatesAndFormats) {
  const struct {
    DWORD rate;
    WORD channels, bits;
    uint8_t frame[4];
    int16_t left, right;
  } cases[] = {
      {11025, 1, 8, {0xC0}, 16384, 16384},
      {22050, 2, 16, {0xE8, 0x03, 0x18, 0xFC}, 1000, -1000},
      {48000, 1, 16, {0x00, 0x80}, -32768, -32768},
  };
  for (const auto& c : cases) {
    WAVEFORMATEX f = pcm(c.rate, c.channels, c.bits);
    auto* b = make(f.nBlockAlign * 100, f);
    void *p1, *p2;
    DWORD n1, n2;
    ASSERT_EQ(b->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
    for (DWORD i = 0; i < n1; ++i) static_cast<uint8_t*>(p1)[i] = c.frame[i % f.nBlockAlign];
    b->Unlock(p1, n1, p2, n2);
    b->Play(0, 0, DSBPLAY_LOOPING);
    int16_t out[2 * 300];
    compat::testing::audio_mix(out, 300);
    for (int i = 0; i < 300; ++i) {
      ASSERT_EQ(out[2 * i], c.left) << c.rate << " frame " << i;
      ASSERT_EQ(out[2 * i + 1], c.right) << c.rate << " frame " << i;
    }
    b->Release();
  }
}

// A ramp of four frames read at half and full speed: between frames the
// samples are interpolated; past the last frame a looping buffer goes on
// towards its first frame, a one-shot one holds its last frame, then stops.
TEST_F(DSound, MixerInterpolatesAcrossTheEndOfTheBuffer) {
  const struct {
    DWORD rate;
    WORD channels, bits;
    bool loop;
    std::vector<uint8_t> bytes;
    std::vector<int16_t> left;  // 10 output frames; the right is the opposite when stereo
  } cases[] = {
      {22050, 1, 16, true, {0x00, 0x00, 0xE8, 0x03, 0xD0, 0x07, 0xB8, 0x0B},
       {0, 500, 1000, 1500, 2000, 2500, 3000, 1500, 0, 500}},
      {22050, 1, 16, false, {0x00, 0x00, 0xE8, 0x03, 0xD0, 0x07, 0xB8, 0x0B},
       {0, 500, 1000, 1500, 2000, 2500, 3000, 3000, 0, 0}},
      {22050, 2, 8, true, {128, 128, 136, 120, 144, 112, 152, 104},
       {0, 1024, 2048, 3072, 4096, 5120, 6144, 3072, 0, 1024}},
      {22050, 2, 8, false, {128, 128, 136, 120, 144, 112, 152, 104},
       {0, 1024, 2048, 3072, 4096, 5120, 6144, 6144, 0, 0}},
      {44100, 1, 8, true, {128, 136, 144, 152}, {0, 2048, 4096, 6144, 0, 2048, 4096, 6144, 0, 2048}},
      {44100, 2, 16, false, {0x00, 0x00, 0x00, 0x00, 0xE8, 0x03, 0x18, 0xFC},
       {0, 1000, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    WAVEFORMATEX f = pcm(c.rate, c.channels, c.bits);
    auto* b = make(static_cast<DWORD>(c.bytes.size()), f);
    void *p1, *p2;
    DWORD n1, n2;
    ASSERT_EQ(b->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
    std::memcpy(p1, c.bytes.data(), c.bytes.size());
    b->Unlock(p1, n1, p2, n2);
    b->Play(0, 0, c.loop ? DSBPLAY_LOOPING : 0);
    int16_t out[2 * 10];
    compat::testing::audio_mix(out, 10);
    for (int i = 0; i < 10; ++i) {
      const int16_t right = c.channels == 2 ? static_cast<int16_t>(-c.left[i]) : c.left[i];
      EXPECT_EQ(out[2 * i], c.left[i]) << c.rate << " " << c.bits << " loop " << c.loop << " frame " << i;
      EXPECT_EQ(out[2 * i + 1], right) << c.rate << " " << c.bits << " loop " << c.loop << " frame " << i;
    }
    EXPECT_EQ(status(b) & DSBSTATUS_PLAYING, c.loop ? DWORD{DSBSTATUS_PLAYING} : 0u);
    b->Release();
  }
}

// The pace a real output takes: silent, long periods for one-shot sounds and
// long rings (the music's), short ones while a ring of under half a second
// of its own sound loops (a clip's two halves), at its playing frequency.
TEST_F(DSound, PaceFollowsWhatPlays) {
  EXPECT_STREQ(compat::testing::audio_pace(), "silent");
  struct Case {
    const char* what;
    DWORD bytes, rate;
    bool loop;
    DWORD frequency;  // 0: the buffer's own
    const char* pace;
  } cases[] = {
      {"a voice of a second, once", 22050 * 2, 22050, false, 0, "long"},
      {"a short sound, once", 2205 * 2, 22050, false, 0, "long"},
      {"the music's ring of 15 s", 22050 * 2 * 15, 22050, true, 0, "long"},
      {"a clip's two halves of 67 ms", 1470 * 2 * 2, 22050, true, 0, "short"},
      {"a ring of exactly half a second", 11025 * 2, 22050, true, 0, "long"},
      {"a ring of 0.6 s played twice as fast", 13230 * 2, 22050, true, 44100, "short"},
  };
  for (const Case& c : cases) {
    auto* b = make(c.bytes, pcm(c.rate, 1, 16));
    if (c.frequency) {
      EXPECT_EQ(b->SetFrequency(c.frequency), DS_OK);
    }
    EXPECT_STREQ(compat::testing::audio_pace(), "silent") << c.what;  // made, not playing
    EXPECT_EQ(b->Play(0, 0, c.loop ? DSBPLAY_LOOPING : 0), DS_OK);
    EXPECT_STREQ(compat::testing::audio_pace(), c.pace) << c.what;
    EXPECT_EQ(b->Stop(), DS_OK);
    EXPECT_STREQ(compat::testing::audio_pace(), "silent") << c.what;
    b->Release();
  }
  // A short ring beside a voice: the ring sets the pace.
  auto* voix = make(22050 * 2, pcm(22050, 1, 16));
  auto* anneau = make(1470 * 2 * 2, pcm(22050, 1, 16));
  voix->Play(0, 0, 0);
  anneau->Play(0, 0, DSBPLAY_LOOPING);
  EXPECT_STREQ(compat::testing::audio_pace(), "short");
  anneau->Release();  // released while playing
  EXPECT_STREQ(compat::testing::audio_pace(), "long");
  compat::testing::advance_clock_ns(1100 * kMs);  // the voice ends
  compat::testing::audio_sync();
  EXPECT_STREQ(compat::testing::audio_pace(), "silent");
  voix->Release();
}

// The real output on SDL's dummy driver, in a process of its own (below):
// its device opens with long periods, closes after a second of silence,
// opens again for a sound and plays it to its end, takes short periods for
// a short ring and closes once the ring stops.  The waits are on the
// device's state (each at most 20 s), not on time.
void SdlDeviceChild() {
  unsetenv("COMPAT_HOST");
  unsetenv("COMPAT_AUDIO");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto check = [](bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "failed: %s\n", what);
    std::_Exit(1);
  };
  auto period = [](int frames) { return compat::testing::audio_device_period(frames, 20000) == frames; };
  IDirectSound* ds = nullptr;
  check(DirectSoundCreate(nullptr, &ds, nullptr) == DS_OK, "DirectSoundCreate");
  check(std::strcmp(compat::testing::audio_output_name(), "sdl") == 0, "the SDL output");
  ds->SetCooperativeLevel(nullptr, DSSCL_EXCLUSIVE);
  check(period(0), "closed after a second of silence");
  auto make = [&](DWORD bytes) {
    WAVEFORMATEX f = pcm(22050, 1, 16);
    DSBUFFERDESC d{20, 0xE0, bytes, 0, &f};
    IDirectSoundBuffer* b = nullptr;
    check(ds->CreateSoundBuffer(&d, &b, nullptr) == DS_OK, "CreateSoundBuffer");
    return b;
  };
  IDirectSoundBuffer* voix = make(2205 * 2);  // 100 ms
  voix->Play(0, 0, 0);
  check(period(2048), "long periods for a voice");
  check(period(0), "closed after the voice and a second of silence");
  DWORD s = 1, p = 1, w = 1;
  voix->GetStatus(&s);
  voix->GetCurrentPosition(&p, &w);
  check(s == 0 && p == 0, "the voice played to its end");
  IDirectSoundBuffer* anneau = make(1470 * 2 * 2);
  anneau->Play(0, 0, DSBPLAY_LOOPING);
  check(period(512), "short periods for a short ring");
  anneau->Stop();
  check(period(0), "closed once the ring stopped");
  std::_Exit(0);
}

TEST(AudioOutput, SdlDeviceFollowsThePaceOfWhatPlays) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(SdlDeviceChild(), ::testing::ExitedWithCode(0), "");
}

// On the virtual clock a device would play at the machine's pace, not the
// run's: the null output plays, even where a device could open.
void VirtualClockChild() {
  unsetenv("COMPAT_HOST");
  unsetenv("COMPAT_AUDIO");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  IDirectSound* ds = nullptr;
  if (DirectSoundCreate(nullptr, &ds, nullptr) != DS_OK) std::_Exit(2);
  std::_Exit(std::strcmp(compat::testing::audio_output_name(), "null") == 0 ? 0 : 1);
}

TEST(AudioOutput, OnTheVirtualClockTheNullOutputPlays) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Read as the child's process starts (the parent's clock is chosen).
  setenv("COMPAT_CLOCK", "virtual", 1);
  EXPECT_EXIT(VirtualClockChild(), ::testing::ExitedWithCode(0), "");
  unsetenv("COMPAT_CLOCK");
}

}  // namespace
