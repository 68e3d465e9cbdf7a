// The world's saved blocks on arbitrary bytes: a country record, the
// market, the groups; what is read is then used (subjects, battles, the
// exchange, share moves).  The first byte picks the block.  Seeded with
// the sample world's blocks.
#include <cstddef>
#include <cstdint>

#include <compat/bytes.h>

#include "fuzz_commun.h"
#include "model/banque.h"
#include "model/champs.h"
#include "model/ethnie.h"
#include "model/parti.h"
#include "model/partie.h"
#include "model/pays.h"
#include "model/religion.h"

namespace {

// The sample world's blocks: each country's record, the market, the three
// kinds of groups.
void Graines(const fuzz::Graine& graine) {
  CreerPartieExemple();
  for (int n = 0; n < NB_PAYS; ++n) {
    compat::ByteWriter w;
    model::Ecrire(w, *ptPays[n]);
    graine(fuzz::Avec({static_cast<uint8_t>(5 * n)}, w.data()));
  }
  compat::ByteWriter banque, ethnie, religion, parti;
  model::Ecrire(banque, cBanque);
  model::Ecrire(ethnie, *pEthnie);
  model::Ecrire(religion, *pReligion);
  model::Ecrire(parti, *pParti);
  graine(fuzz::Avec({1}, banque.data()));
  graine(fuzz::Avec({2}, ethnie.data()));
  graine(fuzz::Avec({3}, religion.data()));
  graine(fuzz::Avec({4}, parti.data()));
  DetruireModele();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Graines(Graines);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t choix = data[0];
  ++data, --size;
  compat::ByteReader r(data, size);
  switch (choix % 5) {
    case 0: {
      const int n = choix / 5 % NB_PAYS;
      CPays p(n, NumEtatPays(n));
      if (model::Lire(r, p)) {
        for (int s = 0; s < 32; ++s) p.GetValeurSujet(static_cast<UIdSujet>(s | (choix & 0x1C00)));
        p.RunGuerre();
        p.GetElecProduction();
      }
      break;
    }
    case 1: {
      CBanque b;
      if (model::Lire(r, b)) b.Echanger();
      break;
    }
    case 2: {
      CEthnie e;
      if (model::Lire(r, e)) {
        e.EvolutionGroupe(choix % 31, 0.1f, choix % 6);
        e.GetCoefBesoin(choix % 32, choix % 11);
        e.GetMajorite(choix % 5);
      }
      break;
    }
    case 3: {
      CReligion g;
      if (model::Lire(r, g)) g.EvolutionGroupe(choix % 31, -0.2f, choix % 2);
      break;
    }
    case 4: {
      CParti g;
      if (model::Lire(r, g)) g.EvolutionGroupe(choix % 31, 0.3f, choix % 3);
      break;
    }
  }
  return 0;
}
