// The music streamer on the null audio output under the manual clock: the
// block schedule, the end, starving and resuming, and its failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include <compat/detail/audio.h>
#include <compat/testing.h>

#include "vorn/adpcm.h"
#include "platform/dsound_device.h"
#include "platform/music.h"
#include "testutil.h"

namespace {

constexpr uint64_t kMs = 1000000;
// Small blocks: 256 code bytes, so a mono part is 512 samples (23 ms).
constexpr int32_t kBlock = 256;

std::vector<uint8_t> make_apc(uint32_t samples, int32_t stereo) {
  std::vector<int16_t> pcm;
  for (uint32_t i = 0; i < samples * (stereo ? 2u : 1u); ++i)
    pcm.push_back(static_cast<int16_t>(8000 * std::sin(i * 0.03) + 100));
  uint32_t size = 0;
  Adpcm_GetAdpcmSize(static_cast<uint32_t>(pcm.size() * 2), &size, stereo);
  std::vector<uint8_t> out(size);
  Adpcm_Encode(pcm.data(), static_cast<uint32_t>(pcm.size() * 2), out.data(), size, 22050, stereo);
  return out;
}

class Music : public ::testing::Test {
 protected:
  void SetUp() override {
    compat::testing::use_manual_clock(true);
    compat::testing::clear_message_boxes();
    Musique_On = 1;
  }
  void TearDown() override {
    C_StopMusic();
    compat::testing::use_manual_clock(false);
  }
  std::string write_apc(uint32_t samples, int32_t stereo = 0) {
    std::string path = dir_ / "Music1.apc";
    kvtest::write_file(path, make_apc(samples, stereo));
    return path;
  }
  static void run_ms(uint64_t ms) { compat::testing::advance_clock_with_timers_ns(ms * kMs); }
  // The timer left to run, 10 ms at a time, until the track has finished
  // or `most` ms have passed; whether it finished.
  static bool run_to_the_end(uint64_t most) {
    for (uint64_t ms = 0; !C_IsMusicFinished() && ms < most; ms += 10) run_ms(10);
    return C_IsMusicFinished() == 1;
  }
  kvtest::TempDir dir_;
};

TEST_F(Music, StopWithoutMusicDoesNothing) {
  C_StopMusic();
  C_StopMusic();
  MusicFade(0);
  MusicFadeOut();
  EXPECT_EQ(C_LoadBlockMusic(), 0);
  EXPECT_TRUE(compat::testing::message_boxes().empty());
}

// The track fails with one box (a broken file's names the file) and is
// neither playing nor finished (the shell does not start it again); the
// music stays on, as saved.
TEST_F(Music, MissingOrBrokenFileFailsOnceAndKeepsTheMusicOn) {
  using namespace std::string_literals;
  const struct {
    bool exists;
    std::string bytes;
    const char* caption;
    const char* text_end;
  } cases[] = {
      {false, "", "ERREUR FileOpen", "Nope.apc"},
      {true, "RIFF....not music at all, not at all......", "Error", "Adpcm Error : ADPCMERR_INVALIDFILETYPE"},
      {true, "VORN_A", "Error", "Adpcm Error : ADPCMERR_INVALIDFILETYPE"},  // shorter than a header
      {true, "VORN_APC9.99xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "Error", "Adpcm Error : ADPCMERR_INVALIDFILEVERS"},
      // A rate of 0 Hz: no sound buffer can be made for it.
      {true, "VORN_APC1.20\x10\0\0\0\0\0\0\0xxxxxxxxxxxxxxxx"s, "DSound ERROR", "erreur create buffer sound"},
  };
  for (const auto& c : cases) {
    compat::testing::clear_message_boxes();
    Musique_On = 1;
    std::string path = dir_ / "Nope.apc";
    if (c.exists) kvtest::write_file(path, c.bytes);
    EXPECT_EQ(C_PlayMusic(nullptr, path.c_str(), kBlock, 80, 40), 0);
    EXPECT_EQ(Musique_On, 1);
    EXPECT_EQ(_MusicHandle, 0);
    EXPECT_EQ(C_IsMusicFinished(), 0);
    MusicFade(1);  // after a failed start: nothing
    MusicFadeOut();
    run_ms(50);
    auto boxes = compat::testing::message_boxes();
    ASSERT_EQ(boxes.size(), 1u) << c.caption;
    EXPECT_EQ(boxes[0].caption, c.caption);
    // The codec's error names the music file.
    const std::string fin = std::string(c.text_end).starts_with("Adpcm") ? c.text_end + "\nSur le fichier : "s + path
                                                                         : std::string(c.text_end);
    EXPECT_TRUE(boxes[0].text.ends_with(fin)) << boxes[0].text;
  }
}

TEST_F(Music, ReadingStopsWhenFortyOneBlocksWait) {
  std::string path = write_apc(60 * kBlock * 2);  // 60 blocks of mono codes
  ASSERT_EQ(C_PlayMusic(nullptr, path.c_str(), kBlock, 80, 40), 1);
  EXPECT_EQ(_NbDcptBlock, 1);
  EXPECT_EQ(_NbReadBlock - _NbDcptBlock, 40);  // 41 read before the first part was decoded
  EXPECT_EQ(C_LoadBlockMusic(), 1);
  EXPECT_EQ(_NbReadBlock - _NbDcptBlock, 41);
  EXPECT_EQ(C_LoadBlockMusic(), 0);
  EXPECT_EQ(_EndReadBlock, 0);
  EXPECT_EQ(_MusicPlaying, 1);
  EXPECT_EQ(C_IsMusicFinished(), 0);
}

TEST_F(Music, FirstPartHoldsTheDecodedStart) {
  auto apc = make_apc(10 * kBlock * 2, 0);
  std::string path = dir_ / "m.apc";
  kvtest::write_file(path, apc);
  ASSERT_EQ(C_PlayMusic(nullptr, path.c_str(), kBlock, 8, 4), 1);
  AdpcmStream s{};
  ASSERT_EQ(Adpcm_InitDecodeStream(apc.data(), static_cast<uint32_t>(apc.size()), &s), 0);
  std::vector<int16_t> want(kBlock * 2);
  int16_t* p = want.data();
  uint32_t shortfall = 0;
  Adpcm_DecodeStream(&p, &s, kBlock * 2, &shortfall);
  void* part = nullptr;
  int32_t len = 0;
  ASSERT_EQ(_C_DirectSound->DSB_LockSoundBuffer(_MusicHandle, 0, kBlock * 4, &part, &len), 0);
  ASSERT_EQ(len, kBlock * 4);
  EXPECT_EQ(std::memcmp(part, want.data(), kBlock * 4), 0);
  _C_DirectSound->DSB_UnlockSoundBuffer(_MusicHandle);
}

TEST_F(Music, ShortFileEndsOncePlayedThrough) {
  std::string path = write_apc(200, 1);  // stereo, less than one block
  ASSERT_EQ(C_PlayMusic(nullptr, path.c_str(), kBlock, 8, 4), 1);
  EXPECT_EQ(_NbReadBlock, 1);
  // The start leaves the end of the reading to be seen again by the next read.
  EXPECT_EQ(_EndReadBlock, 0);
  EXPECT_EQ(C_LoadBlockMusic(), 0);
  EXPECT_EQ(_EndReadBlock, 1);
  EXPECT_EQ(_NbReadBlock, 1);
  // A stereo part is 256 frames (11.6 ms); the end comes when the cursor
  // enters the second part.
  run_ms(10);
  EXPECT_EQ(C_IsMusicFinished(), 0);
  run_ms(10);
  EXPECT_EQ(C_IsMusicFinished(), 1);
  C_StopMusic();
  EXPECT_EQ(_MusicHandle, 0);
  EXPECT_EQ(_C_DirectSound, nullptr);
}

// A read that fails (the disc taken out) ends the reading: its box is shown
// once, not before every message, and what was read plays to its end.
TEST_F(Music, AFailedReadIsReportedOnceAndEndsTheReading) {
  std::string path = write_apc(60 * kBlock * 2);
  ASSERT_EQ(C_PlayMusic(nullptr, path.c_str(), kBlock, 16, 8), 1);
  const int32_t read = _NbReadBlock;
  CloseHandle(_MusicHandleFile);
  run_ms(30);  // room in the ring
  for (int i = 0; i < 5; ++i) EXPECT_EQ(C_LoadBlockMusic(), 0);
  auto boxes = compat::testing::message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "ERREUR ReadFile");
  EXPECT_EQ(_NbReadBlock, read);
  EXPECT_TRUE(run_to_the_end(2000));
  EXPECT_EQ(_NbDcptBlock, read);
}

// A track that the start read whole, and whose reader looks again only
// after the timer has decoded it (a main thread busy after the start):
// the timer pauses the buffer for want of blocks, then plays the parts left
// once the reader has seen the end, and the track ends.
TEST_F(Music, ATrackReadWholePlaysOnOnceTheReaderSeesItsEnd) {
  std::string path = write_apc(5 * kBlock * 2 - 2);  // 5 blocks, 23 ms each
  ASSERT_EQ(C_PlayMusic(nullptr, path.c_str(), kBlock, 16, 8), 1);
  EXPECT_EQ(_NbReadBlock, 5);
  run_ms(60);
  EXPECT_EQ(_NbDcptBlock, 5);
  EXPECT_EQ(_MusicPlaying, 0);
  EXPECT_EQ(C_IsMusicFinished(), 0);
  EXPECT_EQ(C_LoadBlockMusic(), 0);
  run_ms(10);
  EXPECT_EQ(_MusicPlaying, 1);
  EXPECT_TRUE(run_to_the_end(1000));
  EXPECT_GE(_num_block_snd_play, 5);
}

TEST_F(Music, WholeTrackPlaysToItsEnd) {
  std::string path = write_apc(30 * kBlock * 2 - 2);  // 30 blocks (the encoder adds a spare byte)
  ASSERT_EQ(C_PlayMusic(nullptr, path.c_str(), kBlock, 16, 8), 1);
  int loops = 0;
  while (!C_IsMusicFinished() && loops++ < 200) {
    while (C_LoadBlockMusic()) {
    }
    run_ms(10);
  }
  EXPECT_EQ(C_IsMusicFinished(), 1);
  EXPECT_EQ(_NbReadBlock, 30);
  EXPECT_EQ(_NbDcptBlock, 30);
  EXPECT_GE(_num_block_snd_play, 30);
  EXPECT_NEAR(loops, 30 * 23.2 / 10, 4);  // real-time speed
}

TEST_F(Music, StarvedStreamPausesThenResumes) {
  std::string path = write_apc(40 * kBlock * 2);
  ASSERT_EQ(C_PlayMusic(nullptr, path.c_str(), kBlock, 8, 4), 1);
  // Nobody feeds the ring: the timer decodes what waits, then stops the buffer.
  run_ms(200);
  EXPECT_EQ(_MusicPlaying, 0);
  int32_t status = 0;
  _C_DirectSound->DSB_GetSoundStatus(_MusicHandle, &status);
  EXPECT_EQ(status & DSBSTATUS_PLAYING, 0);
  EXPECT_LE(_NbReadBlock - _NbDcptBlock, 1);
  EXPECT_EQ(C_IsMusicFinished(), 0);
  while (C_LoadBlockMusic()) {
  }
  run_ms(10);
  EXPECT_EQ(_MusicPlaying, 1);
  _C_DirectSound->DSB_GetSoundStatus(_MusicHandle, &status);
  EXPECT_EQ(status & DSBSTATUS_PLAYING, DSBSTATUS_PLAYING);
}

TEST_F(Music, LateTickCountsEveryPartTheCursorMoved) {
  std::string path = write_apc(40 * kBlock * 2);
  ASSERT_EQ(C_PlayMusic(nullptr, path.c_str(), kBlock, 80, 40), 1);
  run_ms(1);
  int32_t before = _num_block_snd_play;
  // 3 parts and a bit (512 samples = 23.2 ms each) pass before the next tick.
  compat::testing::advance_clock_ns(72 * kMs);
  run_ms(1);
  EXPECT_EQ(_num_block_snd_play - before, 3);
}

// A late tick that finds the cursor past as many parts as blocks were read
// while blocks still wait to be decoded (the buffer looped over parts not
// written yet) does not end the track: the end waits for every block read
// to be decoded.
TEST_F(Music, TheEndWaitsForEveryBlockReadToBeDecoded) {
  std::string path = write_apc(10 * kBlock * 2 - 2);  // 10 blocks
  ASSERT_EQ(C_PlayMusic(nullptr, path.c_str(), kBlock, 80, 40), 1);
  EXPECT_EQ(C_LoadBlockMusic(), 0);  // the end of the file, seen
  ASSERT_EQ(_NbReadBlock, 10);
  run_ms(1);
  // 12 parts (23.2 ms each) pass before the next tick.
  compat::testing::advance_clock_ns(280 * kMs);
  run_ms(1);
  EXPECT_GE(_num_block_snd_play, 10);
  EXPECT_LT(_NbDcptBlock, 10);
  EXPECT_EQ(C_IsMusicFinished(), 0);
  EXPECT_TRUE(run_to_the_end(1000));
  EXPECT_EQ(_NbDcptBlock, 10);
}

TEST_F(Music, FadesSetTheVolumeAndEndWhereTheyShould) {
  std::string path = write_apc(40 * kBlock * 2);
  ASSERT_EQ(C_PlayMusic(nullptr, path.c_str(), kBlock, 80, 40), 1);
  DWORD t0 = GetTickCount();
  MusicFade(0);
  EXPECT_EQ(GetTickCount() - t0, 1000u);  // ten steps of 100 ms on the manual clock
  t0 = GetTickCount();
  MusicFade(1);
  EXPECT_EQ(GetTickCount() - t0, 1000u);
  Musique_On = 0;
  t0 = GetTickCount();
  MusicFade(0);  // music switched off: nothing
  EXPECT_EQ(GetTickCount() - t0, 0u);
  t0 = GetTickCount();
  MusicFadeOut();
  EXPECT_EQ(GetTickCount() - t0, 25u * 41);  // 2 * 1.2^n below 3000: 41 steps
}

// On the real clock (about half a second): the wait feeds the ring while the
// timer plays the track through.
TEST_F(Music, WaitForEndFeedsUntilTheEndThenStops) {
  compat::testing::use_manual_clock(false);
  const int32_t block = 2048;  // parts of 186 ms: the timer has slack
  std::string path = dir_ / "w.apc";
  kvtest::write_file(path, make_apc(3 * block * 2 - 2, 0));
  ASSERT_EQ(C_PlayMusic(nullptr, path.c_str(), block, 8, 3), 1);
  C_WaitForEndMusic(nullptr);
  EXPECT_EQ(_NbReadBlock, 3);
  EXPECT_EQ(_NbDcptBlock, 3);
  EXPECT_EQ(_MusicHandle, 0);
  EXPECT_EQ(C_IsMusicFinished(), 1);
}

// A message waiting when a track starts (a click that starts a clip, whose
// own track replaces this one) is not handled inside the start: it finds
// the first track whole, and one timer exists at any time.
constexpr UINT kStartOther = WM_USER + 7;
std::string g_other;

LRESULT CALLBACK StartsATrack(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg == kStartOther) {
    C_PlayMusic(hwnd, g_other.c_str(), kBlock, 80, 40);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, w, l);
}

