// The face interface: heads built from drawn and stored codes, rendered,
// morphed and rendered again; what is shown (upright, not mirrored, filling
// the view, close to a golden picture of each sex); failures.
#include "faces3d/visage.h"

#include <compat/crt.h>
#include <compat/testing.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "face_util.h"
#include "faces3d/engine.h"
#include "faces3d/generator.h"
#include "faces3d/morph.h"
#include "faces3d/visage_state.h"
#include "platform/images.h"
#include "testutil.h"

using namespace faces3d;

namespace {

// The dialogue window's face surface at 1024 x 768: 213 + 8 pixels square,
// its width rounded up to 224.
constexpr int kW = 224, kH = 221;

void NeutralCode(uint8_t* code, int ethnic, int sex) {
  std::memset(code, 0, kFaceCodeSize);
  code[0] = uint8_t(ethnic), code[1] = uint8_t(sex);
  int32_t field = 0;
  for (int i = 0; i < 60; ++i) addop(code, 2, &field);
}

// Where the colours of a picture lie: the mean shown position of each.
struct Spot {
  double x = 0, y = 0;
  int n = 0;
};

}  // namespace

TEST(Visage, GenerateRenderMorphRenderUnderASeed) {
  kvtest::TempDir dir;
  facetest::WriteFaces(dir.path(), {2});
  std::vector<uint16_t> first, first_still;
  uint8_t code1[kFaceCodeSize];
  for (int run = 0; run < 2; ++run) {
    facetest::Surface s(kW, kH);
    compat::rt_srand(2024);
    uint8_t code[kFaceCodeSize];
    ASSERT_EQ(Cvisage_GenVisageMob(code, 1, 1, 2, 4, facetest::FaceName(2, 1).c_str(), "chvroux.bmp"), 0);
    Cvisage_NewFrame(0);
    const auto still = s.px;
    EXPECT_GT(s.Coverage(), 0.33);
    // Open the mouth and shut the eyes in one step each.
    InitDataMorph(1);
    InitMorph(8, 0, -1, 0, 1);
    InitMorph(4, 0, -0.8f, 0, 1);
    InitMorph(5, 0, -0.8f, 0, 1);
    Morphing();
    Cvisage_NewFrame(7);
    EXPECT_NE(s.px, still);
    if (run == 0) {
      first = s.px;
      first_still = still;
      std::memcpy(code1, code, sizeof code1);
    } else {
      EXPECT_EQ(std::memcmp(code, code1, sizeof code), 0);
      EXPECT_EQ(s.px, first);  // the same seed, the same face, the same frames
    }
    CloseDataMorph();
    Cvisage_fin();
  }
  // The stored code rebuilds the same head.
  facetest::Surface s(kW, kH);
  ASSERT_EQ(Cvisage_GenMob(code1, facetest::FaceName(2, 1).c_str(), "chvroux.bmp"), 0);
  Cvisage_NewFrame(0);
  EXPECT_EQ(s.px, first_still);
  Cvisage_fin();
}

