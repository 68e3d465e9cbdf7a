// BMP, PCX and TGA codecs (see images.h for what each reader takes).
#include "platform/images.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include <compat/bytes.h>

#include "platform/sprites.h"

namespace images {

// ---- BMP ----------------------------------------------------------------------

Error CheckBMPHeader(const uint8_t* d, size_t have, size_t size, BMPLayout* layout, std::vector<uint8_t>* palette) {
  // have is how many bytes of the file are at hand and size is its full length, so a header can be
  // checked from a prefix. The palette must lie within the prefix, while the pixel rows are
  // checked only against size.
  have = std::min(have, size);
  if (!d || have < 54) return Error::kShort;
  if (d[0] != 'B' || d[1] != 'M') return Error::kFormat;
  // The 14-byte file header plus a 40-byte info header make the 54 bytes required; fields are read
  // little-endian from offset 10 on.
  compat::ByteReader r(d, have);
  r.skip(10);
  uint32_t pixel_offset = r.u32();
  uint32_t info_size = r.u32();
  int32_t width = r.i32();
  int32_t height = r.i32();
  uint16_t planes = r.u16();
  uint16_t bits = r.u16();
  uint32_t compression = r.u32();
  // Skips the image size and the two resolution fields to reach the count of colours used.
  r.skip(12);
  uint32_t colours = r.u32();
  // Only uncompressed, 8-bit, single-plane pictures are accepted.
  if (info_size < 40 || planes != 1 || bits != 8 || compression != 0) return Error::kFormat;
  // A negative height marks rows stored top first. The height is widened to 64 bits before
  // negation, so the most negative value cannot overflow; it is then refused by the kMaxSide test.
  bool top_down = height < 0;
  int64_t h = top_down ? -int64_t{height} : height;
  if (width <= 0 || width > kMaxSide || h == 0 || h > kMaxSide) return Error::kSize;
  if (colours == 0) colours = 256;
  if (colours > 256) return Error::kFormat;
  // The colour table follows the 14-byte file header and an info header of any size, and it must
  // end before the pixels start.
  uint64_t table = 14 + uint64_t{info_size};
  if (table + 4 * uint64_t{colours} > have || table + 4 * uint64_t{colours} > pixel_offset)
    return Error::kShort;
  // Rows are padded to a multiple of 4 bytes, so width 5 gives a stride of 8.
  uint64_t stride = (uint64_t(width) + 3) & ~uint64_t{3};
  if (pixel_offset + stride * uint64_t(h) > size) return Error::kShort;
  *layout = {width, static_cast<int32_t>(h), top_down, pixel_offset, static_cast<size_t>(stride)};
  // Entries past the stated colour count stay zero. Each entry keeps the file's byte order, with
  // its fourth byte cleared.
  palette->assign(1024, 0);
  for (uint32_t i = 0; i < colours; ++i) {
    std::copy(d + table + 4 * i, d + table + 4 * i + 3, palette->data() + 4 * i);
  }
  return Error::kNone;
}

Error DecodeBMP(const uint8_t* d, size_t size, Picture8* out) {
  BMPLayout l;
  // The whole buffer serves as both the bytes at hand and the file size.
  if (const Error e = CheckBMPHeader(d, size, size, &l, &out->palette); e != Error::kNone) return e;
  out->width = l.width;
  out->height = l.height;
  out->pixels.resize(size_t(l.width) * size_t(l.height));
  for (int64_t y = 0; y < l.height; ++y) {
    // Output rows always run top first, so a bottom-up file's last stored row becomes row 0.
    int64_t file_row = l.top_down ? y : l.height - 1 - y;
    const uint8_t* src = d + l.pixel_offset + file_row * l.stride;
    std::copy(src, src + l.width, out->pixels.data() + y * l.width);
  }
  return Error::kNone;
}

// pic.palette must hold 1024 bytes, and 256 entries of 3 bytes plus a zero are written. The
// headers and table take 14 + 40 + 1024 = 1078 bytes before the pixels.
std::vector<uint8_t> EncodeBMP(const Picture8& pic) {
  const uint32_t stride = (uint32_t(pic.width) + 3) & ~3u;
  const uint32_t image = stride * uint32_t(pic.height);
  compat::ByteWriter w(1078 + image);
  w.u8('B'), w.u8('M');
  // Width 10 and height 2 give a stride of 12, 24 pixel bytes and a file size of 1102.
  w.u32(1078 + image);
  w.u16(0), w.u16(0);
  w.u32(1078);
  w.u32(40);
  w.i32(pic.width);
  w.i32(pic.height);
  w.u16(1);
  w.u16(8);
  w.u32(0);
  w.u32(image);
  w.u32(0), w.u32(0), w.u32(0), w.u32(0);
  for (int i = 0; i < 256; ++i) {
    w.bytes(pic.palette.data() + 4 * i, 3);
    w.u8(0);
  }
  // A positive height means bottom-up, so the last picture row is written first, each row followed
  // by stride - width zero bytes.
  for (int32_t y = pic.height - 1; y >= 0; --y) {
    w.bytes(pic.pixels.data() + size_t(y) * pic.width, size_t(pic.width));
    w.zeros(stride - uint32_t(pic.width));
  }
  return w.take();
}

// ---- PCX ----------------------------------------------------------------------

Error DecodePCX(const uint8_t* d, size_t size, Picture8* out) {
  // The 128-byte header begins with the PCX mark 10, then version 5.
  if (!d || size < 128) return Error::kShort;
  if (d[0] != 10 || d[1] != 5) return Error::kFormat;
  // The depth is the plane count when a plane has 1 bit, else the bits per
  // pixel; the picture is read as 8-bit either way.
  if ((d[3] == 1 ? d[65] : d[3]) != 8) return Error::kFormat;
  // The window's corners are inclusive, so xmin 0 and xmax 319 give a width of 320.
  int32_t xmin = compat::load_le16(d + 4), ymin = compat::load_le16(d + 6);
  int32_t xmax = compat::load_le16(d + 8), ymax = compat::load_le16(d + 10);
  // bpl is the number of bytes per line and must be at least the width. Bytes past the width are
  // padding, dropped on decode.
  int32_t bpl = compat::load_le16(d + 66);
  if (xmax < xmin || ymax < ymin) return Error::kSize;
  int32_t width = xmax - xmin + 1, height = ymax - ymin + 1;
  if (width > kMaxSide || height > kMaxSide || bpl < width) return Error::kSize;
  // The palette is the last 768 bytes, with or without the mark before it.
  if (size < 128 + 768) return Error::kShort;
  // Pixel data runs from the end of the header up to the palette.
  const uint8_t* pal = d + size - 768;
  const uint8_t* p = d + 128;
  const uint8_t* end = pal;
  // Each data byte gives at most 63 pixels: refuse a header whose picture the
  // data cannot fill before allocating it.
  if (uint64_t(end - p) * 63 < uint64_t(bpl) * uint64_t(height)) return Error::kShort;
  out->width = width;
  out->height = height;
  out->pixels.assign(size_t(width) * size_t(height), 0);
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = out->pixels.data() + size_t(y) * width;
    int32_t i = 0;
    while (i < bpl) {
      if (p >= end) return Error::kShort;
      uint8_t b = *p++;
      int32_t count = 1;
      // A byte with both top bits set starts a run: its low 6 bits give the count and the next
      // byte the value, so C5 07 writes five pixels of 7. Any other byte is a single pixel.
      if (b >= 192) {
        count = b & 63;
        if (p >= end) return Error::kShort;
        b = *p++;
      }
      count = std::min(count, bpl - i);  // a run never passes the line's end
      for (int32_t k = 0; k < count; ++k, ++i)
        if (i < width) row[i] = b;
    }
  }
  // The file's RGB triples become BGR entries with a zero fourth byte, the layout the BMP code
  // uses.
  out->palette.assign(1024, 0);
  for (int i = 0; i < 256; ++i) {
    out->palette[4 * i + 0] = pal[3 * i + 2];
    out->palette[4 * i + 1] = pal[3 * i + 1];
    out->palette[4 * i + 2] = pal[3 * i + 0];
  }
  return Error::kNone;
}

