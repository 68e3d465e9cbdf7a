// The UBB2 frame decoder on arbitrary payloads: the first byte picks the
// width and the height, the rest is the payload.  The buffers are exactly
// as large as the player makes them, so any access outside is caught.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "vorn/gl_codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const int widths[3] = {320, 500, 640};
  const int w = widths[data[0] % 3];
  const int h = 1 + (data[0] >> 2) % 48;
  std::vector<uint8_t> ref(static_cast<size_t>(w) * (h + 4), 1), dst(ref.size(), 2);
  std::vector<uint8_t> payload(data + 1, data + size);  // exact size
  dcpt_ubb_frame(payload.data(), static_cast<uint32_t>(payload.size()), ref.data() + w, dst.data() + w, w, h);
  return 0;
}
