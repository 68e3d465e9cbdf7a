// Rotation matrices, fixed-point products, bounding-sphere culling, facing
// marks and the transformation and projection of vertices.
#include "faces3d/engine.h"
#include "scene_internal.h"

namespace faces3d {

// Fixed-point 3D helpers in which products are shifted right by 14, so 16384 is 1.0. _rotcos
// applies a list of axis rotations to a 3x3 matrix, and the product helpers multiply matrices and
// vectors in the same scale. _visiboule culls a bounding sphere against near, far and side limits.
// _visiglob marks the polygons that pass its facing test and flags their corner vertices. _rotvrt
// transforms and projects only flagged vertices and shifts mark right, consuming the flag. For a
// frame, _visiglob must run before _rotvrt.
void _rotcos(const RotStep* list, int16_t* m, const int16_t* tabcos) {
  // The list ends at the first zero axis or after kMaxRotSteps + 1 entries.
  for (int e = 0; e <= kMaxRotSteps && list[e].axis != 0; ++e) {
    const uint32_t w = list[e].axis + (static_cast<uint32_t>(list[e].angle) << 16);
    const uint32_t ci = w >> 20;
    // An angle whose top twelve bits are zero leaves the matrix unchanged.
    if (ci == 0) continue;
    const int32_t c = tabcos[ci];
    const int32_t s = tabcos[(0x40000000u - w) >> 20];
    for (int r = 0; r < 3; ++r) {
      int16_t* row = m + 3 * r;
      const int32_t m0 = row[0], m1 = row[1], m2 = row[2];
      // Axis 1 mixes columns 1 and 2, axis 2 columns 2 and 0, and any other axis columns 0 and 1.
      // The old values are read first, so both updates use them.
      switch (list[e].axis) {
        case 1:
          row[1] = static_cast<int16_t>(Mul14(m1, c) - Mul14(m2, s));
          row[2] = static_cast<int16_t>(Mul14(m2, c) + Mul14(m1, s));
          break;
        case 2:
          row[2] = static_cast<int16_t>(Mul14(m2, c) - Mul14(m0, s));
          row[0] = static_cast<int16_t>(Mul14(m0, c) + Mul14(m2, s));
          break;
        default:
          row[0] = static_cast<int16_t>(Mul14(m0, c) - Mul14(m1, s));
          row[1] = static_cast<int16_t>(Mul14(m1, c) + Mul14(m0, s));
          break;
      }
    }
  }
}

// p is written while a and b are still being read, so it must not alias either.
void _prodmat(const int16_t* a, const int16_t* b, int16_t* p) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const int32_t sum = Add32(Add32(a[3 * i] * b[j], a[3 * i + 1] * b[3 + j]), a[3 * i + 2] * b[6 + j]);
      p[3 * i + j] = static_cast<int16_t>(sum >> 14);
    }
}

// The result is built in r first, so out may be the same array as v.
void _prodmatvec(const int16_t* m, const int16_t* v, int16_t* out) {
  int16_t r[3];
  for (int i = 0; i < 3; ++i)
    r[i] =
        static_cast<int16_t>(Add32(Add32(m[3 * i] * v[0], m[3 * i + 1] * v[1]), m[3 * i + 2] * v[2]) >> 14);
  for (int i = 0; i < 3; ++i) out[i] = r[i];
}

// Each product is widened to 64 bits and shifted before summing, so 32-bit inputs do not overflow
// the multiply.
void _prodmatvecl(const int16_t* m, const int32_t* v, int32_t* out) {
  int32_t r[3];
  for (int i = 0; i < 3; ++i) {
    int32_t sum = 0;
    for (int j = 0; j < 3; ++j) sum = Add32(sum, static_cast<int32_t>((int64_t{m[3 * i + j]} * v[j]) >> 14));
    r[i] = sum;
  }
  for (int i = 0; i < 3; ++i) out[i] = r[i];
}

