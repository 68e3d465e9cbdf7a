// Uncompressed TGA images (types 1 colour-mapped, 2 true-colour, 3 grey)
// into and from caller buffers, through the file layer.  Buffers are always
// top-down rows of width x bytes-per-pixel (depth 15 counts as 16 bits).
// One header and one 768-byte palette (256 x B, G, R) are kept: reads fill
// them, GL_SetTgaInfo prepares them for GL_SaveTga.
#pragma once

#include <compat/win32.h>

#ifndef GL_EXPORT
#define GL_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// Reads the pixels into `buffer`.  With `size` (bytes the buffer holds) a
// larger image is refused; without it, the image must have the size that
// the last GL_LoadTgaInfo or GL_SetTgaInfo reported.  Returns 0, or -1 after
// an error in error mode 3.
GL_EXPORT int32_t GL_LoadTga(LPCSTR name, void* buffer, DWORD size = 0);
// Reads the header and palette only.  Pointers may be null.  1, or 0 on error.
GL_EXPORT int32_t GL_LoadTgaInfo(LPCSTR name, int32_t* x, int32_t* y, int32_t* width, int32_t* height,
                                 int32_t* depth, void* palette);
GL_EXPORT int32_t GL_GetTgaInfo(int32_t* x, int32_t* y, int32_t* width, int32_t* height, int32_t* depth,
                                void* palette);
// Sets origin, size and depth, the descriptor to 32 (top-down) and, at
// depth 8, the palette.
GL_EXPORT int32_t GL_SetTgaInfo(int32_t x, int32_t y, int32_t width, int32_t height, int32_t depth,
                                const void* palette);
// Writes the kept header (type 1 with a 256-entry map at depth 8, else type
// 2), then height x width x bytes-per-pixel bytes, bottom row first when the
// kept descriptor says bottom-up.  Returns 0, or -1 after an error.
GL_EXPORT int32_t GL_SaveTga(LPCSTR name, const void* pixels);
