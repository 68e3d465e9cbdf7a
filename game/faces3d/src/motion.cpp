// Moving objects and observers: direct and relative placement (inside the
// collision boxes when they apply), speed cursors steered by key codes,
// motion steps, attachment to another group's component, aiming.
#include <cmath>

#include "faces3d/engine.h"
#include "scene_internal.h"

namespace faces3d {

namespace {

// Places and moves objects and observers, which share the Placement fields pos, rot and flags.
// Each move has a direct form that sets values and a relative form that adds them; when flag 0x10
// is set the result goes through the collision boxes and the box index is stored on the object or
// observer. Seven speed cursors per group or observer are raised and lowered by key codes in
// _interf and turned into one relative move per _moveobj or _moveobs call, then eroded toward zero
// when flags ask for it. The remaining functions attach a group to another group's component and
// turn placements to face a point or an object.
constexpr int32_t kKeep = kKeepMarker;

void Set(int32_t& field, int32_t value) {
  if (value != kKeep) field = value;
}
void SetAngle(RotStep& step, int32_t value) {
  if (value != kKeep) step.angle = static_cast<uint16_t>(value);
}
void AddAngle(RotStep& step, int32_t delta) {
  // Angles are 16-bit and wrap, so 65535 plus 2 gives 1.
  if (delta != kKeep) step.angle = static_cast<uint16_t>(step.angle + delta);
}

// The root placement of group h's first object and its object, or null.
Object* GroupObject(int32_t h, Placement** root) {
  // Returns null and leaves *root unset when h has no object or the object's mob is negative.
  Object* o = _handler_to_objet(h);
  if (!o || o->mob < 0) return nullptr;
  *root = &_pas[o->pas];
  return o;
}

bool HasBoxes() { return _nbox != 0; }

}  // namespace

int32_t _move_in_notest(Placement* p, int32_t x, int32_t y, int32_t z, int32_t a, int32_t b, int32_t c) {
  Set(p->pos[0], x), Set(p->pos[1], y), Set(p->pos[2], z);
  SetAngle(p->rot[0], a), SetAngle(p->rot[1], b), SetAngle(p->rot[2], c);
  return 0;
}

int32_t _move_to_notest(Placement* p, int32_t dx, int32_t dy, int32_t dz, int32_t da, int32_t db,
                        int32_t dc) {
  const int32_t d[3] = {dx, dy, dz};
  for (int k = 0; k < 3; ++k)
    if (d[k] != kKeep) p->pos[k] = Add32(p->pos[k], d[k]);
  AddAngle(p->rot[0], da), AddAngle(p->rot[1], db), AddAngle(p->rot[2], dc);
  return 0;
}

int32_t _move_in_test(Placement* p, int32_t x, int32_t y, int32_t z, int32_t a, int32_t b, int32_t c,
                      int32_t radius) {
  _move_in_notest(p, x, y, z, a, b, c);
  // The result is the box that the new position falls in, taken from _inwhichbox with the given
  // radius.
  return _inwhichbox(p->pos, p->pos, radius);
}

int32_t _move_to_test(Placement* p, int32_t box, int32_t dx, int32_t dy, int32_t dz, int32_t da, int32_t db,
                      int32_t dc, int32_t radius) {
  const int32_t before[3] = {p->pos[0], p->pos[1], p->pos[2]};
  _move_to_notest(p, dx, dy, dz, da, db, dc);
  // A move that leaves the position unchanged, such as a pure rotation, keeps the previous box
  // without asking _newposition.
  const bool moved = before[0] != p->pos[0] || before[1] != p->pos[1] || before[2] != p->pos[2];
  if (moved && HasBoxes()) return _newposition(0, box, p->pos, radius);
  return box;
}

int32_t _move_in_box(Placement* p, int32_t id, int32_t a, int32_t b, int32_t c, int32_t radius) {
  for (int32_t i = 0; i < _nbox; ++i) {
    if (_box[i].id != id) continue;
    // The first box with this id decides; a radius above its maxradius fails without moving
    // anything.
    if (radius > _box[i].maxradius) return -1;
    for (int k = 0; k < 3; ++k) p->pos[k] = _box[i].ref[k];
    SetAngle(p->rot[0], a), SetAngle(p->rot[1], b), SetAngle(p->rot[2], c);
    return i;
  }
  return -1;
}

int32_t _obj_direct(int32_t h, int32_t x, int32_t y, int32_t z, int32_t a, int32_t b, int32_t c) {
  Placement* p;
  Object* o = GroupObject(h, &p);
  if (!o) return -1;
  // Bit 0x10 of the root placement's flags sends the move through the box tests and records the
  // new box on the object.
  if (p->flags & 0x10)
    o->box = _move_in_test(p, x, y, z, a, b, c, _mob[o->mob].radius);
  else
    _move_in_notest(p, x, y, z, a, b, c);
  return 0;
}

int32_t _obj_relatif(int32_t h, int32_t dx, int32_t dy, int32_t dz, int32_t da, int32_t db, int32_t dc) {
  Placement* p;
  Object* o = GroupObject(h, &p);
  if (!o) return -1;
  if (p->flags & 0x10)
    o->box = _move_to_test(p, o->box, dx, dy, dz, da, db, dc, _mob[o->mob].radius);
  else
    _move_to_notest(p, dx, dy, dz, da, db, dc);
  return 0;
}

int32_t _obs_direct(Observer* obs, int32_t x, int32_t y, int32_t z, int32_t a, int32_t b, int32_t c) {
  if (obs->flags & 0x10)
    obs->box = _move_in_test(obs, x, y, z, a, b, c, obs->radius);
  else
    _move_in_notest(obs, x, y, z, a, b, c);
  return 0;
}

int32_t _obs_relatif(Observer* obs, int32_t dx, int32_t dy, int32_t dz, int32_t da, int32_t db, int32_t dc) {
  if (obs->flags & 0x10)
    obs->box = _move_to_test(obs, obs->box, dx, dy, dz, da, db, dc, obs->radius);
  else
    _move_to_notest(obs, dx, dy, dz, da, db, dc);
  return 0;
}

int32_t _obj_in_box(int32_t h, int32_t id, int32_t a, int32_t b, int32_t c) {
  Placement* p;
  Object* o = GroupObject(h, &p);
  if (!o) return -1;
  const int32_t box = _move_in_box(p, id, a, b, c, _mob[o->mob].radius);
  if (box < 0) return -1;
  o->box = box;
  return 0;
}

int32_t _obs_in_box(Observer* obs, int32_t id, int32_t a, int32_t b, int32_t c) {
  const int32_t box = _move_in_box(obs, id, a, b, c, obs->radius);
  if (box < 0) return -1;
  obs->box = box;
  return 0;
}

int32_t _addobjet_test(const char* name, int32_t group, int32_t x, int32_t y, int32_t z, int32_t a1,
                       int32_t a2, int32_t a3) {
  // A non-zero result from _addobjet is passed back; on success the new group's box is computed
  // from its start position.
  if (const int32_t r = _addobjet(name, group, x, y, z, a1, a2, a3)) return r;
  Placement* p;
  Object* o = GroupObject(group, &p);
  if (o) o->box = _inwhichbox(p->pos, p->pos, _mob[o->mob].radius);
  return 0;
}

// ---- speed cursors ---------------------------------------------------------------------------

void _inicurseurs(int32_t* c) {
  // Cursors 0-2 are translation speeds, 3-5 rotation speeds and 6 the focal change that _moveobs
  // applies.
  for (int k = 0; k < 7; ++k) c[k] = 0;
}

void _interf(int32_t* c, Placement* p, uint16_t key) {
  // Raising and lowering clamp to [-max, max]; with _inc_mov 4 and _max_mov 10, three raises give
  // 10, not 12.
  auto up = [](int32_t& v, int32_t step, int32_t max) { v = std::min(v + step, max); };
  auto down = [](int32_t& v, int32_t step, int32_t max) { v = std::max(v - step, -max); };
  switch (key) {
    case 0x48E0:
      up(c[2], _inc_mov, _max_mov);
      break;
    case 0x50E0:
      down(c[2], _inc_mov, _max_mov);
      break;
    case 0x74E0:
      up(c[0], _inc_mov, _max_mov);
      break;
    case 0x73E0:
      down(c[0], _inc_mov, _max_mov);
      break;
    case 0x8DE0:
      up(c[1], _inc_mov, _max_mov);
      break;
    case 0x91E0:
      down(c[1], _inc_mov, _max_mov);
      break;
    case 0x4DE0:
      up(c[4], _inc_rot, _max_rot);
      break;
    case 0x4BE0:
      down(c[4], _inc_rot, _max_rot);
      break;
    case 0x9800:
      up(c[3], _inc_rot, _max_rot);
      break;
    case 0xA000:
      down(c[3], _inc_rot, _max_rot);
      break;
    case 0x9D00:
      up(c[5], _inc_rot, _max_rot);
      break;
    case 0x9B00:
      down(c[5], _inc_rot, _max_rot);
      break;
    case 0x47E0:
      // Levels the second and third angles unless flag 0x40 is set, the same bit that blocks
      // cursor rotation in Step.
      if (!(p->flags & 0x40)) p->rot[1].angle = p->rot[2].angle = 0;
      break;
    case 0x49E0:
      ++c[6];
      break;
    case 0x51E0:
      --c[6];
      break;
    case 0x4FE0:
      _inicurseurs(c);
      break;
    default:
      break;
  }
}

int32_t _obj_interf(int32_t h, uint16_t key) {
  Placement* p;
  if (!GroupObject(h, &p)) return -1;
  // Group cursors are indexed by h, which GroupObject has just checked.
  _interf(_group[h].cursors, p, key);
  return 0;
}

void _obs_interf(Observer* obs, uint16_t key) { _interf(obs->cursors, obs, key); }

namespace {
// Moves v toward zero by brake and snaps it to zero once within brake: v=5 with brake 3 gives 2,
// then 0.
void Erode(int32_t& v, int32_t brake) {
  if (v > brake)
    v -= brake;
  else if (v < -brake)
    v += brake;
  else
    v = 0;
}
}  // namespace

void _erosion_mouvmt(int32_t* c) {
  for (int k = 0; k < 3; ++k) Erode(c[k], _brake_mov);
}
void _erosion_rotat(int32_t* c) {
  for (int k = 3; k < 6; ++k) Erode(c[k], _brake_rot);
}

namespace {

// One motion step of a placement from its cursors; `relatif` applies it.
template <typename Relatif>
void Step(Placement* p, int32_t* c, Relatif relatif) {
  // Flag bit 1 picks the mode: when clear, movement follows the yaw on all three axes and may add
  // gravity; when set, only z moves and the rotations are mirrored. Bit 0x20 blocks translation
  // and 0x40 blocks rotation; bits 4 and 8 erode the movement and rotation cursors after the move.
  const uint16_t f = p->flags;
  int32_t d[3] = {0, 0, 0}, a[3] = {0, 0, 0};
  if (!(f & 1)) {
    if (!(f & 0x20)) {
      const int32_t angle = p->rot[0].angle;
      // Forward and sideways cursors are turned by the yaw angle; each product is shifted right by
      // 10 bits before summing.
      const int64_t co = _mycosinus(angle), si = _mysinus(angle);
      d[0] = static_cast<int32_t>(((co * c[0]) >> 10) - ((si * c[2]) >> 10));
      d[2] = static_cast<int32_t>(((co * c[2]) >> 10) + ((si * c[0]) >> 10));
      d[1] = Mul32(c[1], 16);
      // Gravity is subtracted only when boxes exist and flag bit 2 is set.
      if (HasBoxes() && (f & 2)) d[1] = Add32(d[1], -_gravity);
    }
    if (!(f & 0x40)) a[0] = -c[4], a[1] = c[3], a[2] = c[5];
  } else {
    if (!(f & 0x20)) d[2] = Mul32(-16, c[2]);
    if (!(f & 0x40)) a[0] = c[4], a[1] = -c[3], a[2] = c[5];
  }
  relatif(d, a);
  if (f & 4) _erosion_mouvmt(c);
  if (f & 8) _erosion_rotat(c);
}

}  // namespace

int32_t _moveobj(int32_t h) {
  Placement* p;
  if (!GroupObject(h, &p)) return -1;
  Step(p, _group[h].cursors,
       [h](const int32_t* d, const int32_t* a) { _obj_relatif(h, d[0], d[1], d[2], a[0], a[1], a[2]); });
  return 0;
}

void _moveobs(Observer* obs) {
  Step(obs, obs->cursors,
       [obs](const int32_t* d, const int32_t* a) { _obs_relatif(obs, d[0], d[1], d[2], a[0], a[1], a[2]); });
  // One cursor changes both focal lengths together; if either would leave 10..1000 the cursor
  // resets and neither changes, so focal 995 with cursor 10 resets.
  const int32_t fx = obs->focal_x + obs->cursors[6], fy = obs->focal_y + obs->cursors[6];
  if (fx < 10 || fx > 1000 || fy < 10 || fy > 1000) {
    obs->cursors[6] = 0;
  } else {
    obs->focal_x = static_cast<int16_t>(fx);
    obs->focal_y = static_cast<int16_t>(fy);
  }
}

// ---- attachment and aiming ------------------------------------------------------------------------

int32_t _attachobj(int32_t h, int32_t parent, int32_t component, int32_t flags) {
  Placement* p;
  if (!GroupObject(h, &p)) return -1;
  Group& g = _group[h];
  // Parent 0 ends the parent chain and needs no checks.
  const int32_t newparent = parent == kKeep ? g.parent : parent;
  // The parent must be a group in use, and never the group itself or one it carries.
  if (newparent != 0) {
    if (!_handler_to_objet(newparent)) return -1;
    // Walks up from the new parent: reaching h would make a cycle, and a chain of _maxhand or more
    // links is also refused.
    int32_t guard = _maxhand;
    for (int32_t q = newparent; q != 0 && guard-- > 0; q = _group[q].parent)
      if (q == h || guard == 0) return -1;
  }
  // The group is deactivated while its parent, component and flags change, then activated again.
  _desactivegroupe(h);
  g.parent = newparent;
  Set(g.parentcomp, component);
  if (flags != kKeep) p->flags = static_cast<uint16_t>(flags);
  _activegroupe(h);
  return 0;
}

int32_t _attachobs(Observer* obs, int32_t group, int32_t component, int32_t flags) {
  // Only stores the fields; nothing checks the group or the component.
  Set(obs->group, group);
  Set(obs->component, component);
  if (flags != kKeep) obs->flags = static_cast<uint16_t>(flags);
  return 0;
}

namespace {

constexpr double kTurn = 32768 * 0.31831015504887655;

void Target(Placement* p, int32_t x, int32_t y, int32_t z, int32_t c, bool pitch) {
  // dx is own x minus target x but dz is target z minus own z; the yaw is atan2(dx, dz) times
  // kTurn, truncated and wrapped to 16 bits. With the target straight above or below, yaw and
  // pitch stay unchanged.
  const double dx = double(p->pos[0]) - x, dz = double(z) - p->pos[2];
  if (dx != 0 || dz != 0) {
    p->rot[0].angle = static_cast<uint16_t>(static_cast<int32_t>(std::atan2(dx, dz) * kTurn));
    // Pitch is the angle of the height difference over the horizontal distance, scaled the same
    // way.
    if (pitch)
      p->rot[1].angle = static_cast<uint16_t>(
          static_cast<int32_t>(std::atan((double(y) - p->pos[1]) / std::sqrt(dx * dx + dz * dz)) * kTurn));
  }
  // Roll is set even when the target is straight above or below.
  if (pitch) SetAngle(p->rot[2], c);
}

// The target group's root placement, or null, in which case the callers return -1.
const Placement* Aim(int32_t target) {
  Placement* p;
  return GroupObject(target, &p) ? p : nullptr;
}

}  // namespace

int32_t _targetobj(int32_t h, int32_t x, int32_t y, int32_t z, int32_t c) {
  Placement* p;
  if (!GroupObject(h, &p)) return -1;
  Target(p, x, y, z, c, true);
  return 0;
}
int32_t _targetobs(Observer* obs, int32_t x, int32_t y, int32_t z, int32_t c) {
  Target(obs, x, y, z, c, true);
  return 0;
}
int32_t _targetobj_to_obj(int32_t h, int32_t target, int32_t c) {
  const Placement* t = Aim(target);
  return t ? _targetobj(h, t->pos[0], t->pos[1], t->pos[2], c) : -1;
}
int32_t _targetobs_to_obj(Observer* obs, int32_t target, int32_t c) {
  const Placement* t = Aim(target);
  return t ? _targetobs(obs, t->pos[0], t->pos[1], t->pos[2], c) : -1;
}
// Heading only: y is ignored and pitch and roll stay unchanged.
int32_t _capobj(int32_t h, int32_t x, int32_t z) {
  Placement* p;
  if (!GroupObject(h, &p)) return -1;
  Target(p, x, 0, z, kKeep, false);
  return 0;
}
int32_t _capobs(Observer* obs, int32_t x, int32_t z) {
  Target(obs, x, 0, z, kKeep, false);
  return 0;
}
int32_t _capobj_to_obj(int32_t h, int32_t target) {
  const Placement* t = Aim(target);
  return t ? _capobj(h, t->pos[0], t->pos[2]) : -1;
}
int32_t _capobs_to_obj(Observer* obs, int32_t target) {
  const Placement* t = Aim(target);
  return t ? _capobs(obs, t->pos[0], t->pos[2]) : -1;
}

}  // namespace faces3d
