// Helpers of the engine tests: set-up and tear-down, scenes written as mesh
// text, an observer looking down +z, and pictures of the rendered buffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "faces3d/engine.h"

namespace e3dtest {

// Sets the engine up for the test and releases it after.
class Engine {
 public:
  explicit Engine(int32_t mode, const faces3d::Limits* limits = nullptr);
  ~Engine();
  int32_t result() const { return result_; }

 private:
  int32_t result_;
};

struct Tri {
  int16_t a[3], b[3], c[3];  // counter-clockwise as seen from the observer
  uint32_t colour;           // flat colour, or map number when textured
  uint16_t flags = 0;
  uint8_t ua = 0, va = 0, ub = 0, vb = 0, uc = 0, vc = 0;
};

// The mesh text of one mobile of those triangles (one component).
std::string MobText(const std::string& name, const std::vector<Tri>& tris,
                    const std::vector<std::string>& maps = {});

// An observer at the origin looking along +z, x to the right, y up, into a
// buffer of (2 cx + 1) x (2 cy + 1) pixels of bpp bytes.
struct View {
  int32_t cx, cy, bpp;
  std::vector<uint8_t> pixels;
  faces3d::Observer obs{};
  View(int32_t cx, int32_t cy, int32_t bpp, int32_t focal);
  int32_t width() const { return 2 * cx + 1; }
  int32_t height() const { return 2 * cy + 1; }
  // Pixel at screen (x, y), x to the right and y up from the centre.
  uint32_t at(int32_t x, int32_t y) const;
  void fill(uint32_t value);
};

}  // namespace e3dtest