// Writes an 8-bit, single-plane, run-length-encoded PCX, version 5, with a 256-colour palette at
// the end.
std::vector<uint8_t> EncodePCX(const Picture8& pic) {
  // Lines are padded to an even byte count, so width 5 gives 6. The padding stays 0 because each
  // row overwrites only the first width bytes of line.
  const int32_t bpl = (pic.width + 1) & ~1;
  compat::ByteWriter w;
  w.u8(10), w.u8(5), w.u8(1), w.u8(8);
  w.u16(0), w.u16(0);
  w.u16(uint16_t(pic.width - 1)), w.u16(uint16_t(pic.height - 1));
  w.u16(72), w.u16(72);
  // The header's 48-byte palette area is left empty; a reserved 0 and a plane count of 1 follow.
  w.zeros(48);
  w.u8(0);
  w.u8(1);
  w.u16(uint16_t(bpl));
  w.u16(1);
  // 70 header bytes have been written so far, and zeros fill the rest of the 128.
  w.zeros(128 - 70);
  std::vector<uint8_t> line(size_t(bpl), 0);
  for (int32_t y = 0; y < pic.height; ++y) {
    std::copy_n(pic.pixels.data() + size_t(y) * pic.width, pic.width, line.begin());
    for (int32_t i = 0; i < bpl;) {
      int32_t n = 1;
      while (i + n < bpl && n < 63 && line[size_t(i + n)] == line[size_t(i)]) ++n;
      uint8_t v = line[size_t(i)];
      // A count prefix is needed for runs longer than 1 and for a lone value of 192 or more, which
      // would otherwise read as a run marker; a single 200 is written as C1 C8.
      if (n > 1 || v >= 192) w.u8(uint8_t(0xC0 | n));
      w.u8(v);
      i += n;
    }
  }
  // The 0x0C mark precedes the 768-byte palette, which is stored back as RGB triples.
  w.u8(0x0C);
  for (int i = 0; i < 256; ++i) {
    w.u8(pic.palette[4 * i + 2]);
    w.u8(pic.palette[4 * i + 1]);
    w.u8(pic.palette[4 * i + 0]);
  }
  return w.take();
}