// Multiplies by the transpose of m, then shifts the sum right by another 14 bits into int16.
void _prodtmatvecl(const int16_t* m, const int32_t* v, int16_t* out) {
  for (int i = 0; i < 3; ++i) {
    int32_t sum = 0;
    for (int k = 0; k < 3; ++k) sum = Add32(sum, static_cast<int32_t>((int64_t{m[3 * k + i]} * v[k]) >> 14));
    out[i] = static_cast<int16_t>(sum >> 14);
  }
}

void _transposee(const int16_t* m, int16_t* out) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out[3 * j + i] = m[3 * i + j];
}

// Returns 1 when the sphere lies wholly nearer than near, beyond far, or outside side limits that
// grow with z and r (16.16 factors), and 0 when it may be visible. With z = 1000, r = 0 and tx =
// 65536, x must lie within -1000..1000.
int32_t _visiboule(int32_t x, int32_t y, int32_t z, int32_t r, int32_t far, int32_t near, int32_t tx,
                   int32_t sx, int32_t ty, int32_t sy) {
  if (int64_t{z} + r < near) return 1;
  if (int64_t{z} - far - r > 0) return 1;
  const int32_t e = static_cast<int32_t>((int64_t{z} * tx + int64_t{r} * sx) >> 16);
  if (x > e || x < -int64_t{e}) return 1;
  const int32_t f = static_cast<int32_t>((int64_t{z} * ty + int64_t{r} * sy) >> 16);
  if (y > f || y < -int64_t{f}) return 1;
  return 0;
}

void _visiglob(int32_t npol, Polygon* polys, Vertex* verts, const Eye* eyes) {
  for (int32_t i = 0; i < npol; ++i) {
    Polygon& p = polys[i];
    // Polygons spanning several components (comp < 0) are always kept.
    bool visible = p.comp < 0;
    if (!visible) {
      const Eye& c = eyes[p.comp];
      const Vertex& v = verts[p.c[0].vertex];
      // Dot product of the vertex-plus-eye offset with the polygon normal, with each offset
      // truncated to int16; only values above 0x4000 count as visible.
      const int32_t dot = Add32(
          Add32(static_cast<int16_t>(v.x + c.x) * p.normal[0], static_cast<int16_t>(v.y + c.y) * p.normal[1]),
          static_cast<int16_t>(v.z + c.z) * p.normal[2]);
      visible = dot > 0x4000;
    }
    if (!visible) continue;
    p.visible = 1;
    const int corners = (p.flags & kPolQuad) ? 4 : 3;
    for (int k = 0; k < corners; ++k) verts[p.c[k].vertex].mark = 1;
  }
}

// Bit 0 of mark decides whether a vertex is transformed; the shift consumes that bit whether or
// not it was set.
void _rotvrt(int32_t nvrt, Vertex* verts, const Placement* world, RotVertex* out, int32_t fx, int32_t fy,
             int32_t near) {
  for (int32_t i = 0; i < nvrt; ++i) {
    Vertex& v = verts[i];
    const bool marked = v.mark & 1;
    v.mark >>= 1;
    if (!marked) continue;
    const Placement& f = world[v.comp];
    RotVertex& r = out[i];
    int32_t c[3];
    for (int k = 0; k < 3; ++k)
      c[k] = Add32(Add32(Add32(v.x * f.m[3 * k], v.y * f.m[3 * k + 1]), v.z * f.m[3 * k + 2]), f.pos[k]);
    r.X = c[0], r.Y = c[1], r.Z = c[2];
    // Only vertices beyond near are projected; otherwise sx, sy and w keep their earlier values.
    if (r.Z > near) {
      r.sx = static_cast<int32_t>(int64_t{fx} * r.X / r.Z);
      r.sy = static_cast<int32_t>(int64_t{fy} * r.Y / r.Z);
      // w is a reciprocal depth: near = 4096 and Z = 8192 give (1024 << 32) / 8192 = 2^29.
      r.w = static_cast<uint32_t>((static_cast<uint64_t>(static_cast<uint32_t>(near >> 2)) << 32) /
                                  static_cast<uint64_t>(r.Z));
    }
  }
}

}  // namespace faces3d
