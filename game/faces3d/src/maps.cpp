// Texture maps: the table of loaded textures shared by every mobile, the
// resolution of the scene's map references and 8-bit BMP textures.
#include <compat/bytes.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "faces3d/datafiles.h"
#include "faces3d/engine.h"
#include "scene_internal.h"

namespace faces3d {

// Holds a 256-slot table of loaded textures that mobiles share through MapRef entries holding a
// slot index and pixel pointer. _checkmapbis first drops references that no longer match their
// slot and frees unreferenced slots. It then resolves each remaining reference by name or
// allocates a buffer and decodes an 8-bit BMP into it. _maxnummap is one past the highest occupied
// slot and bounds name lookups. activeOnly chooses between the groups linked from group 0 and
// every group.
LoadedMap _loadedmap[256];
int32_t _maxnummap;

namespace {

// size x size texels, plus 4096 bytes in 16-bit mode for the 8 x 256 colour table DecodeMap stores
// after them; size 128 gives 16384 bytes, or 20480.
size_t BufferBytes(int32_t size) { return static_cast<size_t>(size) * size + (_mode3d == 1 ? 4096 : 0); }

void EmptySlot(LoadedMap& m) {
  std::free(m.pixels);
  m = LoadedMap{};
}

// Calls f on every map reference of the live objects of the walked groups.
template <typename F>
void ForEachRef(bool activeOnly, F f) {
  if (!_group) return;
  auto walk_group = [&](int32_t h) {
    // The guard ends the walk after _nobj steps even if the next links form a cycle.
    int32_t guard = _nobj;
    for (int32_t o = _group[h].first; o >= 0 && guard-- > 0; o = _ob[o].next) {
      const Object& ob = _ob[o];
      // Only objects in state 1 with a mobile contribute references.
      if (ob.state != 1 || ob.mob < 0) continue;
      const Mobile& m = _mob[ob.mob];
      for (int32_t i = 0; i < m.nmap; ++i) f(_mapp[m.map + i]);
    }
  };
  if (activeOnly) {
    int32_t guard = _maxhand;
    // Active groups form a list starting at group 0's next; the walk stops at 0, at an
    // out-of-range handle, or after _maxhand steps.
    for (int32_t h = _group[0].next; h > 0 && h < _maxhand && guard-- > 0; h = _group[h].next) walk_group(h);
  } else {
    for (int32_t h = _maxhand - 1; h >= 1; --h) walk_group(h);
  }
}

void ReleaseUnused(bool activeOnly) {
  // used is rebuilt from scratch on each pass.
  for (LoadedMap& m : _loadedmap) m.used = 0;
  ForEachRef(activeOnly, [](MapRef& r) {
    if (!r.pixels) return;
    // A reference stays only if its slot still holds the same buffer and name; otherwise it is
    // reset, so _checkmapbis loads it again.
    if (r.slot >= 0 && r.slot < 256 && _loadedmap[r.slot].pixels == r.pixels &&
        std::strcmp(_loadedmap[r.slot].name, r.name) == 0) {
      _loadedmap[r.slot].used = 1;
    } else {
      r.pixels = nullptr;
      r.slot = -1;
    }
  });
  _maxnummap = 0;
  // Frees every loaded slot nobody marked and recomputes _maxnummap as the highest occupied slot +
  // 1.
  for (int i = 0; i < 256; ++i) {
    if (_loadedmap[i].pixels && !_loadedmap[i].used) EmptySlot(_loadedmap[i]);
    if (_loadedmap[i].pixels) _maxnummap = i + 1;
  }
}

}  // namespace

void _inimemmap() {
  for (LoadedMap& m : _loadedmap) m = LoadedMap{};
  _maxnummap = 0;
}

void _videmap() {
  for (LoadedMap& m : _loadedmap) EmptySlot(m);
  _maxnummap = 0;
}

// Returns the first occupied slot with that name, or -1.
int32_t _mapbyname(const char* name) {
  for (int32_t i = 0; i < _maxnummap && i < 256; ++i)
    if (_loadedmap[i].pixels && std::strcmp(_loadedmap[i].name, name) == 0) return i;
  return -1;
}

// Reads the standard BMP header: pixel offset at 10, width and height at 18 and 22, which must
// both equal mapsize, and colour count at 46. Palette entries are stored blue, green, red and
// reordered here. Returns -1 on any mismatch and 0 on success.
int32_t DecodeMap(const uint8_t* file, size_t size, uint8_t* buffer, const char* name, int32_t mapsize) {
  if (size < 54) return -1;
  if (compat::load_le32(file + 18) != static_cast<uint32_t>(mapsize) ||
      compat::load_le32(file + 22) != static_cast<uint32_t>(mapsize))
    return -1;
  const uint32_t start = compat::load_le32(file + 10);
  // Pixel data must start after the 54-byte header, inside the file, with no more than 1146 bytes
  // before it.
  if (start < 54 || start - 54 > 1146 || start > size) return -1;
  uint32_t colours = compat::load_le32(file + 46);
  if (colours == 0 || colours > 256) colours = 256;
  // Palette entries are limited by both the colour count and the room before the pixels.
  const uint32_t entries = std::min<uint32_t>(colours, (start - 54) / 4);
  uint8_t pal[256][3] = {};  // red, green, blue
  for (uint32_t i = 0; i < entries; ++i) {
    const uint8_t* e = file + 54 + 4 * i;
    pal[i][0] = e[2], pal[i][1] = e[1], pal[i][2] = e[0];
  }
  const size_t texels = static_cast<size_t>(mapsize) * mapsize;
  // The full square of texels must be present; rows are copied as stored.
  if (size - start < texels) return -1;
  std::memcpy(buffer, file + start, texels);
  // In 16-bit mode the 256 colours, reduced to six bits per component, go to _initabmap16, and its
  // 8 x 256 table is stored little-endian after the texels.
  if (_mode3d == 1) {
    uint16_t table[8 * 256];
    for (int i = 0; i < 256; ++i)
      table[i] = static_cast<uint16_t>(_col16(pal[i][0] >> 2, pal[i][1] >> 2, pal[i][2] >> 2));
    _initabmap16(table);
    for (int i = 0; i < 8 * 256; ++i) compat::store_le16(buffer + texels + 2 * i, table[i]);
  } else if (_projettemap) {
    // A name starting with '_' keeps index 0 as 0 and projects every other colour with a lower
    // limit of 1.
    const bool clear0 = name && name[0] == '_';
    uint8_t index[256];
    for (int i = 0; i < 256; ++i)
      index[i] = static_cast<uint8_t>(
          _projlim(pal[i][0] >> 2, pal[i][1] >> 2, pal[i][2] >> 2, _pal, clear0 ? 1 : 0, 255));
    if (clear0) index[0] = 0;
    for (size_t i = 0; i < texels; ++i) buffer[i] = index[buffer[i]];
  }
  return 0;
}

int32_t _readonemap(const char* path, uint8_t* buffer, const char* name, int32_t size) {
  std::vector<uint8_t> file;
  if (!ReadDataFile(path, &file)) return -1;
  return DecodeMap(file.data(), file.size(), buffer, name, size);
}

// Returns the number of references that failed, negated when a slot or buffer was unavailable; a
// null folder or one of 249 characters or more returns -1. The folder must end in a separator,
// because names are appended to it directly.
int32_t _checkmapbis(const char* folder, int32_t activeOnly) {
  if (!folder || std::strlen(folder) >= 249) return -1;
  ReleaseUnused(activeOnly != 0);
  int32_t failures = 0;
  bool short_mark = false;
  ForEachRef(activeOnly != 0, [&](MapRef& r) {
    if (r.pixels) return;
    const int32_t found = _mapbyname(r.name);
    if (found >= 0) {
      r.slot = found;
      r.pixels = _loadedmap[found].pixels;
      _loadedmap[found].used = 1;
      return;
    }
    // A name containing '@' marks a 128-texel texture; any other name is 256.
    const int32_t size = std::strchr(r.name, '@') ? 128 : 256;
    int32_t slot = -1;
    // New maps go after the highest slot, or into the first empty slot once all 256 have been
    // used.
    if (_maxnummap < 256) {
      slot = _maxnummap;
    } else {
      for (int i = 0; i < 256 && slot < 0; ++i)
        if (!_loadedmap[i].pixels) slot = i;
    }
    uint8_t* buffer = slot >= 0 ? static_cast<uint8_t*>(std::calloc(BufferBytes(size), 1)) : nullptr;
    if (!buffer) {
      ++failures;
      short_mark = true;
      return;
    }
    // A name with '_' second is a texture for the program to fill: not read.
    if (r.name[1] != '_' && _readonemap((std::string(folder) + r.name).c_str(), buffer, r.name, size) != 0) {
      ++failures;
      std::free(buffer);
      return;
    }
    LoadedMap& m = _loadedmap[slot];
    CopyName(m.name, sizeof m.name, r.name);
    m.pixels = buffer;
    m.size = size;
    m.used = 1;
    // Slot bookkeeping and the reference are updated only after the buffer is filled.
    if (slot >= _maxnummap) _maxnummap = slot + 1;
    r.slot = slot;
    r.pixels = buffer;
  });
  return short_mark ? -failures : failures;
}

int32_t _checkmap(const char* folder) { return _checkmapbis(folder, 1); }
int32_t _checkmapall(const char* folder) { return _checkmapbis(folder, 0); }
void _filtremap() { ReleaseUnused(true); }

}  // namespace faces3d
