// Convex collision boxes: the ".box" file, inside tests, projection of a
// point into a box and the search for the box a sphere stands in.
#include <cstdint>
#include <vector>

#include "faces3d/datafiles.h"
#include "faces3d/engine.h"
#include "scene_internal.h"
#include "text_scan.h"

namespace faces3d {

// _nbox counts the boxes parsed into _box; _nlink counts the entries of _link in use.
int32_t _nbox, _nlink;
// The opposite plane of each of the six planes: 0 and 5, 1 and 3, 2 and 4 pair up. _projectbox
// uses it to drop a plane's parallel partner along with the plane.
const int32_t _oppose[6] = {5, 3, 4, 1, 2, 0};

void _inibox() { _nbox = _nlink = 0; }

// Text layout: a box count, then for each box its id, maxradius, three hex ref words and six
// planes (three hex short normal components and a hex offset). After that come pairs of box
// indices, ended by -1 or by the end of the text. Returns 0, kFichierIncorrect, kTropDeBoites or
// kTropDeLiens.
int32_t ParseBox(const uint8_t* text, size_t size) {
  _inibox();
  // With no tables allocated, every file counts as having too many boxes.
  if (!_box || !_link) return kTropDeBoites;
  TextScan s(text, size);
  int32_t count;
  if (!s.Int(&count) || count < 0) return kFichierIncorrect;
  if (count > _maxbox) return kTropDeBoites;
  for (int32_t i = 0; i < count; ++i) {
    Box& b = _box[i];
    b = Box{};
    uint32_t ref[3];
    if (!s.Int(&b.id) || !s.Int(&b.maxradius) || !s.Hex(&ref[0]) || !s.Hex(&ref[1]) || !s.Hex(&ref[2]))
      return kFichierIncorrect;
    for (int k = 0; k < 3; ++k) b.ref[k] = static_cast<int32_t>(ref[k]);
    for (int k = 0; k < 6; ++k) {
      uint32_t off;
      if (!s.HexShort(&b.normal[k][0]) || !s.HexShort(&b.normal[k][1]) || !s.HexShort(&b.normal[k][2]) ||
          !s.Hex(&off))
        return kFichierIncorrect;
      b.offset[k] = static_cast<int32_t>(off);
    }
    b.active = 1;
    b.link = -1;
    // _nbox grows box by box, so a parse failure still leaves the boxes read so far counted.
    _nbox = i + 1;
  }
  for (;;) {
    int32_t a, c;
    if (!s.Int(&a) || a == -1) break;  // the end of the file also ends the links
    if (!s.Int(&c) || a < 0 || a >= _nbox || c < 0 || c >= _nbox) return kFichierIncorrect;
    // Each pair adds two entries, one in each box's list, so room for two is checked first.
    if (_nlink + 2 > _maxlink) return kTropDeLiens;
    // Each box's links form a singly linked list: the head index is in box.link, each entry's next
    // points on, and -1 ends the list. New entries are pushed at the head.
    _link[_nlink] = {static_cast<int16_t>(a), _box[c].link};
    _box[c].link = static_cast<int16_t>(_nlink++);
    _link[_nlink] = {static_cast<int16_t>(c), _box[a].link};
    _box[a].link = static_cast<int16_t>(_nlink++);
  }
  return 0;
}

// A missing or unreadable box file is not an error: it returns 0 and leaves no boxes.
int32_t _loadbox(const char* path) {
  _inibox();
  std::vector<uint8_t> text;
  if (!ReadDataFile(path, &text)) return 0;  // no boxes
  return ParseBox(text.data(), text.size());
}

int32_t _prodscal(const int16_t* a, const int16_t* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Point coordinates carry 14 fraction bits, which are dropped before the products. The 64-bit sum
// is then truncated to 32 bits.
int32_t _prodscalis(const int32_t* p, const int16_t* n) {
  return static_cast<int32_t>(int64_t{p[0] >> 14} * n[0] + int64_t{p[1] >> 14} * n[1] +
                              int64_t{p[2] >> 14} * n[2]);
}

// Squared distance in whole units. An axis difference beyond 0x4000 returns the saturated
// 0x3FFFFFFF; otherwise each axis adds at most 0x10000000, so three axes stay below 0x30000001 and
// never overflow.
int32_t _distance2(const int32_t* a, const int32_t* b) {
  int32_t sum = 0;
  for (int k = 0; k < 3; ++k) {
    const int64_t d = (int64_t{a[k]} - b[k]) >> 14;
    if (d > 0x4000 || d < -0x4000) return 0x3FFFFFFF;
    sum += static_cast<int32_t>(d * d);
  }
  return sum;
}

void _vnormb(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out) { _vnorm16(a, b, c, out); }

namespace {

// Positive when a sphere of this radius at p reaches past plane k: -offset - p·n + radius·0x4000,
// with the engine's wrapping 32-bit add and multiply.
int32_t Violation(const Box& b, int k, const int32_t* p, int32_t radius) {
  return Add32(Add32(-b.offset[k], -_prodscalis(p, b.normal[k])), Mul32(radius, 0x4000));
}

// The plane with the largest positive violation at p among those allowed,
// -1 when none.
int WorstPlane(const Box& b, const int32_t* p, int32_t radius, const bool* skip, int32_t* worst) {
  int k = -1;
  *worst = 0;
  for (int i = 0; i < 6; ++i) {
    if (skip[i]) continue;
    const int32_t v = Violation(b, i, p, radius);
    // The strict comparison keeps the first of equal violations and never picks a plane whose
    // violation is zero or negative.
    if (v > *worst) *worst = v, k = i;
  }
  return k;
}

}  // namespace

// Returns 1 only when the whole sphere lies within all six planes; a radius above the box's
// maxradius never fits.
int32_t _dansboite(const int32_t* point, int32_t box, int32_t radius) {
  const Box& b = _box[box];
  if (radius > b.maxradius) return 0;
  for (int k = 0; k < 6; ++k)
    if (Violation(b, k, point, radius) > 0) return 0;
  return 1;
}

// Moves the point to a nearby place inside the box in up to three steps. First it is pushed along
// the worst plane's normal, then within that plane toward the second worst, then along their
// common edge onto the third. Returns the squared distance moved, 0 when already inside, and -1
// when the radius is too big.
int32_t _projectbox(const int32_t* point, int32_t box, int32_t* out, int32_t radius) {
  const Box& b = _box[box];
  if (radius > b.maxradius) return -1;
  for (int k = 0; k < 3; ++k) out[k] = point[k];
  bool skip[6] = {};
  int32_t v1;
  const int k1 = WorstPlane(b, out, radius, skip, &v1);
  if (k1 < 0) return 0;
  // The violation reduced to whole units, so that normal·v moves the point back onto plane k1.
  const int32_t v = v1 >> 14;
  for (int k = 0; k < 3; ++k) out[k] = Add32(out[k], Mul32(b.normal[k1][k], v));
  // The chosen plane and its opposite are left out of every later step.
  skip[k1] = skip[_oppose[k1]] = true;
  int32_t v2;
  const int k2 = WorstPlane(b, out, radius, skip, &v2);
  if (k2 < 0) return Mul32(v, v);
  const int32_t c = _prodscal(b.normal[k1], b.normal[k2]) >> 14;
  // A box file's normals need not be unit vectors: products wrap as the
  // engine's 32-bit arithmetic does, quotients are taken in 64 bits.
  const int32_t div2 = 0x4000 - (Mul32(c, c) >> 14);
  if (div2 == 0) return _distance2(point, out);  // parallel planes
  const int32_t w2 = static_cast<int32_t>(int64_t{v2} / div2);
  for (int k = 0; k < 3; ++k)
    out[k] = Add32(out[k], Mul32(Mul32((Mul32(b.normal[k1][k], c) >> 14) - b.normal[k2][k], w2), -1));
  skip[k2] = skip[_oppose[k2]] = true;
  int32_t v3;
  const int k3 = WorstPlane(b, out, radius, skip, &v3);
  if (k3 < 0) return _distance2(point, out);
  const int16_t origin[3] = {0, 0, 0};
  int16_t e[3];
  // e is at right angles to both normals, so moving along it keeps the point on both planes.
  _vnormb(origin, b.normal[k1], b.normal[k2], e);
  const int32_t div3 = _prodscal(e, b.normal[k3]) >> 14;
  if (div3 == 0) return _distance2(point, out);  // a degenerate box
  const int32_t w3 = static_cast<int32_t>(int64_t{v3} / div3);
  for (int k = 0; k < 3; ++k) out[k] = Add32(out[k], Mul32(e[k], w3));
  return _distance2(point, out);
}

// The first loop takes the lowest-indexed box that holds the sphere, without looking at the active
// flag. Only active boxes are tried as projection targets. Returns -1 and leaves out unchanged
// when no box accepts the radius.
int32_t _inwhichbox(const int32_t* point, int32_t* out, int32_t radius) {
  for (int32_t i = 0; i < _nbox; ++i)
    if (_dansboite(point, i, radius)) {
      for (int k = 0; k < 3; ++k) out[k] = point[k];
      return i;
    }
  int32_t best = -1, bestd = 0, bestp[3] = {};
  for (int32_t i = 0; i < _nbox; ++i) {
    if (!_box[i].active) continue;
    int32_t p[3];
    const int32_t d = _projectbox(point, i, p, radius);
    if (d >= 0 && (best < 0 || d < bestd)) {
      best = i, bestd = d;
      for (int k = 0; k < 3; ++k) bestp[k] = p[k];
    }
  }
  if (best >= 0)
    for (int k = 0; k < 3; ++k) out[k] = bestp[k];
  return best;
}

// Keeps the sphere in its current box, or in the first linked neighbour, in list order, that holds
// it. Failing both, it moves point onto the nearest of the box and its active neighbours. Returns
// -1 for a box index out of range.
int32_t _newposition(int32_t /*unused*/, int32_t box, int32_t* point, int32_t radius) {
  if (box < 0 || box >= _nbox) return -1;
  if (_dansboite(point, box, radius)) return box;
  // Caps each list walk at _nlink steps, so a cycle in the links cannot loop for ever.
  int32_t guard = _nlink;
  for (int32_t l = _box[box].link; l >= 0 && l < _nlink && guard-- > 0; l = _link[l].next) {
    const int32_t nb = _link[l].box;
    if (_box[nb].active && _dansboite(point, nb, radius)) return nb;
  }
  // When the sphere is larger than the current box allows, the box is kept and the point is not
  // moved.
  if (radius > _box[box].maxradius) return box;
  int32_t best = box, bestp[3];
  int32_t bestd = _projectbox(point, box, bestp, radius);
  guard = _nlink;
  for (int32_t l = _box[box].link; l >= 0 && l < _nlink && guard-- > 0; l = _link[l].next) {
    const int32_t nb = _link[l].box;
    if (!_box[nb].active) continue;
    int32_t p[3];
    const int32_t d = _projectbox(point, nb, p, radius);
    // The current box's distance is the starting best and the comparison is strict, so the current
    // box wins ties.
    if (d >= 0 && d < bestd) {
      best = nb, bestd = d;
      for (int k = 0; k < 3; ++k) bestp[k] = p[k];
    }
  }
  for (int k = 0; k < 3; ++k) point[k] = bestp[k];
  return best;
}

}  // namespace faces3d
