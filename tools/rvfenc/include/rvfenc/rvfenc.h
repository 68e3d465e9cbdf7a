// Encoders of the RVF video format: UBB2 and RVF6 pictures, DPCM sound and
// the container writer.  The encoders are lossless (UBB2) or close to the
// source (RVF6) and keep to what the decoders accept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vorn/gl_codecs.h"

namespace rvfenc {

// ---- UBB2 ----
// One picture of `width` x `height` 8-bit pixels against the previous one
// (both without spare rows).  Uses skips, fills, block copies from the
// previous picture (vector window 0, plain or mirrored) and from the rows
// above (16-bit offsets), literal columns and runs.
std::vector<uint8_t> encode_ubb2(const uint8_t* previous, const uint8_t* current, int width, int height);

// ---- RVF6 ----
struct Rgb {
  uint8_t r, g, b;
};
// A 512 x 408 picture, top row first.
using Picture = std::vector<Rgb>;

// Successive frames of one clip.  Each frame is decoded after it is made,
// and the decoded picture is the reference of the next one.
class Rvf6Encoder {
 public:
  explicit Rvf6Encoder(int quality = 75);
  // An intra frame: DCT-coded blocks, and copies within the picture for
  // blocks that repeat an earlier one exactly.
  std::vector<uint8_t> intra(const Picture& picture);
  // An inter frame: co-located, spiral and long-vector copies (whole blocks
  // or quarters) where they match, DCT-coded blocks elsewhere.  `motion`
  // lists displacements (dx, dy) worth trying, the picture's own motion.
  std::vector<uint8_t> inter(const Picture& picture, const std::vector<std::pair<int, int>>& motion = {});
  // The decoded picture (RGB565) of the last frame.
  const std::vector<uint16_t>& decoded() const { return decoded_; }
  // Rows from `row` (a multiple of 8) down form a still band: inter frames
  // leave its blocks as they are and never copy from it, and intra frames
  // code every block by its DCT, so that the band's blocks can be coded on
  // their own (rvf6_block_symbols) and spliced into the intra frame.
  void set_still_band(int row) { band_ = row; }

 private:
  std::vector<uint8_t> frame(const Picture& picture, bool intra, const std::vector<std::pair<int, int>>& motion);
  int quality_;
  int band_ = RVF6_HEIGHT;
  std::vector<uint16_t> decoded_, scratch_;
};

// The coefficient symbols of every block of block rows first..last - 1 of
// `picture`, each coded by its DCT at `quality`, in decode order.
std::vector<std::vector<uint8_t>> rvf6_block_symbols(const Picture& picture, int quality, int first, int last);
// An intra frame whose every block is DCT-coded, from the symbols of all
// 3264 blocks in decode order.
std::vector<uint8_t> rvf6_intra_payload(int quality, const std::vector<std::vector<uint8_t>>& blocks);

// Bit stream of the block types: 32-bit little-endian words filled from bit
// 31 down; the last word is completed with zeros.
class BitWriter {
 public:
  void put(unsigned value, int count);  // most significant bit first
  std::vector<uint8_t> bytes() const;

 private:
  std::vector<uint32_t> words_;
  int used_ = 32;
};

// Assembles an RVF6 payload from its five streams.
std::vector<uint8_t> rvf6_payload(int32_t quality_word, const BitWriter& bits, const std::vector<uint16_t>& vectors,
                                  const std::vector<uint16_t>& spiral_indices, const std::vector<uint8_t>& symbols);

// Spiral index of displacement (dx, dy), both -31..32.
int spiral_index(int dx, int dy);

// ---- sound ----
// The delta table used by the encoder: 256 steps, small near 0 and growing.
std::vector<int16_t> dpcm_table();
// Codes for 16-bit samples (one channel, or interleaved left/right); the
// predictors carry over between calls through `state` (one per channel).
std::vector<uint8_t> encode_dpcm(const int16_t* samples, size_t count, int channels, const std::vector<int16_t>& table,
                                 int16_t state[2]);

// ---- container ----
class RvfWriter {
 public:
  // tag "UBB2" or "RVF6".
  RvfWriter(const char tag[4], int width, int height);
  // Chunks of the next frame block, in order; end_frame closes the block.
  void palette(int first, int end, const uint8_t* rgb6);  // (end - first) triplets 0..63
  void delta_table(const std::vector<int16_t>& table);
  void sound(const std::vector<uint8_t>& codes);
  void picture(const std::vector<uint8_t>& payload);
  void chunk(const char tag[2], uint16_t parameter, const std::vector<uint8_t>& data);
  void end_frame();
  // The whole file (header completed).
  std::vector<uint8_t> finish();
  uint32_t frames() const { return frames_; }

 private:
  std::vector<uint8_t> file_, block_;
  uint32_t frames_ = 0, largest_ = 0;
};

}  // namespace rvfenc
