// The face interface: the flat functions through which the game draws its
// advisers' talking heads.  A caller binds a 16-bit RGB555 pixel buffer
// once (`Cvisage_init`), asks for a head (a new random one,
// `Cvisage_GenVisageMob`, or one rebuilt from a stored 28-byte face code,
// `Cvisage_GenMob`), renders frames of it (`Cvisage_NewFrame`) and turns the
// camera.  One head exists at a time.
//
// The head builders return 0 for success (not 1, whatever older notes on
// the drawing surface say), -1 when the engine cannot start or a texture
// map does not load, -2 when a data file of the faces is missing or broken
// or the head's scene does not load.  After a failure no head is shown:
// `Cvisage_NewFrame` draws nothing until a later build succeeds.
//
// Files: the face texture name (for example "asia_h.bmp") names the head's
// scene files by its base ("asia_h.cfg", "asia_h.scn"); they, the textures,
// the head models "homme.msh" and "femme.msh" and the ethnic tables
// "ethnih.etd" and "ethnif.etd" are read in the faces' data folder
// (faces3d/datafiles.h: the data disc root unless the game sets another).
#pragma once

#include <cstdint>

extern "C" {
// Binds the target: width and height in pixels, the RGB555 pixel buffer
// (width pixels per row, the engine's top line first), a 256-entry colour
// table of 4-byte entries (blue, green, red, reserved) that receives the
// engine palette, and the mode byte (stored only).  A head still loaded is
// released.
void Cvisage_init(int32_t width, int32_t height, void* pixels, void* colours, uint8_t mode);
// Releases the loaded head, if any, and the kept names; safe when nothing was built.
void Cvisage_fin();
// Draws a random face code into code (28 bytes) for the sex (0 a man), age
// bit, ethnic group (0..5) and variation (0..14), then builds the head.
int32_t Cvisage_GenVisageMob(uint8_t* code, int32_t sex, int32_t age_bit, int32_t ethnic_group,
                             int32_t variation, const char* face_texture, const char* hair_texture);
// Builds the head of a stored face code (28 bytes).
int32_t Cvisage_GenMob(const uint8_t* code, const char* face_texture, const char* hair_texture);
// Renders one frame of the loaded head into the bound buffer (the byte has no effect).
void Cvisage_NewFrame(uint8_t frame);
// The camera's angles, 16-bit turns (0x10000 a full turn): X turns the head
// left and right, Z up and down, Y tilts it.  Get returns the angle
// sign-extended; Put keeps the low 16 bits of its argument.
int32_t Cvisage_Get_Obs_X();
void Cvisage_Put_Obs_X(int32_t angle);
int32_t Cvisage_Get_Obs_Y();
void Cvisage_Put_Obs_Y(int32_t angle);
int32_t Cvisage_Get_Obs_Z();
void Cvisage_Put_Obs_Z(int32_t angle);
// Writes an engine palette (256 x red, green, blue, 6-bit) into a colour
// table (256 x blue, green, red, reserved; the reserved byte is kept).
void ConvertPalette(const uint8_t* palette, uint8_t* colours);
}
