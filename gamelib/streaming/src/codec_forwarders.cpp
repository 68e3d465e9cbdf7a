// The build's exports under the names of the library's RVF6 entries,
// forwarding to the bound codec library (nothing, or -1, while unbound).
// Kept apart: nothing inside the build calls them.
#include "streaming_internal.h"

GL_EXPORT void GL_RVF6_Init_All_16() {
  if (vorn::stream::rvf6_entries().init16) vorn::stream::rvf6_entries().init16();
}
GL_EXPORT void GL_RVF6_Init_All_15() {
  if (vorn::stream::rvf6_entries().init15) vorn::stream::rvf6_entries().init15();
}
GL_EXPORT int GL_RVF6_Decompression(const void* frame, uint32_t frame_size, const void* reference, void* destination,
                                    void* second) {
  if (!vorn::stream::rvf6_entries().decompression) return -1;
  return vorn::stream::rvf6_entries().decompression(frame, frame_size, reference, destination, second);
}
GL_EXPORT void GL_RVF6_Decompression_Warp(int32_t a, int32_t b) {
  if (vorn::stream::rvf6_entries().warp) vorn::stream::rvf6_entries().warp(a, b);
}
