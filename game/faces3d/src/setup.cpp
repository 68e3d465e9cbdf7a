// Engine set-up and tear-down, its settings and ".cfg" file, the palette
// with its colour matching, and the light and fog tables.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "faces3d/datafiles.h"
#include "faces3d/engine.h"
#include "scene_internal.h"
#include "text_scan.h"

namespace faces3d {

// Sets up and tears down the engine. _ini3d picks a mode, has _allocmem3d check the limits and
// calloc every pool, then runs the table, base, texture and box set-up in that order; _desalloc3d
// frees the pools and zeroes the counts. Settings get defaults from _inivarglob and can be
// overridden by a .cfg file of "key value" lines, stored already shifted to the engine's
// fixed-point scales. The palette is read from a text file or built from HSV, and colours are
// matched to its nearest entry through a small cache. _tbconv holds the fog tables: 16 rows of
// palette indices in 8-bit mode, or 8 levels of per-channel values used to build 16-bit colour
// maps.
int32_t _mode3d = 0;
// Set by mode 2, which _ini3d then runs as mode 1; it selects the 555 packing over 565.
uint8_t _in15bits = 0;

int32_t _maxmobile, _maxvrt, _maxpol, _maxcomp, _maxmap, _maxhand, _maxobjet, _maxcompobj, _sizebuffp,
    _maxligne, _maxbox, _maxlink;

const Limits kPreset0{600, 30000, 30000, 600, 2048, 400, 600, 600, 1500000, 500, 1000, 10000};
const Limits kPreset1{200, 5000, 5000, 200, 256, 128, 200, 200, 500000, 500, 100, 2000};

uint32_t* _taby;
uint8_t* _polw;
RotVertex* _vrw;
Mobile* _mob;
Vertex* _vr;
Polygon* _po;
Component* _per;
MapRef* _mapp;
Group* _group;
Object* _ob;
Placement* _pas;
Eye* _obs;
Box* _box;
Link* _link;

int32_t _epsi, _zclipmax, _zlineaire, _inc_mov, _max_mov, _brake_mov, _inc_rot, _max_rot, _brake_rot, _rayon,
    _gravity, _colfond, _projettemap, _coldefaut, _rfond, _vfond, _bfond, _zbrouillard;

uint8_t _pal[256][3];
uint32_t _cachepal[16];
int32_t _indexcache;
uint8_t _tbconv[4096];

namespace {

// Every pool, in allocation order.
template <typename T>
bool Take(T*& pool, int64_t count) {
  // calloc zeroes each pool; a count of 0 still gets one element, so a successful Take never
  // leaves a pool null.
  pool = static_cast<T*>(std::calloc(static_cast<size_t>(count > 0 ? count : 1), sizeof(T)));
  return pool != nullptr;
}
template <typename T>
void Drop(T*& pool) {
  // free of a null pointer does nothing, so FreePools can run before anything was allocated.
  std::free(pool);
  pool = nullptr;
}
void FreePools() {
  Drop(_taby);
  Drop(_polw);
  Drop(_vrw);
  Drop(_mob);
  Drop(_vr);
  Drop(_po);
  Drop(_per);
  Drop(_mapp);
  Drop(_group);
  Drop(_ob);
  Drop(_pas);
  Drop(_obs);
  Drop(_box);
  Drop(_link);
}

// Limits the engine can work with: none negative, room for the background
// record and one polygon, a ring head, and pools a 32-bit program could hold.
bool Usable(const Limits& l) {
  const int32_t all[] = {l.maxmobile, l.maxvrt,     l.maxpol,    l.maxcomp,  l.maxmap, l.maxhand,
                         l.maxobjet,  l.maxcompobj, l.sizebuffp, l.maxligne, l.maxbox, l.maxlink};
  for (int32_t v : all)
    if (v < 0 || v > (1 << 28)) return false;
  // maxhand >= 1 leaves room for the ring head group 0; sizebuffp must hold the 160-byte
  // background record plus one 256-byte polygon tail, 416 bytes in all; box and link counts must
  // fit 15 bits.
  return l.maxhand >= 1 && l.sizebuffp >= static_cast<int32_t>(kFirstPoly + kPolyTail) && l.maxligne >= 1 &&
         l.maxbox <= 0x7FFF && l.maxlink <= 0x7FFF;
}

}  // namespace

bool EngineReady() { return _polw != nullptr; }

int32_t _allocmem3d(const Limits* limits) {
  const Limits& l = limits ? *limits : kPreset0;
  // The globals take the new limits even when they are then rejected.
  _maxmobile = l.maxmobile, _maxvrt = l.maxvrt, _maxpol = l.maxpol, _maxcomp = l.maxcomp, _maxmap = l.maxmap;
  _maxhand = l.maxhand, _maxobjet = l.maxobjet, _maxcompobj = l.maxcompobj, _sizebuffp = l.sizebuffp;
  _maxligne = l.maxligne, _maxbox = l.maxbox, _maxlink = l.maxlink;
  // Old pools are released first, so a failed call leaves no pool allocated.
  FreePools();
  if (!Usable(l)) return -1;
  const bool ok = Take(_taby, l.maxligne) && Take(_polw, l.sizebuffp) && Take(_vrw, l.maxvrt) &&
                  Take(_mob, l.maxmobile) && Take(_vr, l.maxvrt) && Take(_po, l.maxpol) &&
                  Take(_per, l.maxcomp) && Take(_mapp, l.maxmap) && Take(_group, l.maxhand) &&
                  Take(_ob, l.maxobjet) && Take(_pas, 2 * int64_t{l.maxcompobj}) &&
                  Take(_obs, l.maxcompobj) && Take(_box, l.maxbox) && Take(_link, l.maxlink);
  if (!ok) {
    // A partial allocation is undone completely.
    FreePools();
    return -1;
  }
  return 0;
}

int32_t _ini3d(const Limits* limits, int32_t mode) {
  if (mode == 2) {
    _in15bits = 1;
    mode = 1;
  }
  _mode3d = mode;
  // On failure none of the tables, base, textures or boxes are initialised.
  if (_allocmem3d(limits) != 0) return -1;
  _initables();
  _inibase();
  _videmap();  // textures of an earlier set-up that was not released
  _inimemmap();
  _inibox();
  return 0;
}

// Preset 1 selects kPreset1; any other value falls back to kPreset0 through the null pointer.
int32_t _ini3d(int32_t preset, int32_t mode) { return _ini3d(preset == 1 ? &kPreset1 : nullptr, mode); }

int32_t _desalloc3d() {
  FreePools();
  _videmap();
  // With the group pool now null, a later _inigroupe returns without touching anything.
  _nmob = _nvrt = _npol = _npere = _nmap = 0;
  _nobj = _npas = _nobs = 0;
  _nbox = _nlink = 0;
  return 0;
}

// ---- settings -------------------------------------------------------------------------

void _inivarglob() {
  // Defaults are stored pre-shifted: 0x40000 is 16 << 14, the value a "zclipfront 16" line gives.
  _epsi = 0x40000;
  _zclipmax = 2048;
  _zlineaire = 512;
  _inc_mov = 0x1000;
  _max_mov = 0x6000;
  _brake_mov = 0x100;
  _inc_rot = 0x200;
  _max_rot = 0x1000;
  _brake_rot = 0x20;
  _rayon = 20;
  _gravity = 0x8000;
  _colfond = 0;
  _projettemap = 1;
  _coldefaut = 1;
  _rfond = _vfond = _bfond = 0;
  _zbrouillard = 768;
}

// The near plane never goes below 4, whatever was configured.
int32_t NearZ() { return _epsi < 4 ? 4 : _epsi; }

namespace {

// The standard decimal conversion of one word (sign, digits, stops at the
// first other character; 0 when none), kept to 32 bits.
int32_t Atol(const char* s) {
  bool neg = false;
  if (*s == '-' || *s == '+') neg = *s++ == '-';
  int64_t v = 0;
  while (*s >= '0' && *s <= '9') {
    v = v * 10 + (*s++ - '0');
    // Capping at 2^32 keeps a long digit run from overflowing before the final clamp, so
    // "-99999999999" gives INT32_MIN.
    if (v > (int64_t{1} << 32)) v = int64_t{1} << 32;
  }
  if (neg) v = -v;
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// In RGB555 mode the colour settings are converted; -1 (no colour) stays.
int32_t Colour555(int32_t v) {
  // Only in 15-bit mode is the value converted, and -1 always passes unchanged.
  if (!_in15bits || v == -1) return v;
  return (v & 0x3FF) + ((v & 0xF8) >> 1);
}

void Setting(const char* key, int32_t value) {
  struct Row {
    const char* key;
    int32_t* var;
    int shift;  // -1: colour
  };
  static const Row rows[] = {
      {"zclipfront", &_epsi, 14},
      {"zclipback", &_zclipmax, 0},
      {"zlineaire", &_zlineaire, 0},
      {"inc_mov", &_inc_mov, 7},
      {"max_mov", &_max_mov, 7},
      {"brake_mov", &_brake_mov, 7},
      {"inc_rot", &_inc_rot, 0},
      {"max_rot", &_max_rot, 0},
      {"brake_rot", &_brake_rot, 0},
      {"rayon", &_rayon, 0},
      {"gravity", &_gravity, 14},
      {"col_fond", &_colfond, -1},
      {"projettemap", &_projettemap, 0},
      {"coldefaut", &_coldefaut, -1},
      {"rfond", &_rfond, 0},
      {"vfond", &_vfond, 0},
      {"bfond", &_bfond, 0},
      {"zbrouillard", &_zbrouillard, 0},
  };
  // Unknown keys are ignored. A shifted row stores value << shift, so "gravity 2" stores 2 << 14 =
  // 0x8000, the default.
  for (const Row& r : rows)
    if (std::strcmp(key, r.key) == 0) *r.var = r.shift < 0 ? Colour555(value) : Shl32(value, r.shift);
}

}  // namespace

void ParseCfg(const uint8_t* text, size_t size) {
  size_t pos = 0;
  while (pos < size) {
    // A line of at most 127 characters; the rest of a longer line is dropped.
    char line[128];
    size_t n = 0;
    while (pos < size && text[pos] != '\n') {
      if (n < 127) line[n++] = static_cast<char>(text[pos]);
      ++pos;
    }
    // The newline is skipped; a last line without one is still parsed.
    if (pos < size) ++pos;
    line[n] = 0;
    // Words separated by any character of code 0x20 or below.
    const char* words[3];
    int count = 0;
    for (size_t i = 0; i < n;) {
      while (i < n && static_cast<uint8_t>(line[i]) <= 0x20) line[i++] = 0;
      if (i >= n) break;
      if (count < 3) words[count] = line + i;
      // The count goes on past 3, so a line with four words is not taken as a setting.
      ++count;
      while (i<n&& static_cast<uint8_t>(line[i])> 0x20) ++i;
    }
    // Only lines of exactly two words set anything; comments or blank lines are skipped this way.
    if (count == 2) Setting(words[0], Atol(words[1]));
  }
}

int32_t _loadcfg(const char* path) {
  std::vector<uint8_t> text;
  // Settings absent from the file keep their earlier values.
  if (!ReadDataFile(path, &text)) return kFichierIntrouvable;
  ParseCfg(text.data(), text.size());
  return 0;
}

// ---- palette -------------------------------------------------------------------------------

void _hsv2rvb(int32_t index, float hue, float value, float saturation) {
  if (index < 0 || index > 255) return;
  // value is scaled to 0..255 here and quartered to the 0..63 palette range at the end.
  const float v = value * 255.0f;
  float r = v, g = v, b = v;
  // A saturation of 0 leaves a grey of the given value.
  if (saturation != 0.0f) {
    while (hue < 0.0f) hue += 360.0f;
    while (hue >= 360.0f) hue -= 360.0f;
    const float h = hue / 60.0f;
    const int sector = static_cast<int>(std::floor(h));
    const float f = h - static_cast<float>(sector);
    const float p = v * (1.0f - saturation);
    const float q = v * (1.0f - saturation * f);
    const float t = v * (1.0f - saturation * (1.0f - f));
    // Hue 120, saturation 1, value 1: h = 2, f = 0, so p = t = 0 and the colour is 0, 255, 0,
    // stored as 0, 63, 0.
    switch (sector) {
      case 0:
        r = v, g = t, b = p;
        break;
      case 1:
        r = q, g = v, b = p;
        break;
      case 2:
        r = p, g = v, b = t;
        break;
      case 3:
        r = p, g = q, b = v;
        break;
      case 4:
        r = t, g = p, b = v;
        break;
      default:
        r = v, g = p, b = q;
        break;
    }
  }
  _pal[index][0] = static_cast<uint8_t>(static_cast<int32_t>(r * 0.25f));
  _pal[index][1] = static_cast<uint8_t>(static_cast<int32_t>(g * 0.25f));
  _pal[index][2] = static_cast<uint8_t>(static_cast<int32_t>(b * 0.25f));
}

void _hsvpal() {
  for (int i = 0; i < 256; ++i) {
    if (i < 16) {
      // Entries 0 to 15 are greys from black to full value i/15.
      _hsv2rvb(i, 0.0f, static_cast<float>(i & 15) / 15.0f, 0.0f);
    } else {
      // Higher entries: the high nibble picks one of 15 hues 24 degrees apart, bit 3 picks full or
      // half saturation, the low 3 bits a value of (k + 2)/9; 0x2B gives hue 24, full saturation,
      // value 5/9.
      const float hue = static_cast<float>(((i >> 4) - 1) * 24);
      const float value = static_cast<float>((i & 7) + 2) / 9.0f;
      _hsv2rvb(i, hue, value, (i & 8) ? 1.0f : 0.5f);
    }
  }
}

void ParsePal(const uint8_t* text, size_t size) {
  std::memset(_pal, 0, sizeof _pal);  // entries a short file leaves out are black
  TextScan s(text, size);
  for (int i = 0; i < 256; ++i) {
    int32_t c[3];
    // Reading stops at the first incomplete triple.
    if (!s.Int(&c[0]) || !s.Int(&c[1]) || !s.Int(&c[2])) break;
    // Values are quartered and kept to 6 bits, the range the HSV palette uses too.
    for (int k = 0; k < 3; ++k) _pal[i][k] = static_cast<uint8_t>((c[k] / 4) & 0x3F);
  }
}

void _inipal() {
  // The cache entries are reset; lookups then refill them through _proj.
  for (uint32_t& e : _cachepal) e = 0xFFFFFF;
  _indexcache = 0;
}

int32_t _dist(int32_t r1, int32_t g1, int32_t b1, int32_t r2, int32_t g2, int32_t b2) {
  return (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
}

int32_t _projlim(int32_t r, int32_t g, int32_t b, const uint8_t (*palette)[3], int32_t first, int32_t last) {
  if (first < 0) first = 0;
  if (last > 255) last = 255;
  // A strict < keeps the lowest index on ties; an empty range returns first.
  int32_t best = first, bestd = std::numeric_limits<int32_t>::max();
  for (int32_t i = first; i <= last; ++i) {
    const int32_t d = _dist(r, g, b, palette[i][0], palette[i][1], palette[i][2]);
    if (d < bestd) best = i, bestd = d;
  }
  return best;
}

int32_t _proj(int32_t r, int32_t g, int32_t b, const uint8_t (*palette)[3]) {
  return _projlim(r, g, b, palette, 0, 255);
}

int32_t _projcache(int32_t r, int32_t g, int32_t b) {
  // The key packs the low byte of each channel, and the palette index found is kept in the top
  // byte of the entry.
  const uint32_t key = (static_cast<uint32_t>(b & 0xFF) << 16) | (static_cast<uint32_t>(g & 0xFF) << 8) |
                       static_cast<uint32_t>(r & 0xFF);
  for (uint32_t e : _cachepal)
    if ((e & 0xFFFFFF) == key) return static_cast<int32_t>(e >> 24);
  const int32_t index = _proj(r, g, b, _pal);
  // Slots are replaced round robin; the cursor advances before writing, so after _inipal slot 1 is
  // filled first.
  _indexcache = (_indexcache + 1) & 15;
  _cachepal[_indexcache] = (static_cast<uint32_t>(index) << 24) | key;
  return index;
}

// The 8-bit fog table: row k moves each palette colour (k + 1)/16 of the
// way toward the fog colour and takes the nearest palette index.
void _inidegrad() {
  const int32_t fog[3] = {_rfond, _vfond, _bfond};
  for (int k = 0; k < 16; ++k) {
    const int32_t t = (k + 1) * 0x1000;
    for (int c = 0; c < 256; ++c) {
      int32_t x[3];
      // t / 65536 is (k + 1)/16: with channel 40, fog 0 and k = 7, t = 0x8000 and the result is 40
      // - 20 = 20; row 15 is the fog colour itself.
      for (int a = 0; a < 3; ++a) x[a] = _pal[c][a] + (((fog[a] - _pal[c][a]) * t) >> 16);
      // The rows follow the fog colour and palette as they are at call time.
      _tbconv[k * 256 + c] = static_cast<uint8_t>(_proj(x[0], x[1], x[2], _pal));
    }
  }
}

int32_t _readpal(const char* path) {
  std::vector<uint8_t> text;
  if (ReadDataFile(path, &text))
    ParsePal(text.data(), text.size());
  else
    _hsvpal();
  _inipal();
  _inidegrad();
  return 0;
}

int32_t _initbconv16() {
  // Red and blue targets are halved to 5 bits, and green only in 15-bit mode, where it has 5 bits
  // too.
  const int32_t target[3] = {_rfond >> 1, _in15bits ? _vfond >> 1 : _vfond, _bfond >> 1};
  for (int L = 0; L < 8; ++L) {
    // Level L blends L/8 of the way, so level 0 leaves each channel value unchanged.
    const int32_t w = L * 0x2000;
    for (int c = 0; c < 64; ++c) {
      // Each of the 64 channel values takes 4 bytes: red, green and blue blended toward the fog
      // target, and a fourth blended toward 0.
      uint8_t* e = _tbconv + L * 256 + c * 4;
      for (int a = 0; a < 3; ++a) e[a] = static_cast<uint8_t>(c + (((target[a] - c) * w) >> 16));
      e[3] = static_cast<uint8_t>(c + (((0 - c) * w) >> 16));
    }
  }
  // The palette becomes a grey ramp of 0..63, repeated 4 times.
  for (int i = 0; i < 256; ++i) _pal[i][0] = _pal[i][1] = _pal[i][2] = static_cast<uint8_t>(i & 63);
  return 0;
}

int32_t _col16(int32_t r, int32_t g, int32_t b) {
  // From 6-bit channels: r = g = b = 63 gives 31 * 2048 + 63 * 32 + 31 = 0xFFFF in 565 mode.
  if (_in15bits) return (r >> 1) * 1024 + (g >> 1) * 32 + (b >> 1);
  return (r >> 1) * 2048 + g * 32 + (b >> 1);
}

// table needs 8 rows of 256 colours: row 0 is read, rows 1 to 7 are written with fogged versions;
// _tbconv must already hold the _initbconv16 levels.
int32_t _initabmap16(uint16_t* table) {
  for (int i = 0; i < 256; ++i) {
    const uint32_t c = table[i];
    uint32_t r, g, b;
    if (_in15bits)
      r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
    else
      r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    for (int L = 1; L < 8; ++L) {
      const uint8_t* row = _tbconv + L * 256;
      // Each channel is looked up in its own byte of the 4-byte entries, red at 0, green at 1,
      // blue at 2.
      const uint32_t rr = row[r * 4], gg = row[g * 4 + 1], bb = row[b * 4 + 2];
      table[L * 256 + i] =
          static_cast<uint16_t>(_in15bits ? rr * 1024 + gg * 32 + bb : rr * 2048 + gg * 32 + bb);
    }
  }
  return 0;
}

// ---- result codes ------------------------------------------------------------------------------

const char* _texteerreur(int32_t code) {
  switch (code) {
    case kFichierIntrouvable:
      return "fichier introuvable\n";
    case kHandlerIncorrect:
      return "handler incorrect\n";
    case kMobileIntrouvable:
      return "mobile introuvable\n";
    case kTropDeMobiles:
      return "trop de mobiles\n";
    case kTropDeVertices:
      return "trop de vertices\n";
    case kTropDePolygones:
      return "trop de polygones\n";
    case kTropDeComposantes:
      return "trop de composantes\n";
    case kTropDeMaps:
      return "trop de maps\n";
    case kTropDObjets:
      return "trop d'objets\n";
    case kTropDeComposantesObjets:
      return "trop de composantes objets\n";
    case kTropDeBoites:
      return "trop de boites\n";
    case kTropDeLiens:
      return "trop de liens\n";
    case kMapsIntrouvables:
      return "trop de maps ou maps introuvables\n";
    case kFichierIncorrect:
      return "fichier incorrect\n";
    default:
      // Unknown codes give an empty text, so _echoerreur prints nothing for them.
      return "";
  }
}

void _echoerreur(int32_t code) { std::fputs(_texteerreur(code), stdout); }

}  // namespace faces3d
