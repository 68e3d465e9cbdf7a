// The ".mob" mesh text: from memory (one record per line) and from a file
// (values in any layout), compaction of the mobile store and mobile copies.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "faces3d/datafiles.h"
#include "faces3d/engine.h"
#include "scene_internal.h"
#include "text_scan.h"

namespace faces3d {

// Reads mesh text into the engine's shared pools (_vr, _po, _per, _mapp, _mob) and copies mobiles
// within them. LoadMobiles walks '>' headers, and for each wanted name BodyReader writes vertices,
// polygons, components and map names at the pools' current counters. The counters move only after
// the whole body succeeds. On failure the store is compacted with _GCmobiles and the body is read
// once more from a saved scanner copy. The memory form reads one record per line; the file form
// takes values regardless of line breaks. _vnorm16 gives single-component polygons a unit normal
// in which 16384 is 1.0, the scale _visiglob tests against.
void _vnorm16(const int16_t a[3], const int16_t b[3], const int16_t c[3], int16_t out[3]) {
  const int32_t u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const int32_t v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  int32_t n[3] = {Mul32(u[1], v[2]) - Mul32(u[2], v[1]), Mul32(u[2], v[0]) - Mul32(u[0], v[2]),
                  Mul32(u[0], v[1]) - Mul32(u[1], v[0])};
  auto largest = [&n] {
    int64_t m = 0;
    for (int32_t x : n) m = std::max<int64_t>(m, x < 0 ? -int64_t{x} : x);
    return m;
  };
  // Halves every component until each fits in 15 bits, so the squared length below fits in 32
  // bits.
  while (largest() > 0x7FFF)
    for (int32_t& x : n) x >>= 1;
  auto square = [&n] {
    return static_cast<uint32_t>(int64_t{n[0]} * n[0] + int64_t{n[1]} * n[1] + int64_t{n[2]} * n[2]);
  };
  uint32_t len2 = square();
  // A degenerate triangle keeps its zero normal; len2 is set only so the division below is not by
  // zero.
  if (len2 == 0) {
    len2 = 0x10000000;
  } else {
    // Doubles the vector until its squared length reaches 0x10000000, so the root keeps enough
    // precision.
    while (len2 < 0x10000000) {
      for (int32_t& x : n) x *= 2;
      len2 = square();
    }
  }
  const uint32_t base = (len2 >> 14) << 14;
  uint32_t s = len2 >> 14;
  // Newton steps converge on the square root of base, the vector's length. For n = (0, 0, 16384),
  // len2 = 2^28, s stays 16384 and out becomes (0, 0, 16384).
  for (int i = 0; i < 10; ++i) s = (base / s + s) >> 1;
  for (int k = 0; k < 3; ++k) out[k] = static_cast<int16_t>((n[k] * 16384) / static_cast<int32_t>(s));
}

void _vnorm(const Vertex& a, const Vertex& b, const Vertex& c, int16_t out[3]) {
  const int16_t pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z}, pc[3] = {c.x, c.y, c.z};
  _vnorm16(pa, pb, pc, out);
}

namespace {

// Gives map names of the "?__..." kind the next personal number.
void NumberPersonalMap(char* name) {
  // Writes the counter, masked to 16 bits, from index 4 onward. "a__xyz" with counter 7 becomes
  // "a__x7"; each call moves to the next number.
  if (std::strlen(name) >= 3 && name[1] == '_' && name[2] == '_') {
    std::snprintf(name + 4, 20, "%d", _nummapperso & 0xFFFF);
    ++_nummapperso;
  }
}

// The double estimate is corrected by single steps so the result is exactly floor(sqrt(v)).
uint32_t IntSqrt(uint64_t v) {
  uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<double>(v)));
  while (r * r > v) --r;
  while ((r + 1) * (r + 1) <= v) ++r;
  return static_cast<uint32_t>(r);
}

// Reads one mobile body into the free pool entries after the counters; the
// counters move only when the whole mobile was read.
class BodyReader {
 public:
  BodyReader(TextScan& s, bool lines) : s_(s), lines_(lines) {}

