// The 64-block sound ring with APC chunks, against a whole decode of the
// stream by the game's APC decoder; the music streamer.
#include <cmath>

#include "../../../gamelib/streaming/src/streaming_internal.h"
#include "vorn/adpcm.h"
#include "streaming_testutil.h"

namespace {

using streamtest::Host;

// One block is 512 int16 samples, and its APC codes take kBlock/4 = 256 bytes.
constexpr uint32_t kBlock = 1024;  // S: PCM bytes a block

// The peak is at most 12000, which is within int16_t range.
std::vector<int16_t> tone(size_t samples) {
  std::vector<int16_t> pcm(samples);
  for (size_t i = 0; i < samples; ++i)
    pcm[i] = static_cast<int16_t>(9000 * std::sin(i * 0.031) + 3000 * std::sin(i * 0.27));
  return pcm;
}

// The size is asked for pcm.size()*2 PCM bytes. The result holds a 32-byte header before the
// codes, which is how the tests slice it.
std::vector<uint8_t> apc_of(const std::vector<int16_t>& pcm) {
  uint32_t size = 0;
  Adpcm_GetAdpcmSize(static_cast<uint32_t>(pcm.size() * 2), &size, 0);
  std::vector<uint8_t> apc(size);
  EXPECT_EQ(Adpcm_Encode(pcm.data(), static_cast<uint32_t>(pcm.size() * 2), apc.data(), size, 22050, 0), 0);
  return apc;
}

// The whole stream decoded at once.
std::vector<int16_t> decode_all(const std::vector<uint8_t>& apc, size_t samples) {
  // Decodes all samples in one call, advancing at. The shortfall is not checked.
  AdpcmStream s{};
  EXPECT_EQ(Adpcm_InitDecodeStream(apc.data(), static_cast<uint32_t>(apc.size()), &s), 0);
  std::vector<int16_t> out(samples);
  int16_t* at = out.data();
  uint32_t shortfall = 0;
  EXPECT_EQ(Adpcm_DecodeStream(&at, &s, static_cast<uint32_t>(samples), &shortfall), 0);
  return out;
}

// Each test needs DirectSound initialized (result 1) before any ring or music call.
class SoundRing : public Host {
 protected:
  void SetUp() override {
    Host::SetUp();
    ASSERT_EQ(GL_InitDirectSound(), 1);
  }
};

TEST_F(SoundRing, ApcChunksFillTheRingAsTheGamesDecoderDecodesTheStream) {
  // "AA": the header and 32 blocks of codes; then one "BB" per frame, a
  // frame without sound, and a "BB" twice too long at the end.
  const size_t frames = 32 * kBlock / 2 + 12 * kBlock / 2;
  const auto pcm = tone(frames);
  const auto apc = apc_of(pcm);
  const auto expected = decode_all(apc, frames);
  // aa_codes = 8192 bytes and bb = 256 bytes.
  const uint32_t aa_codes = 32 * kBlock / 4, bb = kBlock / 4;
  rvfenc::RvfWriter w("UBB2", 320, 16);
  w.chunk("AA", 0, std::vector<uint8_t>(apc.begin(), apc.begin() + 32 + aa_codes));
  w.picture(streamtest::flat_picture(1, 16));
  w.end_frame();
  // at walks the code bytes. Frame 4 takes none, so later chunks stay contiguous in the stream.
  size_t at = 32 + aa_codes;
  for (int f = 0; f < 10; ++f) {
    if (f != 4) {
      w.chunk("BB", 0, std::vector<uint8_t>(apc.begin() + at, apc.begin() + at + bb));
      at += bb;
    }
    w.picture(streamtest::flat_picture(2, 16));
    w.end_frame();
  }
  // Ends at byte 32+8192+9*256+512 = 10976, which is within the encoded stream.
  w.chunk("BB", 0, std::vector<uint8_t>(apc.begin() + at, apc.begin() + at + 2 * bb));
  w.picture(streamtest::flat_picture(3, 16));
  w.end_frame();
  const auto file = w.finish();

  uint8_t header[RVF_HEADER_SIZE];
  ASSERT_NE(GL_OpenRvf(header, clip(file).c_str(), 16), nullptr);
  vorn::rvf::Player& p = vorn::rvf::player();
  size_t offset = RVF_HEADER_SIZE;
  // Feeds the player each block straight from the file bytes instead of through the read ring. The
  // low 24 bits of the first word give the block length, and GL_search_blocks locates its chunks.
  auto next_block = [&] {
    p.block_data = file.data() + offset;
    p.block_length = vorn::rvf::load32(p.block_data) & 0xFFFFFF;
    offset += p.block_length;
    GL_search_blocks();
  };
  next_block();
  ASSERT_TRUE(vorn::stream::set_up_sound(false));
  EXPECT_EQ(vorn::stream::sound_view().block, kBlock);
  // 1024*10000/44100 = 232 in integer division.
  EXPECT_EQ(vorn::stream::sound_view().duration, kBlock * 10000 / (22050 * 2));
  GL_StartRvfSound();
  vorn::stream::first_sound_blocks();
  vorn::stream::start_sound_ring();
  // The AA chunk's 32 blocks fill slots 0 to 31.
  EXPECT_EQ(vorn::stream::sound_view().write_slot, 32);
  for (int f = 0; f < 11; ++f) {
    next_block();
    void* b = GL_LockBufferSound();
    ASSERT_NE(b, nullptr);
    // Frame 4 has no BB chunk, so -1 is returned and its slot is left silent, as checked below.
    EXPECT_EQ(GL_DcptOneBlockSound(b), f == 4 ? -1 : 0);
    GL_UnlockBufferSound();
  }
  // 11 frames advance the write slot from 32 to 43.
  EXPECT_EQ(vorn::stream::sound_view().write_slot, 43);
  EXPECT_EQ(vorn::stream::sound_view().written, 43u);
  GL_StopRvfSound();
  // Locks the whole 64-block ring from slot 0, to read back what was written.
  auto* ring = static_cast<const int16_t*>(GL_LockDirectSoundAdr(64 * kBlock, 0, 0));
  ASSERT_NE(ring, nullptr);
  const size_t per_block = kBlock / 2;
  auto same = [&](size_t slot, size_t from) {
    return std::equal(ring + slot * per_block, ring + (slot + 1) * per_block, expected.begin() + from);
  };
  // Slots 0 to 35 hold the 32 AA blocks and the BB chunks of frames 0 to 3, at their stream
  // positions.
  for (size_t slot = 0; slot < 36; ++slot) EXPECT_TRUE(same(slot, slot * per_block)) << slot;
  for (size_t i = 0; i < per_block; ++i) ASSERT_EQ(ring[36 * per_block + i], 0) << "the frame without sound";
  // After the silent slot, the ring runs one block behind the stream: slot 37 holds stream block
  // 36.
  for (size_t slot = 37; slot < 43; ++slot) EXPECT_TRUE(same(slot, (slot - 1) * per_block)) << slot;
  // The long chunk was cut to its block: the slot after it is untouched.
  for (size_t i = 0; i < per_block; ++i) ASSERT_EQ(ring[43 * per_block + i], 0) << "past the cut chunk";
  GL_FreeDirectSoundAdr(0);
  GL_CloseRvfSound();
  GL_CloseRvf();
}

TEST_F(SoundRing, TheTimerCountsTheBlocksTheCursorPassed) {
  rvfenc::RvfWriter w("UBB2", 320, 16);
  std::vector<uint8_t> sd(kBlock / 2, 128);
  w.delta_table(rvfenc::dpcm_table());
  w.sound(sd);
  w.picture(streamtest::flat_picture(1, 16));
  w.end_frame();
  const auto file = w.finish();
  uint8_t header[RVF_HEADER_SIZE];
  ASSERT_NE(GL_OpenRvf(header, clip(file).c_str(), 16), nullptr);
  vorn::rvf::Player& p = vorn::rvf::player();
  p.block_data = file.data() + RVF_HEADER_SIZE;
  p.block_length = vorn::rvf::load32(p.block_data) & 0xFFFFFF;
  GL_search_blocks();
  ASSERT_TRUE(vorn::stream::set_up_sound(true));
  // With set_up_sound(true), the rate used is 22050+450, so 1024*10000/45000 = 227.
  EXPECT_EQ(vorn::stream::sound_view().duration, kBlock * 10000 / ((22050 + 450) * 2));
  GL_StartRvfSound();
  GL_InitRvfSound();
  vorn::stream::start_sound_ring();
  // 100 blocks' time: the count follows the cursor around the ring.
  const uint64_t block_ns = uint64_t{kBlock} * 1000000000ull / (22050 * 2);
  // Runs 100 blocks plus 20 ms, syncs the audio, then gives the timer another 20 ms to see the
  // cursor. That is why 99 to 104 blocks are accepted.
  compat::testing::advance_clock_with_timers_ns(100 * block_ns + 20000000);
  compat::testing::audio_sync();
  compat::testing::advance_clock_with_timers_ns(20000000);
  const uint32_t played = vorn::stream::sound_view().played;
  EXPECT_GE(played, 99u);
  EXPECT_LE(played, 104u);
  GL_StopRvfSound();
  GL_CloseRvfSound();
  GL_CloseRvf();
}

class Music : public SoundRing {
 protected:
  // Writes the APC encoding of a tone as music.apc and returns the path from clip.
  std::string music_file(size_t samples) {
    return clip(apc_of(tone(samples)), "music.apc");
  }
};

TEST_F(Music, StreamsTheFileToItsEndThenFinishes) {
  // At 512 samples a block, this makes 21 blocks, which the loaded count below must equal.
  const size_t samples = 20 * 512 + 300;  // 20 blocks of 256 code bytes, and a short one
  const std::string name = music_file(samples);
  for (int sound_blocks : {2, 4}) {
    SCOPED_TRACE(sound_blocks);
    GL_PlayMusic(name.c_str(), 256, 8, sound_blocks);
    EXPECT_EQ(GL_IsMusicFinished(), 0);
    int guard = 0;
    uint32_t most_ahead = 0;
    // guard caps the loop at 2000 steps of 10 ms.
    while (!GL_IsMusicFinished() && ++guard < 2000) {
      GL_LoadBlockMusic();
      compat::testing::advance_clock_with_timers_ns(10000000);
      const auto v = vorn::stream::music_view();
      // decoded minus played is how far decoding runs ahead of the cursor. It must stay below
      // sound_blocks.
      most_ahead = std::max(most_ahead, v.decoded - v.played);
    }
    const auto v = vorn::stream::music_view();
    EXPECT_EQ(GL_IsMusicFinished(), 1);
    EXPECT_EQ(v.loaded, 21u);
    EXPECT_GE(v.played, 21u);
    EXPECT_LE(most_ahead, static_cast<uint32_t>(sound_blocks - 1));
    GL_StopMusic();
  }
}

TEST_F(Music, EscapeEndsTheWaitAndWithoutDirectSoundNothingPlays) {
  const std::string name = music_file(100000);
  GL_PlayMusic(name.c_str(), 256, 8, 4);
  EXPECT_EQ(GL_IsMusicFinished(), 0);
  // The first block went into slot 15 as the game's decoder decodes it.
  const auto pcm = decode_all(apc_of(tone(100000)), 512);
  auto* first = static_cast<const int16_t*>(GL_LockDirectSoundAdr(1024, 0, 15));
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), first));
  GL_FreeDirectSoundAdr(15);
  // A held Escape makes GL_WaitForEndMusic return before the music ends.
  GL_SetKeybTable(VK_ESCAPE, 0);
  GL_WaitForEndMusic();
  EXPECT_EQ(GL_IsMusicFinished(), 1);
  EXPECT_EQ(GL_GetDirectSoundStatus(15), -1);  // the slot was freed
  GL_ClrKeybTable(VK_ESCAPE, 0);
  // Without DirectSound, GL_PlayMusic leaves the music finished at once, and the wait returns.
  GL_CloseDirectSound();
  GL_PlayMusic(name.c_str(), 256, 8, 4);
  EXPECT_EQ(GL_IsMusicFinished(), 1);
  GL_WaitForEndMusic();
}

TEST_F(Music, BlocksShorterThanTheTimerStepAreCountedAndDecodedInTime) {
  // 64 code bytes: 128 samples, 5.8 ms a block, so the cursor passes one or
  // two blocks between two timer steps.
  const std::string name = music_file(100 * 128);
  // Blocks of 64 code bytes with 8 sound blocks, so decoded may lead played by at most 7.
  GL_PlayMusic(name.c_str(), 64, 16, 8);
  uint32_t behind = 0;
  for (int step = 0; step < 30; ++step) {
    GL_LoadBlockMusic();
    compat::testing::advance_clock_with_timers_ns(10000000);
    const auto v = vorn::stream::music_view();
    // Counts steps where the decoder had not decoded beyond the block under the cursor.
    if (v.decoded < v.played + 1) ++behind;
    EXPECT_LE(v.decoded - v.played, 7u);
  }
  compat::testing::audio_sync();
  const auto v = vorn::stream::music_view();
  // 300 ms: 51 blocks under the cursor, not one a step.
  EXPECT_GE(v.played, 45u);
  EXPECT_LE(v.played, 56u);
  EXPECT_EQ(behind, 0u) << "the decoder fell behind the cursor";
  GL_StopMusic();
}

}  // namespace
