// The random face generator: face codes, their bit stream, the ethnic
// draws, the mesh text of a code's head, and broken data files.
#include "faces3d/generator.h"

#include <compat/bytes.h>
#include <compat/crt.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <functional>

#include "face_util.h"
#include "mkdata/faces.h"
#include "testutil.h"

using namespace faces3d;

namespace {

std::vector<int32_t> Fields(const uint8_t* code) {
  std::vector<int32_t> out;
  int32_t field = 0;
  for (int i = 0; i < 60; ++i) {
    int32_t v;
    getop(code, &v, &field);
    out.push_back(v);
  }
  return out;
}

std::string MeshText(const uint8_t* code, const char* face = "slave_h.bmp", const char* hair = "chvcha.bmp") {
  static char text[kMobBufSize];
  std::memset(text, 0, sizeof text);
  EXPECT_EQ(V_MobGen(code, "visage+", "slave_h.mob", face, hair, text), 1);
  return text;
}

}  // namespace

TEST(Generator, BitStreamFieldsAndRandomDraws) {
  uint8_t code[kFaceCodeSize] = {};
  int32_t field = 0;
  for (int i = 0; i < 60; ++i) addop(code, i % 8, &field);
  EXPECT_EQ(field, 60);
  EXPECT_EQ(code[4], (0 | 1 << 3 | 2 << 6) & 0xFF);  // least significant bit first
  EXPECT_EQ(code[27], 0);                            // bits 180 and up stay clear
  const auto back = Fields(code);
  for (int i = 0; i < 60; ++i) EXPECT_EQ(back[size_t(i)], i % 8);
  addop(code, 0xFF, &field);  // field 60 lies beyond the stream: nothing written
  EXPECT_EQ(code[27], 0);

  compat::rt_srand(1);
  EXPECT_EQ(random_z(100), 41 * 100 / 32768);
  EXPECT_EQ(random_z(100), 18467 * 100 / 32768);
  for (int i = 0; i < 1000; ++i) {
    const int32_t r = random_z(3);
    ASSERT_TRUE(r >= 0 && r < 3);
  }
}

TEST(Generator, CodesFollowTheEthnicTableAndRepeatUnderASeed) {
  kvtest::TempDir dir;
  facetest::WriteFaces(dir.path(), {}, false);
  // A table whose every draw picks feature 0's first alternative: byte 0
  // gives 0 or 1, byte 4 gives 3 or 4, 255 leaves the choice to the default 2.
  EthnicGroup g{};
  for (auto& draw : g.draw) {
    draw[0] = {0, 100, {0, 4, 255}, {255, 2, 4}};
    draw[1] = draw[2] = {5, 0, {255, 255, 255}, {255, 255, 255}};
  }
  kvtest::write_file(dir / "ethnih.etd", EncodeEthnicTable({g, g, g}));
  for (uint32_t seed = 1; seed < 40; ++seed) {
    compat::rt_srand(seed);
    uint8_t code[kFaceCodeSize];
    std::memset(code, 0xAA, sizeof code);
    ASSERT_EQ(V_OpGen(0, 1, 2, 9, code), 1);
    EXPECT_EQ(code[0], 2);
    EXPECT_EQ(code[1], 0);
    EXPECT_EQ(code[2], 1);
    EXPECT_EQ(code[3], 9);
    EXPECT_EQ(code[27], 0);
    const auto f = Fields(code);  // feature 0 is the first coded one: t0 s0 t1 s1 t2 s2
    EXPECT_TRUE(f[0] == 0 || f[0] == 1) << seed;
    EXPECT_EQ(f[1], 2);
    EXPECT_TRUE(f[2] == 3 || f[2] == 4) << seed;
    EXPECT_TRUE(f[3] >= 1 && f[3] <= 3) << seed;
    EXPECT_EQ(f[4], 2);
    EXPECT_TRUE(f[5] == 3 || f[5] == 4) << seed;
    for (size_t i = 6; i < 60; ++i) EXPECT_EQ(f[i], 2) << i;  // features never drawn
  }
  // The sample tables: codes within range, the same code for the same seed.
  facetest::WriteFaces(dir.path(), {}, false);
  uint8_t a[kFaceCodeSize], b[kFaceCodeSize];
  for (int sex : {0, 1})
    for (int group = 0; group < 6; ++group) {
      compat::rt_srand(uint32_t(77 + group));
      ASSERT_EQ(V_OpGen(sex, 0, group, 3, a), 1);
      compat::rt_srand(uint32_t(77 + group));
      ASSERT_EQ(V_OpGen(sex, 0, group, 3, b), 1);
      EXPECT_EQ(std::memcmp(a, b, kFaceCodeSize), 0);
      for (int32_t v : Fields(a)) EXPECT_LE(v, 4);
    }
}

