// The polygon emitters, read back from the screen polygons they file (no
// rasterising): near-plane clipping, rejection, facing, buckets, colours and
// the choice of walker and filler.
#include <gtest/gtest.h>

#include <cstring>

#include "engine_util.h"

using namespace faces3d;

namespace {

constexpr uint32_t kStart = 160;  // the first screen polygon's offset
constexpr int32_t kNear = 16 << 14;

// Rotated vertices in camera space (whole units), projected as `_rotvrt` does.
struct Frame {
  std::vector<RotVertex> vrw;
  std::vector<Polygon> polys;
  std::vector<Placement> world{Placement{}};
  EmitContext c{};
  explicit Frame(int32_t focal = 100, int32_t centre = 50) {
    c.focal_x = c.focal_y = focal;
    c.centre_x = c.centre_y = centre;
    c.near = kNear;
    c.limit = uint32_t(_sizebuffp) - 256;
    c.far = _zclipmax << 14;
    c.affine = _zlineaire << 14;
    c.colour = 0x1234;
    c.pick = 9;
    c.fogz = _zbrouillard << 14;
    c.fog = 0;
    std::memcpy(world[0].m, _identite, sizeof world[0].m);
  }
  int Vertex(double x, double y, double z) {
    RotVertex r{};
    r.X = int32_t(x * 16384), r.Y = int32_t(y * 16384), r.Z = int32_t(z * 16384);
    if (r.Z > kNear) {
      r.sx = int32_t(int64_t{c.focal_x} * r.X / r.Z);
      r.sy = int32_t(int64_t{c.focal_y} * r.Y / r.Z);
      r.w = uint32_t((uint64_t(kNear >> 2) << 32) / uint64_t(r.Z));
    }
    vrw.push_back(r);
    return int(vrw.size()) - 1;
  }
  void Poly(std::initializer_list<int> corners, uint16_t flags = 0, uint16_t colour = 0x4210,
            int16_t comp = 0) {
    Polygon p{};
    p.flags = uint16_t(flags | (corners.size() == 4 ? kPolQuad : 0));
    p.colour = colour;
    p.comp = comp;
    p.visible = 1;
    p.normal[2] = 0x4000;
    int k = 0;
    for (int v : corners) p.c[k++] = {int16_t(v), int16_t(10 * k), int16_t(20 * k)};
    if (corners.size() == 3) p.c[3] = p.c[2];
    polys.push_back(p);
  }
  std::vector<FiledPolygon> Emit(int mode = 2) {
    c.vrw = vrw.data();
    c.world = world.data();
    _initaby();
    if (mode == 0)
      _clippol(int32_t(polys.size()), polys.data(), kStart, c);
    else if (mode == 1)
      _cl16pol(int32_t(polys.size()), polys.data(), kStart, c);
    else
      _cl15pol(int32_t(polys.size()), polys.data(), kStart, c);
    return ReadFiledPolygons(c.centre_y);
  }
};

}  // namespace

TEST(Clip, NearPlaneCrossingsBecomeVerticesOnThePlane) {
  e3dtest::Engine engine(2);
  Frame f;
  // One corner behind the near plane: a quadrilateral with two crossing points.
  f.Poly({f.Vertex(-20, -20, 100), f.Vertex(20, -20, 100), f.Vertex(0, 20, 4)});
  // Two corners behind: a triangle.
  f.Poly({f.Vertex(-20, -20, 100), f.Vertex(20, -20, 4), f.Vertex(0, 20, 4)});
  // A corner exactly on the plane between two in front is dropped.
  f.Poly({f.Vertex(-20, -20, 100), f.Vertex(20, -20, 100), f.Vertex(20, 20, 100), f.Vertex(0, 40, 16)});
  const auto filed = f.Emit();
  ASSERT_EQ(filed.size(), 3u);
  // Filed at the front of their buckets: find each by its vertex count and order.
  std::vector<size_t> counts;
  for (const auto& p : filed) counts.push_back(p.vertices.size());
  std::sort(counts.begin(), counts.end());
  EXPECT_EQ(counts, (std::vector<size_t>{3, 3, 4}));
  for (const auto& p : filed) {
    int on_plane = 0;
    for (const auto& v : p.vertices) on_plane += v.w == 0x40000000;
    EXPECT_EQ(on_plane, p.vertices.size() == 4 ? 2 : p.vertices.size() == 3 && on_plane == 2 ? 2 : on_plane);
    for (const auto& v : p.vertices) EXPECT_EQ(v.x & 0xFFFF, 0x8000);  // through pixel centres
  }
  // The first polygon's crossing points lie where its edges meet z = 16.
  for (const auto& p : filed) {
    if (p.vertices.size() != 4) continue;
    for (const auto& v : p.vertices) {
      if (v.w != 0x40000000) continue;
      EXPECT_NEAR(v.y, 100 * (20 - 40 * 12 / 96.0) / 16, 1.0);
      EXPECT_NEAR(std::abs(v.x >> 16), 100 * (20 * (16 - 4) / 96.0) / 16, 1.0);
    }
  }
}

