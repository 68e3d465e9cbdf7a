// The face interface: binds the caller's pixel buffer, builds a head from a
// face code (drawn at random or stored), renders it and turns its camera.
#include "faces3d/visage.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "faces3d/engine.h"
#include "faces3d/generator.h"
#include "faces3d/morph.h"
#include "faces3d/visage_state.h"

namespace faces3d {

int32_t size_x, size_y;
uint8_t* buffer;
uint8_t* palette_ptr;
uint8_t mode_anime;
uint8_t alloc_visage;
uint8_t typ;
Observer _Obs;
char* NomMapVisage;
char* NomMapCheveux;
char* NomMob;
char MobBuf[kMobBufSize];
bool head_ready;

namespace {

char* Copy(const std::string& s) {
  char* p = static_cast<char*>(std::malloc(s.size() + 1));
  if (p) std::memcpy(p, s.c_str(), s.size() + 1);
  return p;
}

void FreeNames() {
  for (char** p : {&NomMapVisage, &NomMapCheveux, &NomMob}) {
    std::free(*p);
    *p = nullptr;
  }
}

void ReleaseEngine() {
  head_ready = false;
  MorphForgetHead();
  if (alloc_visage) _desalloc3d();
  alloc_visage = 0;
}

// Keeps copies of the names; the mesh name is the face texture name with
// its last four characters (".bmp") replaced by ".mob".
bool KeepNames(const char* face, const char* hair) {
  FreeNames();
  const std::string f = face ? face : "", h = hair ? hair : "";
  NomMapVisage = Copy(f);
  NomMapCheveux = Copy(h);
  NomMob = Copy(f.substr(0, f.size() >= 4 ? f.size() - 4 : 0) + ".mob");
  return NomMapVisage && NomMapCheveux && NomMob;
}

// Builds and loads the head of a face code (steps after the draw).
int32_t Build(const uint8_t* code) {
  std::memset(MobBuf, 0, sizeof MobBuf);
  const int32_t r = V_MobGen(code, "visage+", NomMob, NomMapVisage, NomMapCheveux, MobBuf);
  if (r != 1) return r;
  ReleaseEngine();
  if (_ini3d(nullptr, 2) != 0) return -1;
  alloc_visage = 1;
  NomMob[std::strlen(NomMob) - 4] = 0;  // the base name
  const int32_t load = _readfiles2(NomMob, 1, MobBuf);
  if (load != 0) return load == kMapsIntrouvables ? -1 : -2;
  if (palette_ptr) ConvertPalette(&_pal[0][0], palette_ptr);
  typ = 7;
  _iniobs(&_Obs, typ, size_x / 2 - 1, size_y / 2 - 1, buffer, 2 * size_x, 0);
  // The fixed camera: 900 units in front, 20 units down, turned half round.
  _Obs.pos[2] = 0xE10000;
  _Obs.pos[1] -= 0x50000;
  _Obs.rot[1].angle = static_cast<uint16_t>(_Obs.rot[1].angle + 0x8000);
  head_ready = true;
  return 0;
}

}  // namespace

}  // namespace faces3d

using namespace faces3d;

extern "C" {

void Cvisage_init(int32_t width, int32_t height, void* pixels, void* colours, uint8_t mode) {
  ReleaseEngine();
  FreeNames();
  size_x = width;
  size_y = height;
  buffer = static_cast<uint8_t*>(pixels);
  palette_ptr = static_cast<uint8_t*>(colours);
  mode_anime = mode;
}

void Cvisage_fin() {
  ReleaseEngine();
  FreeNames();
}

int32_t Cvisage_GenVisageMob(uint8_t* code, int32_t sex, int32_t age_bit, int32_t ethnic_group,
                             int32_t variation, const char* face_texture, const char* hair_texture) {
  head_ready = false;  // whatever happens, the last head is not shown again
  if (!KeepNames(face_texture, hair_texture)) return -1;
  const int32_t r = V_OpGen(sex, age_bit, ethnic_group, variation, code);
  if (r != 1) return r;
  return Build(code);
}

int32_t Cvisage_GenMob(const uint8_t* code, const char* face_texture, const char* hair_texture) {
  head_ready = false;
  if (!KeepNames(face_texture, hair_texture)) return -1;
  return Build(code);
}

void Cvisage_NewFrame(uint8_t /*frame*/) {
  if (head_ready && alloc_visage && EngineReady()) _image3d(&_Obs);
}

int32_t Cvisage_Get_Obs_X() { return static_cast<int16_t>(_Obs.rot[0].angle); }
void Cvisage_Put_Obs_X(int32_t angle) { _Obs.rot[0].angle = static_cast<uint16_t>(angle); }
int32_t Cvisage_Get_Obs_Y() { return static_cast<int16_t>(_Obs.rot[2].angle); }
void Cvisage_Put_Obs_Y(int32_t angle) { _Obs.rot[2].angle = static_cast<uint16_t>(angle); }
int32_t Cvisage_Get_Obs_Z() { return static_cast<int16_t>(_Obs.rot[1].angle); }
void Cvisage_Put_Obs_Z(int32_t angle) { _Obs.rot[1].angle = static_cast<uint16_t>(angle); }

void ConvertPalette(const uint8_t* palette, uint8_t* colours) {
  for (int i = 0; i < 256; ++i) {
    colours[4 * i + 2] = static_cast<uint8_t>(palette[3 * i] * 4);
    colours[4 * i + 1] = static_cast<uint8_t>(palette[3 * i + 1] * 4);
    colours[4 * i] = static_cast<uint8_t>(palette[3 * i + 2] * 4);
  }
}

}  // extern "C"
