// Flat interface of the 3D face engine: a caller binds a 16-bit pixel
// buffer once, asks for a head (random or from a stored face code), renders
// frames of it.  The drawing surface's face entry points forward here.
//
// Results of the head builders: 0 success, -1 or -2 failure.
#pragma once

#include <cstdint>

extern "C" {
// Binds the target: width and height in pixels, the RGB555 pixel buffer
// (width pixels per row), a 256-entry colour table of 4-byte entries (blue,
// green, red, reserved) and the mode byte (stored only).  Marks that no head
// is loaded.
void Cvisage_init(int32_t width, int32_t height, void* pixels, void* colours, uint8_t mode);
// Frees the loaded head, if any, and the kept names; safe when nothing was built.
void Cvisage_fin();
// Draws a random face code into code (28 bytes), then builds and loads the head.
int32_t Cvisage_GenVisageMob(uint8_t* code, int32_t sex, int32_t age_bit, int32_t ethnic_group,
                             int32_t variation, const char* face_texture, const char* hair_texture);
// Builds and loads the head of a stored face code (28 bytes).
int32_t Cvisage_GenMob(const uint8_t* code, const char* face_texture, const char* hair_texture);
// Renders one frame of the loaded head into the bound buffer (the byte has no effect).
void Cvisage_NewFrame(uint8_t frame);
}