// A hidden window of its own class for the streamer.
HWND Fenetre(const char* classe, WNDPROC proc) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = classe;
  RegisterClassA(&wc);  // may exist from an earlier run of the test
  return CreateWindowExA(0, classe, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(Music, AMessageWaitingAtTheStartIsHandledOnceTheTrackPlays) {
  using compat::testing::multimedia_timer_periods_ms;
  HWND hwnd = Fenetre("KvMusicStart", StartsATrack);
  ASSERT_NE(hwnd, nullptr);
  std::string first = write_apc(40 * kBlock * 2);
  g_other = dir_ / "Music2.apc";
  kvtest::write_file(g_other, make_apc(20 * kBlock * 2, 1));

  ASSERT_TRUE(PostMessageA(hwnd, kStartOther, 0, 0));
  ASSERT_EQ(C_PlayMusic(hwnd, first.c_str(), kBlock, 80, 40), 1);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE));  // still waiting
  EXPECT_EQ(msg.message, kStartOther);
  EXPECT_EQ(_Chan, 1);
  EXPECT_EQ(multimedia_timer_periods_ms().size(), 1u);
  run_ms(30);

  DispatchMessageA(&msg);  // the other track replaces the first
  EXPECT_EQ(_Chan, 2);
  EXPECT_EQ(multimedia_timer_periods_ms().size(), 1u);
  run_ms(30);
  C_StopMusic();
  EXPECT_TRUE(multimedia_timer_periods_ms().empty());
  run_ms(30);
  DestroyWindow(hwnd);
  EXPECT_TRUE(compat::testing::message_boxes().empty());
}

