// The TGA reader on arbitrary files, into a buffer of a size taken from the
// input (error mode 3).  Seeded with pictures the library writes.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_commun.h"
#include "vorn/gl.h"

namespace {

// Pictures the library writes at each depth, with room for them.
void Graines(const fuzz::Graine& graine) {
  std::vector<uint8_t> palette(768);
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>(i * 5);
  const std::string fichier = fuzz::FichierDeTravail("graine.tga");
  for (int profondeur : {8, 15, 16, 24, 32}) {
    const int l = 13, h = 7, octets = profondeur == 15 ? 2 : profondeur / 8;
    std::vector<uint8_t> pixels(static_cast<size_t>(l * h * octets));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37 + profondeur);
    GL_SetTgaInfo(3, 4, l, h, profondeur, palette.data());
    if (GL_SaveTga(fichier.c_str(), pixels.data()) != 0) continue;
    const uint16_t place = static_cast<uint16_t>((pixels.size() + 7) / 8);
    graine(fuzz::Avec({static_cast<uint8_t>(place), static_cast<uint8_t>(place >> 8)},
                      fuzz::Lire(fichier)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  GL_SetErrorMode(3);
  fuzz::Graines(Graines);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1u << 20)) return 0;
  size_t room = (data[0] | (data[1] << 8)) * 8u;
  const std::string path = fuzz::Ecrire("image.tga", data + 2, size - 2);
  if (path.empty()) return 0;
  int32_t x, y, w, h, d;
  std::vector<uint8_t> pal(768);
  int32_t info = GL_LoadTgaInfo(path.c_str(), &x, &y, &w, &h, &d, pal.data());
  std::vector<uint8_t> buf(room ? room : 1);
  GL_LoadTga(path.c_str(), buf.data(), static_cast<DWORD>(buf.size()));
  if (info) {
    // Without a size, the size just reported is the limit.
    size_t told = static_cast<size_t>(w) * h * (d == 15 ? 2 : d / 8);
    if (told <= (16u << 20)) {
      std::vector<uint8_t> exact(told ? told : 1);
      GL_LoadTga(path.c_str(), exact.data());
    }
  }
  return 0;
}
