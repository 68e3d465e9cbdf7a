// The two frame decoders of RVF videos.
//
// UBB2 (version 5): 8-bit palette-indexed pictures coded as strips of 2, 3
// or 4 rows.  The picture buffers are `width` bytes a row and hold one spare
// row above the picture and three below; `reference` and `destination`
// point at row 0 of the picture.  Widths 320, 500 and 640 are decoded.
//
// RVF6 (version 6): 512 x 408 pictures of 16-bit pixels (RGB565 or RGB555,
// chosen by the set-up entry that ran last), rows of 1024 bytes.
//
// Both decoders check what they read: a payload that would read outside
// itself or outside a picture, or that breaks the format, stops the picture
// at that point and the call returns -1 (pixels written before stay).  A
// well-formed payload returns 0.
#pragma once

#include <cstdint>

#ifndef GL_EXPORT
#define GL_EXPORT extern "C" __attribute__((visibility("default")))
#endif

#define UBB2_SPARE_ROWS_ABOVE 1
#define UBB2_SPARE_ROWS_BELOW 3

#define RVF6_WIDTH 512
#define RVF6_HEIGHT 408
#define RVF6_PICTURE_BYTES (RVF6_WIDTH * RVF6_HEIGHT * 2)

// One UBB2 picture of `payload_size` bytes into `destination`, reading the
// previous picture from `reference`; `height` is the picture's row count.
GL_EXPORT int dcpt_ubb_frame(const uint8_t* payload, uint32_t payload_size, const uint8_t* reference,
                             uint8_t* destination, int32_t width, int32_t height);

// RVF6 set-up: the fixed tables for RGB565 or RGB555 output.
GL_EXPORT void RVF6_Init_All_16();
GL_EXPORT void RVF6_Init_All_15();
// One RVF6 frame of `frame_size` bytes; `second`, when not null, receives a
// copy of the decoded picture.  Pictures are RVF6_PICTURE_BYTES long.
GL_EXPORT int RVF6_Decompression(const void* frame, uint32_t frame_size, const void* reference,
                                 void* destination, void* second);
// Does nothing.
GL_EXPORT void RVF6_Decompression_Warp(int32_t a, int32_t b);

// The library's exports of the RVF6 set-up and the warp entry.
GL_EXPORT void GL_RVF6_Init_All_16();
GL_EXPORT void GL_RVF6_Init_All_15();
GL_EXPORT void GL_RVF6_Decompression_Warp(int32_t a, int32_t b);

// Tables shared with the encoders and the tests.
namespace vorn::rvf6 {
// Zigzag order: position k of the coded sequence is natural position
// zigzag()[k].
const uint8_t* zigzag();
// The base quantiser tables (natural order): luminance, chrominance.
const uint8_t* base_luma();
const uint8_t* base_chroma();
// The quantiser Q (8..255, natural order) of quality 0..100 (0 counts as 1).
void quantiser(int quality, uint16_t luma[64], uint16_t chroma[64]);
// Spiral displacement of index i (0..4095), as (dx, dy).
void spiral_displacement(int index, int* dx, int* dy);
}  // namespace vorn::rvf6