  // Input order: vertex count, vertices as x y z comp, polygon count, polygons, one record for
  // each component after the root, then one '$' map name per map. Returns 0 or the first error
  // code.
  int32_t Read(const std::string& name, uint16_t flags, int32_t scale) {
    if (_nmob >= _maxmobile) return kTropDeMobiles;
    int32_t nv = 0;
    if (!Begin() || !s_.Int(&nv) || nv < 0) return kFichierIncorrect;
    End();
    if (int64_t{_nvrt} + nv > _maxvrt) return kTropDeVertices;
    int32_t maxcomp = 0;
    for (int32_t i = 0; i < nv; ++i) {
      int32_t x, y, z;
      int16_t comp;
      if (!Begin() || !s_.Int(&x) || !s_.Int(&y) || !s_.Int(&z) || !s_.Short(&comp)) return kFichierIncorrect;
      End();
      if (comp < 0 || comp > 255) return kFichierIncorrect;
      Vertex& v = _vr[_nvrt + i];
      // scale is in 1/256 units: 256 keeps coordinates unchanged and 512 doubles them.
      v.x = static_cast<int16_t>((int64_t{x} * scale) >> 8);
      v.y = static_cast<int16_t>((int64_t{y} * scale) >> 8);
      v.z = static_cast<int16_t>((int64_t{z} * scale) >> 8);
      v.comp = static_cast<uint8_t>(comp);
      v.mark = 0;
      maxcomp = std::max<int32_t>(maxcomp, comp);
    }
    // The component count is the highest comp index + 1; component 0 is always the root at the
    // origin.
    const int32_t ncomp = maxcomp + 1;
    if (_npere + ncomp > _maxcomp) return kTropDeComposantes;
    int32_t np = 0;
    if (!Begin() || !s_.Int(&np) || np < 0) return kFichierIncorrect;
    End();
    if (int64_t{_npol} + np > _maxpol) return kTropDePolygones;
    int32_t nmaps = 0;
    for (int32_t i = 0; i < np; ++i) {
      Polygon& p = _po[_npol + i];
      if (const int32_t r = ReadPolygon(p, nv, flags)) return r;
      // A textured polygon's colour is a map index, so the map count is the highest index + 1.
      if (p.flags & kPolTextured) nmaps = std::max<int32_t>(nmaps, p.colour + 1);
    }
    Component* comps = &_per[_npere];
    comps[0] = {-1, 0, 0, 0};
    for (int32_t i = 1; i < ncomp; ++i) {
      Component& c = comps[i];
      if (!Begin() || !s_.Short(&c.parent) || !s_.Short(&c.x) || !s_.Short(&c.y) || !s_.Short(&c.z))
        return kFichierIncorrect;
      End();
      if (c.parent < -1 || c.parent >= i) return kFichierIncorrect;  // parents come first
    }
    if (int64_t{_nmap} + nmaps > _maxmap) return kTropDeMaps;
    for (int32_t i = 0; i < nmaps; ++i) {
      if (!s_.Find('$')) return kFichierIncorrect;
      std::string map = s_.UntilLineEnd();
      // Map names are cut to 27 characters.
      if (map.size() > 27) map.resize(27);
      MapRef& r = _mapp[_nmap + i];
      CopyName(r.name, sizeof r.name, map);
      NumberPersonalMap(r.name);
      r.slot = -1;
      r.pixels = nullptr;
    }
    // The radius is the farthest vertex of component 0, doubled when the mobile has more
    // components. A farthest vertex at (3, 4, 0) gives 5, or 10 with two components.
    uint64_t far2 = 0;
    for (int32_t i = 0; i < nv; ++i) {
      const Vertex& v = _vr[_nvrt + i];
      if (v.comp == 0)
        far2 = std::max<uint64_t>(far2, static_cast<uint64_t>(v.x * v.x) + v.y * v.y + v.z * v.z);
    }
    Mobile& m = _mob[_nmob];
    m = Mobile{};
    CopyName(m.name, sizeof m.name, name);
    m.ncomp = ncomp, m.nvrt = nv, m.vrt = _nvrt, m.npol = np, m.pol = _npol, m.comp = _npere;
    m.nmap = nmaps, m.map = _nmap;
    m.radius = static_cast<int32_t>(IntSqrt(far2) * (ncomp > 1 ? 2 : 1));
    m.forward = -1;
    // Counters move only here, so a failed read leaves them as they were and its partial entries
    // are overwritten later.
    _nmob += 1, _nvrt += nv, _npol += np, _npere += ncomp, _nmap += nmaps;
    return 0;
  }

