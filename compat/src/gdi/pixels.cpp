// Pixel formats, colour conversion, blits and fills on pixel views.
//
// 16-bit channels widen by repeating their top bits (31 -> 255), so white
// stays white through any chain of conversions.  8-bit targets take the
// nearest colour of their table (exact matches first).
#include <algorithm>
#include <cstring>

#include "gdi/gdi.h"
#include "gdi/trap.h"

namespace compat::gdi {

namespace {

// Repeating the top bits maps 0 to 0 and 31 to 255, with 16 becoming 128|4 = 132. widen6 does the
// same for 6 bits, with 63 becoming 252|3 = 255.
inline uint32_t widen5(uint32_t v) { return (v << 3) | (v >> 2); }
inline uint32_t widen6(uint32_t v) { return (v << 2) | (v >> 4); }

// Covers only the five operations that blit accepts. Any other falls back to a copy, but blit
// stops those before they get here.
uint32_t rop_apply(DWORD rop, uint32_t src, uint32_t dst) {
  switch (rop) {
    case SRCCOPY: return src;
    case SRCAND: return src & dst;
    case SRCPAINT: return src | dst;
    case SRCINVERT: return src ^ dst;
    case NOTSRCCOPY: return ~src;
    default: return src;
  }
}

// Works bitwise on raw pixels, so negations set bits above the pixel width. Callers mask the
// result.
uint32_t rop2_apply(int rop2, uint32_t pen, uint32_t dst) {
  switch (rop2) {
    case R2_BLACK: return 0;
    case R2_NOTMERGEPEN: return ~(pen | dst);
    case R2_MASKNOTPEN: return ~pen & dst;
    case R2_NOTCOPYPEN: return ~pen;
    case R2_MASKPENNOT: return pen & ~dst;
    case R2_NOT: return ~dst;
    case R2_XORPEN: return pen ^ dst;
    case R2_NOTMASKPEN: return ~(pen & dst);
    case R2_MASKPEN: return pen & dst;
    case R2_NOTXORPEN: return ~(pen ^ dst);
    case R2_NOP: return dst;
    case R2_MERGENOTPEN: return ~pen | dst;
    case R2_COPYPEN: return pen;
    case R2_MERGEPENNOT: return pen | ~dst;
    case R2_MERGEPEN: return pen | dst;
    case R2_WHITE: return 0xFFFFFFFFu;
    default: return pen;
  }
}

// The mask of valid bits for each pixel width. 32 bits and any unknown width keep all bits.
uint32_t mask_of(int bpp) {
  switch (bpp) {
    case 8: return 0xFF;
    case 16: return 0xFFFF;
    case 24: return 0xFFFFFF;
    default: return 0xFFFFFFFFu;
  }
}

// Converts raw source pixels to raw destination pixels.  8-bit sources go
// through a 256-entry table; others through RGB, with a lazily filled
// inverse table when the destination is 8-bit.
class Converter {
 public:
  Converter(const Surface& dst, const Surface& src) : dst_(dst), src_(src) {
    // Formats count as the same when the depths match, 16-bit layouts agree and 8-bit colour
    // tables are byte-identical. Pixels then pass through unchanged.
    same_ = dst.bpp == src.bpp && (dst.bpp != 16 || dst.rgb565 == src.rgb565) &&
            (dst.bpp != 8 || std::memcmp(dst.colours, src.colours, 256 * sizeof(uint32_t)) == 0);
    if (!same_ && src.bpp == 8) {
      // For an 8-bit source, each of the 256 indices is converted once, up front.
      for (int i = 0; i < 256; ++i) lut_[i] = pixel_of_rgb(dst, src.colours[i]);
    }
    // inverse_ caches 8-bit destination indices by 15-bit RGB key, with -1 meaning not yet looked
    // up.
    if (!same_ && src.bpp != 8 && dst.bpp == 8) inverse_.assign(32768, -1);
  }
  bool same() const { return same_; }
  // The table exists only for 8-bit sources of another format. A null result steers callers to
  // other paths.
  const uint32_t* lut() const { return src_.bpp == 8 && !same_ ? lut_ : nullptr; }
  uint32_t operator()(uint32_t p) {
    if (same_) return p;
    if (src_.bpp == 8) return lut_[p & 0xFF];
    uint32_t rgb = rgb_of_pixel(src_, p);
    if (dst_.bpp != 8) return pixel_of_rgb(dst_, rgb);
    // The key keeps the top 5 bits of each channel, so 0xFF8040 gives 0x7E08. All colours sharing
    // a key get the index found for the first of them.
    uint32_t key = ((rgb >> 9) & 0x7C00) | ((rgb >> 6) & 0x03E0) | ((rgb >> 3) & 0x001F);
    if (inverse_[key] < 0) inverse_[key] = static_cast<int16_t>(pixel_of_rgb(dst_, rgb));
    return static_cast<uint32_t>(inverse_[key]);
  }

