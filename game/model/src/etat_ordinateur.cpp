// The computer's monthly management of the states the player does not
// hold: science, waste (great works) and the upgrade of exploitations.
//
// Decisions kept here:
// - GererScience starts the first invention not yet researched whose
//   prerequisite is found.
// - GererDechets does nothing for a state without cities or without a
//   great-work type available.
#include "model/etat.h"
#include <algorithm>

#include "model/monde.h"
#include "model/perso.h"
#include "model/recherche.h"
#include "platform/tablelong.h"

void CEtat::GererScience() {
  if (NumEtat < 0 || NumEtat >= NB_ETATS || !ptRecherche[NumEtat]) return;
  CRecherche& r = *ptRecherche[NumEtat];
  float m = -1;
  for (int e = 0; e < NB_ETATS; ++e)
    if (ptRecherche[e] && ModelMonde().EtatJoueur(e)) m = std::max(m, ptRecherche[e]->GetNivRecherche());
  if (!(r.GetNivRecherche() < m)) return;
  for (int a = 0; a < NB_INVENTIONS; ++a)
    if (r.GetStatInvention(a) == INV_NON && r.IsInventionPossible(a)) {
      r.LanceRecherche(a);
      return;
    }
}

void CEtat::GererDechets() {
  if (!tVilles || !tChantiers || tVilles->GetCount() == 0) return;
  if (PollutionOteeAn * 33 * 0.8 >= Pollution) return;
  for (int32_t i = 0; i < tChantiers->GetCount(); ++i) {
    const uint16_t code = CChantier::FromLongs(tChantiers->GetRecord(i)).Code;
    if (code >= 0x158 && code <= 0x15B) return;
  }
  int choisi = -1;
  for (int k = 0; k < 4; ++k)
    if (SModeleExplo t; TypeExplo(88 + k, t) && (t.Regles & 0x20000)) choisi = k;
  if (choisi < 0) return;
  // A list of its own: the global one is the player's choice on the major
  // works' window, which the computer's works never fill.
  const uint16_t travaux[4] = {static_cast<uint16_t>(88 + choisi), 0xFFFF, 0xFFFF, 0xFFFF};
  const CVille v = CVille::FromLongs(tVilles->GetRecord(u_random(tVilles->GetCount())));
  GrandChantier(&v, v.Parcelle, travaux, 0);
}

void CEtat::GererMiseAJourExploit() {
  if (!tExploitations) return;
  int meilleur[NB_SERIES_EXPLO] = {};
  for (int s = 0; s < NB_SERIES_EXPLO; ++s)
    for (int niv = 3; niv >= 1; --niv)
      if (SModeleExplo t; TypeExplo(s * 4 + niv, t) && (t.Regles & 0x20000)) {
        meilleur[s] = niv;
        break;
      }
  for (int32_t i = 0; i < tExploitations->GetCount(); ++i) {
    CConst c = CConst::FromLongs(tExploitations->GetRecord(i));
    const int s = c.Type() / 4, niv = c.Type() % 4;
    if (s >= NB_SERIES_EXPLO || niv >= meilleur[s]) continue;
    if (!IsExploitPossible(s * 4 + meilleur[s], c.Parcelle, 0)) continue;
    c.Code = static_cast<uint16_t>((c.Code & 0x1FF) | ((s * 4 + meilleur[s]) << 9));
    c.ToLongs(tExploitations->GetRecord(i));
    meilleur[s] = 0;
  }
}
