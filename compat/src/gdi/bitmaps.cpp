// Bitmaps, DIB sections and blits: CreateDIBSection, CreateCompatibleBitmap,
// CreateDIBitmap, colour tables, BitBlt, StretchBlt, PatBlt, StretchDIBits,
// SetDIBitsToDevice.
//
// Stretches are nearest-neighbour whatever the stretch mode.  Mirroring
// (negative sizes) and compressed DIBs are not supported and trap.
#include <algorithm>
#include <cstring>

#include "gdi/gdi.h"
#include "gdi/trap.h"

namespace compat::gdi {
namespace {

// Holds a DIB's layout as read_format decodes it. colours is filled only for 8-bit formats and
// stays zeroed otherwise.
struct DibFormat {
  int width = 0;
  int height = 0;  // rows, positive
  bool top_down = false;
  int bpp = 0;
  bool rgb565 = false;
  int pitch = 0;
  uint32_t colours[256] = {};
};

// Reads little-endian byte by byte, so it works at any alignment within the BITMAPINFO.
uint32_t load32(const uint8_t* p) { return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (p[3] << 24)); }

// Reads a BITMAPINFO: header, masks and colour table (through the DC's
// palette for DIB_PAL_COLORS).  False for a format that is not supported.
bool read_format(const char* call, const Dc* dc, const BITMAPINFO* info, UINT usage, DibFormat* f) {
  // A malformed header returns false and the caller fails quietly. A well-formed header that uses
  // an unhandled feature (colour usage, bit count, masks or compression) goes to unsupported
  // instead.
  if (!info) return false;
  // Callers pass headers read from files, not always aligned: copied out.
  BITMAPINFOHEADER h;
  std::memcpy(&h, info, sizeof h);
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1) return false;
  if (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) unsupported(call, "this colour usage");
  f->width = h.biWidth;
  f->height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  f->top_down = h.biHeight < 0;
  f->bpp = h.biBitCount;
  if (f->bpp != 8 && f->bpp != 16 && f->bpp != 24 && f->bpp != 32) unsupported(call, "this bit count");
  if (f->width > 16384 || f->height > 16384) return false;
  // Each row is rounded up to a multiple of 4 bytes. Width 3 at 24 bpp is 72 bits, and (72 + 31) /
  // 32 * 4 = 12 bytes.
  f->pitch = ((f->width * f->bpp + 31) / 32) * 4;
  // The masks or colour table begin biSize bytes into the info, which may be past
  // sizeof(BITMAPINFOHEADER).
  const uint8_t* table = reinterpret_cast<const uint8_t*>(info) + h.biSize;
  // BI_BITFIELDS accepts only three mask sets: the 5-6-5 layout (rgb565 true), a 5-5-5 layout for
  // 16 bpp, and 8 bits per channel for 32 bpp.
  if (h.biCompression == BI_BITFIELDS) {
    const uint32_t r = load32(table), g = load32(table + 4), b = load32(table + 8);
    if (f->bpp == 16 && r == 0xF800 && g == 0x07E0 && b == 0x001F) {
      f->rgb565 = true;
    } else if (f->bpp == 16 && r == 0x7C00 && g == 0x03E0 && b == 0x001F) {
      f->rgb565 = false;
    } else if (f->bpp == 32 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF) {
    } else {
      unsupported(call, "these colour masks");
    }
  } else if (h.biCompression != BI_RGB) {
    unsupported(call, "compressed bitmaps");
  }
  if (f->bpp == 8) {
    // A biClrUsed of 0 or over 256 means a full table. A shorter table leaves the remaining
    // entries on the grey ramp set just below.
    const int count = h.biClrUsed == 0 || h.biClrUsed > 256 ? 256 : static_cast<int>(h.biClrUsed);
    const Palette* pal = dc ? find<Palette>(dc->palette) : nullptr;
    for (int i = 0; i < 256; ++i) f->colours[i] = (static_cast<uint32_t>(i) << 16) | (i << 8) | i;
    for (int i = 0; i < count; ++i) {
      if (usage == DIB_RGB_COLORS) {
        const uint8_t* q = table + 4 * i;
        f->colours[i] = (static_cast<uint32_t>(q[2]) << 16) | (q[1] << 8) | q[0];
      } else {
        // With DIB_PAL_COLORS each entry is a 16-bit index into the DC's selected palette. With no
        // DC, no palette, or an index past its end, the colour is black.
        const unsigned index = static_cast<unsigned>(table[2 * i] | (table[2 * i + 1] << 8));
        uint32_t c = 0;
        if (pal && index < pal->entries.size()) {
          const PALETTEENTRY& e = pal->entries[index];
          c = (static_cast<uint32_t>(e.peRed) << 16) | (e.peGreen << 8) | e.peBlue;
        }
        f->colours[i] = c;
      }
    }
  }
  return true;
}

