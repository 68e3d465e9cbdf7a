// 8-bit PCX pictures.
#include "platform/images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  images::Picture8 p;
  // A decode that reports success must give exactly width × height pixels, or the run traps.
  if (images::DecodePCX(data, size, &p) == images::Error::kNone && p.pixels.size() != size_t(p.width) * p.height)
    __builtin_trap();
  return 0;
}
