// Narrow literals are CP1252 bytes under both compilers (gcc's
// -fexec-charset, clang's cmake/cp1252_compile launcher); the other kinds of
// literal keep their encoding.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cp1252_literals.h"

#define KV_TEST_TITRE "Élection présidentielle"

namespace {

struct Case {
  const char* name;
  std::string got, want;
};

TEST(Cp1252Literals, NarrowLiteralsAreCp1252Bytes) {
  const int million = 1'000'000;  // a digit separator is no character literal
  const Case cases[] = {
      {"plain", "Il n'y a pas assez de mémoire!", "Il n'y a pas assez de m\xE9moire!"},
      {"capitals", "ÉÈÀÇÔ", "\xC9\xC8\xC0\xC7\xD4"},
      {"high row", "€ œ Œ … « » ’", "\x80 \x9C \x8C \x85 \xAB \xBB \x92"},
      {"escape then letter", "\xE9" "a" "éa", "\xE9" "a\xE9" "a"},
      {"universal names", "\u00e9t\u00C9", "\xE9t\xC9"},
      {"raw", R"(« "é" \n »)", "\xAB \"\xE9\" \\n \xBB"},
      {"macro", KV_TEST_TITRE, "\xC9lection pr\xE9sidentielle"},
      {"header", HeaderLiteral(), "D\xE9" "fense"},
      {"digits", std::to_string(million) + "é", "1000000\xE9"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
  EXPECT_EQ(sizeof("é"), 2u);
  EXPECT_EQ(static_cast<unsigned char>('é'), 0xE9);
  EXPECT_EQ(static_cast<unsigned char>('Ÿ'), 0x9F);
}

TEST(Cp1252Literals, OtherKindsKeepTheirEncoding) {
  const char8_t u8s[] = u8"é";
  EXPECT_EQ(sizeof u8s, 3u);
  EXPECT_EQ(u8s[0], 0xC3);
  EXPECT_EQ(u8s[1], 0xA9);
  EXPECT_EQ(u"é"[0], 0xE9);
  EXPECT_EQ(U"€"[0], 0x20ACu);
  EXPECT_EQ(L"é"[0], L'\u00e9');
}

}  // namespace