// The timer: 10 ms, periodic, one block a tick at most, from the first part
// decoded at the start; the track still plays through at its own pace.
TEST_F(Music, TheTimerTicksEveryTenMillisecondsAndDecodesOneBlockATick) {
  using compat::testing::multimedia_timer_periods_ms;
  const struct {
    int32_t block, stereo;
  } cases[] = {
      {kBlock, 0},  // parts of 23 ms
      {0x2000, 1},  // the game's blocks: parts of 372 ms
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.block) + (c.stereo ? " stereo" : " mono"));
    const int blocks = 6;
    const uint32_t frames = static_cast<uint32_t>(blocks * c.block * (c.stereo ? 1 : 2)) - 2;
    std::string path = dir_ / "t.apc";
    kvtest::write_file(path, make_apc(frames, c.stereo));
    ASSERT_EQ(C_PlayMusic(nullptr, path.c_str(), c.block, 16, 8), 1);
    EXPECT_EQ(multimedia_timer_periods_ms(), std::vector<uint32_t>{10});
    EXPECT_EQ(_NbDcptBlock, 1);
    run_ms(10);
    EXPECT_EQ(_NbDcptBlock, 2);
    run_ms(10);
    EXPECT_EQ(_NbDcptBlock, 3);
    const uint64_t track_ms = uint64_t{1000} * frames / 22050;
    uint64_t ms = 20;
    while (!C_IsMusicFinished() && ms < 2 * track_ms + 1000) {
      while (C_LoadBlockMusic()) {
      }
      if (_NbDcptBlock < blocks) {
        EXPECT_GT(_NbDcptBlock.load(), _num_block_snd_play.load()) << ms << " ms";
      }
      run_ms(10);
      ms += 10;
    }
    EXPECT_EQ(C_IsMusicFinished(), 1);
    EXPECT_EQ(_NbDcptBlock, blocks);
    EXPECT_GE(ms, track_ms);
    EXPECT_LE(ms, track_ms + 4 * c.block * 1000 / 22050 / (c.stereo ? 2 : 1) + 20);
    C_StopMusic();
  }
}

