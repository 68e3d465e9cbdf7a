// Links between the installer build's sources.
#pragma once

#include "vorn/gl_streaming.h"
#include "vorn/rvf_player.h"

namespace vorn::stream {

// The player's decoders over the bound codec libraries: an unbound codec
// decodes nothing (0).
int bound_rvf5(const uint8_t* picture, uint32_t size, const uint8_t* reference, uint8_t* destination, int32_t width,
               int32_t height);
int bound_rvf6(const void* frame, uint32_t size, const void* reference, void* destination, void* second);

// The bound RVF6 entries (null when unbound).
struct Rvf6Entries {
  Rvf6InitEntry init16 = nullptr, init15 = nullptr;
  Rvf6DecompressionEntry decompression = nullptr;
  Rvf6WarpEntry warp = nullptr;
};
const Rvf6Entries& rvf6_entries();
// Builds the bound RVF6 library's tables for RGB555 (15) or RGB565 output.
void init_rvf6_tables(int32_t pixel_format);

// The video sound ring.
// Sets the block size and duration from this frame's sound chunk (the
// first block's); false when the block has no sound (the video plays
// silent).
bool set_up_sound(bool gdi);
// The sound of the first block: 32 blocks locked at offset 0; then the
// ring plays, looping, and the write slot is 32.
void first_sound_blocks();
// Starts the looping buffer; the next block written is slot 32.
void start_sound_ring();
// Blocks written and played so far.
uint32_t sound_lead();
uint32_t block_duration();
bool sound_started();

}  // namespace vorn::stream
