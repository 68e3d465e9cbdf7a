// The RVF6 frame decoder on arbitrary payloads, into pictures of exactly
// the decoder's size, with and without a second output.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "vorn/gl_codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<uint16_t> ref(RVF6_WIDTH * RVF6_HEIGHT, 0x1234), dst(ref.size()), second(ref.size());
  static bool ready = (RVF6_Init_All_16(), true);
  (void)ready;
  std::vector<uint8_t> payload(data, data + size);  // exact size
  RVF6_Decompression(payload.data(), static_cast<uint32_t>(payload.size()), ref.data(), dst.data(),
                     size % 2 ? second.data() : nullptr);
  return 0;
}