 private:
  bool Begin() {
    if (lines_) s_.BeginLine();
    return true;
  }
  void End() {
    if (lines_) s_.NextLine();
  }
  // Reads the vertex index and texture coordinates of one corner; u and v keep only their low
  // byte.
  bool Corner(Corner& c, int32_t nv) {
    if (!s_.Short(&c.vertex) || !s_.Short(&c.u) || !s_.Short(&c.v)) return false;
    if (c.vertex < 0 || c.vertex >= nv) return false;
    c.u &= 0xFF;
    c.v &= 0xFF;
    return true;
  }
  int32_t ReadPolygon(Polygon& p, int32_t nv, uint16_t flags) {
    int16_t f;
    uint32_t colour;
    Begin();
    // Flags, hex colour and three corners share one record; a quad's fourth corner is on its own
    // record.
    if (!s_.Short(&f) || !s_.Hex(&colour)) return kFichierIncorrect;
    for (int k = 0; k < 3; ++k)
      if (!Corner(p.c[k], nv)) return kFichierIncorrect;
    End();
    p.flags = static_cast<uint16_t>(f) | flags;
    if (p.flags & kPolQuad) {
      Begin();
      if (!Corner(p.c[3], nv)) return kFichierIncorrect;
      End();
    } else {
      // A triangle repeats its third corner so four-corner code can treat every polygon alike.
      p.c[3] = p.c[2];
    }
    // With bit 24 set, the low three bytes are red, green and blue, each cut to six bits:
    // 0x014080FC gives 63, 32 and 16.
    if (colour & 0x01000000) {
      const int32_t r = (colour >> 2) & 63, g = (colour >> 10) & 63, b = (colour >> 18) & 63;
      p.colour = static_cast<uint16_t>(_mode3d == 1 ? _col16(r, g, b) : _projcache(r, g, b));
    } else {
      p.colour = static_cast<uint16_t>(colour);
    }
    const Vertex* v = &_vr[_nvrt];
    const int corners = (p.flags & kPolQuad) ? 4 : 3;
    bool same = true;
    for (int k = 1; k < corners; ++k) same = same && v[p.c[k].vertex].comp == v[p.c[0].vertex].comp;
    p.normal[0] = p.normal[1] = p.normal[2] = 0;
    // Only a polygon whose corners share one component gets a normal and that component; otherwise
    // comp is -1 and the masked flag bits are cleared.
    if (same) {
      p.comp = v[p.c[0].vertex].comp;
      _vnorm(v[p.c[0].vertex], v[p.c[1].vertex], v[p.c[2].vertex], p.normal);
    } else {
      p.comp = -1;
      p.flags &= static_cast<uint16_t>(~0xFF01u);
    }
    p.visible = 0;
    return 0;
  }

  TextScan& s_;
  bool lines_;
};