// A read-only view of a caller's DIB bits.
Surface dib_view(const DibFormat& f, const void* bits) {
  // Rows are always reached from s.top by stride. A bottom-up DIB starts at its last stored row
  // with a negative stride, so row 0 is the image's top either way.
  Surface s;
  uint8_t* base = static_cast<uint8_t*>(const_cast<void*>(bits));
  s.top = f.top_down ? base : base + static_cast<ptrdiff_t>(f.height - 1) * f.pitch;
  s.stride = f.top_down ? f.pitch : -f.pitch;
  s.width = f.width;
  s.height = f.height;
  s.bpp = f.bpp;
  s.rgb565 = f.rgb565;
  s.colours = f.colours;
  return s;
}

// The rectangle at (x, y) of a size, kept clear of overflow.
RECT span(int x, int y, int width, int height) {
  // The far edges are computed in 64 bits before clamping, so a large x plus width cannot overflow
  // int.
  return RECT{clamp_coord(x), clamp_coord(y), clamp_coord(int64_t{x} + width), clamp_coord(int64_t{y} + height)};
}

// These raster operations use no source; callers send them to pattern_blit without touching a
// source DC.
bool is_pattern_rop(DWORD rop) {
  return rop == PATCOPY || rop == PATINVERT || rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT;
}

// Draws src_rect of a source view onto a DC's rectangle.
BOOL blit_to_dc(Dc& dc, const RECT& dst_rect, const Surface& src, const RECT& src_rect, DWORD rop) {
  // The destination is moved into surface coordinates by the target origin and drawn once per clip
  // rectangle. It returns TRUE even when no clip rectangle meets it. Each drawn piece is recorded
  // so a desktop target can mark it dirty.
  Target t(dc);
  if (!t.surface.valid()) return FALSE;
  const RECT d = offset(dst_rect, t.origin.x, t.origin.y);
  for (const RECT& clip : t.clips) {
    RECT touched;
    if (!intersect(d, clip, &touched)) continue;
    blit(t.surface, d, src, src_rect, clip, rop);
    t.touched(touched);
  }
  return TRUE;
}

BOOL pattern_blit(Dc& dc, const RECT& rect, DWORD rop) {
  Target t(dc);
  if (!t.surface.valid()) return FALSE;
  uint32_t pixel = 0;
  int rop2 = R2_COPYPEN;
  // Each operation becomes a fill with a binary ROP: black or white as a surface pixel, DSTINVERT
  // as R2_NOT, and the brush colour either copied or XORed.
  switch (rop) {
    case BLACKNESS: pixel = pixel_of_rgb(t.surface, 0); break;
    case WHITENESS: pixel = pixel_of_rgb(t.surface, 0xFFFFFF); break;
    case DSTINVERT: rop2 = R2_NOT; break;
    case PATCOPY:
    case PATINVERT: {
      const Brush* b = find<Brush>(dc.brush);
      // A missing or BS_NULL brush draws nothing but still reports success.
      if (!b || b->style == BS_NULL) return TRUE;
      pixel = pixel_of_colour(dc, t.surface, b->colour);
      if (rop == PATINVERT) rop2 = R2_XORPEN;
      break;
    }
    default: unsupported("PatBlt", "this raster operation");
  }
  const RECT r = offset(rect, t.origin.x, t.origin.y);
  for (const RECT& clip : t.clips) {
    RECT area;
    if (!intersect(r, clip, &area)) continue;
    fill(t.surface, area, pixel, rop2);
    t.touched(area);
  }
  return TRUE;
}

// The pixel format of a DC, for compatible bitmaps: its bitmap's, or the
// desktop's (also for a memory DC that still holds its 1x1 default).
void dc_format(Dc& dc, int* bpp, bool* rgb565, uint32_t* colours) {
  // A memory DC reports its selected bitmap unless that bitmap is the stock one. Other DCs use the
  // framebuffer, whose 24-bit or other depths become 16. Callers hold the GDI mutex, so the
  // desktop mutex is taken inside it.
  if (dc.kind == DcKind::Memory) {
    Bitmap* b = find<Bitmap>(dc.bitmap);
    if (b && !b->stock) {
      *bpp = b->bpp;
      *rgb565 = b->rgb565;
      std::memcpy(colours, b->colours, sizeof b->colours);
      return;
    }
  }
  std::lock_guard lock(desktop::mutex());
  const desktop::Framebuffer fb = desktop::framebuffer();
  *bpp = fb.bpp == 8 || fb.bpp == 16 || fb.bpp == 32 ? fb.bpp : 16;
  *rgb565 = false;
  for (uint32_t i = 0; i < 256; ++i) colours[i] = fb.palette ? fb.palette[i] : (i << 16) | (i << 8) | i;
}

