// The atlas TGA picture: decoded from memory, and loaded from a file as the
// map loads it (the common layout read straight into the surface, the
// others decoded row by row).  Inputs are mostly far shorter than a
// picture, so a short input is also tried as the header of a full-size
// file.  Seeded with the encoder's headers.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_commun.h"
#include "platform/bitmap.h"
#include "platform/images.h"

namespace {

void Load(const uint8_t* data, size_t size) {
  const std::string path = fuzz::Ecrire("atlas.tga", data, size);
  if (path.empty()) return;
  CBitmap b(path.c_str(), 0);
  if (b.HasPixels() && b.BitCount() == 16) {
    volatile uint16_t corner = *b.Pixel16(static_cast<int32_t>(b.Width) - 1, 0);
    (void)corner;
  }
}

// Headers of the atlas (the only size the reader takes): 16, 24 and 32
// bits, rows up and down, with an image id.
void Graines(const fuzz::Graine& graine) {
  images::Picture16 atlas;
  atlas.width = images::kAtlasWidth, atlas.height = images::kAtlasHeight;
  atlas.pixels.assign(size_t(atlas.width) * size_t(atlas.height), 0x1234);
  const std::vector<uint8_t> image = images::EncodeTGA(atlas);
  const std::vector<uint8_t> entete(image.begin(), image.begin() + 18);
  for (uint8_t profondeur : {16, 24, 32})
    for (uint8_t descripteur : {0x00, 0x20}) {
      std::vector<uint8_t> e = entete;
      e[16] = profondeur, e[17] = descripteur;
      graine(e);
    }
  std::vector<uint8_t> id = entete;
  id[0] = 5;
  id.insert(id.end(), {'a', 't', 'l', 'a', 's'});
  graine(id);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Graines(Graines);
  return 0;
}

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
