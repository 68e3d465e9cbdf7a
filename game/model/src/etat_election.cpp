// CEtat: the announcement of an election's result and the coups after a
// lost re-election.  These act on the election the window shows
// (NiveauElec, NumEtatSelect, NumPaysSelect), never on the state they are
// called on.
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
void RetourSelection(SFenetreElection& fen) {
  if (fen.NiveauElec == 2) fen.NumEtatSelect = fen.OldSelection;
  else if (fen.NiveauElec == 1) fen.NumPaysSelect = fen.OldSelection;
}

void FinPartieSiRien() {
  if (pMonde && pMonde->IsJoueurNoEtat()) ModelHost().SetRunFlags(RF_FIN_PARTIE);
}

}  // namespace

void CEtat::Election() {
  IModelHost& h = ModelHost();
  IElectionMonde& m = ElectionMonde();
  SFenetreElection& fen = h.FenetreElection();
  const int niveau = h.Niveau();
  // The programme's laws exist only once its table was filled from the
  // state (the programme page opened by CreateElecWin, LoisElec_On).  An
  // election voted without it keeps the state's laws: a table never filled
  // would put every law at 0.
  const bool loisProgramme = fen.LoisElec_On != 0;
  fen.LoisElec_On = 0;
  h.ExitDialog(0);
  if (fen.NiveauElec == 2 && fen.NumEtatSelect >= 0 && fen.NumEtatSelect < NB_ETATS && ptElection[fen.NumEtatSelect]) {
    const int s = fen.NumEtatSelect;
    CElection& e = *ptElection[s];
    if (tEtatJoueur[s]) {
      h.SetNiveau(fen.NiveauElec);
      if (!e.ElectionInterne()) {
        // The coup or the verdict settles this state: the selection goes
        // back only then.
        Resultat(TELEX_DEFAITE, s, e, -1);
        fen.Election_On = 1;
        h.OuvrirTransparence(6);
      } else {
        Resultat(TELEX_VICTOIRE, s, e, -1);
        if (!bGouverneur && pMonde) pMonde->GagneEtat(s);
        if (loisProgramme) m.AppliquerLois();
        fen.NumEtatSelect = fen.OldSelection;
      }
    } else {
      if (!e.ElectionExterne()) {
        h.SetNiveau(fen.NiveauElec);
        tEtatJoueur[s] = 1;
        Resultat(TELEX_DEFAITE, s, e, -1);
        tEtatJoueur[s] = 0;
      } else {
        if (loisProgramme) m.AppliquerLois();
        if (pMonde) pMonde->GagneEtat(s);
        h.SetNiveau(fen.NiveauElec);
        Resultat(TELEX_VICTOIRE, s, e, -1);
      }
      h.UpdateMap();
    }
  } else if (fen.NiveauElec == 1 && fen.NumPaysSelect >= 0 && fen.NumPaysSelect < NB_PAYS &&
             ptElection[ACTEUR_PAYS + fen.NumPaysSelect]) {
    const int n = fen.NumPaysSelect;
    CElection& e = *ptElection[ACTEUR_PAYS + n];
    const int f = tNumEtat[n][0], l = tNumEtat[n][1], k = tNumEtat[n][2];
    h.SetNiveau(fen.NiveauElec);
    auto victoire = [&] {
      if (pMonde) pMonde->GagnePays(n);
      for (int s = f; s <= l; ++s) Resultat(TELEX_VICTOIRE, s, e, s == k ? -1 : 0);
      if (loisProgramme) m.AppliquerLois();
    };
    if (tPaysJoueur[n]) {
      if (!e.ElectionInterne()) {
        Resultat(TELEX_DEFAITE, k, e, -1);
        fen.Election_On = 1;
        h.OuvrirTransparence(6);
      } else {
        victoire();
        fen.NumPaysSelect = fen.OldSelection;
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
  SFenetreElection& fen = h.FenetreElection();
  auto telex = [](int type, int s, int flag) {
    cJournal.AddNewTelex(type, s, PlayerName, ttEtat[s], 0, "", flag);
  };
  if (fen.NiveauElec == 2 && fen.NumEtatSelect >= 0 && fen.NumEtatSelect < NB_ETATS && ptElection[fen.NumEtatSelect]) {
    const int s = fen.NumEtatSelect;
    const CElection& e = *ptElection[s];
    if (e.ObjectifDefense && e.DefensePlus) {
      telex(TELEX_COUP_REUSSI, s, -1);
    } else {
      telex(TELEX_COUP_ECHOUE, s, -1);
      if (pMonde) pMonde->PerdreEtat(s);
      FinPartieSiRien();
    }
  } else if (fen.NiveauElec == 1 && fen.NumPaysSelect >= 0 && fen.NumPaysSelect < NB_PAYS &&
             ptElection[ACTEUR_PAYS + fen.NumPaysSelect]) {
    const int n = fen.NumPaysSelect;
    const CElection& e = *ptElection[ACTEUR_PAYS + n];
    const bool reussi = e.ObjectifDefense && e.DefensePlus;
    for (int s = tNumEtat[n][0]; s <= tNumEtat[n][1]; ++s)
      telex(reussi ? TELEX_COUP_REUSSI : TELEX_COUP_ECHOUE, s, s == tNumEtat[n][2] ? -1 : 0);
    if (!reussi) {
      if (pMonde) pMonde->PerdrePays(n);
      FinPartieSiRien();
    }
  }
  RetourSelection(fen);
  h.UpdateMap();
}

void CEtat::CoupEtatNon() {
  SFenetreElection& fen = ModelHost().FenetreElection();
  if (fen.NiveauElec == 2) {
    if (pMonde) pMonde->PerdreEtat(fen.NumEtatSelect);
    FinPartieSiRien();
  } else if (fen.NiveauElec == 1) {
    if (pMonde) pMonde->PerdrePays(fen.NumPaysSelect);
    FinPartieSiRien();
  }
  RetourSelection(fen);
  ModelHost().UpdateMap();
}
