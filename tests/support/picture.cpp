/*
 * Decodes an uncompressed 24- or 32-bit BMP from its raw bytes into a top-down picture of
 * 0x00RRGGBB pixels.
 */
#include "picture.h"

#include <compat/bytes.h>

#include "testutil.h"

namespace kvtest {

bool read_bmp(const std::string& path, Picture* out) {
  const auto f = read_file(path);
  if (f.size() < 54 || f[0] != 'B' || f[1] != 'M') return false;
  const uint32_t offset = compat::load_le32(&f[10]);
  const int32_t w = static_cast<int32_t>(compat::load_le32(&f[18]));
  const int32_t h = static_cast<int32_t>(compat::load_le32(&f[22]));
  const int bpp = compat::load_le16(&f[28]);
  if ((bpp != 24 && bpp != 32) || w <= 0 || h == 0 || w > 16384 || h > 16384 || h < -16384) return false;
  const int rows = h < 0 ? -h : h;
  // Rows are padded to four bytes: width 3 at 24 bits is 9 bytes, stored as 12.
  const size_t stride = (static_cast<size_t>(w) * bpp / 8 + 3) & ~size_t{3};
  if (offset + stride * rows > f.size()) return false;
  out->width = w;
  out->height = rows;
  out->rgb.resize(static_cast<size_t>(w) * rows);
  for (int y = 0; y < rows; ++y) {
    // A positive height means the rows are stored bottom-up, so row 0 of the picture reads the
    // last stored row.
    const uint8_t* row = &f[offset + stride * (h < 0 ? y : rows - 1 - y)];
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = row + x * (bpp / 8);
      // Pixels are stored blue, green, red; at 32 bits the fourth byte is skipped.
      out->rgb[static_cast<size_t>(y) * w + x] = (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    }
  }
  return true;
}

}  // namespace kvtest
