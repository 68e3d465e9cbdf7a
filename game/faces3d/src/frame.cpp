// The observer and one frame: the camera, the placement of every object of
// the active groups, culling, transformation, emission, then the scan.
#include <cmath>

#include "faces3d/engine.h"
#include "scene_internal.h"

namespace faces3d {

// Puts the observer at the origin with a half turn (0x8000) in its first rotation entry and zero
// angles elsewhere. The focal length is set to centreX + centreY, 260 for centres 160 and 100. If
// boxes are loaded, flag 1 is clear and flag 0x10 is set, the observer gets radius _rayon and is
// placed in a box, and its position may move.
void _iniobs(Observer* obs, uint16_t flags, int32_t centreX, int32_t centreY, uint8_t* buffer, int32_t pitch,
             int32_t offset) {
  obs->flags = flags;
  obs->pos[0] = obs->pos[1] = obs->pos[2] = 0;
  obs->rot[0] = {2, 0x8000};
  obs->rot[1] = {1, 0};
  obs->rot[2] = {3, 0};
  obs->rot[3] = {0, 0};
  obs->rot[4] = {0, 0};
  obs->focal_x = obs->focal_y = static_cast<int16_t>(centreX + centreY);
  obs->centre_x = static_cast<int16_t>(centreX);
  obs->centre_y = static_cast<int16_t>(centreY);
  obs->buffer = buffer;
  obs->pitch = static_cast<int16_t>(pitch);
  obs->offset = static_cast<int16_t>(offset);
  for (int32_t& c : obs->cursors) c = 0;
  obs->group = 0;
  obs->component = 0;
  obs->box = -1;
  obs->radius = 0;
  if (_nbox != 0 && !(flags & 1) && (flags & 0x10)) {
    obs->radius = _rayon;
    obs->box = _inwhichbox(obs->pos, obs->pos, obs->radius);
  }
}

// Builds the camera placement: the observer's rotation and position, composed up its chain of
// parent components. The result is inverted: camera->m is the transpose and camera->pos is
// -(mᵀ·p).
void _calcmatobs(const Observer* obs, Placement* camera) {
  int16_t m[9];
  std::copy(_identite, _identite + 9, m);
  _rotcos(obs->rot, m, _tabcos);
  int32_t p[3];
  if (obs->flags & 1) {
    _prodmatvecl(m, obs->pos, p);
    for (int32_t& v : p) v = -v;
  } else {
    for (int k = 0; k < 3; ++k) p[k] = obs->pos[k];
  }
  // Attached to a component of a group: climb the chain of parents.
  int32_t g = obs->group, c = obs->component;
  // The climb stops at group 0, at a missing placement or after _maxhand steps.
  for (int32_t guard = _maxhand; g != 0 && guard > 0; --guard) {
    const Placement* q = _pass_obj(g, c);
    if (!q) break;
    int16_t r[9];
    std::copy(_identite, _identite + 9, r);
    _rotcos(q->rot, r, _tabcos);
    int16_t rm[9];
    _prodmat(r, m, rm);
    std::copy(rm, rm + 9, m);
    int32_t t[3];
    // Flag 1 placements subtract the position and then rotate; the others rotate and then add it.
    if (q->flags & 1) {
      for (int k = 0; k < 3; ++k) t[k] = p[k] - q->pos[k];
      _prodmatvecl(r, t, p);
    } else {
      _prodmatvecl(r, p, t);
      for (int k = 0; k < 3; ++k) p[k] = Add32(t[k], q->pos[k]);
    }
    const Group& grp = _group[g];
    g = grp.parent, c = grp.parentcomp;
  }
  *camera = Placement{};
  _transposee(m, camera->m);
  int32_t cp[3];
  _prodmatvecl(camera->m, p, cp);
  for (int k = 0; k < 3; ++k) camera->pos[k] = -cp[k];
}

// Components are handled in index order. A root component hangs on base; any other uses its
// parent's world slot, which holds this frame's placement only when the parent's index is lower.
// The transposed matrix times the world position goes into the component's eye slot, which
// _visiglob receives.
void _calcmattampon(const Object& object, const Placement& base) {
  const Mobile& mob = _mob[object.mob];
  for (int32_t i = 0; i < mob.ncomp; ++i) {
    const Component& comp = _per[mob.comp + i];
    const Placement& parent = comp.parent < 0 ? base : _pas[object.world + comp.parent];
    const Placement& place = _pas[object.pas + i];
    Placement& w = _pas[object.world + i];
    w.flags = place.flags;
    std::copy(parent.m, parent.m + 9, w.m);
    _rotcos(place.rot, w.m, _tabcos);
    int32_t t[3];
    if (place.flags & 1) {
      _prodmatvecl(w.m, place.pos, t);
      for (int k = 0; k < 3; ++k) w.pos[k] = parent.pos[k] - t[k];
    } else {
      _prodmatvecl(parent.m, place.pos, t);
      for (int k = 0; k < 3; ++k) w.pos[k] = Add32(t[k], parent.pos[k]);
    }
    Eye& e = _obs[object.obs + i];
    int16_t eye[3];
    _prodtmatvecl(w.m, w.pos, eye);
    e = {eye[0], eye[1], eye[2]};
  }
}

namespace {

struct View {
  int32_t tx, sx, ty, sy;
};

// tx is the tangent of the half view angle in 16.16 and sx its secant. Centre 160 and focal 260
// give tx ≈ 40329 and sx ≈ 76951.
View FieldOfView(const Observer& o) {
  View v;
  v.tx = static_cast<int32_t>((int64_t{o.centre_x} * 65536) / o.focal_x);
  v.ty = static_cast<int32_t>((int64_t{o.centre_y} * 65536) / o.focal_y);
  const double ax = v.tx / 65536.0, ay = v.ty / 65536.0;
  v.sx = static_cast<int32_t>(std::sqrt(ax * ax + 1.0) * 65536.0);
  v.sy = static_cast<int32_t>(std::sqrt(ay * ay + 1.0) * 65536.0);
  return v;
}

// Places one object and emits its polygons, returning the new write offset. An object whose group
// hangs on a missing parent, or on a component out of range, is skipped unchanged. So is one that
// _visiboule rejects or that has no polygons or vertices.
uint32_t CalcObj(const Object& object, const Observer& obs, const Placement& camera, uint32_t write,
                 const View& v, uint32_t limit, const Group& group, int32_t handle, int32_t fog) {
  const Placement* base = &camera;
  if (group.parent != 0) {
    const Object* parent = _handler_to_objet(group.parent);
    if (!parent || parent->mob < 0 || group.parentcomp < 0 || group.parentcomp >= _mob[parent->mob].ncomp)
      return write;
    base = &_pas[parent->world + group.parentcomp];
  }
  _calcmattampon(object, *base);
  Mobile& mob = _mob[object.mob];
  const int32_t near = NearZ();
  const Placement& root = _pas[object.world];
  if (_visiboule(root.pos[0] >> 14, root.pos[1] >> 14, root.pos[2] >> 14, mob.radius, _zclipmax, near >> 14,
                 v.tx, v.sx, v.ty, v.sy))
    return write;
  if (mob.npol <= 0 || mob.nvrt <= 0) return write;
  _visiglob(mob.npol, &_po[mob.pol], &_vr[mob.vrt], &_obs[object.obs]);
  _rotvrt(mob.nvrt, &_vr[mob.vrt], &_pas[object.world], _vrw, obs.focal_x, obs.focal_y, near);
  EmitContext c;
  c.vrw = _vrw;
  c.focal_x = obs.focal_x, c.focal_y = obs.focal_y, c.centre_x = obs.centre_x, c.centre_y = obs.centre_y;
  c.near = near;
  c.world = &_pas[object.world];
  c.maps = &_mapp[mob.map];
  c.nmaps = mob.nmap;
  c.limit = limit;
  c.far = Shl32(_zclipmax, 14);
  c.affine = Shl32(_zlineaire, 14);
  c.colour = group.colour;
  c.pick = handle;
  c.fogz = Shl32(_zbrouillard, 14);
  c.fog = fog;
  // _mode3d 1 draws 16-bit pixels, RGB555 or RGB565 by _in15bits; any other mode draws 8-bit
  // pixels.
  if (_mode3d == 1)
    return _in15bits ? _cl15pol(mob.npol, &_po[mob.pol], write, c)
                     : _cl16pol(mob.npol, &_po[mob.pol], write, c);
  return _clippol(mob.npol, &_po[mob.pol], write, c);
}

}  // namespace

// Clears the line buckets and fills them anew for this frame, from kFirstPoly up to the limit.
// _reserve ends as the room left below the limit. A view that does not fit, or a zero focal
// length, leaves the buckets empty.
void _calc3d(Observer* obs) {
  if (!EngineReady()) return;
  _initaby();  // nothing is left of a frame drawn only in part
  reinterpret_cast<ScanSave*>(_polw + sizeof(ScreenPoly))->inprogress = 0;
  const uint32_t start = kFirstPoly;
  const auto limit = static_cast<uint32_t>(_sizebuffp) - kPolyTail;
  _reserve = static_cast<int32_t>(limit - start);
  if (!ViewFits(obs->centre_x, obs->centre_y) || obs->focal_x == 0 || obs->focal_y == 0) return;
  const View v = FieldOfView(*obs);
  Placement camera;
  _calcmatobs(obs, &camera);
  int32_t fog = 0;
  // With fog starting at 500 and far clipping at 1000, fog = 0x100000 / 500 = 2097; fog starting
  // at or beyond the far plane leaves fog 0.
  if (_zbrouillard < _zclipmax)
    fog = static_cast<int32_t>(int64_t{0x100000} / (int64_t{_zclipmax} - _zbrouillard));
  uint32_t write = start;
  int32_t guard = _maxhand;
  // Walks the group list from _group[0].next, stopping at an index out of range or after _maxhand
  // steps.
  for (int32_t h = _group[0].next; h > 0 && h < _maxhand && guard-- > 0; h = _group[h].next) {
    Group& g = _group[h];
    const uint32_t before = write;
    int32_t objects = _nobj;
    // The object count caps the walk so a cycle in the object list ends.
    for (int32_t o = g.first; o >= 0 && objects-- > 0; o = _ob[o].next) {
      const Object& ob = _ob[o];
      // Only objects in state 1 that have a model are drawn.
      if (ob.state == 1 && ob.mob >= 0) write = CalcObj(ob, *obs, camera, write, v, limit, g, h, fog);
    }
    // A group is marked visible when it filed at least one polygon.
    g.visible = write != before ? 1 : 0;
  }
  _reserve = static_cast<int32_t>(limit) - static_cast<int32_t>(write);
}

namespace {
// A null buffer is passed on as null rather than offset.
uint8_t* TopLeft(const Observer* obs) { return obs->buffer ? obs->buffer + obs->offset : nullptr; }
}  // namespace

void _image3d(Observer* obs) {
  int32_t pick;
  _image3dplot(obs, 0, 0, &pick);
}

// Computes a frame and scans all of it with pass 0; x and y name the point whose polygon pick is
// written to result.
void _image3dplot(Observer* obs, int32_t x, int32_t y, int32_t* result) {
  _calc3d(obs);
  _scanline(TopLeft(obs), obs->centre_x, obs->centre_y, obs->pitch, _colfond, 0, x, y, result, _mode3d);
}

int32_t _firstscan(Observer* obs, int32_t n) {
  int32_t pick;
  return _firstscanplot(obs, n, 0, 0, &pick);
}

// The first scan call passes -1 - n; later calls pass n itself, which must be positive.
int32_t _firstscanplot(Observer* obs, int32_t n, int32_t x, int32_t y, int32_t* result) {
  _calc3d(obs);
  return _scanline(TopLeft(obs), obs->centre_x, obs->centre_y, obs->pitch, _colfond, -1 - n, x, y, result,
                   _mode3d);
}

int32_t _nextscan(Observer* obs, int32_t n) {
  int32_t pick;
  return _nextscanplot(obs, n, 0, 0, &pick);
}

int32_t _nextscanplot(Observer* obs, int32_t n, int32_t x, int32_t y, int32_t* result) {
  // A count of zero or less scans nothing and returns 0; no frame is computed here.
  if (n <= 0) return 0;
  return _scanline(TopLeft(obs), obs->centre_x, obs->centre_y, obs->pitch, _colfond, n, x, y, result,
                   _mode3d);
}

}  // namespace faces3d
