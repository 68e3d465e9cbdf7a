// Sprite-bank formats: the sprite header, the two pixel encodings, the bank
// image (offset table + sprites), the ".hif" file and the ".P16" colour
// table.  The checkers here are what the loader runs on every sprite of a
// bank; the encoders are what the sample data writer and the tests use, so
// readers and writers share one definition of the format.
//
// Sprite: width word (bits 0-14 width, bit 15 set = drawable), height,
// hot x, hot y (16-bit each), then the pixels:
// - run encoding: PackBits over the whole sprite, rows top-down; c < 0x80:
//   c + 1 literal bytes; c >= 0x80: one byte repeated 257 - c times; runs
//   cross row ends; 0 is transparent;
// - isometric encoding: a table of one 16-bit offset per row (from the
//   table's start), each row a list of segments {skip s, g, 4g colours, n,
//   n colours}; skip 255 ends the row, the next byte k moves k rows down and
//   the next row's data starts 2k bytes after the 255.  The writer uses k = 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/raster.h"

namespace sprites {

constexpr uint32_t kHeaderNoPalette = 4;
constexpr uint32_t kHeaderPalette = 1028;
constexpr size_t kP16Bytes = 512;
// A colour table file of more is no colour table.
constexpr uint64_t kLargestP16 = 64 * 1024;

struct Header {
  int32_t width = 0;      // bits 0-14 of the width word
  bool drawable = false;  // bit 15 of the width word
  int32_t height = 0;
  int32_t hot_x = 0;      // signed 16-bit
  int32_t hot_y = 0;
};

// False when fewer than 8 bytes are readable.
bool ReadHeader(SpriteRef spr, Header* out);

// Walks a run stream from `p` to `end`, reporting each run clipped to
// `total` pixels: fn(pos, count, literal bytes or nullptr, repeated value).
// Stops at the end of the stream, at `total`, or once pos >= stop.
// Returns the number of pixels the stream covered.
template <class Fn>
inline int64_t WalkRuns(const uint8_t* p, const uint8_t* end, int64_t total, int64_t stop, Fn&& fn) {
  int64_t pos = 0;
  while (pos < total && pos < stop && p < end) {
    uint8_t c = *p++;
    if (c < 0x80) {
      int64_t n = c + 1;
      if (n > end - p) n = end - p;  // a literal cut by the end of the data
      if (n > total - pos) n = total - pos;
      if (n > 0) fn(pos, n, p, uint8_t{0});
      p += n;
      pos += n;
      if (n < c + 1) break;
    } else {
      if (p >= end) break;
      int64_t n = 257 - c;
      uint8_t v = *p++;
      if (n > total - pos) n = total - pos;
      fn(pos, n, static_cast<const uint8_t*>(nullptr), v);
      pos += n;
    }
  }
  return pos;
}

// A run-encoded sprite whose stream covers all its pixels inside the span.
bool CheckRunSprite(SpriteRef spr);
// An isometric sprite whose row table and segments lie inside the span.
bool CheckIsoSprite(SpriteRef spr);

// Decodes a run-encoded sprite into width x height bytes (top row first);
// pixels the stream does not reach stay 0.  With `max_rows` given, only the
// first max_rows rows are decoded.  False without a valid header.
bool DecodeRunSprite(SpriteRef spr, std::vector<uint8_t>* out, Header* hdr = nullptr,
                     int64_t max_rows = -1);
// Rows of a run-encoded sprite that its stream reaches (the rest are
// transparent), without decoding.
int64_t RunSpriteRows(SpriteRef spr);

// Encoders: pixels are width x height colour indices, top row first, 0
// transparent.
std::vector<uint8_t> EncodeRunSprite(int32_t w, int32_t h, int32_t hot_x, int32_t hot_y,
                                     const uint8_t* pixels);
std::vector<uint8_t> EncodeIsoSprite(int32_t w, int32_t h, int32_t hot_x, int32_t hot_y,
                                     const uint8_t* pixels);

// The bank image: 32-bit offsets (from the image start), then the sprites.
std::vector<uint8_t> BuildBankImage(const std::vector<std::vector<uint8_t>>& sprites);
// A ".hif" file: header size 1028 with the palette (1024 bytes, RGBQUAD
// blue, green, red, reserved) or 4 without one.
std::vector<uint8_t> BuildBankFile(const uint8_t* palette1024, const std::vector<uint8_t>& image);
// A ".P16" file from 256 RGB555 values.
std::vector<uint8_t> BuildP16(const uint16_t* table256);

// Sprite count of a bank image: its first offset / 4, at most the offsets
// the image holds; -1 when it has no first offset.  Sprites are checked
// where they are drawn, not here.
int32_t CheckBankImage(const uint8_t* image, size_t size);

// RGBQUAD (blue, green, red) to RGB555.
inline uint16_t To555(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<uint16_t>(((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3));
}

}  // namespace sprites
