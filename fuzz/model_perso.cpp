// The persons' saved form on arbitrary bytes: each 11 bytes either load a
// person whose names come from the tables or are refused; loaded persons
// then age and die.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <compat/bytes.h>

#include "model/perso.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  compat::ByteReader r(data, size);
  CPerso p;
  size_t total = 0;
  while (r.remaining() >= static_cast<size_t>(TAILLE_PERSO)) {
    if (p.Lire(r)) {
      total += std::strlen(p.Nom) + std::strlen(p.Prenom);
      p.Vieillir();
      if (p.Score & 1) p.Assassiner();
      total += std::strlen(p.Nom);
    }
  }
  (void)total;
  return 0;
}
