/*
 * Helpers for streaming ADPCM music through a ring of fixed-size blocks: a room test before
 * loading, block offsets that wrap, decoding one block into a zero-padded output part, and
 * counting parts the play cursor has passed.
 */
#include "vorn/apc_music.h"

#include <cstring>

namespace vorn::apc {

bool RingHasRoom(int64_t loaded, int64_t decoded, int64_t ring_blocks, int64_t parts) {
  // Room remains while loaded blocks lead decoded ones by at most ring_blocks - parts; with 8
  // blocks and 2 parts, that is 6.
  return loaded - decoded <= ring_blocks - parts;
}

uint32_t NextBlock(uint32_t offset, uint32_t block, uint32_t ring_blocks) {
  offset += block;
  // Wraps at the ring's end: block 512 and 4 blocks give 1536 + 512 = 2048, which becomes 0.
  return offset >= block * ring_blocks ? 0 : offset;
}

int32_t DecodeBlock(AdpcmStream* s, const uint8_t* codes, uint32_t block, int32_t channels, void* part,
                    Decoder decode) {
  s->next = codes;
  s->end = codes + block;
  s->phase = 0;
  auto* out = static_cast<int16_t*>(part);
  uint32_t shortfall = 0;
  const int32_t e = decode(&out, s, 2 * block / static_cast<uint32_t>(channels), &shortfall);
  const size_t done = static_cast<size_t>(reinterpret_cast<uint8_t*>(out) - static_cast<uint8_t*>(part));
  // A short decode leaves the rest of the 4 * block output bytes as silence.
  if (done < 4 * size_t{block}) std::memset(static_cast<uint8_t*>(part) + done, 0, 4 * size_t{block} - done);
  return e;
}

int32_t PartsEntered(uint32_t cursor, uint32_t part_bytes, int32_t parts, int32_t* last_part) {
  const int32_t part = static_cast<int32_t>((cursor / part_bytes) % static_cast<uint32_t>(parts));
  // Adding parts keeps the result non-negative: with 4 parts, last 3 and now 1, (1 - 3 + 4) % 4 =
  // 2.
  const int32_t entered = (part - *last_part + parts) % parts;
  *last_part = part;
  return entered;
}

}  // namespace vorn::apc