// ---- TGA ----------------------------------------------------------------------

Error CheckTGA(const uint8_t* d, size_t size, int32_t* width, int32_t* height) {
  // Ensures the 18-byte fixed header is present, since CheckTGAHeader reads it without checking.
  if (!d || size < 18) return Error::kShort;
  return CheckTGAHeader(d, size, width, height);
}

// True when the file holds 16-bit pixels stored bottom-up and the host is little-endian, so each
// file row can be copied as it stands.
bool TGARowsAreSurfaceRows(const uint8_t* d) {
  return d[16] == 16 && (d[17] & 0x20) == 0 && std::endian::native == std::endian::little;
}

// The caller must supply at least 18 bytes. Only pictures of exactly kAtlasWidth by kAtlasHeight
// are accepted, and the size check counts the image ID, whose length is byte 0.
Error CheckTGAHeader(const uint8_t* d, size_t size, int32_t* width, int32_t* height) {
  if (d[1] != 0 || d[2] != 2) return Error::kFormat;  // uncompressed true colour
  const int32_t w = compat::load_le16(d + 12), h = compat::load_le16(d + 14);
  const uint8_t depth = d[16], desc = d[17];
  if (depth != 16 && depth != 24 && depth != 32) return Error::kFormat;
  if (desc & 0x10) return Error::kFormat;  // right-to-left rows
  if (w != kAtlasWidth || h != kAtlasHeight) return Error::kSize;
  if (18 + size_t{d[0]} + size_t(w) * size_t(h) * (depth / 8) > size) return Error::kShort;
  *width = w;
  *height = h;
  return Error::kNone;
}

// top points at the first output row, and stride counts uint16 values between rows. The header
// must already have passed CheckTGAHeader.
void DecodeTGARows(const uint8_t* d, uint16_t* top, ptrdiff_t stride) {
  const int32_t width = compat::load_le16(d + 12), height = compat::load_le16(d + 14);
  const size_t bpp = d[16] / 8;
  const bool top_down = (d[17] & 0x20) != 0;
  // Pixels start after the 18-byte header and the image ID.
  const uint8_t* pixels = d + 18 + d[0];
  for (int32_t y = 0; y < height; ++y) {
    const int32_t file_row = top_down ? y : height - 1 - y;
    const uint8_t* src = pixels + size_t(file_row) * width * bpp;
    uint16_t* dst = top + y * stride;
    // 16-bit pixels on a little-endian host already match the output layout, so the row is copied
    // whole.
    if (bpp == 2 && std::endian::native == std::endian::little) {
      std::memcpy(dst, src, size_t(width) * 2);
      continue;
    }
    // 24- and 32-bit pixels are stored blue, green, red, then an alpha byte that is ignored here,
    // so their bytes go to To555 in reverse order.
    for (int32_t x = 0; x < width; ++x, src += bpp)
      dst[x] = bpp == 2 ? compat::load_le16(src) : sprites::To555(src[2], src[1], src[0]);
  }
  // The first byte of the (bottom-up) pixels is cleared, as for every
  // picture the game loads.
  top[(height - 1) * stride] &= 0xFF00;
}

Error DecodeTGA(const uint8_t* d, size_t size, Picture16* out) {
  int32_t width = 0, height = 0;
  if (const Error e = CheckTGA(d, size, &width, &height); e != Error::kNone) return e;
  out->width = width;
  out->height = height;
  out->pixels.resize(size_t(width) * size_t(height));
  // The output rows are packed, so the stride equals the width.
  DecodeTGARows(d, out->pixels.data(), width);
  return Error::kNone;
}

std::vector<uint8_t> EncodeTGA(const Picture16& pic) {
  compat::ByteWriter w(18 + pic.pixels.size() * 2);
  w.u8(0), w.u8(0), w.u8(2);
  w.zeros(5);
  w.u16(0), w.u16(0);
  w.u16(uint16_t(pic.width)), w.u16(uint16_t(pic.height));
  // 16 bits per pixel and a descriptor of 0 mean bottom-up rows, so the rows below are written
  // from last to first.
  w.u8(16), w.u8(0);
  for (int32_t y = pic.height - 1; y >= 0; --y)
    for (int32_t x = 0; x < pic.width; ++x) w.u16(pic.pixels[size_t(y) * pic.width + x]);
  return w.take();
}

}  // namespace images
