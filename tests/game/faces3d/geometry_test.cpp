// Rotation lists, fixed-point products, sphere culling, facing marks,
// vertex projection, the camera and the frame's bookkeeping.
#include <gtest/gtest.h>

#include <cstring>

#include "engine_util.h"

using namespace faces3d;

namespace {
struct M9 {
  int16_t m[9];
};
M9 Rotated(std::initializer_list<RotStep> steps) {
  M9 r;
  std::memcpy(r.m, _identite, sizeof r.m);
  RotStep list[kMaxRotSteps + 1] = {};
  int i = 0;
  for (const RotStep& s : steps) list[i++] = s;
  _rotcos(list, r.m, _tabcos);
  return r;
}
}  // namespace

TEST(Geometry, RotationLists) {
  _initables();
  EXPECT_EQ(std::memcmp(Rotated({{0, 0x4000}, {3, 0x4000}}).m, _identite, 18), 0);  // axis 0 ends the list
  EXPECT_EQ(std::memcmp(Rotated({{3, 15}}).m, _identite, 18), 0);                   // below 1/4096 turn
  const M9 z = Rotated({{3, 0x4000}});
  EXPECT_EQ(z.m[0], _tabcos[0x400]);
  EXPECT_EQ(z.m[1], _tabcos[0xFFF]);
  EXPECT_EQ(z.m[2], 0);
  // The first step is the outermost: M = I x R1 x R2.
  const M9 r1 = Rotated({{1, 0x1000}}), r2 = Rotated({{2, 0x2300}}),
           both = Rotated({{1, 0x1000}, {2, 0x2300}});
  int16_t p[9];
  _prodmat(r1.m, r2.m, p);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(both.m[i], p[i], 2) << i;
  int16_t t[9];
  _transposee(both.m, t);
  int16_t id[9];
  _prodmat(both.m, t, id);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(id[i], _identite[i], 48) << i;  // fixed point: within 0.3 %

  const int32_t v[3] = {3 << 14, -5 << 14, 7 << 14};
  int32_t out[3];
  _prodmatvecl(z.m, v, out);
  EXPECT_NEAR(out[0], -5 << 14, 64);  // (c, s) row: a quarter turn about z
  int16_t eye[3];
  _prodtmatvecl(_identite, v, eye);
  EXPECT_EQ(eye[0], 3);
  EXPECT_EQ(eye[2], 7);
}

TEST(Geometry, SphereCullingFacingAndProjection) {
  _initables();
  // Near 16, far 2048, a 90-degree view: tangent 1, secant sqrt(2).
  const int32_t t = 65536, s = 92681;
  EXPECT_EQ(_visiboule(0, 0, 6, 10, 2048, 16, t, s, t, s), 0);  // z + r equal to near: kept
  EXPECT_EQ(_visiboule(0, 0, 5, 10, 2048, 16, t, s, t, s), 1);
  EXPECT_EQ(_visiboule(0, 0, 2058, 10, 2048, 16, t, s, t, s), 0);
  EXPECT_EQ(_visiboule(0, 0, 2059, 10, 2048, 16, t, s, t, s), 1);
  EXPECT_EQ(_visiboule(114, 0, 100, 10, 2048, 16, t, s, t, s), 0);
  EXPECT_EQ(_visiboule(115, 0, 100, 10, 2048, 16, t, s, t, s), 1);
  EXPECT_EQ(_visiboule(0, -115, 100, 10, 2048, 16, t, s, t, s), 1);

  // Facing: the viewer-to-vertex vector must run along the normal by more than one unit.
  Vertex verts[3] = {{0, 0, 1, 0, 0}, {5, 0, 1, 0, 0}, {0, 5, 3, 0, 0}};
  Polygon p{};
  p.normal[2] = 0x4000;
  p.c[0] = {0, 0, 0}, p.c[1] = {1, 0, 0}, p.c[2] = {2, 0, 0};
  Eye eye{0, 0, 0};
  _visiglob(1, &p, verts, &eye);
  EXPECT_EQ(p.visible, 0);  // dot exactly 0x4000
  EXPECT_EQ(verts[1].mark, 0);
  eye.z = 1;
  _visiglob(1, &p, verts, &eye);
  EXPECT_EQ(p.visible, 1);
  EXPECT_EQ(verts[2].mark, 1);

  // Projection: a vertex on the near plane is transformed but not projected.
  Placement world{};
  std::memcpy(world.m, _identite, sizeof world.m);
  world.pos[2] = 16 << 14;
  RotVertex out[3] = {};
  out[0].sx = 777;
  verts[0].mark = 1, verts[1].mark = 0, verts[2].mark = 1;
  _rotvrt(3, verts, &world, out, 100, 100, 17 << 14);
  EXPECT_EQ(out[0].Z, 17 << 14);
  EXPECT_EQ(out[0].sx, 777);
  EXPECT_EQ(out[1].Z, 0);  // not needed this frame: left as it was
  EXPECT_EQ(out[2].sy, 100 * 5 / 19);
  EXPECT_EQ(out[2].w, uint32_t((uint64_t((17 << 14) >> 2) << 32) / (19 << 14)));
  EXPECT_EQ(verts[2].mark, 0);
}

TEST(Geometry, CameraAndFrameBookkeeping) {
  e3dtest::Engine engine(2);
  Observer obs{};
  _iniobs(&obs, 7, 110, 109, nullptr, 448, 0);
  EXPECT_EQ(obs.focal_x, 219);
  EXPECT_EQ(obs.rot[0].axis, 2);
  EXPECT_EQ(obs.rot[0].angle, 0x8000);
  EXPECT_EQ(obs.rot[3].axis, 0);
  Placement cam;
  obs.rot[0].axis = 0;
  obs.pos[2] = 40 << 14;
  obs.flags = 1;
  _calcmatobs(&obs, &cam);
  EXPECT_EQ(cam.pos[2], 40 << 14);
  obs.flags = 0;
  _calcmatobs(&obs, &cam);
  EXPECT_EQ(cam.pos[2], -(40 << 14));

  e3dtest::View view(20, 20, 2, 30);
  _calc3d(&view.obs);
  EXPECT_EQ(_reserve, _sizebuffp - 416);
  ASSERT_EQ(_loadmob2("", "", 0, ">t\n3\n-9 -9 0 0\n9 -9 0 0\n0 9 0 0\n1\n0 7 0 0 0 1 0 0 2 0 0\n>\n"), 0);
  ASSERT_EQ(_addobjet("t", 1, 0, 0, 100 << 14, 0, 0, 0), 0);
  ASSERT_EQ(_addobjet("t", 2, 0, 0, -(100 << 14), 0, 0, 0), 0);
  _calc3d(&view.obs);
  EXPECT_EQ(_group[1].visible, 1);
  EXPECT_EQ(_group[2].visible, 0);  // behind the viewer
  EXPECT_EQ(_reserve, _sizebuffp - 416 - 144 - 3 * 16);
}
