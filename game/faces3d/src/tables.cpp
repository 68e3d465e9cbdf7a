// The engine's number tables.  Each value is the truncation of a
// single-precision result, so the float casts below are part of the rule.
#include <cmath>

#include "faces3d/engine.h"
#include "scene_internal.h"

namespace faces3d {

// Cosines of 4096 equal steps of a full turn, scaled so that 16384 stands for 1.0, as on the
// diagonal of _identite.
int16_t _tabcos[4096];
uint8_t _tabexp[0x10000];
int16_t _tablnint[0x8000];
int16_t _tabln[8192];
const int16_t _identite[9] = {16384, 0, 0, 0, 16384, 0, 0, 0, 16384};

void _calctexp() {
  for (int i = 0; i < 0x6000; ++i) {
    const float e = static_cast<float>(std::exp(i / 512.0 - 32.0) + 0.5);
    const int64_t t = static_cast<int64_t>(e);
    _tabexp[i] = static_cast<uint8_t>(t);
    // The upper part holds the same values negated, wrapped into a byte.
    _tabexp[i + 0x6000] = static_cast<uint8_t>(-t);
  }
}

void _calctlnint() {
  for (int i = 0; i < 0x4000; ++i) {
    // Log of 0 is undefined, so entry 0 takes -9.0: -9*512+0.5 truncates to -4607.
    const double l = i == 0 ? -9.0 : std::log(static_cast<double>(i));
    const int16_t v = static_cast<int16_t>(static_cast<int32_t>(static_cast<float>(l * 512.0 + 0.5)));
    _tablnint[i] = v;
    // Mirrored: entry 0x7FFF-i equals entry i.
    _tablnint[0x7FFF - i] = v;
  }
}

void _calctln() {
  for (int i = 0; i < 8192; ++i)
    _tabln[i] = static_cast<int16_t>(
        static_cast<int32_t>(static_cast<float>(std::log(1.0 + i / 512.0) * 512.0 + 0.5)));
}

void _calctcos() {
  const float step = static_cast<float>(2.0 * 3.14159265358979323846 / 4096.0);
  float x = 0.0f;
  for (int i = 0; i < 4096; ++i) {
    _tabcos[i] =
        static_cast<int16_t>(static_cast<int32_t>(static_cast<float>(std::cos(double{x}) * 16384.0)));
    // The angle is accumulated in float, so its rounding carries through the table.
    x = static_cast<float>(x + step);
  }
}

void _initaby() {
  if (!_taby) return;
  for (int32_t i = 0; i < _maxligne; ++i) _taby[i] = kNil;
}

void _initables() {
  _calctexp();
  _calctlnint();
  _calctln();
  _calctcos();
  _initaby();
  _inivarglob();
}

// Angles run 65536 to a turn; >>4 picks one of 4096 entries. For example, 0x4000 gives index
// 0x400, a quarter turn, where the cosine is about 0.
int32_t _mycosinus(int32_t angle) { return _tabcos[(angle >> 4) & 0xFFF]; }
// Sine as the cosine of a quarter turn minus the angle: 0x4000 gives index 0, that is 16384.
int32_t _mysinus(int32_t angle) { return _tabcos[(0x400 - (angle >> 4)) & 0xFFF]; }

}  // namespace faces3d