HBITMAP compatible_bitmap(Dc& dc, int width, int height) {
  int bpp;
  bool rgb565;
  uint32_t colours[256];
  dc_format(dc, &bpp, &rgb565, colours);
  // Zero sizes become 1 pixel. The bitmap is top-down, in the DC's format and with that format's
  // colour table.
  auto b = make_bitmap(std::max(width, 1), std::max(height, 1), bpp, true, rgb565);
  if (!b) return nullptr;
  std::memcpy(b->colours, colours, sizeof colours);
  return add_object(std::move(b));
}

// Source rectangle (top-based rows) of a DIB source given in the DIB's own
// coordinates: bottom-up DIBs count rows from the bottom.
RECT dib_source_rect(const DibFormat& f, int x, int y, int w, int h) {
  // For a bottom-up DIB, y counts up from the bottom row. With height 100, y 10 and h 20, the
  // source covers top-based rows 70 to 90.
  if (f.top_down) return span(x, y, w, h);
  return RECT{x, f.height - (y + h), x + w, f.height - y};
}

}  // namespace
}  // namespace compat::gdi

using namespace compat::gdi;

// bits is cleared first so every failure leaves it null. The DC is optional and only supplies the
// palette for DIB_PAL_COLORS. The caller writes pixels through *bits directly into the bitmap.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  std::lock_guard lock(mutex());
  if (bits) *bits = nullptr;
  if (section) unsupported("CreateDIBSection", "a file mapping section");
  Dc* d = dc ? find_dc(dc) : nullptr;
  DibFormat f;
  if (!read_format("CreateDIBSection", d, info, usage, &f)) return nullptr;
  auto b = make_bitmap(f.width, f.height, f.bpp, f.top_down, f.rgb565);
  if (!b) return nullptr;
  b->dib_section = true;
  std::memcpy(b->colours, f.colours, sizeof f.colours);
  if (bits) *bits = b->bits;
  return add_object(std::move(b));
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  std::lock_guard lock(mutex());
  Dc* d = find_dc(dc);
  if (!d || width < 0 || height < 0) return nullptr;
  return compatible_bitmap(*d, width, height);
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
  std::lock_guard lock(mutex());
  Dc* d = find_dc(dc);
  if (!d || !header) return nullptr;
  BITMAPINFOHEADER hd;
  std::memcpy(&hd, header, sizeof hd);
  // The height is range-checked before negation, so both bottom-up and top-down heights up to
  // 16384 rows pass.
  if (hd.biWidth <= 0 || hd.biHeight == 0 || hd.biWidth > 16384 || hd.biHeight > 16384 || hd.biHeight < -16384)
    return nullptr;
  if (init & ~static_cast<DWORD>(CBM_INIT)) unsupported("CreateDIBitmap", "these flags");
  const int height = hd.biHeight < 0 ? -hd.biHeight : hd.biHeight;
  // The bitmap takes the DC's format, not the DIB's; the blit below converts the DIB pixels into
  // it.
  HBITMAP h = compatible_bitmap(*d, hd.biWidth, height);
  // Without CBM_INIT or bits, the bitmap is returned as created.
  if (!h || !(init & CBM_INIT) || !bits) return h;
  DibFormat f;
  // If the DIB description cannot be read, the bitmap just made is deleted so it does not leak.
  if (!read_format("CreateDIBitmap", d, info, usage, &f)) {
    DeleteObject(h);
    return nullptr;
  }
  Bitmap* b = find<Bitmap>(h);
  // Only the overlap of the two sizes is copied, with the whole bitmap as the clip.
  const RECT all{0, 0, std::min(b->width, f.width), std::min(b->height, f.height)};
  blit(b->view(), all, dib_view(f, bits), all, RECT{0, 0, b->width, b->height}, SRCCOPY);
  return h;
}

