// What the two music streamers share (the game's, game/platform/music.cpp,
// and the installer build's, gamelib/streaming/src/music.cpp): a ring of
// packed APC blocks that the caller's thread fills from the file, and a
// 10 ms timer that follows the play cursor of a looping sound buffer and
// decodes the blocks, one into each part of the buffer.
#pragma once

#include <cstdint>

#include "vorn/adpcm.h"

namespace vorn::apc {

// True while the ring takes one more block: no more than ring_blocks - parts
// blocks wait to be decoded.
bool RingHasRoom(int64_t loaded, int64_t decoded, int64_t ring_blocks, int64_t parts);

// The offset of the block after the one at `offset`: 0 past the ring's end.
uint32_t NextBlock(uint32_t offset, uint32_t block, uint32_t ring_blocks);

using Decoder = int32_t (*)(int16_t** out, AdpcmStream* s, uint32_t wanted, uint32_t* shortfall);

// Decodes the `block` code bytes at `codes` into `part`, 4 x block bytes of
// 16-bit samples (2 x block / channels frames): what the stream's end leaves
// of the part is silence.  The codec's error code.
int32_t DecodeBlock(AdpcmStream* s, const uint8_t* codes, uint32_t block, int32_t channels, void* part,
                    Decoder decode);

// The parts the play cursor (a byte offset in the buffer) entered since the
// last look, counted around the buffer: a late tick counts every part it
// missed.  *last_part is the part under the cursor at that look; it follows.
int32_t PartsEntered(uint32_t cursor, uint32_t part_bytes, int32_t parts, int32_t* last_part);

}  // namespace vorn::apc
