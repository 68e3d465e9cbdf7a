// The atlas TGA picture.  Inputs are mostly far shorter than a picture, so
// a short input is also tried as the header of a full-size file.
#include <cstring>
#include <vector>

#include "platform/images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  images::Picture16 p;
  images::DecodeTGA(data, size, &p);
  if (size >= 18 && size < 64) {
    static std::vector<uint8_t> full(18 + 255 + 1440 * 720 * 4);
    std::memcpy(full.data(), data, size);
    images::DecodeTGA(full.data(), full.size(), &p);
    images::DecodeTGA(full.data(), 18 + size_t{data[0]} + 1440 * 720 * 2 - 1, &p);
  }
  return 0;
}
