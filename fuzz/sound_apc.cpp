// APC header checks and the stream decoder on arbitrary bytes, decoded in
// blocks of varying size; the decoder must never read past the input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "vorn/adpcm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::vector<uint8_t> in(data, data + size);  // exact size: overreads are caught
  uint32_t bytes = 0, rate = 0;
  int32_t stereo = 0;
  if (size >= kApcHeaderSize) Adpcm_GetPcmSize(in.data(), &bytes, &rate, &stereo);
  AdpcmStream s{};
  if (Adpcm_InitDecodeStream(in.data(), static_cast<uint32_t>(size), &s) != 0) return 0;
  std::vector<int16_t> out(2 * 4096);
  uint32_t block = 1 + (size % 4096);
  for (int round = 0; round < 64 && s.remaining > 0; ++round) {
    int16_t* p = out.data();
    uint32_t shortfall = 0;
    Adpcm_DecodeStream(&p, &s, block, &shortfall);
    if (p > out.data() + out.size()) __builtin_trap();
  }
  return 0;
}
