// LoadBitmapA: a registered .bmp (compat/resources.h) made into a DIB
// section.  Uncompressed bitmaps of 8, 16, 24 or 32 bits (what GDI's DIB
// sections hold); any other, or a broken one, loads as nothing.
#include <cstring>
#include <vector>

#include "compat/bytes.h"
#include "compat/resources.h"
#include "compat/winbase.h"
#include "compat/wingdi.h"

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) {
  const compat::resources::Bitmap* res = instance ? compat::resources::find_bitmap(name) : nullptr;
  if (!res) {
    SetLastError(1814);  // ERROR_RESOURCE_NAME_NOT_FOUND
    return nullptr;
  }
  const std::vector<uint8_t>& f = res->bmp;
  compat::ByteReader r(f.data(), f.size());
  // The fields are read in file order from the 14-byte file header and the info header; whether
  // reading went wrong is checked once, through r.ok(), after all of them.
  uint16_t magic = r.u16();
  // Skips the file size and the two reserved words.
  r.skip(8);
  uint32_t off_bits = r.u32();
  uint32_t header_size = r.u32();
  int32_t width = r.i32();
  int32_t height = r.i32();
  r.u16();
  uint16_t bpp = r.u16();
  uint32_t compression = r.u32();
  // Skips the image size and the two resolution fields; biClrUsed follows.
  r.skip(12);
  uint32_t used = r.u32();
  if (!r.ok() || magic != 0x4D42 || header_size < 40 || width <= 0 || height == 0 || width > 16384 ||
      height > 16384 || height < -16384 || compression != BI_RGB ||
      (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Only 8-bit images have a colour table: biClrUsed entries, or 256 when it is zero, and never
  // more than 256.
  uint32_t colours = bpp == 8 ? (used ? used : 256u) : 0;
  if (colours > 256) colours = 256;
  // The table follows the 14-byte file header and the info header, whatever the header's size.
  size_t table_at = 14 + header_size;
  // Rows are padded to 4 bytes: a 10-pixel 24-bit row is (240 + 31) / 32 * 4 = 32 bytes.
  size_t row = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
  size_t rows = static_cast<size_t>(height < 0 ? -height : height);
  // The table and every pixel row must lie inside the file before anything is copied.
  if (table_at + colours * 4 > f.size() || off_bits > f.size() || f.size() - off_bits < row * rows) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Sized for the largest table; unused entries stay zero.
  std::vector<uint8_t> info_bytes(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
  auto* info = reinterpret_cast<BITMAPINFO*>(info_bytes.data());
  info->bmiHeader.biSize = 40;
  info->bmiHeader.biWidth = width;
  info->bmiHeader.biHeight = height;
  info->bmiHeader.biPlanes = 1;
  info->bmiHeader.biBitCount = bpp;
  info->bmiHeader.biCompression = BI_RGB;
  info->bmiHeader.biClrUsed = colours;
  for (uint32_t i = 0; i < colours; ++i) {
    const uint8_t* c = &f[table_at + 4 * i];
    info->bmiColors[i] = RGBQUAD{c[0], c[1], c[2], 0};
  }
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bmp || !bits) return nullptr;
  // A negative height keeps its top-down order, because the file and the section carry the same
  // sign.
  std::memcpy(bits, &f[off_bits], row * rows);
  return bmp;
}
