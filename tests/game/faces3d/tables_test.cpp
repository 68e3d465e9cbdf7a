// The number tables: their stated values, and every entry against the
// mathematical function it stands for.
#include <gtest/gtest.h>

#include <cmath>

#include "../../../game/faces3d/src/raster.h"
#include "engine_util.h"

using namespace faces3d;

TEST(Tables, CosineTableFollowsTheAccumulatedSinglePrecisionAngle) {
  _initables();
  EXPECT_EQ(_tabcos[0], 16384);
  EXPECT_EQ(_tabcos[1024], 0);
  EXPECT_EQ(_tabcos[2048], -16384);
  EXPECT_EQ(_tabcos[4095], 16383);
  float x = 0.0f;
  const float step = float(2 * M_PI / 4096);
  int accumulated_differs_from_multiplied = 0;
  for (int i = 0; i < 4096; ++i) {
    const double exact = std::cos(2 * M_PI * i / 4096) * 16384;
    EXPECT_NEAR(_tabcos[i], exact, 1.5) << i;  // truncation and the drift of the float angle
    EXPECT_EQ(_tabcos[i], int(float(std::cos(double(x)) * 16384))) << i;
    if (int(float(std::cos(double(step * float(i))) * 16384)) != _tabcos[i])
      ++accumulated_differs_from_multiplied;
    x = float(x + step);
  }
  EXPECT_GT(accumulated_differs_from_multiplied, 0);
  for (int32_t a : {0, 0x10000, 0x4000, -0x4000, 0x12345})
    EXPECT_EQ(_mycosinus(a), _tabcos[(a >> 4) & 0xFFF]) << a;
  EXPECT_EQ(_mysinus(0), _tabcos[1024]);
  EXPECT_EQ(_mycosinus(0x10000), _tabcos[0]);
  EXPECT_EQ(_mysinus(0x4000), 16384);
}

TEST(Tables, LogarithmAndExponentialTablesStandForTheirFunctions) {
  _initables();
  EXPECT_EQ(_tablnint[0], -4607);
  EXPECT_EQ(_tablnint[0x7FFF], -4607);
  EXPECT_EQ(_tablnint[1], 0);
  EXPECT_EQ(_tablnint[0x7FFE], 0);
  EXPECT_EQ(_tabln[0], 0);
  EXPECT_EQ(_tabln[512], 355);
  EXPECT_EQ(_tabexp[0x4000], 1);
  EXPECT_EQ(_tabexp[0xA000], 0xFF);
  for (int i = 1; i < 0x4000; ++i) {
    EXPECT_NEAR(_tablnint[i], 512 * std::log(double(i)), 0.51) << i;
    EXPECT_EQ(_tablnint[0x7FFF - i], _tablnint[i]);
  }
  for (int i = 0; i < 8192; ++i) EXPECT_NEAR(_tabln[i], 512 * std::log1p(i / 512.0), 0.51) << i;
  for (int i = 0; i < 0x6000; ++i) {
    const double e = std::exp(i / 512.0 - 32);
    if (e < 255) {
      EXPECT_NEAR(_tabexp[i], e, 0.51) << i;
      EXPECT_EQ(uint8_t(_tabexp[i] + _tabexp[i + 0x6000]), 0) << i;  // the upper half is negated
    } else {
      EXPECT_EQ(_tabexp[i], uint8_t(int64_t(float(e + 0.5)))) << i;  // wraps: low byte only
    }
  }
}

// The texel index of a perspective side is 16-bit arithmetic: a side of
// 0x7FFF lines or more (whose line count reads the mirrored end of the log
// table) with a falling u reaches past the 0xC000 defined bytes.  The
// table holds every 16-bit index; the bytes past 0xBFFF add nothing.
TEST(Tables, EverySixteenBitTexelIndexReadsInsideTheExponentialTable) {
  _initables();
  for (int i = 0xC000; i < 0x10000; ++i) ASSERT_EQ(_tabexp[i], 0) << i;
  static_assert(sizeof _tabexp == 0x10000);
  int16_t ucoef, vratio;
  LogCoefficients(-255, -255, 0x7FFF, &ucoef, &vratio);
  const int32_t cursor = 0x3FFF;  // the log table's largest entry
  const auto index = static_cast<uint16_t>(LnInt(cursor) - _tabln[0] + ucoef);
  EXPECT_GE(index, 0xC000);
  const uint8_t base[2] = {17, 42};
  uint8_t u, v;
  PerspTexel(cursor, 0, ucoef, vratio, base, &u, &v);
  EXPECT_EQ(u, 17);
  EXPECT_EQ(v, 42);
}
