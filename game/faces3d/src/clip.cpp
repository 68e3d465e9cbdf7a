// The polygon emitters: near-plane clipping, projection, rejection, flat
// colour (light and fog), the choice of edge walker and span filler, and
// the filing of each screen polygon in the line bucket of its top line.
#include <algorithm>

#include "faces3d/engine.h"
#include "scene_internal.h"

namespace faces3d {

namespace {

enum class Pixels { k8, k565, k555 };

// The signed high byte: 0x4000 gives 64 and 0xC000 gives -64.
int32_t Hi(int16_t v) { return static_cast<int8_t>(static_cast<uint16_t>(v) >> 8); }

// The light row of a lit polygon: how far its normal turns from the viewing axis.
int32_t LightD(const Polygon& p, const EmitContext& c) {
  const int16_t* row = c.world[p.comp].m + 6;
  return static_cast<int16_t>(Hi(row[0]) * Hi(p.normal[0]) + Hi(row[1]) * Hi(p.normal[1]) +
                              Hi(row[2]) * Hi(p.normal[2]));
}

// fog comes from frame.cpp as 0x100000 / (far - fog start), so with shift 16 the row is 16·d /
// range for a depth d past fog start. That climbs from 0 toward 16 and is clamped to last (15);
// shift 17 gives half that, clamped to 7.
int32_t FogRow(int32_t minz, const EmitContext& c, int shift, int32_t last) {
  if (minz <= c.fogz) return 0;
  const int64_t row = ((int64_t{minz - c.fogz} >> 14) * c.fog) >> shift;
  return static_cast<int32_t>(std::clamp<int64_t>(row, 0, last));
}

template <Pixels px>
uint16_t FlatColour(uint16_t colour, bool light, const Polygon& p, int32_t minz, const EmitContext& c) {
  if constexpr (px == Pixels::k8) {
    uint32_t i = colour & 0xFF;
    if (light) {
      // LightD 4096 gives 9 - 8 = 1, LightD 0 gives 9, and LightD -4096 gives 17, clamped to 15.
      // The result picks one of 16 rows of _tbconv for the colour index.
      const int32_t L = std::clamp(9 + (-LightD(p, c) >> 9), 0, 15);
      i = _tbconv[256 * L + i];
    }
    // Fog maps the index again, after any lighting, through the row for the polygon's nearest
    // depth.
    if (minz > c.fogz) i = _tbconv[256 * FogRow(minz, c, 16, 15) + i];
    return static_cast<uint16_t>(i);
  } else {
    constexpr bool k555 = px == Pixels::k555;
    uint32_t r = k555 ? (colour >> 10) & 31 : (colour >> 11) & 31;
    uint32_t g = k555 ? (colour >> 5) & 31 : (colour >> 5) & 63;
    uint32_t b = colour & 31;
    if (light) {
      // 16-bit pixels use 8 shade rows, the 8-bit level halved. Lighting reads byte 3 of each
      // 4-byte channel entry; fog reads bytes 0, 1 and 2 for red, green and blue.
      const int32_t L = std::clamp((9 + (-LightD(p, c) >> 9)) >> 1, 0, 7);
      const uint8_t* row = _tbconv + 256 * L;
      r = row[r * 4 + 3], g = row[g * 4 + 3], b = row[b * 4 + 3];
    }
    if (minz > c.fogz) {
      const uint8_t* row = _tbconv + 256 * FogRow(minz, c, 17, 7);
      r = row[r * 4], g = row[g * 4 + 1], b = row[b * 4 + 2];
    }
    return static_cast<uint16_t>(k555 ? (r << 10) | (g << 5) | b : (r << 11) | (g << 5) | b);
  }
}

// Turns each marked polygon into a ScreenPoly header followed by its screen vertices at offset
// write, and files it in the bucket of its top line. Returns the offset after the last polygon
// filed.
template <Pixels px>
uint32_t Emit(int32_t npol, Polygon* polys, uint32_t write, const EmitContext& c) {
  constexpr bool k8 = px == Pixels::k8;
  for (int32_t i = 0; i < npol; ++i) {
    Polygon& p = polys[i];
    const bool marked = p.visible & 1;
    // The mark bit is used up by this shift whether or not the polygon is filed.
    p.visible = static_cast<int16_t>(p.visible >> 1);
    // The limit is checked only before a polygon starts, so one polygon may run past it; frame.cpp
    // leaves kPolyTail bytes above the limit for this.
    if (!marked || write > c.limit) continue;

    ScreenPoly* sp = SP(write);
    ScreenVertex* out = SV(write + sizeof(ScreenPoly));
    // Starting bounds lie just outside the view. Bits 1, 2, 4 and 8 of got are set only when some
    // vertex falls at or inside the matching screen edge. Bit 0x10 is set when a vertex is no
    // farther than far or lies on the near plane.
    int32_t minx = c.centre_x + 1, maxx = -(c.centre_x + 1);
    int32_t miny = c.centre_y + 1, maxy = -(c.centre_y + 1);
    int32_t minz = c.far;
    uint32_t got = 0;
    int n = 0, top = 0;
    // x is stored as 16.16 with a half-pixel bias of 0x8000; the clamp keeps the shift within 32
    // bits.
    auto put = [&](int32_t sx, int32_t sy, uint32_t w, int32_t z, uint16_t u, uint16_t v, bool crossing) {
      sx = std::clamp(sx, -0x3FF0, 0x3FF0);
      out[n] = {static_cast<int32_t>((static_cast<uint32_t>(sx) << 16) | 0x8000), sy, w, u, v};
      if (sx < minx) minx = sx, got |= 1;
      if (sx > maxx) maxx = sx, got |= 2;
      if (sy < miny) miny = sy, got |= 4;
      if (sy > maxy) maxy = sy, top = n, got |= 8;
      if (crossing || z <= minz) minz = std::min(minz, z), got |= 0x10;
      ++n;
    };
    const int corners = (p.flags & kPolQuad) ? 4 : 3;
    // Walks each edge from prev to k. It adds the edge's crossing with the near plane when its
    // ends lie on opposite sides, then the corner k when it lies in front.
    for (int k = 0, prev = corners - 1; k < corners; prev = k++) {
      const Corner& pc = p.c[prev];
      const Corner& cc = p.c[k];
      const RotVertex& P = c.vrw[pc.vertex];
      const RotVertex& C = c.vrw[cc.vertex];
      const int64_t dp = int64_t{P.Z} - c.near, dc = int64_t{C.Z} - c.near;
      if ((dp < 0) != (dc < 0)) {
        const int64_t dz = int64_t{C.Z} - P.Z;
        // The crossing is interpolated with the fraction dc/dz and projected at the near depth;
        // its u and v come from the same fraction.
        const int64_t X = C.X + (int64_t{P.X} - C.X) * dc / dz;
        const int64_t Y = C.Y + (int64_t{P.Y} - C.Y) * dc / dz;
        const int32_t sx =
            static_cast<int32_t>(std::clamp<int64_t>(X * c.focal_x / c.near, INT32_MIN, INT32_MAX));
        const int32_t sy = static_cast<int32_t>(Y * c.focal_y / c.near);
        const auto u = static_cast<uint16_t>(cc.u + static_cast<int16_t>(pc.u - cc.u) * dc / dz);
        const auto v = static_cast<uint16_t>(cc.v + static_cast<int16_t>(pc.v - cc.v) * dc / dz);
        put(sx, sy, 0x40000000, c.near, u, v, true);
      }
      if (dc > 0) put(C.sx, C.sy, C.w, C.Z, static_cast<uint16_t>(cc.u), static_cast<uint16_t>(cc.v), false);
    }
    // All five bits are needed: a polygon wholly beyond one screen edge or beyond the far plane is
    // dropped.
    if (got != 0x1F) continue;
    // Corners exactly on the near plane can leave fewer than three screen
    // vertices: such a polygon is filed as it is, but the screen facing
    // test, which needs three, drops it.
    if (p.comp < 0) {
      // For comp < 0 the facing test uses the screen-space cross product of the first three
      // vertices; a negative value drops the polygon.
      if (n < 3) continue;
      const int64_t cross = (int64_t{out[1].x} - out[0].x) * (int64_t{out[2].y} - out[0].y) -
                            (int64_t{out[1].y} - out[0].y) * (int64_t{out[2].x} - out[0].x);
      if (cross < 0) continue;
    }

    sp->first = write + sizeof(ScreenPoly);
    sp->end = sp->first + static_cast<uint32_t>(n) * sizeof(ScreenVertex);
    // Both edge cursors start at the vertex with the largest sy, the polygon's top line.
    sp->lcur = sp->rcur = sp->first + static_cast<uint32_t>(top) * sizeof(ScreenVertex);
    sp->bottom = miny;
    sp->flags = p.flags;
    sp->colour = p.colour;
    sp->map = -1;
    sp->ctab = 0;
    sp->pick = c.pick;
    sp->inlists = 0;

    bool flat = !(p.flags & kPolTextured);
    const MapRef* ref = nullptr;
    if (!flat) {
      // A map is used only when its index is in range, it has pixels, its slot is valid and that
      // loaded slot still holds the same pixels.
      if (p.colour < c.nmaps && c.maps[p.colour].pixels && c.maps[p.colour].slot >= 0 &&
          _loadedmap[c.maps[p.colour].slot].pixels == c.maps[p.colour].pixels)
        ref = &c.maps[p.colour];
      if (!ref) {  // a missing map: flat in the group's colour, fogged, unlit
        // Clears the lit, bit 2, textured and see-through flags, so the polygon draws as a flat
        // fill.
        sp->flags &= static_cast<uint16_t>(~(kPolLit | 2 | kPolTextured | kPolSeeThrough));
        sp->colour = FlatColour<px>(static_cast<uint16_t>(c.colour), false, p, minz, c);
        flat = true;
      }
    } else {
      sp->colour = FlatColour<px>(p.colour, (p.flags & kPolLit) && p.comp >= 0, p, minz, c);
    }
    if (flat) {
      sp->walker = kParcflat;
      sp->filler = k8 ? kSegflat : kS16flat;
    } else {
      const LoadedMap& m = _loadedmap[ref->slot];
      // Maps of size 128 take the small fillers; any other size is read as 256 by the fillers.
      const bool small = m.size == 128;
      if (small)
        sp->flags |= kPolSmallMap;
      else
        sp->flags &= static_cast<uint16_t>(~kPolSmallMap);
      // Polygons whose nearest depth is at or beyond _zlineaire, or that are already flagged, are
      // mapped affine rather than perspective-correct.
      if (minz >= c.affine) sp->flags |= kPolAffine;
      const bool affine = sp->flags & kPolAffine;
      sp->walker = affine ? kParcmapl : kParcmapx;
      sp->map = ref->slot;
      if constexpr (k8) {
        const bool fogged = minz > c.fogz;
        static const Filler table[2][2][2] = {{{kSegmapx, kSegmapl}, {kSegsmx, kSegsml}},
                                              {{kSegmapxd, kSegmapld}, {kSegsmxd, kSegsmld}}};
        sp->filler = table[fogged][small][affine];
        // For 8-bit pixels ctab is the byte offset of the fog row in _tbconv, 256 per row; the
        // filler masks it with 0xF00.
        sp->ctab = fogged ? 256u * static_cast<uint32_t>(FogRow(minz, c, 16, 15)) : 0;
      } else {
        static const Filler table[2][2] = {{kS16mapx, kS16mapl}, {kS16smx, kS16sml}};
        sp->filler = table[small][affine];
        // For 16-bit pixels ctab is a byte offset into the map block past its size·size texels.
        // Each fog row adds 0x200 bytes, one table of 256 16-bit colours.
        sp->ctab =
            static_cast<uint32_t>(m.size * m.size) + 0x200u * static_cast<uint32_t>(FogRow(minz, c, 17, 7));
      }
    }

    // Bucket index counts down from the top of the view: centre_y 100 with maxy 40 gives bucket
    // 60. Any maxy above 100 gives 0.
    const int32_t bucket = std::max(0, c.centre_y - maxy);
    // A polygon whose bucket lies past the table is not filed, and write is not advanced, so its
    // space is reused.
    if (bucket >= _maxligne) continue;
    sp->next = _taby[bucket];
    _taby[bucket] = write;
    write = sp->end;
  }
  return write;
}

}  // namespace

uint32_t _cl16pol(int32_t npol, Polygon* polys, uint32_t write, const EmitContext& c) {
  return Emit<Pixels::k565>(npol, polys, write, c);
}
uint32_t _cl15pol(int32_t npol, Polygon* polys, uint32_t write, const EmitContext& c) {
  return Emit<Pixels::k555>(npol, polys, write, c);
}
uint32_t _clippol(int32_t npol, Polygon* polys, uint32_t write, const EmitContext& c) {
  return Emit<Pixels::k8>(npol, polys, write, c);
}

// Lists the filed polygons bucket by bucket, each list in filing order, newest first. top is read
// from lcur, which marks the top vertex only until scanning moves the cursors.
std::vector<FiledPolygon> ReadFiledPolygons(int32_t centreY) {
  std::vector<FiledPolygon> out;
  if (!EngineReady()) return out;
  for (int32_t k = 0; k <= 2 * centreY && k < _maxligne; ++k) {
    for (uint32_t off = _taby[k]; off != kNil; off = SP(off)->next) {
      const ScreenPoly& s = *SP(off);
      FiledPolygon f;
      f.bucket = k;
      f.flags = s.flags;
      f.colour = s.colour;
      f.bottom = s.bottom;
      f.walker = static_cast<Walker>(s.walker);
      f.filler = static_cast<Filler>(s.filler);
      f.map = s.map;
      f.colourtable = s.ctab;
      f.pick = s.pick;
      for (uint32_t v = s.first; v < s.end; v += sizeof(ScreenVertex)) f.vertices.push_back(*SV(v));
      f.top = static_cast<int32_t>((s.lcur - s.first) / sizeof(ScreenVertex));
      out.push_back(f);
    }
  }
  return out;
}

}  // namespace faces3d