TEST(Visage, FacesAreUprightUnmirroredAndFillTheView) {
  kvtest::TempDir dir;
  facetest::WriteFaces(dir.path(), {0});
  // A test picture for the face: red at its top left, green top right, blue
  // bottom left, yellow bottom right (as the picture is seen).
  images::Picture8 pic;
  pic.width = pic.height = 256;
  pic.pixels.resize(256 * 256);
  const uint8_t quad[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k) pic.palette[4 * (i + 1) + 2 - k] = quad[i][k];
  // The picture's quadrants split at the face's centre line and below its nose.
  const int mid_v = 128;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      pic.pixels[size_t(y) * 256 + x] = uint8_t(1 + (x >= 128) + 2 * (y >= mid_v));
  kvtest::write_file(dir / "slave_h.bmp", images::EncodeBMP(pic));
  for (int sex : {0, 1}) {
    if (sex) kvtest::write_file(dir / "slave_f.bmp", images::EncodeBMP(pic));
    facetest::Surface s(kW, kH);
    uint8_t code[kFaceCodeSize];
    NeutralCode(code, 0, sex);
    ASSERT_EQ(Cvisage_GenMob(code, facetest::FaceName(0, sex).c_str(), "chvbnd.bmp"),
              0);  // no hair as dark as the background
    Cvisage_NewFrame(0);
    Spot spots[4];
    auto rgb = [](uint16_t c) { return std::array<int, 3>{(c >> 10) & 31, (c >> 5) & 31, c & 31}; };
    for (int y = 0; y < kH - 1; ++y)
      for (int x = 0; x < kW - 1; ++x) {
        const auto c = rgb(s.Shown(x, y));
        for (int i = 0; i < 4; ++i) {
          const bool match = (c[0] > 20) == (quad[i][0] > 0) && (c[1] > 20) == (quad[i][1] > 0) &&
                             (c[2] > 20) == (quad[i][2] > 0);
          if (match) spots[i].x += x, spots[i].y += y, ++spots[i].n;
        }
      }
    for (Spot& p : spots) {
      ASSERT_GT(p.n, 200) << sex;
      p.x /= p.n, p.y /= p.n;
    }
    EXPECT_LT(spots[0].x, spots[1].x) << "red left of green";
    EXPECT_LT(spots[2].x, spots[3].x) << "blue left of yellow";
    EXPECT_LT(spots[0].y, spots[2].y) << "red above blue";
    EXPECT_LT(spots[1].y, spots[3].y) << "green above yellow";
    if (const char* png = std::getenv("KV_FACES_PNG")) s.Png(std::string(png) + "_quadrants.png");
    // Head, neck and collar fill most of the view: from near its top to its
    // bottom, over most of its width, a third of it at least.
    int top, bottom, left, right;
    s.Extent(&top, &bottom, &left, &right);
    EXPECT_LT(top, kH / 7) << sex;
    EXPECT_EQ(bottom, kH - 2) << sex;
    EXPECT_LT(left, kW / 5) << sex;
    EXPECT_GT(right, kW * 4 / 5) << sex;
    EXPECT_GT(s.Coverage(), 0.33) << sex;
    Cvisage_fin();
  }
}

// A golden picture per sex, kept as the mean colour of 16 x 16 cells:
// regenerated with KV_UPDATE_GOLDEN=1, never edited by hand.
TEST(Visage, OneFacePerSexMatchesItsGoldenPicture) {
  kvtest::TempDir dir;
  facetest::WriteFaces(dir.path(), {0});
  const std::string golden =
      std::string(std::getenv("KV_SOURCE_DIR")) + "/tests/game/faces3d/golden_faces.txt";
  const bool update = std::getenv("KV_UPDATE_GOLDEN") != nullptr;
  std::stringstream out;
  std::ifstream in(golden);
  for (int sex : {0, 1}) {
    facetest::Surface s(kW, kH);
    uint8_t code[kFaceCodeSize];
    NeutralCode(code, 0, sex);
    ASSERT_EQ(Cvisage_GenMob(code, facetest::FaceName(0, sex).c_str(), "chvcha.bmp"), 0);
    Cvisage_NewFrame(0);
    if (const char* png = std::getenv("KV_FACES_PNG")) s.Png(std::string(png) + (sex ? "_f.png" : "_h.png"));
    constexpr int kCells = 16;
    int differ = 0, silhouette = 0;
    for (int cy = 0; cy < kCells; ++cy) {
      std::string line;
      if (!update) std::getline(in, line);
      std::istringstream want(line);
      for (int cx = 0; cx < kCells; ++cx) {
        int sum[3] = {0, 0, 0}, covered = 0, n = 0;
        for (int y = cy * (kH - 1) / kCells; y < (cy + 1) * (kH - 1) / kCells; ++y)
          for (int x = cx * (kW - 1) / kCells; x < (cx + 1) * (kW - 1) / kCells; ++x, ++n) {
            const uint16_t c = s.Shown(x, y);
            sum[0] += (c >> 10) & 31, sum[1] += (c >> 5) & 31, sum[2] += c & 31;
            covered += c != 0;
          }
        const int r = sum[0] / n, g = sum[1] / n, b = sum[2] / n, cover = covered * 9 / n;
        char cell[48];
        std::snprintf(cell, sizeof cell, "%02d%02d%02d%d ", r, g, b, cover);
        out << cell;
        if (update) continue;
        std::string w;
        want >> w;
        ASSERT_EQ(w.size(), 7u) << "golden cell " << cx << "," << cy;
        const int wr = std::stoi(w.substr(0, 2)), wg = std::stoi(w.substr(2, 2)),
                  wb = std::stoi(w.substr(4, 2)), wc = w[6] - '0';
        if (std::abs(r - wr) > 2 || std::abs(g - wg) > 2 || std::abs(b - wb) > 2) ++differ;
        if (std::abs(cover - wc) > 1) ++silhouette;
      }
      out << "\n";
    }
    EXPECT_LE(differ, 8) << "cells whose colour moved, sex " << sex;
    EXPECT_LE(silhouette, 4) << "cells whose cover moved, sex " << sex;
    Cvisage_fin();
  }
  if (update) kvtest::write_file(golden, out.str());
}

