// The sample world's start state, built with the model's own classes (the
// sample-data writer saves it as "Cinit.dat").
#include <compat/crt.h>

#include "model/espionnage.h"
#include "model/etat_exemple.h"
#include "model/ethnie.h"
#include "model/gouvernement.h"
#include "model/horloge.h"
#include "model/lois.h"
#include "model/monde_tables.h"
#include "model/parti.h"
#include "model/partie.h"
#include "model/presidence.h"
#include "model/religion.h"
#include "model/revendicateur.h"

namespace {

// Fills every state's shares of the N groups of one type: group k takes sample row premier+k.
// CalcMonde runs only after both loops, so it works from the completed table.
template <int N>
void RemplirGroupe(CGroupe<N>& g, int premier) {
  for (int e = 0; e < NB_ETATS; ++e)
    for (int k = 0; k < N; ++k) g.tPart[e][k] = RepresentativiteExemple(premier + k, e);
  g.CalcMonde();
}

}  // namespace

void CreerPartieExemple(bool avecCartes) {
  // Seed 1 makes each random draw during creation the same from run to run, so the saved sample
  // does not change.
  compat::rt_srand(1);
  cHorloge = CHorloge();
  ResetTablesMonde();
  InitLois();
  // InitLois runs first, then every entry of each law's Valeur array takes that law's single
  // sample value.
  for (int l = 0; l < NB_LOIS_TABLE; ++l) {
    const SLoiExemple& x = LoiExemple(l);
    for (float& v : sLois[l].Valeur) v = x.Valeur;
  }
  CreerModele(avecCartes);
  // Parties read sample rows from 0, religions from 3 and ethnic groups from 5.
  RemplirGroupe(*pParti, 0);
  RemplirGroupe(*pReligion, 3);
  RemplirGroupe(*pEthnie, 5);
  pPresidence->Naitre();
  pGouvernement->Naitre();
  pRevendicateur->Naitre();
  pEspionnage->Naitre();
  InitEtatSuivant(0);
  InitPaysTraite();
  InterfaceSauvee.Popup_On = 1;
}
