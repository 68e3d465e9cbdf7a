// An RVF5 codec library: the UBB2 decoder for pictures of one width
// (RVF5_WIDTH, set by the build), under the entry "_RVF5_decomprime<width>".
#include "vorn/gl_codecs.h"

#define RVF5_PASTE2(a, b) a##b
#define RVF5_PASTE(a, b) RVF5_PASTE2(a, b)
#define RVF5_ENTRY RVF5_PASTE(_RVF5_decomprime, RVF5_WIDTH)

// (picture, its size, reference row 0, destination row 0, picture height)
extern "C" __attribute__((visibility("default"))) int RVF5_ENTRY(const uint8_t* picture, uint32_t size,
                                                                 const uint8_t* reference, uint8_t* destination,
                                                                 int32_t height) {
  return dcpt_ubb_frame(picture, size, reference, destination, RVF5_WIDTH, height);
}
