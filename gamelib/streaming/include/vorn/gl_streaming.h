// The installer's build of the game library (`vorn_setup`): the core and
// the video player without DirectDraw and DirectSound, plus what only this
// build has:
//   - players that read the video on a second thread into a 512 KB ring
//     (GL_PlayRvfGDI, GL_PlayRvfDDRAW of gl_video.h, GL_EnableBreakRvf);
//   - frame decoders bound at run time from the codec libraries
//     rvf5_320.so, rvf5_500.so, rvf5_640.so, rvf6_512.so and rvf6_640.so,
//     looked for in the program's folder, then through the system's library
//     search path;
//   - a sound track of 64 blocks that also plays APC ("AA"/"BB") chunks,
//     and an APC music streamer in DirectSound slot 15.
// The same code is also built over the real DirectDraw and DirectSound of
// the core (`vorn_streaming`), where its sound can be heard and tested.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "vorn/gl.h"
#include "vorn/gl_video.h"

// ---- players ----
// GL_PlayRvfDDRAW lets a key or button stop playback only while this is 1
// (0 until set).  The build's GL_PlayRvfDDRAW returns 1 when a key or
// button stopped it.
GL_EXPORT void GL_EnableBreakRvf(int32_t flag);

// ---- codec libraries ----
GL_EXPORT void GL_LoadRvf5Codec(int32_t width);
GL_EXPORT void GL_FreeRvf5Codec();
GL_EXPORT void GL_InitRvf6(int32_t width);
GL_EXPORT void GL_InitWarp();
GL_EXPORT void GL_CloseRvf6();
GL_EXPORT void GL_CloseWarp();
// Forwarders to the bound RVF6 entries (nothing, or -1, while unbound).
// GL_RVF6_Init_All_16, GL_RVF6_Init_All_15 and GL_RVF6_Decompression_Warp
// are declared in gl_codecs.h.
GL_EXPORT int GL_RVF6_Decompression(const void* frame, uint32_t frame_size, const void* reference, void* destination,
                                    void* second);

// Entries of the codec libraries.  An RVF5 library decodes pictures of its
// own width (as dcpt_ubb_frame); an RVF6 library 512 x 408 pictures.
// Each returns 0, or -1 for a refused picture.
using Rvf5Entry = int (*)(const uint8_t* picture, uint32_t size, const uint8_t* reference, uint8_t* destination,
                          int32_t height);
using Rvf6InitEntry = void (*)();
using Rvf6DecompressionEntry = int (*)(const void* frame, uint32_t size, const void* reference, void* destination,
                                       void* second);
using Rvf6WarpEntry = void (*)(int32_t, int32_t);

// ---- logical screens (DirectDraw fast copies of a whole screen) ----
GL_EXPORT void GL_CopyFromLogicalScreen(int32_t index);
GL_EXPORT void GL_CopyToLogicalScreen(int32_t index);

// ---- music ----
// Streams an APC file through slot 15: `block` bytes of codes per block,
// `ring_blocks` blocks read ahead, `sound_blocks` (at least 2) PCM blocks
// in the looping buffer.
GL_EXPORT void GL_PlayMusic(const char* name, int32_t block, int32_t ring_blocks, int32_t sound_blocks);
GL_EXPORT int32_t GL_LoadBlockMusic();
GL_EXPORT void GL_WaitForEndMusic();
GL_EXPORT void GL_StopMusic();
GL_EXPORT int32_t GL_IsMusicFinished();

// For the build's own sources, its tests and benchmarks.
namespace vorn::stream {

constexpr uint32_t kRingBytes = 0x80000;
constexpr uint32_t kMinRefill = 0x4000;
constexpr uint32_t kPiece = 1024;
constexpr int kSoundBlocks = 64;

// Where the reader takes its bytes: reads up to `bytes` (fewer only at the
// end or on an error), and moves back to the first frame block.
struct Source {
  std::function<uint32_t(uint8_t*, uint32_t)> read;
  std::function<bool()> rewind;
};

// The read-ahead ring: a reader thread fills it, one step per wake-up,
// while the player takes whole frame blocks from it.  A block that runs
// past the ring's end is completed in the spill area behind it.
class ReadRing {
 public:
  ReadRing() = default;
  ~ReadRing();
  ReadRing(const ReadRing&) = delete;
  ReadRing& operator=(const ReadRing&) = delete;

  // Allocates the ring for blocks of at most `largest` bytes, and starts
  // the reader on `source` (`data_bytes` after the header, `frames` blocks
  // after the first).  False when the ring cannot be had (no memory, or a
  // largest block the ring cannot hold) or the thread cannot start.
  bool start(Source source, uint32_t data_bytes, uint32_t largest, uint32_t frames);
  // Waits (calling `idle` between wake-ups) until the whole next block is
  // buffered and contiguous; its address, or null at the end of the data,
  // a zero length word or a block the ring cannot hold.
  const uint8_t* next_block(const std::function<void()>& idle = {});
  // Moves past the block; true when the video goes on (the frame counter
  // has not reached the frame count).
  bool skip_block();
  // Ends the reader thread and frees the ring.
  void stop(const std::function<void()>& idle = {});

  // A length word outside 8..largest stopped the video.
  bool refused_block() const { return error_.load(); }
  uint32_t block_length() const { return length_; }
  uint32_t frame_counter() const { return counter_; }
  void count_frame() { ++counter_; }
  bool ended() const { return end_.load(); }
  void set_ended() { end_.store(true); }
  // Steps the reader has run (tests).
  uint32_t reader_steps() const { return steps_.load(); }

 private:
  struct Thread;
  uint32_t available() const;
  bool wait_for(uint32_t bytes, const std::function<void()>& idle);
  void wake();
  void reader_step();
  static DWORD WINAPI reader_main(LPVOID self);

  uint8_t* ring_ = nullptr;
  uint8_t* spill_ = nullptr;
  std::atomic<uint8_t*> read_{nullptr};
  std::atomic<uint8_t*> write_{nullptr};
  std::atomic<uint32_t> filled_{0};  // bytes buffered from the read position on
  std::atomic<int64_t> left_{0};
  std::atomic<bool> end_{false};
  std::atomic<bool> dry_{false};  // the source gave less than asked: nothing more will come
  std::atomic<bool> error_{false};
  std::atomic<uint32_t> steps_{0};
  uint32_t data_bytes_ = 0, frames_ = 0, counter_ = 0, length_ = 0, largest_ = 0;
  Source source_;
  Thread* thread_ = nullptr;
};

// The codec search: a folder tried before the program's own (tests).
void set_codec_folder(const std::string& folder);
// What is bound now (tests).
struct CodecView {
  int rvf5_width;  // width of the bound RVF5 library, 0 when none
  bool rvf5_entry;
  std::string rvf6_library;  // file name of the bound RVF6 library, empty when none
  bool rvf6_entries[4];      // init 16, init 15, decompression, warp
};
CodecView codec_view();

// The video sound ring (tests).
struct SoundView {
  uint32_t block;  // S
  uint32_t duration;  // tenths of a millisecond
  int write_slot;
  uint32_t written, played;
  int started;
  int channels;
};
SoundView sound_view();
// The music stream (tests).
struct MusicView {
  uint32_t loaded, decoded, played;
  int write_slot, finished, channels;
  uint32_t rate;
};
MusicView music_view();
// One step of the music timer (tests on the manual clock call it directly).
void music_timer_step();

}  // namespace vorn::stream
