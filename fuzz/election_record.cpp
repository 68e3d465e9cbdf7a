// An election record on broken bytes: read, then run through its year,
// month, evaluations and the outside-election test with the 36 records in
// place, and written again.  Seeded with the sample world's records.
#include <compat/bytes.h>

#include <cstddef>
#include <cstdint>

#include "fuzz_commun.h"
#include "model/champs.h"
#include "model/election.h"
#include "model/host.h"
#include "model/partie.h"

namespace {

// The sample world's records: a state's and a country's election, each
// run as inside and as outside election, for a held state and for a
// president.
void Graines(const fuzz::Graine& graine) {
  CreerPartieExemple();
  for (uint8_t choix : {0x03, 0x40 | 0x03, 0x20 | 0x13, 0x80 | 0x20 | 0x1F, 0x22, 0x40 | 0x23}) {
    compat::ByteWriter w;
    model::Ecrire(w, *ptElection[choix % NB_ELECTIONS]);
    graine(fuzz::Avec({choix}, w.data()));
  }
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
  CreerElections();
  SFenetreElection& fenetre = ModelHost().FenetreElection();
  for (int i = 0; i < NB_PROGRAMME && size >= 1 + 2 * size_t(i); ++i)
    fenetre.BoutonsElectionsOnOff[i].Changement = static_cast<int8_t>(data[i]);
  CElection& e = *ptElection[choix % NB_ELECTIONS];
  compat::ByteReader r(data, size);
  if (model::Lire(r, e)) {
    tEtatJoueur[choix % NB_ETATS] = choix & 0x40 ? 1 : 0;
    bPresident = choix & 0x80 ? 1 : 0;
    e.RunAn();
    e.RunMois();
    (void)e.IsElectionPossible();
    (void)e.GetNewDuree();
    if (choix & 0x20) e.ElectionExterne();
    else e.ElectionInterne();
    (void)e.GetCandidat();
    compat::ByteWriter w;
    model::Ecrire(w, e);
  }
  DetruireElections();
  tEtatJoueur[choix % NB_ETATS] = 0;
  bPresident = 0;
  fenetre.Election_On = 0;
  return 0;
}