TEST(Visage, FailuresDrawNothingAndReleaseCleanly) {
  kvtest::TempDir dir;
  facetest::WriteFaces(dir.path(), {1});
  facetest::Surface s(kW, kH);
  uint8_t code[kFaceCodeSize];
  NeutralCode(code, 1, 0);
  ASSERT_EQ(Cvisage_GenMob(code, facetest::FaceName(1, 0).c_str(), "chvnoir.bmp"), 0);
  EXPECT_EQ(alloc_visage, 1);
  EXPECT_STREQ(NomMob, "noir_h");
  EXPECT_EQ(_Obs.pos[2], 0xE10000);
  EXPECT_EQ(_Obs.pos[1], -0x50000);
  EXPECT_EQ(Cvisage_Get_Obs_X(), -0x8000);
  EXPECT_EQ(Cvisage_Get_Obs_Z(), -0x8000);
  EXPECT_EQ(Cvisage_Get_Obs_Y(), 0);
  // The engine palette went to the surface's colour table (a grey ramp in 16-bit modes).
  EXPECT_EQ(s.colours[4 * 10 + 2], 40);
  EXPECT_EQ(s.colours[4 * 10], 40);

  struct Case {
    const char* what;
    const char* face;
    const char* hair;
    int32_t want;
  } cases[] = {
      {"no such texture", "noir_h.bmp", "absent.bmp", -1},
      {"no scene files", "absent_h.bmp", "chvnoir.bmp", -2},
      {"a name without extension", "bmp", "chvnoir.bmp", -2},
      {"an empty name", "", "chvnoir.bmp", -2},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Cvisage_GenMob(code, facetest::FaceName(1, 0).c_str(), "chvnoir.bmp"), 0);
    EXPECT_EQ(Cvisage_GenMob(code, c.face, c.hair), c.want) << c.what;
    std::fill(s.px.begin(), s.px.end(), 0x1234);
    Cvisage_NewFrame(0);  // nothing is drawn after a failure
    EXPECT_EQ(s.px, std::vector<uint16_t>(s.px.size(), 0x1234)) << c.what;
    Cvisage_Put_Obs_X(70000);
    EXPECT_EQ(Cvisage_Get_Obs_X(), 4464);
    // Morphing has no head to move until the next build.
    InitDataMorph(0);
    InitMorph(8, 0, -1, 0, 1);
    Morphing();
    DirectMorph(3, 1, 2, 3);
    CloseDataMorph();
  }
  uint8_t drawn[kFaceCodeSize];
  EXPECT_EQ(Cvisage_GenVisageMob(drawn, 0, 0, 1, 99, facetest::FaceName(1, 0).c_str(), "chvnoir.bmp"),
            -2);  // no variation 99
  std::remove((dir / "homme.msh").c_str());
  EXPECT_EQ(Cvisage_GenVisageMob(drawn, 0, 0, 1, 0, facetest::FaceName(1, 0).c_str(), "chvnoir.bmp"), -2);
  Cvisage_fin();
  Cvisage_fin();  // twice is harmless
  EXPECT_EQ(alloc_visage, 0);
  EXPECT_EQ(NomMapVisage, nullptr);
  Cvisage_NewFrame(0);

  // A palette reaches the colour table as 8-bit components, the fourth byte kept.
  uint8_t pal[768], table[1024];
  for (int i = 0; i < 768; ++i) pal[i] = uint8_t(i % 64);
  std::memset(table, 0x77, sizeof table);
  ConvertPalette(pal, table);
  EXPECT_EQ(table[4 * 5 + 2], (15 % 64) * 4);
  EXPECT_EQ(table[4 * 5 + 1], (16 % 64) * 4);
  EXPECT_EQ(table[4 * 5], (17 % 64) * 4);
  EXPECT_EQ(table[4 * 5 + 3], 0x77);
}
