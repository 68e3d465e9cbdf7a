// Morphing: the magnet file, magnets placed on a small head, moves by
// fractions of their excursions, dragged neighbours, direct moves, and
// missing or broken files.
#include "faces3d/morph.h"

#include <compat/testing.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine_util.h"
#include "faces3d/datafiles.h"
#include "testutil.h"

using namespace faces3d;

namespace {

// A head of seven vertices: the magnet's own vertex, the four of its frame
// (origin, x, y and z units 100, 50 and 200), and two neighbours.
const char kHead[] =
    ">tete\n7\n10 20 30 0\n0 0 0 0\n100 0 0 0\n0 50 0 0\n0 0 200 0\n12 22 30 0\n-5 -5 -5 0\n"
    "1\n0 1 1 0 0 2 0 0 3 0 0\n>\n";

MagnetText TestMagnet(int16_t point = 0) {
  MagnetText m;
  m.point = point;
  m.frame[0] = 1, m.frame[1] = 2, m.frame[2] = 3, m.frame[3] = 4;
  m.rest = {0.1f, 0.4f, 0.15f};     // (10, 20, 30) in the frame
  m.minimum = {0.0f, 0.2f, 0.1f};   // (0, 10, 20)
  m.maximum = {0.3f, 0.8f, 0.25f};  // (30, 40, 50)
  m.influenced = {{0, 5}, {5, 5}, {6, 9}};
  return m;
}

struct Head {
  kvtest::TempDir dir;
  e3dtest::Engine engine{2};
  Vertex* v;
  explicit Head(const std::string& magnets) {
    EXPECT_EQ(_loadmob2("", "", 0, kHead), 0);
    EXPECT_EQ(_addobjet("tete", 1, 0, 0, 0, 0, 0, 0), 0);
    v = &_vr[_mob[0].vrt];
    if (!magnets.empty()) kvtest::write_file(dir / "homme2.2ml", magnets);
    SetDataFolder(dir.path().c_str());
  }
  ~Head() {
    CloseDataMorph();
    SetDataFolder(nullptr);
  }
};

std::string Crlf(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

std::string File(const MagnetText& first) {
  MagnetText all[kMagnets];
  for (MagnetText& m : all) m = TestMagnet();
  all[0] = first;
  return Crlf(FormatMagnetFile(all));
}

}  // namespace

TEST(Morph, MagnetFilesReadAsWrittenAndRefuseBrokenOnes) {
  const std::string good = File(TestMagnet());
  EXPECT_NE(good.find(".Point-magnet n\xB0  0\r\n   .rep\xE8re:   A=  1, B=  2, C=  3, D=  4\r\n"),
            std::string::npos);
  EXPECT_NE(good.find("     normales  = (  0.100000,  0.400000,  0.150000)\r\n"), std::string::npos);
  EXPECT_NE(good.find("   .point n\xB0  6, influence 9\r\n\r\n"), std::string::npos);
  ASSERT_TRUE(ParseMagnetFile(good.data(), good.size()));
  EXPECT_EQ(morph[0].point, 0);
  EXPECT_EQ(morph[0].frame[3], 4);
  EXPECT_FLOAT_EQ(morph[0].maximum.y, 0.8f);
  ASSERT_EQ(morph[0].count, 2);  // the magnet's own line is overwritten by the next
  EXPECT_EQ(morph[0].influenced[0].vertex, 5);
  EXPECT_FLOAT_EQ(morph[0].influenced[1].weight, 1.8f);

  MagnetText many = TestMagnet();
  for (int i = 0; i < 45; ++i) many.influenced.push_back({int16_t(i + 7), 1});
  const std::string longer = File(many);
  ASSERT_TRUE(ParseMagnetFile(longer.data(), longer.size()));
  EXPECT_EQ(morph[0].count, kMaxMagnetInfluence);  // the rest is left out

  struct Case {
    const char* what;
    std::string text;
  } broken[] = {
      {"no block", "rien\r\n"},
      {"a marker missing",
       [&] {
         std::string t = good;
         t.replace(t.find("minimales"), 9, "minimaleX");
         return t;
       }()},
      {"a longer influence line",
       [&] {
         std::string t = good;
         t.replace(t.find("influence 9"), 11, "influence 99");
         return t;
       }()},
      {"fourteen blocks", good.substr(0, good.rfind(".Point-magnet"))},
      {"a bad number",
       [&] {
         std::string t = good;
         t.replace(t.find("A=  1"), 5, "A=  x");
         return t;
       }()},
  };
  for (const Case& c : broken) EXPECT_FALSE(ParseMagnetFile(c.text.data(), c.text.size())) << c.what;
}

TEST(Morph, MovesReachTheirFractionAndDragNeighbours) {
  Head head(File(TestMagnet()));
  MorphCoord* list = InitDataMorph(0);
  ASSERT_NE(list, nullptr);
  EXPECT_FLOAT_EQ(list[1].x, 10);  // entry 0 unused, then the vertices
  EXPECT_FLOAT_EQ(list[6].y, 22);
  EXPECT_FLOAT_EQ(list[8].x, kMorphEndMark);
  EXPECT_FLOAT_EQ(morph[0].rest.z, 30);  // placed on the head
  EXPECT_FLOAT_EQ(morph[0].maximum.x, 30);

  struct Case {
    float fx, fy, fz;
    int16_t steps;
    int16_t x, y, z;
  } cases[] = {
      {1, 1, 1, 4, 30, 40, 50},    // the highest excursion
      {-1, -1, -1, 1, 0, 10, 20},  // the lowest, in one step
      {-0.8f, -0.8f, -0.8f, 3, 2, 12, 22},
      {0, 0, 0, 2, 10, 20, 30},     // back to rest
      {0.5f, 0, 0, 0, 20, 20, 30},  // no steps counts as one
  };
  for (const Case& c : cases) {
    InitMorph(0, c.fx, c.fy, c.fz, c.steps);
    const float before[3] = {float(head.v[5].x), float(head.v[5].y), float(head.v[5].z)};
    const float start[3] = {float(head.v[0].x), float(head.v[0].y), float(head.v[0].z)};
    for (int i = 0; i < std::max<int>(1, c.steps); ++i) Morphing();
    EXPECT_NEAR(head.v[0].x, c.x, 1) << c.fx;  // truncated from floats
    EXPECT_NEAR(head.v[0].y, c.y, 1) << c.fy;
    EXPECT_NEAR(head.v[0].z, c.z, 1) << c.fz;
    EXPECT_EQ(morph[0].steps, 0);
    // Digit 5 drags a neighbour by the magnet's own move.
    EXPECT_NEAR(head.v[5].x - before[0], c.x - start[0], 1.0);
    EXPECT_NEAR(head.v[5].y - before[1], c.y - start[1], 1.0);
  }
  // Digit 9 drags by 1.8 times the move.
  const int16_t far_x = head.v[6].x;
  InitMorph(0, 1, 0, 0, 1);
  Morphing();
  EXPECT_NEAR(head.v[6].x - far_x, 1.8 * (30 - 20), 1.0);

  // A direct move changes the vertex only; the next step starts from the magnet's own place.
  DirectMorph(0, 99, 98, 97);
  EXPECT_EQ(head.v[0].x, 99);
  InitMorph(0, 0, 0, 0, 1);
  Morphing();
  EXPECT_NEAR(head.v[0].x, 10, 1);
  DirectMorph(7, 1, 1, 1);  // beyond the head: nothing
  InitMorph(15, 1, 1, 1, 1);
}

TEST(Morph, MissingOrUnusableMagnetsLeaveTheHeadStill) {
  compat::testing::clear_message_boxes();
  {
    Head head("");
    MorphCoord* list = InitDataMorph(0);
    ASSERT_NE(list, nullptr);
    EXPECT_FLOAT_EQ(list[8].x, kMorphEndMark);
    InitMorph(0, 1, 1, 1, 1);
    Morphing();
    EXPECT_EQ(head.v[0].x, 10);
    InitDataMorph(1);  // a woman's file is missing too
  }
  const auto boxes = compat::testing::message_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "RB Error !!");
  EXPECT_EQ(boxes[0].text, "ReadFichMorph homme !");
  EXPECT_EQ(boxes[1].text, "ReadFichMorph femme !");

  // A magnet whose vertices are not on this head does nothing; the others work.
  MagnetText off = TestMagnet(40);
  MagnetText all[kMagnets];
  for (MagnetText& m : all) m = TestMagnet();
  all[3] = off;
  all[4].influenced.push_back({500, 5});
  Head head(Crlf(FormatMagnetFile(all)));
  InitDataMorph(0);
  InitMorph(3, 1, 1, 1, 1);
  InitMorph(4, 1, 0, 0, 1);
  Morphing();
  EXPECT_NEAR(head.v[0].x, 30, 1);
  EXPECT_EQ(morph[4].count, 2);
}