// The end of a track wakes the thread of the streamer's window once: a
// message waits for it, so that a main loop that sleeps until a message
// comes starts the next track at once.
TEST_F(Music, TheEndPostsOneMessageToTheWindow) {
  HWND hwnd = Fenetre("KvMusicEnd", DefWindowProcA);
  ASSERT_NE(hwnd, nullptr);
  std::string path = write_apc(200, 1);  // less than one block
  ASSERT_EQ(C_PlayMusic(hwnd, path.c_str(), kBlock, 8, 4), 1);
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE));
  C_LoadBlockMusic();  // the end of the file, seen
  run_ms(30);
  EXPECT_EQ(C_IsMusicFinished(), 1);
  ASSERT_TRUE(PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_NULL));
  run_ms(30);
  EXPECT_FALSE(PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE));
  C_StopMusic();
  DestroyWindow(hwnd);
}

TEST_F(Music, PlayingAgainReplacesTheTrack) {
  std::string path = write_apc(20 * kBlock * 2);
  ASSERT_EQ(C_PlayMusic(nullptr, path.c_str(), kBlock, 80, 40), 1);
  run_ms(30);
  ASSERT_EQ(C_PlayMusic(nullptr, path.c_str(), kBlock, 80, 40), 1);
  EXPECT_EQ(_NbDcptBlock, 1);
  run_ms(30);
  C_StopMusic();
  C_StopMusic();
  DWORD t0 = GetTickCount();
  MusicFade(0);  // after a stop: nothing to fade
  MusicFadeOut();
  EXPECT_EQ(GetTickCount(), t0);
  EXPECT_TRUE(compat::testing::message_boxes().empty());
}

}  // namespace
