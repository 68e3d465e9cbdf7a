// Mesh text of any content, in the memory layout or the file layout, then
// a frame of whatever it loaded, seen from a point the input chooses: the
// loaders must refuse what the renderer cannot draw.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "faces3d/engine.h"

using namespace faces3d;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Limits kLimits{8, 2000, 2000, 64, 64, 8, 8, 64, 200000, 200, 8, 32};
  static const bool ready = _ini3d(&kLimits, 2) == 0;
  if (!ready || size < 4) return 0;
  const uint8_t how = data[0], turn = data[1], mode = data[2] % 3;
  data += 3, size -= 3;
  _mode3d = mode == 0 ? 0 : 1;
  _inibase();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int32_t r =
      (how & 1) ? ParseMobFile(data, size, "", how >> 1) : _loadmob2("", "", how >> 1, text.c_str());
  if (r != 0 || _nmob == 0) return 0;
  for (int32_t m = 0; m < _nmob && m < 4; ++m)
    _addobjet(_mob[m].name, m + 1, 0, 0, 120 << 14, turn << 8, turn << 6, 0);
  std::vector<uint8_t> pixels(63 * 47 * 2);
  Observer obs{};
  _iniobs(&obs, 0, 31, 23, pixels.data(), 63 * 2, 0);
  obs.rot[0] = {0, 0};
  _image3d(&obs);
  _firstscan(&obs, 5);
  _nextscan(&obs, 100);
  return 0;
}
