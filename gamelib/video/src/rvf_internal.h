// The player's module-wide state, shared by the container, picture and
// sound sources.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "vorn/gl.h"

namespace vorn::rvf {

struct Player {
  // ---- file ----
  uint8_t header[RVF_HEADER_SIZE] = {};
  int version = 0;  // 5, 6; 0 when closed
  HANDLE file = nullptr;
  std::vector<uint8_t> block;  // largest-block bytes
  uint32_t largest = 0;
  uint32_t block_length = 0;  // of the block read last (0: none)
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
// Reports a failure of the video (see gl_video.h) and stops it.
void fail(const char* caption, const char* text);
// One step of a wait (sleep 1 ms, or the tests' step).
void wait_step();
// The buffer flag: 0 decodes into A, 1 into B (flipped by GL_FlipScreen).
int& buffer_flag();
// Host side of the video's DirectDraw state.
bool ddraw_full_screen();

}  // namespace vorn::rvf
