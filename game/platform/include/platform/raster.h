// Raster routines: the inner loops behind CBitmap.
//
// Every routine works on raw pixel addresses.  Surfaces are bottom-up: a
// routine is given the address of the top row (or of its first pixel) and
// walks down the picture by SUBTRACTING the pitch (row length in pixels).
// 8-bit routines write colour indices, 16-bit ones RGB555 values, mostly
// looked up in a 256-entry colour table.
//
// Sprites are given as the address of their 8-byte header plus the number of
// bytes that may be read from there (the rest of the bank image): the
// decoders stop at the end of that span, so a broken stream never reads out
// of bounds.  Clip rectangles have right and bottom INCLUSIVE and must lie
// inside the surface (CBitmap limits them first).
//
// Choices the design leaves open, made once here:
// - stretched blitters truncate: destination size = source size x 65536 /
//   step (rounded down), source pixel = (destination offset x step) >> 16;
// - _AffSprStrtrans draws its opaque pixels on one square of a checkerboard
//   (destination (x + y) even), the usual 8-bit translucency;
// - the 8-bit atlas darkening table maps index i to i >> 1 unless the caller
//   sets another one with SetTableAssombrir;
// - the fractional-zoom atlas draws no borders;
// - _Taches16 indexes the caller's table by the 5-bit luminance (0..31);
// Module scratch (16.16 accumulators, decoded sprites) makes them main-thread
// only.
#pragma once

#include <cstddef>
#include <cstdint>

// Clip rectangle of the raster routines: right and bottom inclusive.
struct RasterClip {
  int32_t left, top, right, bottom;
};

// RGB555 intensity helpers.
inline uint16_t Half555(uint16_t c) { return static_cast<uint16_t>((c >> 1) & 0x7DEF); }
inline uint16_t Quarter555(uint16_t c) { return static_cast<uint16_t>((c >> 2) & 0x1CE7); }

// n 16-bit pixels of one value, stored 16 bytes at a time.
void Fill16(uint16_t* p, size_t n, uint16_t value);

// --- memory and arithmetic -------------------------------------------------
// _CopyMem and the two fractions are not called by the game (it moves with
// the standard library and scales in floating point).
// Overlap-safe move of `bytes` bytes.
void _CopyMem(const void* source, void* destination, uint32_t bytes);
// value x fraction / 65536; the value unchanged when the fraction is 0xFFFF.
int32_t _PourFFFF(int32_t value, uint32_t fraction);
// part x 65536 / whole (0 when whole is 0), saturated to 32 bits.
int32_t _GetPourFFFF(int32_t part, int32_t whole);
// Squared distance between two cells given as linear indices on a grid of
// `width` columns (0 when width is not positive).
int32_t _GetDist(int32_t a, int32_t b, int32_t width);

// --- lines, frames, boxes -------------------------------------------------
void _VertiLine(uint8_t* p, int32_t pitch, int32_t n, uint8_t colour);
void _V_Line16(uint16_t* p, int32_t pitch, int32_t n, uint8_t index, const uint16_t* table);
void _HorizLine(uint8_t* p, int32_t n, uint8_t colour);
void _H_Line16(uint16_t* p, int32_t n, uint8_t index, const uint16_t* table);
// Complete one-pixel outline of a w x h rectangle whose top-left pixel is p
// (not called by the game, whose frames are drawn by CBitmap::AffCadre).
void _Cadre(uint8_t* p, int32_t pitch, int32_t w, int32_t h, uint8_t colour);
void _Box(uint8_t* p, int32_t pitch, int32_t w, int32_t h, uint8_t colour);
void _Box16(uint16_t* p, int32_t pitch, int32_t w, int32_t h, uint8_t index, const uint16_t* table);
// p = ((p AND mask) OR value) + add, modulo 256.
void _BoxRop(uint8_t* p, int32_t pitch, int32_t w, int32_t h, uint8_t mask, uint8_t value,
             uint8_t add);
// Highlight: +7 on each 5-bit channel, saturated at 31.
void _BoxRop16(uint16_t* p, int32_t pitch, int32_t w, int32_t h);

// --- block copies within one surface ---------------------------------------
// Source and destination are the top-left pixels of the blocks.  G copies
// each row from its last pixel (right to left), D from its first; B walks
// the rows downward in the picture, H upward (from the block's last row).
void _CopyBlocGB(const uint8_t* src, uint8_t* dst, int32_t pitch, int32_t w, int32_t h);
void _CopyBlocDB(const uint8_t* src, uint8_t* dst, int32_t pitch, int32_t w, int32_t h);
void _CopyBlocGH(const uint8_t* src, uint8_t* dst, int32_t pitch, int32_t w, int32_t h);
void _CopyBlocDH(const uint8_t* src, uint8_t* dst, int32_t pitch, int32_t w, int32_t h);
void _CopyGB16(const uint16_t* src, uint16_t* dst, int32_t pitch, int32_t w, int32_t h);
void _CopyDB16(const uint16_t* src, uint16_t* dst, int32_t pitch, int32_t w, int32_t h);
void _CopyGH16(const uint16_t* src, uint16_t* dst, int32_t pitch, int32_t w, int32_t h);
void _CopyDH16(const uint16_t* src, uint16_t* dst, int32_t pitch, int32_t w, int32_t h);

// --- translation and scaled copy ------------------------------------------
// Not called by the game, which shades and scales through CBitmap.
// w x h pixels from an 8-bit source through table[] at half intensity.
void _Trans(uint16_t* dst, int32_t dst_pitch, const uint8_t* src, int32_t src_pitch, int32_t w,
            int32_t h, const uint16_t* table);
