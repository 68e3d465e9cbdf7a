// The scene stores: mobiles, objects and groups, their compaction, and
// objects added by program.
#include <cstring>

#include "faces3d/engine.h"
#include "scene_internal.h"

namespace faces3d {

// Keeps the counts of the mobile and scene pools, the ring of active groups with their object
// lists, deletion, compaction and object creation. Group 0 is the ring head. Active groups are
// linked after their parent through next/prev, and -1 marks a group outside the ring. A group is
// in use while first, its newest object, is not -1. Deleting only marks objects dead (state 0) or
// blanks mobile names; _GCscene and _GCmobiles then slide the survivors down and renumber every
// index through each record's forward field.
int32_t _nmob, _nvrt, _npol, _npere, _nmap, _nobj, _npas, _nobs;
int32_t _nummapperso;
int32_t _reserve;

void _inigroupe() {
  if (!_group) return;
  for (int32_t h = 0; h < _maxhand; ++h) {
    Group& g = _group[h];
    g = Group{};
    g.first = -1;
    // Group 0 starts as a ring of itself (next = prev = 0); every other group starts outside the
    // ring.
    g.next = g.prev = h == 0 ? 0 : -1;
  }
}

void _newscn() {
  _nobj = _npas = _nobs = 0;
  _inigroupe();
}

void _newmob() {
  _nmob = _nvrt = _npol = _npere = _nmap = 0;
  _newscn();
}

void _inibase() { _newmob(); }

int32_t _mobbyname(const char* name) {
  // An empty name never matches, and deleted mobiles have a blank name, so the first live match
  // wins.
  if (!_mob || !name || !*name) return -1;
  for (int32_t i = 0; i < _nmob; ++i)
    if (_mob[i].name[0] && std::strcmp(_mob[i].name, name) == 0) return i;
  return -1;
}

namespace {

// Handle 0 is the ring head, so it never counts as a group of its own.
bool InRange(int32_t h) { return _group && h >= 1 && h < _maxhand; }
bool Used(int32_t h) { return InRange(h) && _group[h].first >= 0; }
bool InRing(int32_t h) { return h == 0 || (InRange(h) && _group[h].next >= 0); }

bool HoldsMobile(int32_t h, int32_t mob) {
  // The walk stops after _nobj steps even if the next links form a cycle.
  int32_t guard = _nobj;
  for (int32_t o = _group[h].first; o >= 0 && guard-- > 0; o = _ob[o].next)
    if (_ob[o].mob == mob) return true;
  return false;
}

void Unlink(int32_t h) {
  Group& g = _group[h];
  _group[g.prev].next = g.next;
  _group[g.next].prev = g.prev;
  g.next = g.prev = -1;
}

}  // namespace

int32_t _delgroupe(int32_t h) {
  if (!Used(h)) return -1;
  if (InRing(h)) Unlink(h);
  int32_t guard = _nobj;
  // Objects are only marked dead, and _GCscene reclaims them; clearing first frees the handle for
  // _getfreehandler.
  for (int32_t o = _group[h].first; o >= 0 && guard-- > 0; o = _ob[o].next) _ob[o].state = 0;
  _group[h].first = -1;
  return 0;
}

int32_t _delmobbyname(const char* name) {
  const int32_t m = _mobbyname(name);
  if (m < 0) return -1;
  for (int32_t h = 1; h < _maxhand; ++h)
    if (Used(h) && HoldsMobile(h, m)) _delgroupe(h);
  _mob[m].name[0] = 0;
  return 0;
}

int32_t _activegroupe(int32_t h) {
  if (!Used(h) || InRing(h)) return -1;
  Group& g = _group[h];
  const int32_t parent = g.parent;
  // A parent outside the ring has no place to follow.
  if (!(parent == 0 || (InRange(parent) && InRing(parent)))) return -1;
  // Inserts h right after its parent: for ring 0→5→0, h = 7 with parent 5 gives 0→5→7→0.
  Group& p = _group[parent];
  g.next = p.next;
  g.prev = parent;
  _group[p.next].prev = h;
  p.next = h;
  return 0;
}

int32_t _desactivegroupe(int32_t h) {
  if (!Used(h) || !InRing(h)) return -1;
  Unlink(h);
  return 0;
}

Object* _handler_to_objet(int32_t h) {
  if (!InRange(h) || _group[h].first < 0) return nullptr;
  // NewObject pushes at the front, so this is the most recently added object.
  return &_ob[_group[h].first];
}

Group* _handler_to_groupe(int32_t h) { return InRange(h) ? &_group[h] : nullptr; }

Placement* _pass_obj(int32_t h, int32_t component) {
  Object* o = _handler_to_objet(h);
  if (!o || o->mob < 0 || component < 0 || component >= _mob[o->mob].ncomp) return nullptr;
  return &_pas[o->pas + component];
}

int32_t _getfreehandler() {
  for (int32_t h = 1; h < _maxhand; ++h)
    if (_group[h].first < 0) return h;
  // 0 means no free handle, and InRange rejects it.
  return 0;
}

int32_t _GCmobiles() {
  if (!_mob) return 0;
  int32_t kept = 0, removed = 0;
  for (int32_t i = 0; i < _nmob; ++i) {
    // forward is each survivor's new index: A kept, B blank, C kept gives 0, -1, 1, and objects of
    // B get -1 below.
    if (_mob[i].name[0])
      _mob[i].forward = kept++;
    else
      _mob[i].forward = -1, ++removed;
  }
  for (int32_t o = 0; o < _nobj; ++o)
    if (_ob[o].mob >= 0) _ob[o].mob = _mob[_ob[o].mob].forward;
  int32_t nv = 0, np = 0, nc = 0, nm = 0;
  for (int32_t i = 0; i < _nmob; ++i) {
    // A copy is taken because _mob[m.forward] may be this very slot.
    Mobile m = _mob[i];
    if (m.forward < 0) continue;
    // memmove, because a sliding range can overlap its old place.
    std::memmove(&_vr[nv], &_vr[m.vrt], sizeof(Vertex) * static_cast<size_t>(m.nvrt));
    std::memmove(&_po[np], &_po[m.pol], sizeof(Polygon) * static_cast<size_t>(m.npol));
    std::memmove(&_per[nc], &_per[m.comp], sizeof(Component) * static_cast<size_t>(m.ncomp));
    std::memmove(&_mapp[nm], &_mapp[m.map], sizeof(MapRef) * static_cast<size_t>(m.nmap));
    m.vrt = nv, m.pol = np, m.comp = nc, m.map = nm;
    nv += m.nvrt, np += m.npol, nc += m.ncomp, nm += m.nmap;
    _mob[m.forward] = m;
  }
  _nmob = kept, _nvrt = nv, _npol = np, _npere = nc, _nmap = nm;
  return removed;
}

namespace {
int32_t CompCount(const Object& o) { return o.mob >= 0 ? _mob[o.mob].ncomp : 0; }
}  // namespace

int32_t _GCscene() {
  if (!_ob) return 0;
  int32_t kept = 0, removed = 0;
  for (int32_t i = 0; i < _nobj; ++i) {
    if (_ob[i].state == 1)
      _ob[i].forward = kept++;
    else
      _ob[i].forward = -1, ++removed;
  }
  for (int32_t i = 0; i < _nobj; ++i)
    if (_ob[i].state == 1) _ob[i].next = _ob[i].next >= 0 ? _ob[_ob[i].next].forward : -1;
  for (int32_t h = 1; h < _maxhand; ++h)
    if (_group[h].first >= 0) _group[h].first = _ob[_group[h].first].forward;
  int32_t np = 0, ne = 0;
  for (int32_t i = 0; i < _nobj; ++i) {
    Object o = _ob[i];
    if (o.forward < 0) continue;
    const int32_t n = CompCount(o);
    // Only the n local placements are moved; the world block is laid out after them but not
    // copied.
    std::memmove(&_pas[np], &_pas[o.pas], sizeof(Placement) * static_cast<size_t>(n));
    o.pas = np, o.world = np + n, o.obs = ne;
    np += 2 * n, ne += n;
    _ob[o.forward] = o;
  }
  _nobj = kept, _npas = np, _nobs = ne;
  return removed;
}

// Room for one more object of mobile m: 0, or -6 / -7 after one compaction.
int32_t ReserveObject(int32_t m) {
  const int32_t n = _mob[m].ncomp;
  auto fits = [n] {
    return _nobj + 1 <= _maxobjet && _npas + 2 * n <= 2 * _maxcompobj && _nobs + n <= _maxcompobj;
  };
  if (fits()) return 0;
  _GCscene();
  if (fits()) return 0;
  // The object count is checked first, so when both limits are short the object error wins.
  return _nobj + 1 > _maxobjet ? kTropDObjets : kTropDeComposantesObjets;
}

// Takes the next object for mobile m and puts it at the front of group h
// (the caller reserved the room).  Its placements are cleared.
int32_t NewObject(int32_t m, int32_t h) {
  const int32_t n = _mob[m].ncomp;
  const int32_t idx = _nobj;
  Object& o = _ob[idx];
  o = Object{1, m, _npas, _npas + n, _nobs, _group[h].first, -1, -1};
  for (int32_t i = 0; i < 2 * n; ++i) _pas[_npas + i] = Placement{};
  _group[h].first = idx;
  // Each new object resets the group colour to the default.
  _group[h].colour = _coldefaut;
  _nobj += 1, _npas += 2 * n, _nobs += n;
  return idx;
}

int32_t _addobjet(const char* name, int32_t group, int32_t x, int32_t y, int32_t z, int32_t a1, int32_t a2,
                  int32_t a3) {
  if (!InRange(group)) return kHandlerIncorrect;
  int32_t m = _mobbyname(name);
  if (m < 0) return kMobileIntrouvable;
  if (const int32_t r = ReserveObject(m)) return r;
  Group& g = _group[group];
  // Only an empty group gets its parent reset to the ring head and its cursors zeroed.
  if (g.first < 0) {
    g.parent = 0;
    for (int32_t& c : g.cursors) c = 0;
  }
  const int32_t idx = NewObject(m, group);
  const Mobile& mob = _mob[m];
  for (int32_t i = 0; i < mob.ncomp; ++i) {
    Placement& p = _pas[_ob[idx].pas + i];
    // Component 0 takes the given position and the three angles, tagged 2, 1 and 3 and cut to 16
    // bits.
    if (i == 0) {
      p.pos[0] = x, p.pos[1] = y, p.pos[2] = z;
      p.rot[0] = {2, static_cast<uint16_t>(a1)};
      p.rot[1] = {1, static_cast<uint16_t>(a2)};
      p.rot[2] = {3, static_cast<uint16_t>(a3)};
    } else {
      const Component& c = _per[mob.comp + i];
      // The other components start at the mobile's component offsets, shifted left 14 bits with a
      // 32-bit wrap.
      p.pos[0] = Shl32(c.x, 14), p.pos[1] = Shl32(c.y, 14), p.pos[2] = Shl32(c.z, 14);
    }
  }
  // For a group already in the ring this returns -1, which is ignored.
  _activegroupe(group);
  return 0;
}

}  // namespace faces3d