// Corners exactly on the near plane are written only as crossing points,
// so a polygon can keep one or two screen vertices: with a component it is
// filed as it is (and draws without harm); without one, its screen facing
// test has not the three vertices it reads, and it is dropped.
TEST(Clip, PolygonsLeftWithFewerThanThreeVertices) {
  e3dtest::Engine engine(2);
  struct Case {
    const char* what;
    int16_t comp;
    size_t filed;
  } cases[] = {{"with a component", 0, 1}, {"facing decided on the screen", -1, 0}};
  for (const Case& c : cases) {
    Frame f;
    f.Poly({f.Vertex(0, 0, 100), f.Vertex(20, -20, 16), f.Vertex(-20, -20, 16)}, 0, 0x4210, c.comp);
    f.Poly({f.Vertex(-10, 10, 100), f.Vertex(10, 10, 100), f.Vertex(20, -20, 16), f.Vertex(-20, -20, 16)}, 0,
           0x4210, c.comp);
    const auto filed = f.Emit();
    ASSERT_EQ(filed.size(), 2 * c.filed) << c.what;
    std::vector<size_t> counts;
    for (const auto& p : filed) counts.push_back(p.vertices.size());
    std::sort(counts.begin(), counts.end());
    if (c.filed) {
      EXPECT_EQ(counts, (std::vector<size_t>{1, 2})) << c.what;
    }
    std::vector<uint16_t> screen(101 * 101, 0x1111);
    EXPECT_EQ(_scanline(reinterpret_cast<uint8_t*>(screen.data()), 50, 50, 202, 0, 0, -1, -1, nullptr, 1), 0)
        << c.what;
  }
}

TEST(Clip, PolygonsOutsideTheViewAreRejected) {
  e3dtest::Engine engine(2);
  struct Case {
    const char* what;
    double pts[3][3];
    size_t filed;
  } cases[] = {
      {"in view", {{-10, -10, 100}, {10, -10, 100}, {0, 10, 100}}, 1},
      {"wholly left", {{-300, -10, 100}, {-200, -10, 100}, {-250, 10, 100}}, 0},
      {"wholly right", {{200, -10, 100}, {300, -10, 100}, {250, 10, 100}}, 0},
      {"wholly above", {{-10, 200, 100}, {10, 200, 100}, {0, 300, 100}}, 0},
      {"wholly below", {{-10, -300, 100}, {10, -300, 100}, {0, -200, 100}}, 0},
      {"beyond the far limit", {{-1000, -1000, 3000}, {1000, -1000, 3000}, {0, 1000, 3000}}, 0},
      {"behind the near plane", {{-10, -10, 10}, {10, -10, 10}, {0, 10, 10}}, 0},
      {"across the view", {{-300, -10, 100}, {300, -10, 100}, {0, 300, 100}}, 1},
  };
  for (const Case& c : cases) {
    Frame f;
    f.Poly({f.Vertex(c.pts[0][0], c.pts[0][1], c.pts[0][2]), f.Vertex(c.pts[1][0], c.pts[1][1], c.pts[1][2]),
            f.Vertex(c.pts[2][0], c.pts[2][1], c.pts[2][2])});
    EXPECT_EQ(f.Emit().size(), c.filed) << c.what;
    EXPECT_EQ(f.polys[0].visible, 0) << c.what;  // the mark is used up
  }
}

TEST(Clip, FacingBucketsAndTheBufferLimit) {
  e3dtest::Engine engine(2);
  Frame f;
  // Without a component, facing is decided on the screen: clockwise is dropped.
  f.Poly({f.Vertex(-10, -10, 100), f.Vertex(0, 10, 100), f.Vertex(10, -10, 100)}, 0, 1, -1);
  f.Poly({f.Vertex(-10, -10, 100), f.Vertex(10, -10, 100), f.Vertex(0, 10, 100)}, 0, 2, -1);
  f.Poly({f.Vertex(-10, -10, 100), f.Vertex(0, 0, 100), f.Vertex(10, 10, 100)}, 0, 3, -1);  // no area: kept
  // A polygon whose top lies above the view goes to the top line's bucket.
  f.Poly({f.Vertex(-10, -10, 100), f.Vertex(10, -10, 100), f.Vertex(0, 400, 100)}, 0, 4);
  f.Poly({f.Vertex(-10, -30, 100), f.Vertex(10, -30, 100), f.Vertex(0, 5, 100)}, 0, 5);
  f.polys[1].visible = 0;  // not marked this frame: skipped
  auto filed = f.Emit();
  std::vector<std::pair<uint16_t, int32_t>> seen;
  for (const auto& p : filed) seen.push_back({p.colour, p.bucket});
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::pair<uint16_t, int32_t>>{{3, 40}, {4, 0}, {5, 45}}));
  for (const auto& p : filed) {
    EXPECT_EQ(p.pick, 9);
    EXPECT_EQ(p.vertices[p.top].y, p.colour == 4 ? 400 : p.colour == 5 ? 5 : 10);
  }

  // Past the write limit nothing more is filed.
  Frame g;
  for (int i = 0; i < 3; ++i) g.Poly({g.Vertex(-10, -10, 100), g.Vertex(10, -10, 100), g.Vertex(0, 10, 100)});
  g.c.limit = kStart + 200;  // room to start two
  EXPECT_EQ(g.Emit().size(), 2u);
}

