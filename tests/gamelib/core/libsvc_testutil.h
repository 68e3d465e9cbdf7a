// Shared fixtures of the file, archive and packing tests: a temporary
// working folder and generated data.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "testutil.h"
#include "vorn/gl.h"

namespace libsvc {

// Runs each test inside a fresh working folder, error mode 0, no archive.
class WorkDir : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    char buf[4096];
    old_ = getcwd(buf, sizeof buf) ? buf : "/";
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    GL_SetErrorMode(0);
    SetBigFileDebug(0);
    GL_CloseBigFile();
  }
  void TearDown() override {
    GL_CloseBigFile();
    SetBigFileDebug(0);
    GL_SetErrorMode(0);
    EXPECT_EQ(chdir(old_.c_str()), 0);
  }
  kvtest::TempDir dir;

 private:
  std::string old_;
};

// Text-like bytes: French words, spaces and line ends, repeated with drift.
inline std::vector<uint8_t> text_like(size_t n, uint32_t seed = 1) {
  static const char* words[] = {"le ",      "pays ",   "de ",      "Kalvenor ", "gouvernement ", "la ",
                                "récolte ", "est ",    "bonne ",   "cette ",    "année ",        "\r\n",
                                "les ",     "impôts ", "montent ", "et ",       "le peuple ",    "gronde. "};
  std::vector<uint8_t> out;
  uint32_t s = seed;
  while (out.size() < n) {
    s = s * 214013 + 2531011;
    const char* w = words[(s >> 16) % (sizeof words / sizeof *words)];
    while (*w && out.size() < n) out.push_back(static_cast<uint8_t>(*w++));
  }
  return out;
}

// Noise: no structure for the packer to find.
inline std::vector<uint8_t> noise(size_t n, uint32_t seed = 7) {
  std::vector<uint8_t> out(n);
  uint64_t s = seed * 0x9E3779B97F4A7C15ull + 1;
  for (auto& b : out) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    b = static_cast<uint8_t>(s >> 24);
  }
  return out;
}

// Binary-like bytes: records of small integers, runs and some noise.
inline std::vector<uint8_t> binary_like(size_t n, uint32_t seed = 3) {
  std::vector<uint8_t> out;
  auto nz = noise(n, seed);
  size_t i = 0;
  while (out.size() < n) {
    uint32_t v = static_cast<uint32_t>(out.size() / 64);
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
    out.push_back(static_cast<uint8_t>(nz[i++ % n] & 0x0F));
    for (int k = 0; k < (nz[i++ % n] & 7); ++k) out.push_back(0);
    out.push_back(nz[i++ % n]);
  }
  out.resize(n);
  return out;
}

inline std::string str(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

}  // namespace libsvc