// The mobile loop shared by the memory and the file readers.
int32_t LoadMobiles(const uint8_t* text, size_t size, const char* wanted, int32_t scale, bool file) {
  if (!EngineReady()) return kTropDeMobiles;
  if (scale == 0) scale = 256;
  const bool all = !wanted || !*wanted;
  TextScan s(text, size);
  // Text with no '>' header loads nothing and succeeds.
  if (!s.Find('>')) return 0;
  for (;;) {
    std::string name = s.UntilLineEnd();
    // A '+' anywhere in the header adds kPolAffine to every polygon of that mobile.
    const uint16_t flags = name.find('+') != std::string::npos ? kPolAffine : 0;
    if (name.size() > 11) name.resize(11);
    // An empty name ends the load.
    if (name.empty()) return 0;
    if (all || name == wanted) {
      s.NextLine();
      // The file form first deletes a mobile of the same name; the memory form only looks the name
      // up and discards the result.
      if (file)
        _delmobbyname(name.c_str());
      else
        (void)_mobbyname(name.c_str());
      // The copy lets the retry restart at the start of this body.
      const TextScan start = s;
      int32_t r = BodyReader(s, !file).Read(name, flags, scale);
      // After a failure the store is compacted and the body is read once more; a second failure is
      // returned.
      if (r != 0) {
        _GCmobiles();
        s = start;
        r = BodyReader(s, !file).Read(name, flags, scale);
        if (r != 0) return r;
      }
    }
    if (!s.Find('>')) return 0;
  }
}

}  // namespace

int32_t _loadmob2(const char* /*path*/, const char* wanted, int32_t scale, const char* text) {
  if (!text) return 0;
  return LoadMobiles(reinterpret_cast<const uint8_t*>(text), std::strlen(text), wanted, scale, false);
}

int32_t ParseMobFile(const uint8_t* text, size_t size, const char* wanted, int32_t scale) {
  return LoadMobiles(text, size, wanted, scale, true);
}

int32_t _loadmob(const char* path, const char* wanted, int32_t scale) {
  std::vector<uint8_t> text;
  if (!ReadDataFile(path, &text)) return kFichierIntrouvable;
  return ParseMobFile(text.data(), text.size(), wanted, scale);
}

namespace {

// Checks every pool before writing, so a failure leaves the store unchanged. Map references are
// copied with their slot and pixels, and personal map names get new numbers.
int32_t TryCopyMob(int32_t src, const char* newname) {
  if (_nmob >= _maxmobile) return kTropDeMobiles;
  const Mobile s = _mob[src];
  if (_nvrt + s.nvrt > _maxvrt) return kTropDeVertices;
  if (_npere + s.ncomp > _maxcomp) return kTropDeComposantes;
  if (_npol + s.npol > _maxpol) return kTropDePolygones;
  if (_nmap + s.nmap > _maxmap) return kTropDeMaps;
  std::memcpy(&_vr[_nvrt], &_vr[s.vrt], sizeof(Vertex) * static_cast<size_t>(s.nvrt));
  std::memcpy(&_po[_npol], &_po[s.pol], sizeof(Polygon) * static_cast<size_t>(s.npol));
  std::memcpy(&_per[_npere], &_per[s.comp], sizeof(Component) * static_cast<size_t>(s.ncomp));
  std::memcpy(&_mapp[_nmap], &_mapp[s.map], sizeof(MapRef) * static_cast<size_t>(s.nmap));
  for (int32_t i = 0; i < s.nmap; ++i) NumberPersonalMap(_mapp[_nmap + i].name);
  Mobile& m = _mob[_nmob];
  m = s;
  CopyName(m.name, sizeof m.name, newname ? newname : "");
  m.vrt = _nvrt, m.pol = _npol, m.comp = _npere, m.map = _nmap;
  _nmob += 1, _nvrt += s.nvrt, _npol += s.npol, _npere += s.ncomp, _nmap += s.nmap;
  return 0;
}

}  // namespace

// Deletes any mobile already named newname first. Returns -1 when source is missing. After
// _GCmobiles indices can change, so source is looked up again before the retry.
int32_t _copymob(const char* source, const char* newname) {
  _delmobbyname(newname);
  int32_t src = _mobbyname(source);
  if (src < 0) return -1;
  int32_t r = TryCopyMob(src, newname);
  if (r != 0) {
    _GCmobiles();
    src = _mobbyname(source);
    r = TryCopyMob(src, newname);
  }
  return r;
}

}  // namespace faces3d
