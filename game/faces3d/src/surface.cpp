// The drawing surface's face entry points (CBitmap, platform/bitmap.h): a
// face surface carries the face renderer, which its destructor ends, and
// the Visage3d_ calls forward to the engine's flat interface.  They live
// here, with the engine, above the surface.
#include <cstddef>

#include "faces3d/visage.h"
#include "platform/bitmap.h"

CBitmap::CBitmap(uint32_t width, uint32_t height, uint32_t usage, uint8_t face_mode) {
  Usage = usage;
  if (width == 0 || height == 0 || width > 16384 || height > 16384) return;
  InitHeader(width, height, 16);
  if (!AllocGlobal((static_cast<size_t>(Width) * Height + Width) * 2)) return;
  bVisage = 1;
  FinVisage = &Cvisage_fin;
  Cvisage_init(static_cast<int32_t>(Width), static_cast<int32_t>(Height), pBits, bmi.bmiColors, face_mode);
}

void CBitmap::Visage3d_init(int32_t width, int32_t height, void* pixels, void* colours) {
  Cvisage_init(width, height, pixels, colours, 0);
}
void CBitmap::Visage3d_fin() { Cvisage_fin(); }
int32_t CBitmap::Visage3d_GenVisageMob(uint8_t* code, int32_t sex, int32_t age_bit, int32_t ethnic_group,
                                       int32_t variation, const char* face_texture, const char* hair_texture) {
  return Cvisage_GenVisageMob(code, sex, age_bit, ethnic_group, variation, face_texture, hair_texture);
}
int32_t CBitmap::Visage3d_GenMob(const uint8_t* code, const char* face_texture, const char* hair_texture) {
  return Cvisage_GenMob(code, face_texture, hair_texture);
}
void CBitmap::Visage3d_NewFrame(uint8_t frame) { Cvisage_NewFrame(frame); }
