// CEtat: the announcement of an election's result and the coups after a
// lost re-election.  These act on the open election (NiveauElec,
// NumEtatSelect, NumPaysSelect), never on the state they are called on.
#include <algorithm>
#include <cmath>

#include "model/election.h"
#include "model/etat.h"
#include "model/horloge.h"
#include "model/host.h"
#include "model/journal.h"
#include "model/monde_classe.h"

namespace {

// Telex 115 or 116: party, player, percentage (the number, written as the
// third string) and, for a defeat, the winner.  The score adds three parts
// (objectives, campaign, representativeness) and may pass 1 or fall below
// 0: the share of the votes stays within 0-100 %.
void Resultat(int type, int etat, const CElection& e, int flag) {
  const float score = std::isfinite(e.Score) ? e.Score : 0.0f;
  const int pct = static_cast<int>(std::clamp(score * 100.0f, 0.0f, 100.0f));
  const char* parti = ElectionMonde().NomParti(e.PartiAuPouvoir);
  cJournal.AddNewTelex(type, etat, parti, PlayerName, pct, type == TELEX_DEFAITE ? e.GetCandidat() : "", flag);
}

// A lost re-election keeps its state or country selected until the coup
// or the verdict; then the selection before the election comes back.
void RetourSelection() {
  if (NiveauElec == 2) NumEtatSelect = OldSelection;
  else if (NiveauElec == 1) NumPaysSelect = OldSelection;
}

void FinPartieSiRien() {
  if (pMonde && pMonde->IsJoueurNoEtat()) ModelHost().SetRunFlags(RF_FIN_PARTIE);
}

}  // namespace

void CEtat::Election() {
  IModelHost& h = ModelHost();
  IElectionMonde& m = ElectionMonde();
  const int niveau = h.Niveau();
  // The programme's laws exist only once its table was filled from the
  // state (the programme page opened by CreateElecWin, LoisElec_On).  An
  // election voted without it keeps the state's laws: a table never filled
  // would put every law at 0.
  const bool loisProgramme = LoisElec_On != 0;
  LoisElec_On = 0;
  h.ExitDialog(0);
  if (NiveauElec == 2 && NumEtatSelect >= 0 && NumEtatSelect < NB_ETATS && ptElection[NumEtatSelect]) {
    const int s = NumEtatSelect;
    CElection& e = *ptElection[s];
    if (tEtatJoueur[s]) {
      h.SetNiveau(NiveauElec);
      if (!e.ElectionInterne()) {
        // The coup or the verdict settles this state: the selection goes
        // back only then.
        Resultat(TELEX_DEFAITE, s, e, -1);
        Election_On = 1;
        h.OuvrirTransparence(6);
      } else {
        Resultat(TELEX_VICTOIRE, s, e, -1);
        if (!bGouverneur && pMonde) pMonde->GagneEtat(s);
        if (loisProgramme) m.AppliquerLois();
        NumEtatSelect = OldSelection;
      }
    } else {
      if (!e.ElectionExterne()) {
        h.SetNiveau(NiveauElec);
        tEtatJoueur[s] = 1;
        Resultat(TELEX_DEFAITE, s, e, -1);
        tEtatJoueur[s] = 0;
      } else {
        if (loisProgramme) m.AppliquerLois();
        if (pMonde) pMonde->GagneEtat(s);
        h.SetNiveau(NiveauElec);
        Resultat(TELEX_VICTOIRE, s, e, -1);
      }
      h.UpdateMap();
    }
  } else if (NiveauElec == 1 && NumPaysSelect >= 0 && NumPaysSelect < NB_PAYS &&
             ptElection[ACTEUR_PAYS + NumPaysSelect]) {
    const int n = NumPaysSelect;
    CElection& e = *ptElection[ACTEUR_PAYS + n];
    const int f = tNumEtat[n][0], l = tNumEtat[n][1], k = tNumEtat[n][2];
    h.SetNiveau(NiveauElec);
    auto victoire = [&] {
      if (pMonde) pMonde->GagnePays(n);
      for (int s = f; s <= l; ++s) Resultat(TELEX_VICTOIRE, s, e, s == k ? -1 : 0);
      if (loisProgramme) m.AppliquerLois();
    };
    if (tPaysJoueur[n]) {
      if (!e.ElectionInterne()) {
        Resultat(TELEX_DEFAITE, k, e, -1);
        Election_On = 1;
        h.OuvrirTransparence(6);
      } else {
        victoire();
        NumPaysSelect = OldSelection;
      }
    } else {
      if (!e.ElectionExterne()) {
        const uint8_t avant = tEtatJoueur[k];
        tEtatJoueur[k] = 1;
        Resultat(TELEX_DEFAITE, k, e, -1);
        tEtatJoueur[k] = avant;
      } else {
        victoire();
      }
      h.UpdateMap();
    }
  }
  h.SetNiveau(niveau);
  h.Update_Dispo_info();
  h.Updateinfo6();
}

void CEtat::CoupEtatOui() {
  IModelHost& h = ModelHost();
  auto telex = [](int type, int s, int flag) {
    cJournal.AddNewTelex(type, s, PlayerName, ttEtat[s], 0, "", flag);
  };
  if (NiveauElec == 2 && NumEtatSelect >= 0 && NumEtatSelect < NB_ETATS && ptElection[NumEtatSelect]) {
    const int s = NumEtatSelect;
    const CElection& e = *ptElection[s];
    if (e.ObjectifDefense && e.DefensePlus) {
      telex(TELEX_COUP_REUSSI, s, -1);
    } else {
      telex(TELEX_COUP_ECHOUE, s, -1);
      if (pMonde) pMonde->PerdreEtat(s);
      FinPartieSiRien();
    }
  } else if (NiveauElec == 1 && NumPaysSelect >= 0 && NumPaysSelect < NB_PAYS &&
             ptElection[ACTEUR_PAYS + NumPaysSelect]) {
    const int n = NumPaysSelect;
    const CElection& e = *ptElection[ACTEUR_PAYS + n];
    const bool reussi = e.ObjectifDefense && e.DefensePlus;
    for (int s = tNumEtat[n][0]; s <= tNumEtat[n][1]; ++s)
      telex(reussi ? TELEX_COUP_REUSSI : TELEX_COUP_ECHOUE, s, s == tNumEtat[n][2] ? -1 : 0);
    if (!reussi) {
      if (pMonde) pMonde->PerdrePays(n);
      FinPartieSiRien();
    }
  }
  RetourSelection();
  h.UpdateMap();
}

void CEtat::CoupEtatNon() {
  if (NiveauElec == 2) {
    if (pMonde) pMonde->PerdreEtat(NumEtatSelect);
    FinPartieSiRien();
  } else if (NiveauElec == 1) {
    if (pMonde) pMonde->PerdrePays(NumPaysSelect);
    FinPartieSiRien();
  }
  RetourSelection();
  ModelHost().UpdateMap();
}