// w x h pixels from a 16-bit source at quarter intensity.
void _Trans16(uint16_t* dst, int32_t dst_pitch, const uint16_t* src, int32_t src_pitch, int32_t w,
              int32_t h);
// n destination bytes from src with a 16.16 step (source span must hold
// ((n - 1) x step >> 16) + 1 bytes).
void _Copy1(uint8_t* dst, const uint8_t* src, int32_t n, uint32_t step);

// --- sprites -----------------------------------------------------------------
// A sprite: address of its header and the bytes readable from there.
struct SpriteRef {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// Run-encoded sprite, hot spot at (x, y).  8-bit: colour offset added to
// every drawn value.  16-bit: table[value].
void _AffSpr(int32_t x, int32_t y, const RasterClip& clip, int32_t pitch, SpriteRef spr,
             uint8_t* top, uint8_t colour_offset);
void _AffSpr16(int32_t x, int32_t y, const RasterClip& clip, int32_t pitch, SpriteRef spr,
               uint16_t* top, const uint16_t* table);
// Isometric-encoded sprite on a 16-bit surface.
void _AffSprIso(int32_t x, int32_t y, const RasterClip& clip, int32_t pitch, SpriteRef spr,
                uint16_t* top, const uint16_t* table);
// Stretched run-encoded sprites; steps are 16.16 source pixels per
// destination pixel (65536 = 1:1, 32768 = twice as large).
void _AffSprStr(int32_t x, int32_t y, const RasterClip& clip, int32_t pitch, SpriteRef spr,
                uint8_t* top, uint32_t step_x, uint32_t step_y, uint8_t colour_offset);
void _SprStr16(int32_t x, int32_t y, const RasterClip& clip, int32_t pitch, SpriteRef spr,
               uint16_t* top, uint32_t step_x, uint32_t step_y, const uint16_t* table);
void _AffSprStrtrans(int32_t x, int32_t y, const RasterClip& clip, int32_t pitch, SpriteRef spr,
                     uint8_t* top, uint32_t step_x, uint32_t step_y);
// 16-bit translucent stretch: each opaque pixel averaged with the destination.
void _SprStr16trans(int32_t x, int32_t y, const RasterClip& clip, int32_t pitch, SpriteRef spr,
                    uint16_t* top, uint32_t step_x, uint32_t step_y, const uint16_t* table);
// Under every opaque pixel, the 8-bit destination d becomes table[d] (low byte).
void _ConvSprStr(int32_t x, int32_t y, const RasterClip& clip, int32_t pitch, SpriteRef spr,
                 uint8_t* top, uint32_t step_x, uint32_t step_y, const uint16_t* table);
// Under every opaque pixel, the 16-bit destination becomes table[luminance]
// (luminance 0..31 from its channels, weights 19595, 38470, 7471).
void _Taches16(int32_t x, int32_t y, const RasterClip& clip, int32_t pitch, SpriteRef spr,
               uint16_t* top, uint32_t step_x, uint32_t step_y, const uint16_t* table);
uint8_t Luminance555(uint16_t c);

// --- atlas -------------------------------------------------------------------
// The world atlas: a picture of two pixels per cell in each direction over a
// cell map of kAtlasCols x kAtlasRows 16-bit cells (state in bits 8-13).
constexpr int32_t kAtlasCols = 720;
constexpr int32_t kAtlasRows = 360;
constexpr uint16_t kBorderColour = 0x03FF;

template <class Pixel>
struct AtlasSource {
  const Pixel* picture = nullptr;  // first pixel of the picture's top row (rows go down by -pitch)
  int32_t picture_pitch = 0;       // in pixels (1440 for the world atlas)
  int32_t picture_rows = 0;        // rows held by the picture (720)
  const uint16_t* cells = nullptr; // the whole cell map, kAtlasCols x kAtlasRows
  int32_t first_cell = 0;          // row x kAtlasCols + column of the first cell drawn
  const uint8_t* shown = nullptr;  // one byte per state (64), non-zero = shown
  const uint8_t* border = nullptr; // one byte per state (64), non-zero = bordered (16-bit)
};

// Destination: the first pixel to draw (top-left), its pitch, and the size
// in destination pixels.  Columns wrap around the map; rows past the last
// cell row are not drawn.
void _AffMap2_16(const AtlasSource<uint16_t>& src, uint16_t* dst, int32_t dst_pitch, int32_t w,
                 int32_t h);
void _AffMap4_16(const AtlasSource<uint16_t>& src, uint16_t* dst, int32_t dst_pitch, int32_t w,
                 int32_t h);
void _AffMap1_16(const AtlasSource<uint16_t>& src, uint16_t* dst, int32_t dst_pitch, int32_t w,
                 int32_t h, uint32_t step_x, uint32_t step_y);
// The 8-bit atlas routines and their darkening table: not called by the
// game, whose map is 16-bit.
void _AffMap2(const AtlasSource<uint8_t>& src, uint8_t* dst, int32_t dst_pitch, int32_t w,
              int32_t h);
void _AffMap4(const AtlasSource<uint8_t>& src, uint8_t* dst, int32_t dst_pitch, int32_t w,
              int32_t h);
void _AffMap1(const AtlasSource<uint8_t>& src, uint8_t* dst, int32_t dst_pitch, int32_t w,
              int32_t h, uint32_t step_x, uint32_t step_y);
// 8-bit darkening table of the 8-bit atlas routines (null: back to i >> 1).
void SetTableAssombrir(const uint8_t* table256);
// True when the cell's state is border-marked and one of its four
// neighbours is not (rows clamped, columns wrapped within the row).
bool AtlasBorderCell(const uint16_t* cells, int32_t cell, const uint8_t* border);
inline int32_t AtlasState(uint16_t cell) { return (cell >> 8) & 0x3F; }
