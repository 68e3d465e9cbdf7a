// An RVF6 codec library: the RVF6 decoder (512 x 408 pictures) under the
// entries "_RVF6_Init_All_16", "_RVF6_Init_All_15", "_RVF6_Decompression"
// and "_RVF6_Decompression_Warp".
#include "vorn/gl_codecs.h"

#define RVF6_CODEC_EXPORT extern "C" __attribute__((visibility("default")))

RVF6_CODEC_EXPORT void _RVF6_Init_All_16() { RVF6_Init_All_16(); }
RVF6_CODEC_EXPORT void _RVF6_Init_All_15() { RVF6_Init_All_15(); }
// (frame, its size, reference, destination, second output or null)
RVF6_CODEC_EXPORT int _RVF6_Decompression(const void* frame, uint32_t size, const void* reference, void* destination,
                                          void* second) {
  return RVF6_Decompression(frame, size, reference, destination, second);
}
#ifndef RVF6_CODEC_WITHOUT_WARP
RVF6_CODEC_EXPORT void _RVF6_Decompression_Warp(int32_t a, int32_t b) { RVF6_Decompression_Warp(a, b); }
#endif