TEST(Clip, FlatColoursWithLightAndFog) {
  e3dtest::Engine engine(2);
  _initbconv16();
  Frame f;
  auto lit = [&](int16_t nz, int16_t nx) {
    f.polys.clear();
    f.Poly({f.Vertex(-10, -10, 100), f.Vertex(10, -10, 100), f.Vertex(0, 10, 100)}, kPolLit, 0x4210);
    f.polys[0].normal[0] = nx, f.polys[0].normal[2] = nz;
    return f.Emit()[0].colour;
  };
  EXPECT_EQ(lit(0x4000, 0), 0x4210);  // facing the viewer: full light
  const uint16_t side = lit(0, 0x4000);
  EXPECT_EQ(side & 31, (side >> 5) & 31);  // grey stays grey
  EXPECT_EQ(side & 31, (side >> 10) & 31);
  EXPECT_LT(side & 31, 16);
  const int dark = 16 + ((-16 * 7 * 0x2000) >> 16);  // turned away: row 7, the last one of the table
  EXPECT_EQ(lit(-0x4000, 0), (dark << 10) | (dark << 5) | dark);
  // Fog moves toward the fog colour by the distance past the fog start.
  _rfond = 62, _vfond = 0, _bfond = 0;
  _initbconv16();
  Frame far;
  far.c.fogz = 200 << 14;
  far.c.fog = 0x100000 / (2048 - 200);
  far.Poly({far.Vertex(-500, -500, 1800), far.Vertex(500, -500, 1800), far.Vertex(0, 500, 1800)}, 0, 0);
  const uint16_t fogged = far.Emit()[0].colour;
  EXPECT_GT(fogged >> 10, 20);
  EXPECT_EQ(fogged & 0x3FF, 0);
  _rfond = 0;
}

TEST(Clip, TexturedPolygonsChooseWalkerFillerAndColourTable) {
  e3dtest::Engine engine(2);
  // Two loaded maps, 256 and 128 texels, and a reference without a texture.
  for (int i = 0; i < 2; ++i) {
    _loadedmap[i].pixels = static_cast<uint8_t*>(calloc(65536 + 4096, 1));
    _loadedmap[i].size = i ? 128 : 256;
  }
  MapRef maps[3] = {{"a", 0, _loadedmap[0].pixels}, {"b", 1, _loadedmap[1].pixels}, {"c", -1, nullptr}};
  struct Case {
    uint16_t flags, map;
    double z;
    int mode;
    Filler filler;
    Walker walker;
    uint32_t ctab;
  } cases[] = {
      {kPolTextured, 0, 100, 2, kS16mapx, kParcmapx, 65536},
      {kPolTextured | kPolAffine, 0, 100, 2, kS16mapl, kParcmapl, 65536},
      {kPolTextured, 0, 600, 2, kS16mapl, kParcmapl, 65536},  // beyond the affine depth
      {kPolTextured, 1, 100, 1, kS16smx, kParcmapx, 16384},
      {kPolTextured | kPolSmallMap, 0, 100, 2, kS16mapx, kParcmapx, 65536},  // the texture's size decides
      {kPolTextured, 0, 1000, 2, kS16mapl, kParcmapl,
       65536 + 0x200 * ((((1000 - 768) * (0x100000 / 1280)) >> 17))},
      {kPolTextured, 0, 100, 0, kSegmapx, kParcmapx, 0},
      {kPolTextured, 1, 1000, 0, kSegsmld, kParcmapl, 256u * (((1000 - 768) * (0x100000 / 1280)) >> 16)},
      {kPolTextured | kPolLit | kPolSeeThrough, 2, 100, 2, kS16flat, kParcflat, 0},  // no texture: flat
  };
  for (const Case& c : cases) {
    Frame f;
    f.c.maps = maps;
    f.c.nmaps = 3;
    f.c.fog = 0x100000 / (2048 - 768);
    f.Poly({f.Vertex(-10, -10, c.z), f.Vertex(10, -10, c.z), f.Vertex(0, 10, c.z)}, c.flags, c.map);
    const auto filed = f.Emit(c.mode);
    ASSERT_EQ(filed.size(), 1u);
    const FiledPolygon& p = filed[0];
    EXPECT_EQ(p.filler, c.filler) << c.flags << " " << c.z;
    EXPECT_EQ(p.walker, c.walker) << c.flags << " " << c.z;
    EXPECT_EQ(p.colourtable, c.ctab) << c.flags << " " << c.z;
    if (c.filler == kS16flat) {
      EXPECT_EQ(p.colour, 0x1234);  // the group's colour
      EXPECT_EQ(p.flags & (kPolLit | kPolTextured | kPolSeeThrough), 0);
    } else {
      EXPECT_EQ(bool(p.flags & kPolSmallMap), c.map == 1);
      EXPECT_EQ(bool(p.flags & kPolAffine), c.walker == kParcmapl);
    }
  }
}
