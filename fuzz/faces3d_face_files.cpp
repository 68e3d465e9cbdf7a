// The face data on arbitrary bytes: head models (".msh"), ethnic tables
// (".etd") and magnet files (".2ml").  The first byte picks the reader and
// its arguments.
#include <cstddef>
#include <cstdint>

#include "faces3d/generator.h"
#include "faces3d/morph.h"

using namespace faces3d;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t choice = data[0];
  ++data, --size;
  switch (choice % 3) {
    case 0: {
      static HeadModel model;
      if (DecodeHeadModel(data, size, choice & 4, choice & 8, int(choice >> 4) - 1, &model))
        for (const auto& set : model.sets)
          for (const auto& p : model.polygons)
            for (int k = 0; k < 3; ++k) (void)set.at(size_t(p[size_t(k)]));
      break;
    }
    case 1: {
      EthnicGroup group;
      DecodeEthnicGroup(data, size, choice >> 2, &group);
      break;
    }
    case 2:
      if (ParseMagnetFile(reinterpret_cast<const char*>(data), size))
        for (const Magnet& m : morph)
          if (m.count > kMaxMagnetInfluence) __builtin_trap();
      break;
  }
  return 0;
}
