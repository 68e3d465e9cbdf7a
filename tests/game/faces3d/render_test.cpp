// Frames of small scenes against a naive floating-point z-buffer, in each
// pixel mode; frames drawn in chunks; picking; see-through polygons.
#include <compat/bytes.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine_util.h"

using namespace faces3d;
using e3dtest::Tri;

namespace {

// A scene of triangles in separate depth layers (none cuts another), each
// wound to face the observer, each of its own colour.
std::vector<Tri> LayeredScene(uint32_t seed, int count, bool bits16) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> xy(-70, 70), jitter(-8, 8);
  std::vector<Tri> tris;
  for (int i = 0; i < count; ++i) {
    Tri t{};
    const int z = 90 + 30 * i;
    int16_t* v[3] = {t.a, t.b, t.c};
    for (int16_t* p : v) p[0] = int16_t(xy(rng)), p[1] = int16_t(xy(rng)), p[2] = int16_t(z + jitter(rng));
    const double cross =
        double(t.b[0] - t.a[0]) * (t.c[1] - t.a[1]) - double(t.b[1] - t.a[1]) * (t.c[0] - t.a[0]);
    if (std::fabs(cross) < 400) {
      --i;
      continue;
    }
    if (cross < 0) std::swap(t.b, t.c);
    t.colour = bits16 ? 0x0421u * uint32_t(i + 1) + 0x100u : uint32_t(i + 1);
    tris.push_back(t);
  }
  return tris;
}

// Distance from (x, y) to segment a-b.
double SegDist(double x, double y, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  double t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

struct Oracle {
  struct P {
    double sx[3], sy[3], iz[3];
    uint32_t colour;
  };
  std::vector<P> tris;
  Oracle(const std::vector<Tri>& scene, int32_t z0, int32_t focal) {
    for (const Tri& t : scene) {
      P p;
      const int16_t* v[3] = {t.a, t.b, t.c};
      for (int k = 0; k < 3; ++k) {
        const double z = v[k][2] + z0;
        p.sx[k] = focal * v[k][0] / z, p.sy[k] = focal * v[k][1] / z, p.iz[k] = 1.0 / z;
      }
      p.colour = t.colour;
      tris.push_back(p);
    }
  }
  // The colour seen at pixel (x, y); false where the answer is not clear-cut
  // (near an edge, or two surfaces at about the same depth).
  bool At(int x, int y, uint32_t background, uint32_t* colour) const {
    double best = -1, second = -1;
    *colour = background;
    for (const P& p : tris) {
      for (int k = 0; k < 3; ++k)
        if (SegDist(x, y, p.sx[k], p.sy[k], p.sx[(k + 1) % 3], p.sy[(k + 1) % 3]) < 1.5) return false;
      const double d = (p.sx[1] - p.sx[0]) * (p.sy[2] - p.sy[0]) - (p.sy[1] - p.sy[0]) * (p.sx[2] - p.sx[0]);
      const double l1 = ((p.sx[2] - x) * (p.sy[0] - y) - (p.sy[2] - y) * (p.sx[0] - x)) / d;
      const double l2 = ((p.sx[0] - x) * (p.sy[1] - y) - (p.sy[0] - y) * (p.sx[1] - x)) / d;
      const double l0 = 1 - l1 - l2;
      if (l0 < 0 || l1 < 0 || l2 < 0) continue;
      const double iz = l0 * p.iz[0] + l1 * p.iz[1] + l2 * p.iz[2];
      if (iz > best)
        second = best, best = iz, *colour = p.colour;
      else if (iz > second)
        second = iz;
    }
    return !(second > 0 && best - second < 0.02 * best);
  }
};

struct Mode {
  int32_t mode, bpp;
  const char* name;
};
const Mode kModes[] = {{0, 1, "8-bit"}, {1, 2, "RGB565"}, {2, 2, "RGB555"}};

}  // namespace

TEST(Render, LayeredScenesMatchAZBufferInEveryMode) {
  for (const Mode& m : kModes) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
      e3dtest::Engine engine(m.mode);
      ASSERT_EQ(engine.result(), 0);
      const auto scene = LayeredScene(seed, 7, m.bpp == 2);
      ASSERT_EQ(_loadmob2("", "", 0, e3dtest::MobText("couches", scene).c_str()), 0);
      ASSERT_EQ(_addobjet("couches", 1, 0, 0, 0, 0, 0, 0), 0);
      e3dtest::View view(60, 45, m.bpp, 70);
      view.fill(0xBEEF);
      _image3d(&view.obs);
      const Oracle oracle(scene, 0, 70);
      int checked = 0, wrong = 0;
      for (int y = -view.cy; y <= view.cy; ++y)
        for (int x = -view.cx; x <= view.cx; ++x) {
          uint32_t want;
          if (!oracle.At(x, y, 0, &want)) continue;
          ++checked;
          if (view.at(x, y) != want) {
            if (wrong++ < 5)
              ADD_FAILURE() << m.name << " seed " << seed << " at (" << x << ", " << y << "): " << std::hex
                            << view.at(x, y) << " instead of " << want;
          }
        }
      EXPECT_EQ(wrong, 0) << m.name << " seed " << seed;
      EXPECT_GT(checked, view.width() * view.height() / 2);
    }
  }
}

