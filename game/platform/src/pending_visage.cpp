// Stand-ins for the face engine until it is built: no head can be made.
// The engine's own definitions replace these at link time.
#include "faces3d/visage.h"

extern "C" {
__attribute__((weak)) void Cvisage_init(int32_t, int32_t, void*, void*, uint8_t) {}
__attribute__((weak)) void Cvisage_fin() {}
__attribute__((weak)) int32_t Cvisage_GenVisageMob(uint8_t*, int32_t, int32_t, int32_t, int32_t,
                                                   const char*, const char*) {
  return -1;
}
__attribute__((weak)) int32_t Cvisage_GenMob(const uint8_t*, const char*, const char*) { return -1; }
__attribute__((weak)) void Cvisage_NewFrame(uint8_t) {}
}
