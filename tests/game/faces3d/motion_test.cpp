// Motion: placement with and without boxes, speed cursors and their key
// codes, braking, motion steps, zoom, attachment and aiming.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine_util.h"

using namespace faces3d;

namespace {

// One axis-aligned box from lo to hi on x (y and z -10..10), id and radius given.
std::string BoxText(int id, int lo, int hi, int radius) {
  char s[400];
  std::snprintf(s, sizeof s,
                "%d %d\n%x 0 0\n4000 0 0 %x\nc000 0 0 %x\n0 4000 0 28000\n0 c000 0 28000\n0 0 4000 28000\n"
                "0 0 c000 28000\n",
                id, radius, unsigned((lo + hi) / 2) << 14, unsigned(-lo) << 14, unsigned(hi) << 14);
  return s;
}

int32_t Boxes(const std::string& text) {
  return ParseBox(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void LoadTriangle(int group) {
  ASSERT_EQ(_loadmob2("", "", 0, ">t\n3\n-2 -2 0 0\n2 -2 0 0\n0 2 0 0\n1\n0 7 0 0 0 1 0 0 2 0 0\n>\n"), 0);
  ASSERT_EQ(_addobjet("t", group, 0, 0, 0, 0, 0, 0), 0);
}

}  // namespace

TEST(Motion, KeyCodesDriveTheCursorsWithinTheirLimits) {
  e3dtest::Engine engine(2);
  Observer obs{};
  _iniobs(&obs, 4, 10, 10, nullptr, 42, 0);
  for (int i = 0; i < 10; ++i) _obs_interf(&obs, 0x48E0);  // forward, held
  EXPECT_EQ(obs.cursors[2], _max_mov);
  _obs_interf(&obs, 0x50E0);
  EXPECT_EQ(obs.cursors[2], _max_mov - _inc_mov);
  for (uint16_t key : {uint16_t(0x74E0), uint16_t(0x91E0), uint16_t(0x4DE0), uint16_t(0xA000),
                       uint16_t(0x9D00), uint16_t(0x49E0), uint16_t(0x1234)})
    _obs_interf(&obs, key);
  EXPECT_EQ(obs.cursors[0], _inc_mov);
  EXPECT_EQ(obs.cursors[1], -_inc_mov);
  EXPECT_EQ(obs.cursors[4], _inc_rot);
  EXPECT_EQ(obs.cursors[3], -_inc_rot);
  EXPECT_EQ(obs.cursors[5], _inc_rot);
  EXPECT_EQ(obs.cursors[6], 1);
  // Braking: each step takes the brake off the speeds (flag bit 2).
  const int32_t c2 = obs.cursors[2];
  _moveobs(&obs);
  EXPECT_EQ(obs.cursors[2], c2 - _brake_mov);
  EXPECT_EQ(obs.cursors[0], _inc_mov - _brake_mov);
  obs.cursors[1] = 5;
  _erosion_mouvmt(obs.cursors);
  EXPECT_EQ(obs.cursors[1], 0);  // within the brake of 0
  _obs_interf(&obs, 0x4FE0);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(obs.cursors[k], 0);
  // Zoom: a focal length leaving 10..1000 undoes the step and stops the zoom.
  obs.focal_x = obs.focal_y = 995;
  obs.cursors[6] = 10;
  _moveobs(&obs);
  EXPECT_EQ(obs.focal_x, 995);
  EXPECT_EQ(obs.cursors[6], 0);
  obs.cursors[6] = 4;
  _moveobs(&obs);
  EXPECT_EQ(obs.focal_y, 999);
}

TEST(Motion, StepsMoveAlongTheHeadingWithoutBoxes) {
  e3dtest::Engine engine(2);
  EXPECT_EQ(_nbox, 0);
  Observer obs{};
  _iniobs(&obs, 0, 10, 10, nullptr, 42, 0);
  EXPECT_EQ(obs.box, -1);
  obs.rot[0].angle = 0;
  obs.cursors[2] = 0x1000;  // forward
  _moveobs(&obs);
  EXPECT_EQ(obs.pos[0], -((_tabcos[0x400] * 0x1000) >> 10));  // sin(0) is one step from 0
  EXPECT_EQ(obs.pos[2], (_tabcos[0] * 0x1000) >> 10);
  EXPECT_EQ(obs.pos[1], 0);  // no gravity without boxes
  // Inverse placement: straight along -z, 16 per unit of speed.
  obs.flags = 1;
  obs.pos[2] = 0;
  _moveobs(&obs);
  EXPECT_EQ(obs.pos[2], -16 * 0x1000);
  // Keep markers leave their fields.
  _obs_direct(&obs, 5, kKeepMarker, 7, kKeepMarker, 0x100, kKeepMarker);
  EXPECT_EQ(obs.pos[0], 5);
  EXPECT_EQ(obs.pos[2], 7);
  EXPECT_EQ(obs.rot[1].angle, 0x100);
}

TEST(Motion, ObjectsInBoxesAttachmentAndAiming) {
  e3dtest::Engine engine(2);
  LoadTriangle(1);
  LoadTriangle(2);
  ASSERT_EQ(Boxes("2\n" + BoxText(7, -10, 10, 50) + BoxText(8, 0, 30, 50) + "0 1\n-1\n"), 0);
  // A point inside two boxes belongs to the first; flag bit 4 keeps the object in them.
  Placement* p = _pass_obj(1, 0);
  p->flags = 0x10;
  ASSERT_EQ(_obj_direct(1, 5 << 14, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(_handler_to_objet(1)->box, 0);
  ASSERT_EQ(_obj_relatif(1, 30 << 14, 0, 0, 0, 0, 0), 0);  // into the linked box, then held at its wall
  EXPECT_EQ(_handler_to_objet(1)->box, 1);
  EXPECT_LE(p->pos[0], 30 << 14);
  EXPECT_EQ(_obj_in_box(1, 8, 0, kKeepMarker, kKeepMarker), 0);
  EXPECT_EQ(p->pos[0], 15 << 14);
  EXPECT_EQ(_obj_in_box(1, 9, 0, 0, 0), -1);
  Observer big{};
  big.radius = 60;
  EXPECT_EQ(_obs_in_box(&big, 7, 0, 0, 0), -1);  // too big for the box
  EXPECT_EQ(_obj_direct(40, 0, 0, 0, 0, 0, 0), -1);

  // Attachment: a parent must be a group in use, never one carried by the group.
  EXPECT_EQ(_attachobj(2, 1, 0, kKeepMarker), 0);
  EXPECT_EQ(_group[1].next, 2);  // after its parent in the ring
  EXPECT_EQ(_attachobj(1, 2, 0, kKeepMarker), -1);
  EXPECT_EQ(_attachobj(2, 2, 0, kKeepMarker), -1);
  EXPECT_EQ(_attachobj(2, 9, 0, kKeepMarker), -1);
  EXPECT_EQ(_attachobj(2, 0, 0, kKeepMarker), 0);

  // Aiming: a point straight ahead along +z is angle 0; one to the left a quarter turn.
  Observer obs{};
  _iniobs(&obs, 0, 10, 10, nullptr, 42, 0);
  obs.pos[0] = obs.pos[1] = obs.pos[2] = 0;
  _targetobs(&obs, 0, 0, 100 << 14, 0x123);
  EXPECT_EQ(obs.rot[0].angle, 0);
  EXPECT_EQ(obs.rot[1].angle, 0);
  EXPECT_EQ(obs.rot[2].angle, 0x123);
  _capobs(&obs, -(100 << 14), 0);
  EXPECT_NEAR(obs.rot[0].angle, 0x4000, 2);
  _targetobs(&obs, 0, 100 << 14, 100 << 14, kKeepMarker);
  EXPECT_NEAR(obs.rot[1].angle, 0x2000, 2);  // up at 45 degrees
  EXPECT_EQ(_targetobj_to_obj(2, 1, 0), 0);
  EXPECT_EQ(_capobj_to_obj(2, 40), -1);
}
