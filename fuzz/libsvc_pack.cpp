// The LZ unpacker on arbitrary streams into outputs of every size, the
// packed-file loader on arbitrary files (error mode 3), and the packer on
// arbitrary bytes, whose stream must unpack to them.  An input is two bytes
// of output size (in 4-byte units), then the stream, which is also the
// packed file.  Seeded with streams and packed files the packer writes.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_commun.h"
#include "vorn/gl.h"

namespace {

void Graines(const fuzz::Graine& graine) {
  std::string texte;
  for (int i = 0; i < 200; ++i) texte += "Le blé de l'Ardanie, ligne " + std::to_string(i % 17) + ". ";
  std::vector<uint8_t> bruit(3000);
  for (size_t i = 0; i < bruit.size(); ++i) bruit[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
  const std::vector<uint8_t> donnees[] = {std::vector<uint8_t>(texte.begin(), texte.end()),
                                          std::vector<uint8_t>(5000, 'a'), bruit, {42}};
  for (const auto& d : donnees) {
    const uint16_t cap = static_cast<uint16_t>(std::min<size_t>((d.size() + 3) / 4, 0xFFFF));
    const std::vector<uint8_t> taille = {static_cast<uint8_t>(cap), static_cast<uint8_t>(cap >> 8)};
    PackedFileHeader h{};
    std::vector<uint8_t> flux(d.size() + 4);
    const DWORD n = GL_PackLZW(&h, d.data(), flux.data(), static_cast<DWORD>(d.size()));
    if (n) graine(fuzz::Avec(taille, std::vector<uint8_t>(flux.begin(), flux.begin() + n)));
    const std::string fichier = fuzz::FichierDeTravail("graine.pak");
    if (GL_SavePackLZW(h, fichier.c_str(), d.data())) {
      graine(fuzz::Avec(taille, fuzz::Lire(fichier)));
    }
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
  size_t cap = (data[0] | (data[1] << 8)) * 4u;
  std::vector<uint8_t> stream(data + 2, data + size);  // exact size: overreads are caught
  std::vector<uint8_t> out(cap);
  int32_t n =
      GL_UnpackLZWSafe(stream.data(), static_cast<DWORD>(stream.size()), out.data(), static_cast<DWORD>(cap));
  if (n > static_cast<int32_t>(cap)) __builtin_trap();
  const std::string path = fuzz::Ecrire("fichier.pak", stream.data(), stream.size());
  if (path.empty()) return 0;
  PackedFileHeader h;
  if (void* p = GL_LoadPackLZW(&h, path.c_str())) std::free(p);
  std::vector<uint8_t> packed(size + 4), back(size);
  if (DWORD m = GL_PackLZW(&h, data, packed.data(), static_cast<DWORD>(size))) {
    if (GL_UnpackLZWSafe(packed.data(), m, back.data(), static_cast<DWORD>(size)) != static_cast<int32_t>(size) ||
        !std::equal(back.begin(), back.end(), data))
      __builtin_trap();
  }
  return 0;
}
