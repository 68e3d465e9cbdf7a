// A request of an adviser raised on purpose, for the runs that open a
// conversation at once (the tests' and the benchmarks'), and its place in
// the presidency's queue.
#pragma once

#include <cstdint>

#include "model/acteur_monde.h"
#include "model/espionnage.h"
#include "model/gouvernement.h"
#include "model/monde_tables.h"
#include "model/perso.h"
#include "model/presidence.h"
#include "model/revendicateur.h"
#include "shell/kvapp.h"

// The speaker's request, raised by its adviser on the capital of the
// player's country, or the treaty dialogue opened; false when there is no such subject.
inline bool Solliciter(uint8_t type, SRequete* requete) {
  const int pays = FirstPaysJoueur;
  const int etat = ActeurMonde().CapitalePays(pays);
  const uint8_t liste = static_cast<uint8_t>(pays);
  SRequete r;
  r.Flags = REQ_CONSEILLER;
  CActeur* conseiller = nullptr;
  switch (type) {
    case PERSO_PRESIDENT:
      for (int autre = 0; autre < 5; ++autre)
        if (autre != pays) return pPresidence->ReponseTraite(autre, 0, 0) != 0;
      return false;
    case PERSO_GOUVERNEMENT:
    case PERSO_MINISTRE2:
      for (const SSujetGouve& e : SujetsGouve)
        if ((SujetCategorie(e.Sujet) == 0) == (type == PERSO_GOUVERNEMENT)) {
          r.Sujet = e.Sujet;
          break;
        }
      r.SetPerso(pGouvernement->Ministres[type == PERSO_GOUVERNEMENT ? 0 : 1][etat].GetId());
      r.Type = REQ_GOUVERNEMENT;
      conseiller = pGouvernement;
      break;
    case PERSO_PARTI:
    case PERSO_RELIGION: {
      const int premier = type == PERSO_PARTI ? 0 : 3, dernier = type == PERSO_PARTI ? 2 : 4;
      for (const SSujetRep& e : SujetsRep) {
        for (int w = premier; w <= dernier && !r.Sujet; ++w)
          if (SujetNiveau(e.Sujet) == 2 && e.Priorite[w]) {
            r.Sujet = e.Sujet;
            r.Type = static_cast<uint8_t>(w);
          }
        if (r.Sujet) break;
      }
      r.SetPerso(pRevendicateur->Claimants[etat][r.Type].GetId());
      conseiller = pRevendicateur;
      break;
    }
    case PERSO_ESPION:
      r.Sujet = SujetsEspion[0].Sujet;
      r.SetPerso(pEspionnage->Chefs[pays].GetId());
      r.Type = REQ_ESPIONNAGE;
      conseiller = pEspionnage;
      break;
    default:
      return false;
  }
  if (!r.Sujet || !conseiller) return false;
  conseiller->AjouterRequete(&r, liste, 10);
  *requete = r;
  return pPresidence->EnFile(r.Numero, r.Type);
}

// The place of the request in the presidency's queue (from 1), or 0.
inline int PlaceEnFile(const SRequete& r) {
  for (int n = 1; n <= pPresidence->GetNbRequete(); ++n) {
    const SRequete* q = pPresidence->GetRequete(n);
    if (q->Numero == r.Numero && q->Type == r.Type) return n;
  }
  return 0;
}
