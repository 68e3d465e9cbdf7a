// Picture file formats read into drawing surfaces: 8-bit BMP, 8-bit PCX and
// the 16-bit TGA of the world atlas.  Decoders check every size, offset and
// run against the file and return a picture or an error; encoders write the
// same formats (the sample data writer and the tests use them).
//
// Pictures hold their rows top row first, `width` pixels per row; the
// surface loaders copy them into bottom-up surfaces with their own pitch (a
// TGA is decoded straight into its surface).
//
// What the readers accept (files of other writers too):
// - BMP: 8 bits, uncompressed; a colour table of "colours used" entries (0 =
//   256) and pixels at the header's pixel offset (other writers put fewer
//   colours or a gap there); rows padded to 4 bytes; height may be negative
//   (top-down rows).
// - PCX: version 5, 8 bits in one plane, RLE; a run that passes the end of a
//   line is cut there, the padding of each line (bytes per line - width) is
//   dropped; the palette is the last 768 bytes of the file, after a 0x0C mark.
// - TGA: uncompressed true colour (type 2), 1440 x 720; 16 bits kept as they
//   are, 24 and 32 bits reduced to RGB555; bottom-up or top-down rows.  The
//   first byte of the pixels is then set to 0, as for every picture loaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace images {

enum class Error {
  kNone,
  kShort,     // the file ends before what its header announces
  kFormat,    // not this format, or a variant the reader does not take
  kSize,      // dimensions out of range or not the expected ones
};

struct Picture8 {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;            // width x height, top row first
  std::vector<uint8_t> palette = std::vector<uint8_t>(1024, 0);  // RGBQUAD[256]
};

struct Picture16 {
  int32_t width = 0, height = 0;
  std::vector<uint16_t> pixels;  // RGB555, width x height, top row first
};

constexpr int32_t kMaxSide = 16384;
constexpr int32_t kAtlasWidth = 1440;
constexpr int32_t kAtlasHeight = 720;

Error DecodeBMP(const uint8_t* data, size_t size, Picture8* out);
// DecodeBMP's checks on the first `have` bytes of a file of `size` bytes
// (the header and colour table lie before the pixels), for a caller that
// reads the rows into its own: the layout and the palette (RGBQUAD[256]).
struct BMPLayout {
  int32_t width = 0, height = 0;
  bool top_down = false;  // else the bottom row first
  uint32_t pixel_offset = 0;
  size_t stride = 0;  // bytes a row takes in the file
};
Error CheckBMPHeader(const uint8_t* data, size_t have, size_t size, BMPLayout* layout, std::vector<uint8_t>* palette);
Error DecodePCX(const uint8_t* data, size_t size, Picture8* out);
Error DecodeTGA(const uint8_t* data, size_t size, Picture16* out);
// DecodeTGA in two steps, for a caller that decodes into its own rows: the
// checks, giving the size; then the pixels of a file that passed them, row y
// of the picture at top + y * stride.
Error CheckTGA(const uint8_t* data, size_t size, int32_t* width, int32_t* height);
void DecodeTGARows(const uint8_t* data, uint16_t* top, ptrdiff_t stride);
// CheckTGA on the 18 header bytes alone, for a file of `size` bytes.
Error CheckTGAHeader(const uint8_t* header, size_t size, int32_t* width, int32_t* height);
// Whether the pixels of a file that passed the checks are, as they stand,
// the rows of a 16-bit surface (bottom row first, little-endian RGB555):
// they can then be read straight into it.
bool TGARowsAreSurfaceRows(const uint8_t* header);

// BMP as the game writes it: 14 + 40 + 1024 bytes of headers, rows padded
// to 4 bytes, bottom-up.
std::vector<uint8_t> EncodeBMP(const Picture8& pic);
// PCX version 5, 8 bits, one plane, RLE, bytes per line = width rounded up
// to even, palette after the 0x0C mark.
std::vector<uint8_t> EncodePCX(const Picture8& pic);
// TGA type 2, 16 bits, bottom-up, no identification field.
std::vector<uint8_t> EncodeTGA(const Picture16& pic);

}  // namespace images