namespace {

// A small layered scene of group 1, ready to draw into a view.
void LoadLayers(uint32_t seed, bool bits16) {
  const auto scene = LayeredScene(seed, 6, bits16);
  ASSERT_EQ(_loadmob2("", "", 0, e3dtest::MobText("couches", scene).c_str()), 0);
  ASSERT_EQ(_addobjet("couches", 1, 0, 0, 0, 0, 0, 0), 0);
}

}  // namespace

TEST(Render, FramesDrawnInChunksEqualWholeFrames) {
  e3dtest::Engine engine(2);
  LoadLayers(11, true);
  e3dtest::View whole(50, 40, 2, 60), parts(50, 40, 2, 60);
  _image3d(&whole.obs);
  EXPECT_EQ(_nextscan(&parts.obs, 5), 0);  // no frame in progress: nothing
  EXPECT_EQ(parts.pixels, std::vector<uint8_t>(parts.pixels.size(), 0));
  int calls = 1;
  int32_t more = _firstscan(&parts.obs, 7);
  for (; more; ++calls) more = _nextscan(&parts.obs, 13);
  EXPECT_EQ(calls, 1 + (81 - 7 + 12) / 13);
  EXPECT_EQ(parts.pixels, whole.pixels);
  // A frame left unfinished leaves nothing behind for the next one.
  EXPECT_EQ(_firstscan(&parts.obs, 3), 1);
  _image3d(&parts.obs);
  EXPECT_EQ(parts.pixels, whole.pixels);
}

TEST(Render, PickAndBackground) {
  e3dtest::Engine engine(0);
  ASSERT_EQ(_loadmob2("", "", 0, ">t\n3\n-20 -20 0 0\n20 -20 0 0\n0 20 0 0\n1\n0 7 0 0 0 1 0 0 2 0 0\n>\n"),
            0);
  ASSERT_EQ(_addobjet("t", 3, 0, 0, 100 << 14, 0, 0, 0), 0);
  ASSERT_EQ(_addobjet("t", 4, 0, 0, 200 << 14, 0, 0, 0), 0);
  e3dtest::View view(30, 30, 1, 40);
  int32_t pick = 99;
  _image3dplot(&view.obs, 0, 0, &pick);
  EXPECT_EQ(pick, 3);  // the nearer group at the centre
  _image3dplot(&view.obs, 25, 25, &pick);
  EXPECT_EQ(pick, -1);  // background
  _desactivegroupe(3);
  _image3dplot(&view.obs, 0, -1, &pick);
  EXPECT_EQ(pick, 4);
  // Background -1 leaves uncovered pixels as they were.
  _colfond = -1;
  view.fill(0x55);
  _image3d(&view.obs);
  EXPECT_EQ(view.at(-30, 30), 0x55u);
  EXPECT_EQ(view.at(0, 0), 7u);
  _colfond = 9;
  _image3d(&view.obs);
  EXPECT_EQ(view.at(-30, 30), 9u);
}

TEST(Render, ViewsTheLineTableCannotHoldDrawNothing) {
  e3dtest::Engine engine(2);
  LoadLayers(3, true);
  e3dtest::View tall(20, 250, 2, 60);  // 501 lines, one more than the table
  tall.fill(0x1111);
  _image3d(&tall.obs);
  EXPECT_EQ(tall.pixels, std::vector<uint8_t>(tall.pixels.size(), 0x11));
  e3dtest::View blind(20, 20, 2, 0);  // no focal length: background only
  blind.fill(0x1111);
  _image3d(&blind.obs);
  EXPECT_EQ(blind.pixels, std::vector<uint8_t>(blind.pixels.size(), 0));
}

namespace {

// A texture for the program to fill ('_' second), in slot order of the scene.
uint8_t* ProgramTexture(int ref) { return _mapp[_mob[0].map + ref].pixels; }

}  // namespace

