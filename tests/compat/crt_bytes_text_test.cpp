#include <gtest/gtest.h>

#include <cmath>

#include "compat/bytes.h"
#include "compat/cp1252.h"
#include "compat/crt.h"

TEST(RuntimeRand, SeedOneGivesTheOriginalSequence) {
  compat::rt_srand(1);
  EXPECT_EQ(compat::rt_rand(), 41);
  EXPECT_EQ(compat::rt_rand(), 18467);
  EXPECT_EQ(compat::rt_rand(), 6334);
  compat::rt_srand(1);
  EXPECT_EQ(compat::rt_rand(), 41);
}

TEST(RuntimeRand, StaysWithinFifteenBits) {
  compat::rt_srand(12345);
  for (int i = 0; i < 100000; ++i) {
    int r = compat::rt_rand();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, RT_RAND_MAX);
  }
}

TEST(ByteReader, ReadsLittleEndianFieldsAndFailsStickyOnShortData) {
  const uint8_t data[] = {0x01, 0x02, 0x03, 0x04, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F, 0xAA};
  compat::ByteReader r(data, sizeof data);
  EXPECT_EQ(r.u32(), 0x04030201u);
  EXPECT_EQ(r.i16(), -1);
  EXPECT_EQ(r.u16(), 0);
  EXPECT_FLOAT_EQ(r.f32(), 0.0f);  // only 3 bytes left: fails
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.fail_offset(), 8u);
  EXPECT_EQ(r.u8(), 0);  // sticky: no more reads, even of one byte
}

TEST(ByteReader, RefusesFloatsThatAreNotFinite) {
  const float f[] = {NAN, INFINITY, -INFINITY};
  const double d[] = {NAN, INFINITY, -INFINITY};
  for (int i = 0; i < 3; ++i) {
    compat::ByteWriter w;
    w.f32(1.5f);
    w.f32(f[i]);
    compat::ByteReader r(w.data().data(), w.size());
    EXPECT_EQ(r.f32(), 1.5f);
    EXPECT_EQ(r.f32(), 0.0f);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.fail_offset(), 4u);
    compat::ByteWriter w2;
    w2.f64(d[i]);
    compat::ByteReader r2(w2.data().data(), w2.size());
    EXPECT_EQ(r2.f64(), 0.0);
    EXPECT_FALSE(r2.ok());
  }
}

TEST(ByteWriter, RoundTripsEveryFieldKind) {
  compat::ByteWriter w;
  w.i32(-5);
  w.f64(3.25);
  w.f32(-1.5f);
  w.ptr();
  w.text("abc", 5);
  w.u16(0xBEEF);
  ASSERT_EQ(w.size(), 4u + 8 + 4 + 4 + 5 + 2);
  compat::ByteReader r(w.data().data(), w.size());
  EXPECT_EQ(r.i32(), -5);
  EXPECT_DOUBLE_EQ(r.f64(), 3.25);
  EXPECT_FLOAT_EQ(r.f32(), -1.5f);
  r.ptr();
  char t[5];
  r.bytes(t, 5);
  EXPECT_STREQ(t, "abc");
  EXPECT_EQ(r.u16(), 0xBEEF);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.remaining(), 0u);
}

TEST(Cp1252, ConvertsBothWays) {
  // "é" and "€" as the compiler wrote them (CP1252).
  std::string text = "Probl\xE8me d'\xE9\x63riture \x80";
  std::string utf8 = compat::cp1252_to_utf8(text);
  EXPECT_EQ(utf8, "Probl\xC3\xA8me d'\xC3\xA9\x63riture \xE2\x82\xAC");
  EXPECT_EQ(compat::utf8_to_cp1252(utf8), text);
  EXPECT_EQ(compat::utf8_to_cp1252("\xE2\x88\x9E"), "?");  // no CP1252 form
}

TEST(Cp1252, LiteralsAreCompiledToCp1252) {
  EXPECT_EQ(std::string("é"), std::string("\xE9"));
}

TEST(Cp1252, FoldsCaseOfAccentedLetters) {
  EXPECT_TRUE(compat::cp1252_iequal("CINIT.DAT", "Cinit.dat"));
  EXPECT_TRUE(compat::cp1252_iequal("\xC9T\xC9", "\xE9t\xE9"));
  EXPECT_FALSE(compat::cp1252_iequal("a", "b"));
}
