// The span fillers: flat colour, affine and perspective-correct mapping in
// 16-bit and 8-bit pixels, and the fogged 8-bit forms.
#include <cstring>

#include "raster.h"

namespace faces3d {

// Scan state shared with the scanline code: the x where the next run starts, the line pointer, and
// the pick threshold and target.
ScanState g_scan;

namespace {

enum class Map { kNone, k256, k128 };

template <bool px16>
void Put(uint8_t* line, int32_t x, uint32_t value) {
  if constexpr (px16) {
    const auto v = static_cast<uint16_t>(value);
    std::memcpy(line + 2 * x, &v, 2);
  } else {
    line[x] = static_cast<uint8_t>(value);
  }
}

// For 16-bit pixels it writes one pixel when the address has bit 1 set, then pixel pairs, then any
// last pixel. Five pixels at such an address come out as 1 + 2 pairs.
template <bool px16>
void FillFlat(uint8_t* d, int32_t n, uint32_t colour) {
  if constexpr (px16) {
    const auto c = static_cast<uint16_t>(colour);
    if (reinterpret_cast<uintptr_t>(d) & 2) {
      std::memcpy(d, &c, 2);
      d += 2, --n;
    }
    const uint32_t pair = c | (uint32_t{c} << 16);
    for (; n >= 2; n -= 2, d += 4) std::memcpy(d, &pair, 4);
    if (n) std::memcpy(d, &c, 2);
  } else {
    const auto c = static_cast<uint8_t>(colour);
    if (reinterpret_cast<uintptr_t>(d) & 1) *d++ = c, --n;
    const uint16_t pair = static_cast<uint16_t>(c | (c << 8));
    for (; n >= 2; n -= 2, d += 2) std::memcpy(d, &pair, 2);
    if (n) *d = c;
  }
}

// Coordinates wrap on the map size: a 128 map uses u and v modulo 128 with a row stride of 128,
// any other map modulo 256 with a stride of 256.
template <Map size>
inline uint32_t Texel(const uint8_t* map, uint32_t u, uint32_t v) {
  if constexpr (size == Map::k128)
    return map[((v & 0x7F) << 7) | (u & 0x7F)];
  else
    return map[((v & 0xFF) << 8) | (u & 0xFF)];
}

// The pixel value of a texel.
template <bool px16, bool fog8>
struct Colours {
  const uint16_t* table16 = nullptr;
  const uint8_t* table8 = nullptr;
  // 16-bit pixels read a 256-entry colour table at map + ctab. Fogged 8-bit pixels read the
  // _tbconv row picked by ctab & 0xF00. Other 8-bit pixels use the texel as the pixel.
  explicit Colours(const ScreenPoly& p, const uint8_t* map) {
    if constexpr (px16)
      table16 = reinterpret_cast<const uint16_t*>(map + p.ctab);
    else if constexpr (fog8)
      table8 = _tbconv + (p.ctab & 0xF00);
  }
  uint32_t operator()(uint32_t texel) const {
    if constexpr (px16)
      return table16[texel];
    else if constexpr (fog8)
      return table8[texel];
    else
      return texel;
  }
};

// u and v are 16.16 values at the two span edges, stepped linearly across xr - xl pixels. The run
// starts pp pixels in from the left edge.
template <bool px16, Map size, bool fog8, bool transparent>
void AffineRun(const ScreenPoly& p, uint8_t* line, int32_t start, int32_t n) {
  const uint8_t* map = _loadedmap[p.map].pixels;
  const Colours<px16, fog8> colour(p, map);
  const int32_t xl = p.l.x >> 16, xr = p.r.x >> 16;
  // A span with both edges in one column draws the left edge's texel at start.
  if (xr == xl) {
    const uint32_t t =
        Texel<size>(map, static_cast<uint32_t>(p.lt.a.u) >> 16, static_cast<uint32_t>(p.lt.a.v) >> 16);
    // In a transparent run texel 0 is not drawn.
    if (!transparent || t) Put<px16>(line, start, colour(t));
    return;
  }
  // The differences of two 16.16 values are divided in 64 bits so they cannot overflow.
  const int32_t du = static_cast<int32_t>((int64_t{p.rt.a.u} - p.lt.a.u) / (xr - xl));
  const int32_t dv = static_cast<int32_t>((int64_t{p.rt.a.v} - p.lt.a.v) / (xr - xl));
  const int32_t pp = start - xl;
  uint32_t u = static_cast<uint32_t>(Add32(p.lt.a.u, Mul32(du, pp)));
  uint32_t v = static_cast<uint32_t>(Add32(p.lt.a.v, Mul32(dv, pp)));
  for (int32_t x = start, end = start + n; x < end; ++x) {
    const uint32_t t = Texel<size>(map, u >> 16, v >> 16);
    if (!transparent || t) Put<px16>(line, x, colour(t));
    u += static_cast<uint32_t>(du), v += static_cast<uint32_t>(dv);
  }
}

// Takes the texels at both span ends from the edges' perspective state and uses the end with the
// larger w as the base. The cursor and the depth ratio k then step by one and by dk each pixel,
// and LogCoefficients spreads du and dv over len.
template <bool px16, Map size, bool fog8, bool transparent>
void PerspectiveRun(const ScreenPoly& p, uint8_t* line, int32_t start, int32_t n) {
  const uint8_t* map = _loadedmap[p.map].pixels;
  const Colours<px16, fog8> colour(p, map);
  uint8_t left[2], right[2];
  PerspTexel(p.lt.p.cursor, p.lt.p.k, p.lt.p.ucoef, p.lt.p.vratio, p.lbase, &left[0], &left[1]);
  PerspTexel(p.rt.p.cursor, p.rt.p.k, p.rt.p.ucoef, p.rt.p.vratio, p.rbase, &right[0], &right[1]);
  const int32_t xl = p.l.x >> 16, xr = p.r.x >> 16;
  // A span of zero width counts as one pixel, so len never divides by zero.
  const int32_t len = xr == xl ? 1 : xr - xl;
  const int32_t pp = start - xl;
  int32_t k, dk, cursor, du, dv;
  const uint8_t* base;
  if (p.l.w >= p.r.w) {
    const int32_t k0 = DepthRatio(p.l.w, p.r.w) - 0x1FF8000;
    dk = -k0 / len;
    k = Add32(k0, Mul32(dk, pp));
    cursor = pp;
    base = left;
    du = right[0] - left[0], dv = right[1] - left[1];
  } else {
    dk = (DepthRatio(p.r.w, p.l.w) - 0x2000000) / len;
    k = Mul32(dk, pp);
    cursor = 0x7FFF - len + pp;
    base = right;
    du = left[0] - right[0], dv = left[1] - right[1];
  }
  int16_t ucoef, vratio;
  LogCoefficients(du, dv, len, &ucoef, &vratio);
  for (int32_t x = start, end = start + n; x < end; ++x) {
    uint8_t u, v;
    PerspTexel(cursor, k, ucoef, vratio, base, &u, &v);
    const uint32_t t = Texel<size>(map, u, v);
    if (!transparent || t) Put<px16>(line, x, colour(t));
    ++cursor;
    k = Add32(k, dk);
  }
}

// Draws from g_scan.start up to endx, then moves g_scan.start to endx. The pick target gets this
// polygon's pick when its run starts at or left of the threshold.
template <bool px16, Map size, bool persp, bool fog8>
void Filler(ScreenPoly& p, int32_t endx) {
  const int32_t start = g_scan.start;
  const int32_t n = endx - start;
  if (n <= 0) return;
  bool transparent = false;
  if constexpr (size != Map::kNone) {
    if (p.flags & kPolSeeThrough) {
      // start was read before this call, which moves g_scan.start to endx itself. This polygon
      // then draws its non-zero texels over the run.
      RunFiller(*SP(p.dnext), endx);  // what lies behind draws the same run first
      transparent = true;
    }
  }
  g_scan.start = endx;
  if (start <= g_scan.threshold && g_scan.pick) *g_scan.pick = p.pick;
  if constexpr (size == Map::kNone) {
    // A flat polygon flagged see-through fills no pixels.
    if (!(p.flags & kPolSeeThrough)) FillFlat<px16>(g_scan.line + (px16 ? 2 : 1) * start, n, p.colour);
  } else {
    auto run =
        persp
            ? (transparent ? PerspectiveRun<px16, size, fog8, true> : PerspectiveRun<px16, size, fog8, false>)
            : (transparent ? AffineRun<px16, size, fog8, true> : AffineRun<px16, size, fog8, false>);
    run(p, g_scan.line, start, n);
  }
}

using FillFn = void (*)(ScreenPoly&, int32_t);
// Entries must follow the filler code order; the static_assert checks only their count.
constexpr FillFn kFillers[] = {
    Filler<true, Map::kNone, false, false>,   // kS16flat
    Filler<true, Map::k256, false, false>,    // kS16mapl
    Filler<true, Map::k256, true, false>,     // kS16mapx
    Filler<true, Map::k128, false, false>,    // kS16sml
    Filler<true, Map::k128, true, false>,     // kS16smx
    Filler<false, Map::kNone, false, false>,  // kSegflat
    Filler<false, Map::k256, false, false>,   // kSegmapl
    Filler<false, Map::k256, true, false>,    // kSegmapx
    Filler<false, Map::k128, false, false>,   // kSegsml
    Filler<false, Map::k128, true, false>,    // kSegsmx
    Filler<false, Map::k256, false, true>,    // kSegmapld
    Filler<false, Map::k256, true, true>,     // kSegmapxd
    Filler<false, Map::k128, false, true>,    // kSegsmld
    Filler<false, Map::k128, true, true>,     // kSegsmxd
};
static_assert(sizeof kFillers / sizeof kFillers[0] == kSegsmxd + 1, "one filler per code");

}  // namespace

// A filler code past kSegsmxd falls back to entry 0, the 16-bit flat fill.
void RunFiller(ScreenPoly& p, int32_t endx) { kFillers[p.filler <= kSegsmxd ? p.filler : 0](p, endx); }

}  // namespace faces3d
