// The atlas TGA picture: decoded from memory, and loaded from a file as the
// map loads it (the common layout read straight into the surface, the
// others decoded row by row).  Inputs are mostly far shorter than a
// picture, so a short input is also tried as the header of a full-size
// file.
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/bitmap.h"
#include "platform/images.h"

namespace {

void Load(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/fuzz_drawing_tga_" + std::to_string(getpid()) + ".tga";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  CBitmap b(path.c_str(), 0);
  if (b.HasPixels() && b.BitCount() == 16) {
    volatile uint16_t corner = *b.Pixel16(static_cast<int32_t>(b.Width) - 1, 0);
    (void)corner;
  }
  std::remove(path.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  images::Picture16 p;
  images::DecodeTGA(data, size, &p);
  Load(data, size);
  if (size >= 18 && size < 64) {
    static std::vector<uint8_t> full(18 + 255 + 1440 * 720 * 4);
    std::memcpy(full.data(), data, size);
    images::DecodeTGA(full.data(), full.size(), &p);
    images::DecodeTGA(full.data(), 18 + size_t{data[0]} + 1440 * 720 * 2 - 1, &p);
    Load(full.data(), 18 + size_t{data[0]} + 1440 * 720 * 2);
  }
  return 0;
}