TEST(Render, SeeThroughMapsShowWhatLiesBehind) {
  e3dtest::Engine engine(0);
  _projettemap = 0;
  // A see-through textured square at 100 in front of a flat square at 150,
  // and a see-through flat triangle at 80 over part of both.
  Tri front1{{-20, -20, 100},
             {20, -20, 100},
             {20, 20, 100},
             0,
             uint16_t(kPolTextured | kPolSeeThrough),
             0,
             0,
             255,
             0,
             255,
             255};
  Tri front2{{-20, -20, 100},
             {20, 20, 100},
             {-20, 20, 100},
             0,
             uint16_t(kPolTextured | kPolSeeThrough),
             0,
             0,
             255,
             255,
             0,
             255};
  Tri back1{{-60, -60, 150}, {60, -60, 150}, {60, 60, 150}, 3};
  Tri back2{{-60, -60, 150}, {60, 60, 150}, {-60, 60, 150}, 3};
  Tri glass{{-30, -30, 80}, {0, -30, 80}, {0, 30, 80}, 4, kPolSeeThrough};
  ASSERT_EQ(_loadmob2("", "", 0,
                      e3dtest::MobText("vitre+", {front1, front2, back1, back2, glass}, {"x_motif"}).c_str()),
            0);
  ASSERT_EQ(_addobjet("vitre+", 1, 0, 0, 0, 0, 0, 0), 0);
  ASSERT_EQ(_checkmap(""), 0);
  uint8_t* tex = ProgramTexture(0);
  for (int v = 0; v < 256; ++v)
    for (int u = 0; u < 256; ++u) tex[v * 256 + u] = u < 128 ? 0 : 9;  // left half clear
  e3dtest::View view(40, 40, 1, 50);
  view.fill(0x55);
  _image3d(&view.obs);
  EXPECT_EQ(view.at(-8, 8), 3u);      // clear texels: the flat square behind
  EXPECT_EQ(view.at(8, 5), 9u);       // texels drawn over it
  EXPECT_EQ(view.at(-15, 0), 3u);     // beside the map
  EXPECT_EQ(view.at(-2, -8), 0x55u);  // under the flat glass nothing is drawn
  EXPECT_EQ(view.at(-35, 0), 0u);
}

TEST(Render, PerspectiveMapsFollowTheTrueTexelAndAffineOnesTheScreen) {
  struct Case {
    int32_t mode, bpp, size;
    bool affine;
  } cases[] = {{0, 1, 256, false}, {0, 1, 256, true}, {0, 1, 128, false}, {0, 1, 128, true},
               {2, 2, 256, false}, {2, 2, 256, true}, {1, 2, 128, false}, {1, 2, 128, true}};
  for (const Case& c : cases) {
    e3dtest::Engine engine(c.mode);
    _projettemap = 0;
    // A square receding from z = 60 (bottom) to z = 300 (top), the whole map on it.
    const uint8_t m = uint8_t(c.size - 1);
    Tri a{{-40, -30, 60}, {40, -30, 60}, {40, 30, 300}, 0, kPolTextured, 0, 0, m, 0, m, m};
    Tri b{{-40, -30, 60}, {40, 30, 300}, {-40, 30, 300}, 0, kPolTextured, 0, 0, m, m, 0, m};
    const std::string name = c.affine ? "sol+" : "sol";
    ASSERT_EQ(_loadmob2("", "", 0,
                        e3dtest::MobText(name, {a, b}, {c.size == 128 ? "x_grille@" : "x_grille"}).c_str()),
              0);
    ASSERT_EQ(_addobjet(name.c_str(), 1, 0, 0, 0, 0, 0, 0), 0);
    ASSERT_EQ(_checkmap(""), 0);
    uint8_t* tex = ProgramTexture(0);
    const int block = c.size / 16;
    for (int v = 0; v < c.size; ++v)
      for (int u = 0; u < c.size; ++u) tex[v * c.size + u] = uint8_t((v / block) << 4 | (u / block));
    if (c.bpp == 2)  // every colour row shows the texel itself
      for (int i = 0; i < 8 * 256; ++i) compat::store_le16(tex + c.size * c.size + 2 * i, uint16_t(i & 255));
    e3dtest::View view(60, 60, c.bpp, 60);
    _image3d(&view.obs);
    int checked = 0, far_off = 0;
    for (int y = -view.cy + 2; y < view.cy - 2; ++y)
      for (int x = -view.cx + 2; x < view.cx - 2; ++x) {
        // The point of the square seen at (x, y): z = 60 + 240 t, y = -30 + 60 t.
        const double t = (60 * y + 60 * 30) / (60.0 * 60 - 240.0 * y);
        if (t < 0.05 || t > 0.95) continue;
        const double z = 60 + 240 * t, X = x * z / 60;
        if (std::fabs(X) > 36) continue;
        const double u = (X + 40) / 80 * m, v = t * m;
        const uint32_t got = view.at(x, y);
        const int du = int(got & 15) - int(u) / block, dv = int(got >> 4) - int(v) / block;
        ++checked;
        if (std::abs(du) > 1 || std::abs(dv) > 1) ++far_off;
      }
    EXPECT_GT(checked, 1000);
    if (c.affine)
      EXPECT_GT(far_off, checked / 10) << c.mode << " " << c.size;  // affine mapping bends the grid
    else
      EXPECT_EQ(far_off, 0) << c.mode << " " << c.size;
  }
}