TEST(Generator, TheSameCodeGivesTheSameHeadAndMirrorsMirror) {
  kvtest::TempDir dir;
  facetest::WriteFaces(dir.path(), {}, false);
  uint8_t code[kFaceCodeSize] = {0, 0, 0, 0};
  int32_t field = 0;
  for (int i = 0; i < 60; ++i) addop(code, 2, &field);
  const std::string neutral = MeshText(code);
  EXPECT_EQ(MeshText(code), neutral);
  EXPECT_EQ(neutral.rfind(">visage+\n214\n", 0), 0u);
  EXPECT_NE(neutral.find("\n424\n"), std::string::npos);
  EXPECT_NE(neutral.find("$slave_h.bmp\n$chvcha.bmp\n\n>\n>\n"), std::string::npos);

  // Choices 2 leave the model as it is; moving the first eye outward moves
  // its mirror outward too, by the same amount.
  HeadModel model;
  const auto file = kvtest::read_file(dir / "homme.msh");
  ASSERT_TRUE(DecodeHeadModel(file.data(), file.size(), 0, false, 0, &model));
  auto vertices = [](const std::string& text) {
    std::vector<std::array<int, 3>> v;
    size_t pos = text.find('\n', text.find('\n') + 1) + 1;
    for (int i = 0; i < 214; ++i) {
      int x, y, z;
      std::sscanf(text.c_str() + pos, " %d %d %d", &x, &y, &z);
      v.push_back({x, y, z});
      pos = text.find('\n', pos) + 1;
    }
    return v;
  };
  const auto before = vertices(neutral);
  for (int i = 0; i < 214; ++i) {
    const HeadVertex& h = model.sets[0][size_t(i)];
    EXPECT_EQ(before[size_t(i)][0], int(h.x * 0.1f)) << i;  // scaled by a tenth, y and z swapped
    EXPECT_EQ(before[size_t(i)][2], int(h.y * 0.1f)) << i;
  }
  uint8_t wide[kFaceCodeSize] = {0, 0, 0, 0};
  field = 0;
  for (int i = 0; i < 60; ++i) addop(wide, i == 6 ? 4 : 2, &field);  // eye feature, x translation
  ASSERT_EQ(model.coded[1], 1);
  const Feature& eye = model.features[1];
  ASSERT_EQ(eye.mirror, 2);
  const auto after = vertices(MeshText(wide));
  const int left = eye.vertex[1], right = model.features[2].vertex[1];
  const int dl = after[size_t(left)][0] - before[size_t(left)][0],
            dr = after[size_t(right)][0] - before[size_t(right)][0];
  EXPECT_NE(dl, 0);
  EXPECT_NEAR(dl, -dr, 1);
  // Another variation is another head.
  uint8_t other[kFaceCodeSize];
  std::memcpy(other, code, sizeof other);
  other[3] = 7;
  EXPECT_NE(MeshText(other), neutral);
}

TEST(Generator, MissingAndBrokenFilesFail) {
  kvtest::TempDir dir;
  facetest::WriteFaces(dir.path(), {}, false);
  uint8_t code[kFaceCodeSize] = {};
  char text[kMobBufSize] = {};
  auto model = kvtest::read_file(dir / "homme.msh");
  struct Case {
    const char* what;
    std::function<void()> spoil;
    int32_t opgen, mobgen;
  } cases[] = {
      {"no head model", [&] { std::remove((dir / "homme.msh").c_str()); }, -2, -2},
      {"no ethnic table", [&] { std::remove((dir / "ethnih.etd").c_str()); }, -2, 1},
      {"head model cut short",
       [&] { kvtest::write_file(dir / "homme.msh", std::vector<uint8_t>(model.begin(), model.end() - 1)); },
       1, -2},
      {"feature number out of range",
       [&] {
         auto m = model;
         compat::store_le16(m.data() + 2280, 15);
         kvtest::write_file(dir / "homme.msh", m);
       },
       -2, -2},
      {"influence count beyond 26",
       [&] {
         auto m = model;
         compat::store_le16(m.data() + 46, 27);
         kvtest::write_file(dir / "homme.msh", m);
       },
       -2, -2},
      {"polygon vertex beyond the head",
       [&] {
         auto m = model;
         compat::store_le16(m.data() + 2300, 214);
         kvtest::write_file(dir / "homme.msh", m);
       },
       1, -2},
  };
  for (const Case& c : cases) {
    facetest::WriteFaces(dir.path(), {}, false);
    c.spoil();
    std::memset(code, 0x5A, sizeof code);
    EXPECT_EQ(V_OpGen(0, 0, 0, 0, code), c.opgen) << c.what;
    if (c.opgen != 1) {
      EXPECT_EQ(code[0], 0x5A) << c.what;  // untouched
    }
    std::memset(code, 0, sizeof code);
    std::memset(text, 0, sizeof text);
    EXPECT_EQ(V_MobGen(code, "visage+", "", "a.bmp", "b.bmp", text), c.mobgen) << c.what;
  }
  facetest::WriteFaces(dir.path(), {}, false);
  EXPECT_EQ(V_OpGen(0, 0, 6, 0, code), -2);  // no such ethnic group in the table
  code[3] = 15;                              // no such variation
  EXPECT_EQ(V_MobGen(code, "visage+", "", "a.bmp", "b.bmp", text), -2);
  // Texture names never write past the text's end.
  code[3] = 0;
  const std::string huge(60000, 'x');
  std::memset(text, 0, sizeof text);
  EXPECT_EQ(V_MobGen(code, "visage+", "", huge.c_str(), huge.c_str(), text), 1);
  EXPECT_EQ(std::strlen(text), kMobBufSize - 1);
}
