// The player's module-wide state, shared by the container, picture and
// sound sources, and by the installer's build of the library
// (gamelib/streaming), whose players walk the same state over a read-ahead
// ring.  Not part of the exported interface.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "vorn/gl.h"
#include "vorn/gl_video.h"

namespace vorn::rvf {

struct Player {
  // ---- file ----
  uint8_t header[RVF_HEADER_SIZE] = {};
  int version = 0;  // 5, 6; 0 when closed
  HANDLE file = nullptr;
  std::vector<uint8_t> block;  // largest-block bytes
  uint32_t largest = 0;
  uint32_t block_length = 0;  // of the block read last (0: none)
  const uint8_t* block_data = nullptr;  // that block: in the block buffer, or in the reader's ring
  uint32_t file_length = 0;
  // The installer build: the walk also takes "AA" and "BB" sound chunks and
  // leaves the sound's start to the players; there is no block buffer.
  bool installer = false;
  // The frame decoders of the open video (null: no decoder, no picture).
  int (*decode5)(const uint8_t*, uint32_t, const uint8_t*, uint8_t*, int32_t, int32_t) = nullptr;
  int (*decode6)(const void*, uint32_t, const void*, void*, void*) = nullptr;
  int pixel_format = 15;
  // ---- pictures ----
  alignas(4) uint8_t bitmap_info[sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)] = {};
  HBITMAP bitmap[2] = {};  // A, B
  uint8_t* pixels[2] = {};
  int buffer_width = 0, buffer_height = 0, bytes_per_pixel = 1;
  RGBQUAD colours[256] = {};
  uint8_t palette[768] = {};
  HPALETTE gdi_palette = nullptr;  // kept from video to video
  int pending_palette = 0;
  const uint8_t* picture = nullptr;
  uint32_t picture_length = 0;
  const uint8_t* palette_chunk = nullptr;
  uint32_t palette_length = 0;
  int delta_seen = 0;
  const uint8_t* delta_source = nullptr;
  // ---- sound ----
  int16_t delta[512] = {};  // the 1024-byte buffer; the first 256 entries are used
  const uint8_t* sound = nullptr;
  uint32_t sound_length = 0;
  int sound_kind = 0;  // 0 "SD" (DPCM), 1 "AA" (APC start), 2 "BB" (APC continued)
  uint32_t nominal_rate = 22050, current_rate = 22050;
  int bits = 16, channels = 1;
  uint32_t half_size = 0;
  int started = 0;
  int write_half = 0;
  std::atomic<int32_t> filled[2] = {};
  std::atomic<int32_t> phase{0};
  int16_t mono_predictor = 0;
  int16_t stereo_predictor[2] = {};
  UINT timer = 0;
  bool locked = false;
  // ---- errors ----
  bool gentle = false;  // inside GL_PlayRvfGDI: report and stop, never quit
  bool stopped = false;  // an error stopped the video
};

Player& player();
inline uint32_t load32(const uint8_t* b) { return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24; }
// Opens the file, checks its header and sets the player's state for it
// (copying the header to `header_out` when given); false after a refusal.
// The caller binds the decoders.
bool open_file(const char* name, int32_t pixel_format, void* header_out);
// Reports a failure of the video (see gl_video.h) and stops it.
void fail(const char* caption, const char* text);
// One step of a wait (sleep 1 ms, or the tests' step).
void wait_step();
// The buffer flag: 0 decodes into A, 1 into B (flipped by GL_FlipScreen).
int& buffer_flag();
// Presents the shown buffer through the host window's DC (false after an
// "Hdc Error" report).
bool present_in_window();
// Presents it on the DirectDraw screens with the caption at (10, 450);
// true when the screens lie in system memory (the caller flips the buffer
// flag itself, else GL_FlipScreen).
bool present_on_screen(const char* caption);
// Decodes this frame's DPCM chunk into `room` bytes at `out` (cut to it;
// the rest is silence).
void decode_dpcm_block(Player& p, uint8_t* out, uint32_t room);
// The sound track's 10 ms timer (GL_InitRvfSound), calling `tick`; its
// stop (GL_CloseRvfSound) also frees the sound buffer of slot 0.
void start_sound_timer(void (*tick)(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR));
void stop_sound_timer();
// The rate nudge of GL_AdjustFreqSoundRvf for a period of `bytes` of PCM.
void adjust_rate(Player& p, uint32_t bytes, uint32_t start_ms, uint32_t end_ms);
// Host side of the video's DirectDraw state.
bool ddraw_full_screen();

}  // namespace vorn::rvf
