// What the scan converter shares with the span fillers: the state of the
// current line and the filler dispatch.
#pragma once

#include <algorithm>
#include <cstdint>

#include "scene_internal.h"

namespace faces3d {

struct ScanState {
  uint8_t* line;      // pixel 0 (the view's centre column) of the current line
  int32_t start;      // span start x
  int32_t threshold;  // runs starting at or before it answer the pick
  int32_t* pick;
};
extern ScanState g_scan;

// Draws [g_scan.start, endx) of the current line with the polygon's filler.
void RunFiller(ScreenPoly& p, int32_t endx);

inline int32_t LnInt(int64_t i) { return _tablnint[std::clamp<int64_t>(i, 0, 0x7FFF)]; }

// u = base + exp(e) and v = base + exp(e + ratio) of a perspective side or run.
inline void PerspTexel(int32_t cursor, int32_t k, int16_t ucoef, int16_t vratio, const uint8_t base[2],
                       uint8_t* u, uint8_t* v) {
  const auto e = static_cast<uint16_t>(LnInt(cursor) - _tabln[(k >> 16) & 0x1FFF] + ucoef);
  *u = static_cast<uint8_t>(base[0] + _tabexp[e]);
  *v = static_cast<uint8_t>(base[1] + _tabexp[static_cast<uint16_t>(e + vratio)]);
}

// wa x 2^25 / wb, capped at 0x20000000.
inline int32_t DepthRatio(uint32_t wa, uint32_t wb) {
  if (wb == 0) return 0x20000000;
  const uint64_t q = (static_cast<uint64_t>(wa) << 25) / wb;
  return q > 0x20000000 ? 0x20000000 : static_cast<int32_t>(q);
}

// The log coefficients of a texel difference (du, dv) over len steps.
inline void LogCoefficients(int32_t du, int32_t dv, int64_t len, int16_t* ucoef, int16_t* vratio) {
  const int32_t su = du < 0 ? 0x6000 : 0, sv = dv < 0 ? 0x6000 : 0;
  const auto a = static_cast<int16_t>(su + LnInt(du < 0 ? -du : du) + 0x4000);
  const auto b = static_cast<int16_t>(sv + LnInt(dv < 0 ? -dv : dv) + 0x4000);
  *ucoef = static_cast<int16_t>(a - LnInt(len));
  *vratio = static_cast<int16_t>(b - a);
}

}  // namespace faces3d
