// The engine's other files on arbitrary bytes: placements (".scn", then a
// frame), collision boxes (".box", then box searches), the keyword file
// (".cfg"), the palette (".pal") and 8-bit BMP textures.  The first byte
// picks the reader.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "faces3d/engine.h"

using namespace faces3d;

namespace {
const char kArm[] =
    ">bras\n4\n-9 -9 0 0\n9 -9 0 0\n0 9 0 1\n0 0 9 2\n2\n0 1 0 0 0 1 0 0 2 0 0\n0 2 1 0 0 2 0 0 3 0 0\n"
    "0 0 5 0\n1 3 0 0\n>\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Limits kLimits{8, 200, 200, 16, 16, 8, 8, 16, 100000, 200, 16, 64};
  static const bool ready = _ini3d(&kLimits, 2) == 0;
  if (!ready || size < 1) return 0;
  const uint8_t choice = data[0];
  ++data, --size;
  switch (choice % 5) {
    case 0: {
      _inibase();
      _loadmob2("", "", 0, kArm);
      ParseScn(data, size, 1 + choice / 5 % 7);
      std::vector<uint8_t> pixels(41 * 41 * 2);
      Observer obs{};
      _iniobs(&obs, 0, 20, 20, pixels.data(), 82, 0);
      obs.rot[0] = {0, 0};
      obs.pos[2] = -(200 << 14);
      _image3d(&obs);
      break;
    }
    case 1: {
      if (ParseBox(data, size) != 0 || _nbox == 0) break;
      int32_t p[3] = {int32_t(choice) << 16, -(int32_t(choice) << 14), 0}, out[3];
      const int32_t box = _inwhichbox(p, out, choice % 40);
      _newposition(0, box, p, choice % 40);
      for (int32_t b = 0; b < _nbox; ++b) _projectbox(p, b, out, choice % 7);
      break;
    }
    case 2:
      ParseCfg(data, size);
      _inivarglob();
      break;
    case 3:
      ParsePal(data, size);
      break;
    case 4: {
      static std::vector<uint8_t> buffer(256 * 256 + 4096);
      _mode3d = choice & 0x20 ? 1 : 0;
      DecodeMap(data, size, buffer.data(), choice & 0x40 ? "_t" : "t", choice & 0x80 ? 128 : 256);
      _mode3d = 1;
      break;
    }
  }
  return 0;
}
