// The ".scn" placement file and the load sequence of a scene.
#include <cstring>
#include <string>
#include <vector>

#include "faces3d/datafiles.h"
#include "faces3d/engine.h"
#include "scene_internal.h"
#include "text_scan.h"

namespace faces3d {

// Reads scene placement text into a group's objects and runs the whole load of a scene from one
// base name. ParseScn looks up each '>' name among loaded mobiles and reads a position. For each
// component it reads a flags value and a zero-ended list of hex rotation words, then creates the
// object and copies the placements in. ReadFiles loads in a fixed order: config, palette or 16-bit
// table, mobiles, scene, boxes, then maps from the base's folder. The scene needs the mobiles
// already loaded, and the map check needs the objects.
int32_t ParseScn(const uint8_t* text, size_t size, int32_t group) {
  if (!EngineReady() || group < 1 || group >= _maxhand) return kHandlerIncorrect;
  Group& g = _group[group];
  // A group with no objects yet gets parent 0.
  if (g.first < 0) g.parent = 0;
  TextScan s(text, size);
  while (s.Find('>')) {
    std::string name = s.UntilLineEnd();
    // Names are cut to 11 characters, as mobile names are.
    if (name.size() > 11) name.resize(11);
    if (name.empty()) break;
    const int32_t m = _mobbyname(name.c_str());
    if (m < 0) continue;  // not loaded: its lines are skipped
    if (const int32_t r = ReserveObject(m)) return r;
    int32_t at[3];
    // The object's position comes before its component records.
    if (!s.Int(&at[0]) || !s.Int(&at[1]) || !s.Int(&at[2])) return kFichierIncorrect;
    const Mobile& mob = _mob[m];
    // Read every component before taking the object, so a broken file adds nothing.
    std::vector<Placement> places(static_cast<size_t>(mob.ncomp));
    for (int32_t i = 0; i < mob.ncomp; ++i) {
      Placement& p = places[static_cast<size_t>(i)];
      int16_t flags;
      if (!s.Short(&flags)) return kFichierIncorrect;
      p.flags = static_cast<uint16_t>(flags);
      int steps = 0;
      for (;;) {
        uint32_t w;
        if (!s.Hex(&w)) return kFichierIncorrect;
        if (w == 0) break;
        if (steps < kMaxRotSteps)  // further steps are read and dropped
          p.rot[steps++] = {static_cast<uint16_t>(w >> 8), static_cast<uint16_t>((w & 0xFF) << 8)};
      }
      // A zero axis ends the list for _rotcos.
      p.rot[steps].axis = 0;
      const Component& c = _per[mob.comp + i];
      // The root component (parent -1) sits at the scene position; each other component uses its
      // offset from the component table.
      const int32_t src[3] = {c.parent == -1 ? at[0] : c.x, c.parent == -1 ? at[1] : c.y,
                              c.parent == -1 ? at[2] : c.z};
      // Positions are shifted into the 14-bit fraction scale used with the rotation matrices.
      for (int k = 0; k < 3; ++k) p.pos[k] = Shl32(src[k], 14);
    }
    const int32_t idx = NewObject(m, group);
    for (int32_t i = 0; i < mob.ncomp; ++i) _pas[_ob[idx].pas + i] = places[static_cast<size_t>(i)];
  }
  // The group is activated only when it holds at least one object.
  if (g.first >= 0) _activegroupe(group);
  return 0;
}

int32_t _loadscn(const char* path, int32_t group) {
  if (!EngineReady() || group < 1 || group >= _maxhand) return kHandlerIncorrect;
  std::vector<uint8_t> text;
  if (!ReadDataFile(path, &text)) return kFichierIntrouvable;
  return ParseScn(text.data(), text.size(), group);
}

// Keeps the path up to and including its last '/' or '\\' and returns that separator's index.
// "maps/a/b.xxx" becomes "maps/a/" and returns 6; a path with no separator is emptied and returns
// 0.
int32_t _cutpath(char* path) {
  const char* a = std::strrchr(path, '\\');
  const char* b = std::strrchr(path, '/');
  const char* sep = a > b ? a : b;
  if (!sep) {
    path[0] = 0;
    return 0;
  }
  const auto at = static_cast<int32_t>(sep - path);
  path[at + 1] = 0;
  return at;
}

namespace {

int32_t ReadFiles(const char* base, int32_t group, const char* text, bool from_file) {
  // A null base or one longer than 256 characters reports the file as missing.
  if (!base || std::strlen(base) > 256) return kFichierIntrouvable;
  const std::string b = base;
  if (const int32_t r = _loadcfg((b + ".cfg").c_str())) return r;
  if (_mode3d == 1)
    _initbconv16();
  else
    _readpal((b + ".pal").c_str());
  const int32_t r =
      from_file ? _loadmob((b + ".mob").c_str(), "", 0) : _loadmob2((b + ".mob").c_str(), "", 0, text);
  if (r) return r;
  if (const int32_t s = _loadscn((b + ".scn").c_str(), group)) return s;
  if (const int32_t x = _loadbox((b + ".box").c_str())) return x;
  // A dummy extension is added so _cutpath strips the file part of base and leaves its folder.
  std::string folder = b + ".xxx";
  _cutpath(folder.data());
  // The std::string is trimmed to the NUL that _cutpath wrote.
  folder.resize(std::strlen(folder.c_str()));
  // Any nonzero count from the map check, positive or negative, turns into kMapsIntrouvables.
  return _checkmap(folder.c_str()) != 0 ? kMapsIntrouvables : 0;
}

}  // namespace

int32_t _readfiles2(const char* base, int32_t group, const char* text) {
  return ReadFiles(base, group, text, false);
}
int32_t _readfiles(const char* base, int32_t group) { return ReadFiles(base, group, nullptr, true); }

}  // namespace faces3d