UINT SetDIBColorTable(HDC dc, UINT first, UINT count, const RGBQUAD* colours) {
  std::lock_guard lock(mutex());
  Dc* d = find_dc(dc);
  if (!d || !colours) return 0;
  Bitmap* b = find<Bitmap>(d->bitmap);
  // Colour tables exist only for 8-bit, non-stock bitmaps selected into the DC; anything else
  // returns 0 entries.
  if (!b || b->stock || b->bpp != 8 || first >= 256) return 0;
  // The count is cut at the end of the table: first 250 with count 10 gives 6.
  const UINT n = std::min(count, 256 - first);
  for (UINT i = 0; i < n; ++i) {
    const RGBQUAD& q = colours[i];
    b->colours[first + i] = (static_cast<uint32_t>(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue;
  }
  return n;
}

UINT GetDIBColorTable(HDC dc, UINT first, UINT count, RGBQUAD* colours) {
  std::lock_guard lock(mutex());
  Dc* d = find_dc(dc);
  if (!d || !colours) return 0;
  Bitmap* b = find<Bitmap>(d->bitmap);
  if (!b || b->stock || b->bpp != 8 || first >= 256) return 0;
  const UINT n = std::min(count, 256 - first);
  for (UINT i = 0; i < n; ++i) {
    const uint32_t c = b->colours[first + i];
    // RGBQUAD order is blue, green, red, reserved, while the table stores 0xRRGGBB.
    colours[i] = RGBQUAD{static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16), 0};
  }
  return n;
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y, int src_width,
                int src_height, DWORD rop) {
  std::lock_guard lock(mutex());
  Dc* d = find_dc(dst);
  if (!d) return FALSE;
  // Pattern operations skip the source entirely, so src is not looked up for them.
  if (is_pattern_rop(rop)) return pattern_blit(*d, span(x, y, width, height), rop);
  Dc* s = find_dc(src);
  if (!s) return FALSE;
  if (width < 0 || height < 0 || src_width < 0 || src_height < 0) unsupported("StretchBlt", "mirroring");
  Target source(*s);
  if (!source.surface.valid()) return FALSE;
  // Source coordinates are in the source DC's own space and are moved by its origin. Any scaling
  // follows from the two rectangles' sizes.
  const RECT sr = offset(span(src_x, src_y, src_width, src_height), source.origin.x, source.origin.y);
  return blit_to_dc(*d, span(x, y, width, height), source.surface, sr, rop);
}

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y, DWORD rop) {
  // Both sides have the same size, so nothing is scaled.
  return StretchBlt(dst, x, y, width, height, src, src_x, src_y, width, height, rop);
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  std::lock_guard lock(mutex());
  Dc* d = find_dc(dc);
  if (!d) return FALSE;
  if (!is_pattern_rop(rop)) unsupported("PatBlt", "a raster operation with a source");
  const RECT a = span(x, y, width, height);
  // Unlike StretchBlt, negative sizes are normalised here: x 10 with width -4 fills 6 to 10.
  const RECT r{std::min(a.left, a.right), std::min(a.top, a.bottom), std::max(a.left, a.right),
               std::max(a.top, a.bottom)};
  return pattern_blit(*d, r, rop);
}

int StretchDIBits(HDC dc, int x, int y, int width, int height, int src_x, int src_y, int src_width, int src_height,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  std::lock_guard lock(mutex());
  Dc* d = find_dc(dc);
  if (!d || !bits) return 0;
  if (width < 0 || height < 0 || src_width < 0 || src_height < 0) unsupported("StretchDIBits", "mirroring");
  DibFormat f;
  if (!read_format("StretchDIBits", d, info, usage, &f)) return 0;
  const RECT sr = dib_source_rect(f, src_x, src_y, src_width, src_height);
  if (!blit_to_dc(*d, span(x, y, width, height), dib_view(f, bits), sr, rop)) return 0;
  // On success the source height is returned as the number of lines drawn.
  return src_height;
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int src_x, int src_y, UINT start_scan,
                      UINT scan_lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  std::lock_guard lock(mutex());
  Dc* d = find_dc(dc);
  if (!d || !bits) return 0;
  DibFormat f;
  if (!read_format("SetDIBitsToDevice", d, info, usage, &f)) return 0;
  if (start_scan != 0 || static_cast<int>(scan_lines) < f.height)
    unsupported("SetDIBitsToDevice", "a band of scan lines");
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  const RECT sr = dib_source_rect(f, src_x, src_y, w, h);
  if (!blit_to_dc(*d, span(x, y, w, h), dib_view(f, bits), sr, SRCCOPY)) return 0;
  return static_cast<int>(scan_lines);
}
