// Engine internals shared by its sources: the screen polygon records filed
// in `_polw`, wrapping fixed-point helpers and name copies.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "faces3d/engine.h"

namespace faces3d {

// An empty link or bucket.  Links are 32-bit offsets into `_polw`.
constexpr uint32_t kNil = 0xFFFFFFFFu;

// Shifts and products with the 32-bit wrap of the engine's arithmetic.
inline int32_t Shl32(int32_t v, int s) { return static_cast<int32_t>(static_cast<uint32_t>(v) << s); }
inline int32_t Add32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t Mul32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
// (a x b) >> 14 of two 2.14 numbers, kept to 16 bits.
inline int16_t Mul14(int32_t a, int32_t b) { return static_cast<int16_t>((a * b) >> 14); }

// Copies at most cap - 1 characters and a NUL.
inline void CopyName(char* dst, size_t cap, const std::string& src) {
  size_t n = src.size() < cap - 1 ? src.size() : cap - 1;
  std::memcpy(dst, src.data(), n);
  std::memset(dst + n, 0, cap - n);
}

// ---- screen polygons ----------------------------------------------------------------
struct SideState {
  int32_t x;  // 16.16
  uint32_t w;
  int32_t dx, dw;
  int32_t lines;  // lines left on the current edge
};
struct AffineState {
  int32_t u, v, du, dv;  // 16.16
};
struct PerspState {
  int32_t k, dk;
  int32_t cursor;  // index in `_tablnint`
  int16_t ucoef, vratio;
};
union TexState {
  AffineState a;
  PerspState p;
};
struct ScreenPoly {
  uint16_t flags, colour;
  uint32_t next;  // bucket, then active list
  int32_t bottom;
  SideState l, r;
  uint32_t lnext, lprev, rnext, rprev, dnext, dprev;  // left-x, right-x and depth lists
  uint32_t lcur, rcur, first, end;                    // vertex cursors and the vertex list
  TexState lt, rt;
  uint8_t lbase[2], rbase[2];  // perspective base texels (u, v)
  int32_t map;                 // texture slot, -1 none
  uint32_t ctab;               // colour table: offset in the map, or in `_tbconv`
  int32_t pick;
  uint8_t walker, filler;
  uint8_t inlists;  // in the x-sorted lists
  uint8_t pad;
};
static_assert(sizeof(ScreenPoly) == 144, "screen polygon header");
static_assert(sizeof(ScreenVertex) == 16, "screen vertex");
// The background record (offset 0) is followed by the scan state of a
// frame drawn in chunks.
struct ScanSave {
  int32_t bucket, y, linesleft, inprogress;
};
constexpr uint32_t kFirstPoly = 160;  // sizeof(ScreenPoly) + sizeof(ScanSave)
constexpr uint32_t kPolyTail = 256;   // room for a header and five vertices
static_assert(sizeof(ScreenPoly) + sizeof(ScanSave) == kFirstPoly, "background record");
static_assert(sizeof(ScreenPoly) + 5 * sizeof(ScreenVertex) <= kPolyTail, "largest screen polygon");

inline ScreenPoly* SP(uint32_t off) { return reinterpret_cast<ScreenPoly*>(_polw + off); }
inline ScreenVertex* SV(uint32_t off) { return reinterpret_cast<ScreenVertex*>(_polw + off); }
inline ScanSave* Save() { return reinterpret_cast<ScanSave*>(_polw + sizeof(ScreenPoly)); }

// Room for one more object of mobile m (compacting once when needed): 0, -6 or -7.
int32_t ReserveObject(int32_t m);
// Takes the next object of mobile m at the front of group h; returns its index.
int32_t NewObject(int32_t m, int32_t h);

// Whether the frame of a view of that centre can be drawn at all.
bool ViewFits(int32_t centreX, int32_t centreY);

}  // namespace faces3d
