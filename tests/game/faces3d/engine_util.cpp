/*
 * Sets the 3D engine up and releases it around each test, writes triangle lists as mesh text, and
 * binds an observer to a pixel buffer that is read back by centred coordinates. No vertex is
 * shared between triangles: each one writes three vertex lines of its own.
 */
#include "engine_util.h"

#include <cstdio>
#include <cstring>

namespace e3dtest {

using namespace faces3d;

Engine::Engine(int32_t mode, const Limits* limits) {
  if (mode == 1) _in15bits = 0;  // the RGB555 flag is sticky within a process
  result_ = _ini3d(limits, mode);
}

Engine::~Engine() { _desalloc3d(); }

std::string MobText(const std::string& name, const std::vector<Tri>& tris,
                    const std::vector<std::string>& maps) {
  // Three vertex lines per triangle, so two triangles declare 6 vertices.
  std::string t = ">" + name + "\n" + std::to_string(3 * tris.size()) + "\n";
  for (const Tri& r : tris)
    for (const int16_t* v : {r.a, r.b, r.c})
      t += std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]) + " 0\n";
  t += std::to_string(tris.size()) + "\n";
  int i = 0;
  for (const Tri& r : tris) {
    char line[160];
    // Triangle i refers to its own vertices 3i, 3i+1 and 3i+2, each followed by that corner's u
    // and v, and its colour is written in hex.
    std::snprintf(line, sizeof line, "%d %x %d %d %d %d %d %d %d %d %d\n", r.flags, r.colour, 3 * i, r.ua,
                  r.va, 3 * i + 1, r.ub, r.vb, 3 * i + 2, r.uc, r.vc);
    t += line;
    ++i;
  }
  for (const std::string& m : maps) t += "$" + m + "\n";
  t += "\n>\n>\n";
  return t;
}

View::View(int32_t cx_, int32_t cy_, int32_t bpp_, int32_t focal) : cx(cx_), cy(cy_), bpp(bpp_) {
  pixels.assign(static_cast<size_t>(width()) * height() * bpp, 0);
  _iniobs(&obs, 0, cx, cy, pixels.data(), width() * bpp, 0);
  obs.rot[0] = {0, 0};  // no rotation: looking along +z
  obs.focal_x = obs.focal_y = static_cast<int16_t>(focal);
}

uint32_t View::at(int32_t x, int32_t y) const {
  // Row cy - y puts screen y = cy on row 0, so y grows upward; with cx = 2, x = -2 lands on column
  // 0.
  const size_t i = (static_cast<size_t>(cy - y) * width() + (cx + x)) * bpp;
  // Two-byte pixels are read low byte first, matching fill.
  if (bpp == 2) return pixels[i] | (pixels[i + 1] << 8);
  return pixels[i];
}

void View::fill(uint32_t value) {
  for (size_t i = 0; i < pixels.size(); i += bpp) {
    pixels[i] = static_cast<uint8_t>(value);
    if (bpp == 2) pixels[i + 1] = static_cast<uint8_t>(value >> 8);
  }
}

}  // namespace e3dtest
