// Sprite encodings and bank images: checkers, decoder and encoders.
#include "platform/sprites.h"

#include <algorithm>

#include <compat/bytes.h>

namespace sprites {

// Reads the 8-byte header as four little-endian 16-bit words: the low 15 bits of the first are the
// width and its top bit is the drawable flag, then the height, then the signed hot spot. Only a
// null pointer or fewer than 8 bytes fails; no field is checked against the data that follows.
bool ReadHeader(SpriteRef spr, Header* out) {
  if (!spr.data || spr.size < 8) return false;
  uint16_t wword = compat::load_le16(spr.data);
  out->width = wword & 0x7FFF;
  out->drawable = (wword & 0x8000) != 0;
  out->height = compat::load_le16(spr.data + 2);
  out->hot_x = static_cast<int16_t>(compat::load_le16(spr.data + 4));
  out->hot_y = static_cast<int16_t>(compat::load_le16(spr.data + 6));
  return true;
}

bool CheckRunSprite(SpriteRef spr) {
  Header h;
  if (!ReadHeader(spr, &h)) return false;
  int64_t total = int64_t{h.width} * h.height;
  // WalkRuns, given a callback that does nothing, only measures how many pixels the stream
  // reaches, up to total. The sprite passes only if that is exactly width x height.
  int64_t got = WalkRuns(spr.data + 8, spr.data + spr.size, total, total,
                         [](int64_t, int64_t, const uint8_t*, uint8_t) {});
  return got == total;
}

bool CheckIsoSprite(SpriteRef spr) {
  Header h;
  if (!ReadHeader(spr, &h)) return false;
  const uint8_t* table = spr.data + 8;
  size_t avail = spr.size - 8;
  // The offset table holds one 16-bit entry per row right after the header. Each offset counts
  // from the table's start, not from the sprite's start.
  if (size_t{2} * h.height > avail) return false;
  for (int32_t r = 0; r < h.height; ++r) {
    // Each row is walked from its own offset. A segment is a skip byte, a count g with 4g pixel
    // bytes, then a count n with n pixel bytes, and a skip of 255 ends the row. Example:
    // 3,1,a,b,c,d,2,e,f skips 3 pixels, then draws 4 pixels and 2 more.
    size_t off = compat::load_le16(table + 2 * r);
    // Walk the row's segments up to its end marker.
    for (;;) {
      if (off >= avail) return false;
      uint8_t s = table[off++];
      if (s == 255) {
        // After the 255 there must be one more byte, the row step that _AffSprIso reads.
        if (off >= avail) return false;
        break;
      }
      if (off >= avail) return false;
      size_t g = table[off++];
      off += 4 * g;
      if (off >= avail) return false;
      size_t n = table[off++];
      off += n;
      // Only running past avail fails here; ending exactly at avail is caught by the next pass's
      // first test.
      if (off > avail) return false;
    }
  }
  return true;
}

int64_t RunSpriteRows(SpriteRef spr) {
  Header h;
  if (!ReadHeader(spr, &h) || h.width == 0) return 0;
  int64_t total = int64_t{h.width} * h.height;
  int64_t got = WalkRuns(spr.data + 8, spr.data + spr.size, total, total,
                         [](int64_t, int64_t, const uint8_t*, uint8_t) {});
  // Rows are rounded up. Example: a stream reaching 10 pixels of a 4-wide sprite gives (10 + 3) /
  // 4 = 3 rows, the last one partial. Width 0 returns 0 earlier, so there is no division by zero.
  return (got + h.width - 1) / h.width;
}

bool DecodeRunSprite(SpriteRef spr, std::vector<uint8_t>* out, Header* hdr, int64_t max_rows) {
  Header h;
  if (!ReadHeader(spr, &h)) return false;
  if (hdr) *hdr = h;
  int64_t rows = h.height;
  // A negative max_rows means no limit. Otherwise only the first max_rows rows are decoded into a
  // buffer of width x rows bytes, and pixels the stream never reaches stay 0, which is
  // transparent.
  if (max_rows >= 0 && max_rows < rows) rows = max_rows;
  int64_t total = int64_t{h.width} * rows;
  out->assign(static_cast<size_t>(total), 0);
  uint8_t* o = out->data();
  WalkRuns(spr.data + 8, spr.data + spr.size, total, total,
           [o](int64_t pos, int64_t n, const uint8_t* lit, uint8_t v) {
             if (lit) std::copy(lit, lit + n, o + pos);
             else std::fill(o + pos, o + pos + n, v);
           });
  return true;
}

namespace {
void PutHeader(compat::ByteWriter& w, int32_t width, int32_t height, int32_t hx, int32_t hy) {
  // The encoders always set the drawable bit, and only the width's low 15 bits are kept.
  w.u16(static_cast<uint16_t>((width & 0x7FFF) | 0x8000));
  w.u16(static_cast<uint16_t>(height));
  w.u16(static_cast<uint16_t>(hx));
  w.u16(static_cast<uint16_t>(hy));
}
}  // namespace

std::vector<uint8_t> EncodeRunSprite(int32_t w, int32_t h, int32_t hot_x, int32_t hot_y,
                                     const uint8_t* pixels) {
  compat::ByteWriter out;
  PutHeader(out, w, h, hot_x, hot_y);
  const size_t total = static_cast<size_t>(w) * static_cast<size_t>(h);
  size_t i = 0;
  while (i < total) {
    // A repeat of 3 or more (up to 129) is worth a repeat run.
    size_t r = 1;
    while (i + r < total && r < 129 && pixels[i + r] == pixels[i]) ++r;
    // A repeat run of r is stored as 257 - r, so 3 gives 254 and 129 gives 128, followed by the
    // value. A literal of L bytes is stored as L - 1, from 0 to 127, so the two kinds split at
    // 0x80.
    if (r >= 3) {
      out.u8(static_cast<uint8_t>(257 - r));
      out.u8(pixels[i]);
      i += r;
      continue;
    }
    // Literal up to the next repeat of 3, at most 128 bytes.
    size_t j = i;
    while (j < total && j - i < 128) {
      // A literal stops before three equal pixels, so that the next pass turns them into a repeat.
      // Example: 5,6,7,7,7 gives the literal 5,6 (header 1), then 7 repeated 3 times.
      if (j + 2 < total && pixels[j] == pixels[j + 1] && pixels[j] == pixels[j + 2]) break;
      ++j;
    }
    if (j == i) j = i + 1;
    out.u8(static_cast<uint8_t>(j - i - 1));
    out.bytes(pixels + i, j - i);
    i = j;
  }
  return out.take();
}

std::vector<uint8_t> EncodeIsoSprite(int32_t w, int32_t h, int32_t hot_x, int32_t hot_y,
                                     const uint8_t* pixels) {
  compat::ByteWriter rows;
  std::vector<uint16_t> offsets;
  const size_t table_bytes = 2 * static_cast<size_t>(h);
  for (int32_t y = 0; y < h; ++y) {
    // Row offsets count from the start of the offset table, 2 bytes per row, as the checker and
    // the drawer index it, and are stored in 16 bits.
    offsets.push_back(static_cast<uint16_t>(table_bytes + rows.size()));
    const uint8_t* row = pixels + static_cast<size_t>(y) * w;
    int32_t x = 0;
    for (;;) {
      int32_t skip = 0;
      while (x < w && row[x] == 0) ++x, ++skip;
      if (x >= w) break;
      // Gaps of 255 or more are written as empty segments of 254.
      while (skip >= 255) {
        rows.u8(254), rows.u8(0), rows.u8(0);
        skip -= 254;
      }
      int32_t run = 0;
      while (x + run < w && row[x + run] != 0 && run < 4 * 255 + 3) ++run;
      rows.u8(static_cast<uint8_t>(skip));
      int32_t g = run / 4, n = run % 4;
      rows.u8(static_cast<uint8_t>(g));
      rows.bytes(row + x, 4 * static_cast<size_t>(g));
      rows.u8(static_cast<uint8_t>(n));
      rows.bytes(row + x + 4 * g, static_cast<size_t>(n));
      x += run;
    }
    // Every row ends with 255 and a step of 1, which the drawer adds to its row number.
    rows.u8(255);
    rows.u8(1);
  }
  compat::ByteWriter out;
  PutHeader(out, w, h, hot_x, hot_y);
  for (uint16_t o : offsets) out.u16(o);
  out.bytes(rows.data().data(), rows.size());
  return out.take();
}

std::vector<uint8_t> BuildBankImage(const std::vector<std::vector<uint8_t>>& sprites) {
  compat::ByteWriter out;
  // The image is one 32-bit offset per sprite, counted from the image's start, followed by the
  // sprites back to back. Example: sprites of 10 and 20 bytes get offsets 8 and 18.
  uint32_t off = static_cast<uint32_t>(4 * sprites.size());
  for (auto& s : sprites) {
    out.u32(off);
    off += static_cast<uint32_t>(s.size());
  }
  for (auto& s : sprites) out.bytes(s.data(), s.size());
  return out.take();
}

std::vector<uint8_t> BuildBankFile(const uint8_t* palette1024, const std::vector<uint8_t>& image) {
  compat::ByteWriter out;
  // A 1024-byte palette follows the header word only when one is given. The word itself says which
  // case applies.
  out.u32(palette1024 ? kHeaderPalette : kHeaderNoPalette);
  if (palette1024) out.bytes(palette1024, 1024);
  out.bytes(image.data(), image.size());
  return out.take();
}

std::vector<uint8_t> BuildP16(const uint16_t* table256) {
  compat::ByteWriter out;
  // 256 little entries of 16 bits each, 512 bytes in all.
  for (int i = 0; i < 256; ++i) out.u16(table256[i]);
  return out.take();
}

int32_t CheckBankImage(const uint8_t* image, size_t size) {
  if (!image || size < 4) return -1;
  // The count is the first offset / 4, limited to the offsets the image
  // holds; a sprite whose offset or data does not fit is never drawn
  // (SBankSpr::Sprite and the bounded decoders).
  uint32_t first = compat::load_le32(image);
  // Example: a first offset of 40 in a 100-byte image gives 10 sprites, but in a 24-byte image
  // only 24 / 4 = 6.
  return static_cast<int32_t>(std::min<size_t>(first / 4, size / 4));
}

}  // namespace sprites
