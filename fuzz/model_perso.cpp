// The persons' saved form on arbitrary bytes: each 11 bytes either load a
// person whose names come from the tables or are refused; loaded persons
// then age and die.  Seeded with the sample world's persons.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <compat/bytes.h>

#include "fuzz_commun.h"
#include "model/champs.h"
#include "model/gouvernement.h"
#include "model/partie.h"
#include "model/perso.h"
#include "model/presidence.h"

namespace {

// The sample world's presidents and ministers, eleven bytes each.
void Graines(const fuzz::Graine& graine) {
  CreerPartieExemple();
  for (int i = 0; i < 5; ++i) {
    compat::ByteWriter w;
    model::Ecrire(w, pPresidence->Presidents[i]);
    for (int j = 0; j < 3; ++j) model::Ecrire(w, pGouvernement->Ministres[j % 2][i * 6 + j]);
    graine(w.data());
  }
  DetruireModele();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Graines(Graines);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  compat::ByteReader r(data, size);
  CPerso p;
  size_t total = 0;
  while (r.remaining() >= static_cast<size_t>(TAILLE_PERSO)) {
    if (model::Lire(r, p)) {
      total += std::strlen(p.Nom) + std::strlen(p.Prenom);
      p.Vieillir();
      if (p.Score & 1) p.Assassiner();
      total += std::strlen(p.Nom);
    }
  }
  (void)total;
  return 0;
}
