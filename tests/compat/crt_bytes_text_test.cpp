#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "compat/bytes.h"
#include "compat/cp1252.h"
#include "compat/crt.h"
#include "compat/paths.h"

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

// The writer keeps room ahead of its writes: whatever the sizes, and with
// its bytes looked at (or taken) between writes, it holds exactly what was
// written, byte for byte as a plain vector built alongside.
TEST(ByteWriter, HoldsExactlyWhatWasWrittenAcrossItsGrowth) {
  for (size_t reserve : {size_t{0}, size_t{3}, size_t{64}, size_t{1000}}) {
    compat::ByteWriter w(reserve);
    std::vector<uint8_t> attendu;
    uint32_t x = 12345;
    for (int i = 0; i < 3000; ++i) {
      x = x * 1103515245u + 12345u;
      const uint32_t v = x >> 8;
      switch (x % 8) {
        case 0:
          w.u8(static_cast<uint8_t>(v));
          attendu.push_back(static_cast<uint8_t>(v));
          break;
        case 1:
          w.u16(static_cast<uint16_t>(v));
          for (int k = 0; k < 2; ++k) attendu.push_back(static_cast<uint8_t>(v >> (8 * k)));
          break;
        case 2:
          w.u32(v);
          for (int k = 0; k < 4; ++k) attendu.push_back(static_cast<uint8_t>(v >> (8 * k)));
          break;
        case 3: {
          const double d = v * 0.5;
          w.f64(d);
          uint8_t b[8];
          std::memcpy(b, &d, 8);  // little-endian host
          attendu.insert(attendu.end(), b, b + 8);
          break;
        }
        case 4:
          w.zeros(v % 40);
          attendu.insert(attendu.end(), v % 40, 0);
          break;
        case 5: {
          const size_t n = v % 12;
          w.text("Kalvenor", n);
          const size_t at = attendu.size();
          attendu.insert(attendu.end(), n, 0);
          std::memcpy(attendu.data() + at, "Kalvenor", std::min<size_t>(8, n));
          break;
        }
        case 6: {
          const int32_t t[3] = {static_cast<int32_t>(v), -1, static_cast<int32_t>(x)};
          const size_t n = v % 4;
          w.u32s(t, n);
          for (size_t k = 0; k < 4 * n; ++k) attendu.push_back(static_cast<uint8_t>(t[k / 4] >> (8 * (k % 4))));
          break;
        }
        default:
          // Looking at the bytes midway changes nothing that follows.
          ASSERT_EQ(w.data(), attendu) << "reserve " << reserve << ", write " << i;
          break;
      }
      ASSERT_EQ(w.size(), attendu.size());
    }
    EXPECT_EQ(w.data(), attendu);
    EXPECT_EQ(w.take(), attendu);
    EXPECT_EQ(w.size(), 0u);
    w.u16(0xBEEF);
    EXPECT_EQ(w.take(), (std::vector<uint8_t>{0xEF, 0xBE}));
  }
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

// Every byte: the letters of the two cases, written out, fold to the small
// one and rise to the capital; every other byte (digits, signs, ×, ÷, ß,
// µ, the controls) stays itself.
TEST(Cp1252, EveryByteFoldsAndRisesToItsPartnerOrStays) {
  const std::string capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞŠŒŽŸ";
  const std::string smalls = "abcdefghijklmnopqrstuvwxyzàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþšœžÿ";
  ASSERT_EQ(capitals.size(), smalls.size());
  for (int b = 0; b < 256; ++b) {
    const auto c = static_cast<unsigned char>(b);
    unsigned char small = c, capital = c;
    if (const size_t i = capitals.find(static_cast<char>(c)); i != std::string::npos) small = smalls[i];
    if (const size_t i = smalls.find(static_cast<char>(c)); i != std::string::npos) capital = capitals[i];
    EXPECT_EQ(compat::cp1252_fold(c), small) << "byte 0x" << std::hex << b;
    EXPECT_EQ(compat::cp1252_upper(c), capital) << "byte 0x" << std::hex << b;
  }
  // Names: equal whatever the case of each letter, unequal on any other
  // difference (one letter, one more byte, a letter against a sign).
  const struct {
    const char *a, *b;
    bool equal;
  } names[] = {
      {"ÉTÉ.SAV", "été.sav", true},   {"ŒUVRE", "œuvre", true},     {"ŸVES", "ÿves", true},
      {"", "", true},                 {"été", "étè", false},        {"ete", "été", false},
      {"sav", "sav ", false},         {"sav ", "sav", false},       {"×", "÷", false},
      {"ß", "ÿ", false},              {"@", "`", false},            {"[", "{", false},
  };
  for (const auto& n : names) {
    EXPECT_EQ(compat::cp1252_iequal(n.a, n.b), n.equal) << n.a << " / " << n.b;
    EXPECT_EQ(compat::cp1252_iequal(n.b, n.a), n.equal) << n.b << " / " << n.a;
  }
}

// Names of the host come in losslessly: a letter CP1252 has is its byte,
// any other character (or a byte that is not UTF-8) an escape that goes
// out again as it came, and two different names never become one.
TEST(Cp1252, HostNamesRoundTripWithoutLoss) {
  const char* const names[] = {
      "jos\xC3\xA9",                       // josé: a CP1252 letter
      "\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B",  // Игры
      "\xD0\x90\xD0\xB1\xD0\xB2\xD0\xB3",  // Абвг: as long as Игры
      "\xE9\x81\x8A\xE6\x88\xB2",          // 遊戲
      "\xF0\x9F\x98\x80",                  // an emoji: beyond U+FFFF
      "\xC2\x81",                          // U+0081, whose byte starts the escapes
      "\xE9t\xE9",                         // Latin-1 bytes: not UTF-8
      "\xED\xA0\x80",                      // an encoded surrogate: not UTF-8
      "\xC0\xAF",                          // an overlong '/': not UTF-8
      "????",
      "\2010418",                       // what an escape looks like, as a name
  };
  std::vector<std::string> seen;
  for (const char* n : names) {
    const std::string cp = compat::host_to_cp1252(n);
    EXPECT_EQ(compat::cp1252_to_utf8(cp), n) << n;
    for (const std::string& other : seen) EXPECT_FALSE(compat::cp1252_iequal(cp, other)) << n;
    seen.push_back(cp);
  }
  EXPECT_EQ(compat::host_to_cp1252("jos\xC3\xA9"), "jos\xE9");
  EXPECT_EQ(compat::host_to_cp1252("\xD0\x98"), "\2010418");
  EXPECT_EQ(compat::host_to_cp1252("\xF0\x9F\x98\x80"), "\201D83D\201DE00");
  EXPECT_EQ(compat::host_to_cp1252("\xE9"), "\201DCE9");
  // Texts keep their '?' for what CP1252 lacks.
  EXPECT_EQ(compat::utf8_to_cp1252("\xD0\x98"), "?");
  // Any bytes at all, as a file system may hold them.
  uint32_t seed = 12345;
  for (int i = 0; i < 2000; ++i) {
    std::string bytes(static_cast<size_t>(i % 24), '\0');
    for (char& c : bytes) {
      seed = seed * 1103515245u + 12345u;
      c = static_cast<char>(seed >> 16);
    }
    ASSERT_EQ(compat::cp1252_to_utf8(compat::host_to_cp1252(bytes)), bytes) << i;
  }
}

TEST(Cp1252, AnEscapeIsOneCharacterOfAWildcard) {
  const std::string igry = compat::host_to_cp1252("\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B");  // Игры
  const std::string emoji = compat::host_to_cp1252("a\xF0\x9F\x98\x80z");
  struct Case {
    std::string pattern, name;
    bool match;
  } cases[] = {
      {"????", igry, true},      {"???", igry, false},
      {"?????", igry, false},    {"*", igry, true},
      {"\2010418*", igry, true}, {"\2010438*", igry, false},  // И is not и
      {"?\2010433??", igry, true}, {"a?z", emoji, true},
      {"a??z", emoji, false},    {"*\201044B", igry, true},
      {"*.sav", igry + ".SAV", true}, {"????", "????", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(compat::wildcard_match(c.pattern.c_str(), c.name.c_str()), c.match)
        << compat::cp1252_to_utf8(c.pattern) << " " << compat::cp1252_to_utf8(c.name);
}