 private:
  // Held by reference, so a Converter must not outlive the surfaces it was built from.
  const Surface& dst_;
  const Surface& src_;
  bool same_ = false;
  uint32_t lut_[256] = {};
  std::vector<int16_t> inverse_;
};

// 8-, 16- and 24-bit pixels are read byte by byte in little-endian order. 32-bit pixels are copied
// in host order.
inline uint32_t load(const uint8_t* p, int bpp) {
  switch (bpp) {
    case 8: return p[0];
    case 16: return static_cast<uint32_t>(p[0] | (p[1] << 8));
    case 24: return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
    default: {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
  }
}

inline void store(uint8_t* p, int bpp, uint32_t v) {
  switch (bpp) {
    case 8: p[0] = static_cast<uint8_t>(v); break;
    case 16:
      p[0] = static_cast<uint8_t>(v);
      p[1] = static_cast<uint8_t>(v >> 8);
      break;
    case 24:
      p[0] = static_cast<uint8_t>(v);
      p[1] = static_cast<uint8_t>(v >> 8);
      p[2] = static_cast<uint8_t>(v >> 16);
      break;
    default: std::memcpy(p, &v, 4); break;
  }
}

}  // namespace

// An exact match returns at once. Otherwise the first entry at the least squared distance wins,
// and a count of 0 gives 0. For example, 0x7F7F7F against 0xC0C0C0 and 0x808080 gives distances
// 12675 and 3, so the second wins.
int nearest_index(const uint32_t* colours, int count, uint32_t rgb) {
  int best = 0;
  int64_t best_d = INT64_MAX;
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  for (int i = 0; i < count; ++i) {
    const uint32_t c = colours[i] & 0xFFFFFF;
    if (c == (rgb & 0xFFFFFF)) return i;
    const int dr = static_cast<int>((c >> 16) & 0xFF) - r;
    const int dg = static_cast<int>((c >> 8) & 0xFF) - g;
    const int db = static_cast<int>(c & 0xFF) - b;
    const int64_t d = dr * dr + dg * dg + db * db;
    if (d < best_d) {
      best_d = d;
      best = i;
    }
  }
  return best;
}

uint32_t rgb_of_pixel(const Surface& s, uint32_t p) {
  switch (s.bpp) {
    // Without a colour table, 8-bit pixels read as black.
    case 8: return s.colours ? (s.colours[p & 0xFF] & 0xFFFFFF) : 0;
    case 16:
      if (s.rgb565) return (widen5((p >> 11) & 31) << 16) | (widen6((p >> 5) & 63) << 8) | widen5(p & 31);
      return (widen5((p >> 10) & 31) << 16) | (widen5((p >> 5) & 31) << 8) | widen5(p & 31);
    default: return p & 0xFFFFFF;
  }
}

uint32_t pixel_of_rgb(const Surface& s, uint32_t rgb) {
  const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  switch (s.bpp) {
    case 8: return s.colours ? static_cast<uint32_t>(nearest_index(s.colours, 256, rgb)) : 0;
    case 16:
      // Narrowing drops the low bits of each channel. 255 becomes 31 and widens back to 255.
      if (s.rgb565) return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
      return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    default: return rgb & 0xFFFFFF;
  }
}

// No bounds check is made, so x and y must lie inside the surface.
uint32_t get_pixel(const Surface& s, int x, int y) { return load(s.row(y) + x * (s.bpp / 8), s.bpp); }

void put_pixel(const Surface& s, int x, int y, uint32_t pixel) { store(s.row(y) + x * (s.bpp / 8), s.bpp, pixel); }

bool intersect(const RECT& a, const RECT& b, RECT* out) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  // An empty overlap yields an all-zero rectangle and false.
  if (empty(r)) {
    *out = RECT{0, 0, 0, 0};
    return false;
  }
  *out = r;
  return true;
}

RECT unite(const RECT& a, const RECT& b) {
  // An empty side is ignored, so the other rectangle is returned unchanged.
  if (empty(a)) return b;
  if (empty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

namespace {

// Row kernels for plain copies (SRCCOPY, no key) that convert.  They work in
// blocks of a fixed width, read before they write, so that the compiler
// turns each block into vector code at -O2.
constexpr int kBlock = 16;

// 8-bit indices through a table of destination pixels.
template <typename Pixel>
void convert_indices(Pixel* d, const uint8_t* s, int n, const uint32_t* lut) {
  int i = 0;
  // Full blocks go through fixed-size arrays. The n % 16 pixels left over are done one at a time
  // below.
  for (; i + kBlock <= n; i += kBlock) {
    uint8_t in[kBlock];
    std::memcpy(in, s + i, kBlock);
    Pixel out[kBlock];
    for (int k = 0; k < kBlock; ++k) out[k] = static_cast<Pixel>(lut[in[k]]);
    std::memcpy(d + i, out, sizeof out);
  }
  for (; i < n; ++i) d[i] = static_cast<Pixel>(lut[s[i]]);
}

// 32-bit 0x00RRGGBB to 16 bits by dropping the low bits of each channel.
template <bool Rgb565>
inline uint16_t pack16(uint32_t p) {
  // Each channel keeps its top bits in place. For example, 0x00FF8040 packs to 0xFC08 as RGB565
  // and to 0x7E08 as RGB555.
  if (Rgb565) return static_cast<uint16_t>(((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F));
  return static_cast<uint16_t>(((p >> 9) & 0x7C00) | ((p >> 6) & 0x03E0) | ((p >> 3) & 0x001F));
}

template <bool Rgb565>
void convert_32_to_16(uint16_t* d, const uint8_t* s, int n) {
  int i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    uint32_t in[kBlock];
    std::memcpy(in, s + 4 * i, sizeof in);
    uint16_t out[kBlock];
    for (int k = 0; k < kBlock; ++k) out[k] = pack16<Rgb565>(in[k]);
    std::memcpy(d + i, out, sizeof out);
  }
  for (; i < n; ++i) {
    uint32_t p;
    std::memcpy(&p, s + 4 * i, 4);
    d[i] = pack16<Rgb565>(p);
  }
}

// Converts n pixels of a source row into a destination row when a kernel
// does it (false otherwise).
bool convert_row(const Surface& dst, uint8_t* d, const Surface& src, const uint8_t* s, int n, const uint32_t* lut) {
  // A table implies an 8-bit source, so these branches only index. 24-bit destinations, and every
  // pairing other than 32 to 16, return false and take the per-pixel path.
  if (lut && dst.bpp == 8) {
    convert_indices(d, s, n, lut);
  } else if (lut && dst.bpp == 16) {
    convert_indices(reinterpret_cast<uint16_t*>(d), s, n, lut);
  } else if (lut && dst.bpp == 32) {
    convert_indices(reinterpret_cast<uint32_t*>(d), s, n, lut);
  } else if (src.bpp == 32 && dst.bpp == 16) {
    if (dst.rgb565)
      convert_32_to_16<true>(reinterpret_cast<uint16_t*>(d), s, n);
    else
      convert_32_to_16<false>(reinterpret_cast<uint16_t*>(d), s, n);
  } else {
    return false;
  }
  return true;
}

// Whether two views share no byte.
bool disjoint(const Surface& a, const Surface& b) {
  auto extent = [](const Surface& s) {
    const uint8_t* first = s.row(0);
    // row(height-1) may lie below row(0) for bottom-up views. The swap gives the byte span either
    // way.
    const uint8_t* last = s.row(s.height - 1);
    if (last < first) std::swap(first, last);
    return std::pair{first, last + s.width * (s.bpp / 8)};
  };
  const auto [a0, a1] = extent(a);
  const auto [b0, b1] = extent(b);
  // The spans are half-open, so views that only touch count as disjoint.
  return a1 <= b0 || b1 <= a0;
}

}  // namespace

void blit(const Surface& dst, const RECT& dst_rect, const Surface& src, const RECT& src_rect, const RECT& clip,
          DWORD rop, const uint32_t* key) {
  if (rop != SRCCOPY && rop != SRCAND && rop != SRCPAINT && rop != SRCINVERT && rop != NOTSRCCOPY)
    unsupported("BitBlt", "this raster operation");
  const int dw = dst_rect.right - dst_rect.left, dh = dst_rect.bottom - dst_rect.top;
  const int sw = src_rect.right - src_rect.left, sh = src_rect.bottom - src_rect.top;
  // Empty or inverted rectangles draw nothing.
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  RECT area;
  if (!intersect(dst_rect, clip, &area)) return;
  // The area is clipped to clip and then to the destination. Source bounds are handled separately
  // by each path below.
  if (!intersect(area, RECT{0, 0, dst.width, dst.height}, &area)) return;

  Converter convert(dst, src);
  const int dbytes = dst.bpp / 8, sbytes = src.bpp / 8;
  const uint32_t dmask = mask_of(dst.bpp);
  const bool unscaled = dw == sw && dh == sh;
  const bool plain = rop == SRCCOPY && !key;
  const uint32_t* lut = convert.lut();

  if (unscaled) {
    // Columns outside the source are left alone.
    int x0 = area.left, x1 = area.right;
    // The source column for area.left. If it is negative, the start moves right by that much: an
    // sx0 of -3 gives x0 += 3 and sx0 = 0.
    int64_t sx0 = int64_t{src_rect.left} + (area.left - dst_rect.left);
    if (sx0 < 0) {
      x0 = static_cast<int>(x0 - sx0);
      sx0 = 0;
    }
    // Trims the right end at the source width in the same way.
    if (sx0 + (x1 - x0) > src.width) x1 = static_cast<int>(x0 + (src.width - sx0));
    if (x1 <= x0) return;
    const int n = x1 - x0;
    // Within one surface a block moving down copies its rows from the bottom.
    const bool upward = dst.top == src.top && dst_rect.top > src_rect.top;
    for (int row = 0; row < area.bottom - area.top; ++row) {
      const int y = upward ? area.bottom - 1 - row : area.top + row;
      const int64_t sy = int64_t{src_rect.top} + (y - dst_rect.top);
      // Rows that fall outside the source are left unchanged.
      if (sy < 0 || sy >= src.height) continue;
      const uint8_t* srow = src.row(static_cast<int>(sy)) + sx0 * sbytes;
      uint8_t* drow = dst.row(y) + x0 * dbytes;
      if (plain && convert.same()) {
        // memmove, because within one surface the source and destination rows may overlap.
        std::memmove(drow, srow, static_cast<size_t>(n) * dbytes);
        continue;
      }
      if (plain && convert_row(dst, drow, src, srow, n, lut)) continue;
      for (int x = 0; x < n; ++x) {
        const uint32_t sp = load(srow + x * sbytes, src.bpp);
        // The key is compared with the raw source pixel, before conversion. A matching pixel
        // leaves the destination untouched.
        if (key && sp == *key) continue;
        uint32_t v = convert(sp);
        // The operation combines the converted source with the raw destination pixel, so it works
        // in the destination format. The result is then masked to the pixel width.
        if (rop != SRCCOPY) v = rop_apply(rop, v, load(drow + x * dbytes, dst.bpp));
        store(drow + x * dbytes, dst.bpp, v & dmask);
      }
    }
    return;
  }

  // Source columns for the destination columns of the area.
  std::vector<int> columns(static_cast<size_t>(area.right - area.left));
  // Nearest neighbour by offset * sw / dw: with dw 4 and sw 2, offsets 0..3 map to 0,0,1,1.
  // Offsets are non-negative and the map never decreases, so checking the two ends is enough for
  // inside.
  for (int x = area.left; x < area.right; ++x) {
    columns[static_cast<size_t>(x - area.left)] =
        static_cast<int>(src_rect.left + (static_cast<int64_t>(x - dst_rect.left) * sw) / dw);
  }
  const bool inside = columns.front() >= 0 && columns.back() < src.width;
  // A destination row drawn from the same source row as the one before is
  // a copy of it, unless writing that one changed the source.
  const bool repeat = plain && inside && disjoint(dst, src);
  const int n = area.right - area.left;
  const size_t row_bytes = static_cast<size_t>(n) * dbytes;
  int64_t last_sy = -1;
  const uint8_t* last_row = nullptr;
  const bool upward = dst.top == src.top && dst_rect.top > src_rect.top;
  for (int row = 0; row < area.bottom - area.top; ++row) {
    const int y = upward ? area.bottom - 1 - row : area.top + row;
    const int64_t sy = src_rect.top + (static_cast<int64_t>(y - dst_rect.top) * sh) / dh;
    if (sy < 0 || sy >= src.height) continue;
    const uint8_t* srow = src.row(static_cast<int>(sy));
    uint8_t* drow = dst.row(y);
    // The previous output row already holds the converted pixels of this source row, so it is
    // copied whole.
    if (repeat && sy == last_sy) {
      std::memcpy(drow + area.left * dbytes, last_row, row_bytes);
      continue;
    }
    last_sy = sy;
    last_row = drow + area.left * dbytes;
    // Plain copies through a table or of the same format, typed.
    if (plain && (lut || convert.same()) && inside) {
      const int* col = columns.data();
      if (lut && dst.bpp == 16) {
        auto* d = reinterpret_cast<uint16_t*>(drow) + area.left;
        for (int i = 0; i < n; ++i) d[i] = static_cast<uint16_t>(lut[srow[col[i]]]);
        continue;
      }
      if (lut && dst.bpp == 32) {
        auto* d = reinterpret_cast<uint32_t*>(drow) + area.left;
        for (int i = 0; i < n; ++i) d[i] = lut[srow[col[i]]];
        continue;
      }
      if (!lut && dst.bpp == 8) {
        for (int i = 0; i < n; ++i) drow[area.left + i] = srow[col[i]];
        continue;
      }
      if (!lut && dst.bpp == 16) {
        auto* d = reinterpret_cast<uint16_t*>(drow) + area.left;
        for (int i = 0; i < n; ++i) std::memcpy(&d[i], srow + 2 * col[i], 2);
        continue;
      }
      if (!lut && dst.bpp == 32) {
        auto* d = reinterpret_cast<uint32_t*>(drow) + area.left;
        for (int i = 0; i < n; ++i) std::memcpy(&d[i], srow + 4 * col[i], 4);
        continue;
      }
    }
    // Scaled plain copies from 32 to 16 bits pack each sampled pixel directly.
    if (plain && src.bpp == 32 && dst.bpp == 16 && inside) {
      auto* d = reinterpret_cast<uint16_t*>(drow) + area.left;
      for (int i = 0; i < n; ++i) {
        uint32_t p;
        std::memcpy(&p, srow + 4 * columns[static_cast<size_t>(i)], 4);
        d[i] = dst.rgb565 ? pack16<true>(p) : pack16<false>(p);
      }
      continue;
    }
    // The general path checks each column against the source and applies the key and the operation
    // pixel by pixel.
    for (int x = area.left; x < area.right; ++x) {
      const int sx = columns[static_cast<size_t>(x - area.left)];
      if (sx < 0 || sx >= src.width) continue;
      const uint32_t sp = load(srow + sx * sbytes, src.bpp);
      if (key && sp == *key) continue;
      uint32_t v = convert(sp);
      if (rop != SRCCOPY) v = rop_apply(rop, v, load(drow + x * dbytes, dst.bpp));
      store(drow + x * dbytes, dst.bpp, v & dmask);
    }
  }
}

void fill(const Surface& dst, const RECT& rect, uint32_t pixel, int rop2) {
  RECT r;
  if (!intersect(rect, RECT{0, 0, dst.width, dst.height}, &r)) return;
  const int bytes = dst.bpp / 8;
  // RGB555 has no 16th bit: a negating operation leaves it clear.
  const uint32_t mask = dst.bpp == 16 && !dst.rgb565 ? 0x7FFFu : mask_of(dst.bpp);
  for (int y = r.top; y < r.bottom; ++y) {
    uint8_t* row = dst.row(y);
    // An 8-bit copy fills each row span with one memset.
    if (rop2 == R2_COPYPEN && dst.bpp == 8) {
      std::memset(row + r.left, static_cast<int>(pixel & 0xFF), static_cast<size_t>(r.right - r.left));
      continue;
    }
    for (int x = r.left; x < r.right; ++x) {
      uint8_t* p = row + x * bytes;
      // pixel must already be in the destination format. No conversion is done here.
      const uint32_t v = rop2 == R2_COPYPEN ? pixel : rop2_apply(rop2, pixel, load(p, dst.bpp));
      store(p, dst.bpp, v & mask);
    }
  }
}

std::unique_ptr<Bitmap> make_bitmap(int width, int height, int bpp, bool top_down, bool rgb565) {
  // Returns null for sizes outside 1..16384 or for depths other than 8, 16, 24 and 32.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
  if (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return nullptr;
  auto b = std::make_unique<Bitmap>();
  b->width = width;
  b->height = height;
  b->bpp = bpp;
  b->rgb565 = rgb565;
  b->top_down = top_down;
  // Rows are padded to 4 bytes. For example, 3 pixels at 24 bpp are 72 bits, and (72+31)/32 = 3
  // words, or 12 bytes.
  b->pitch = ((width * bpp + 31) / 32) * 4;
  b->storage = ZeroedPixels(static_cast<size_t>(b->pitch) * static_cast<size_t>(height));
  // bits points into storage, which the bitmap owns, so the pointer lives as long as the bitmap.
  b->bits = b->storage.data();
  // The default colours of an 8-bit bitmap: a grey ramp.
  for (uint32_t i = 0; i < 256; ++i) b->colours[i] = (i << 16) | (i << 8) | i;
  return b;
}

}  // namespace compat::gdi
