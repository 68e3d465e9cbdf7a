// The actions on the world: game time and the player's availability,
// elections and their subjects, treaties, the telex journal.
#include <algorithm>

#include "model/election.h"
#include "model/etat.h"
#include "model/horloge.h"
#include "model/journal.h"
#include "model/monde_classe.h"
#include "model/monde_tables.h"
#include "model/partie.h"
#include "model/presidence.h"
#include "shell/actions_jeu.h"
#include "shell/aide.h"
#include "shell/cinema.h"
#include "shell/etat_panneaux.h"
#include "shell/globals.h"
#include "shell/hypercontrol.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"
#include "shell/navigation.h"
#include "shell/rafraichir.h"

namespace {

// No time or gauge action on the start pages, during an adviser's
// dialogue or a video; a running help viewer is ended first.
bool Interdit() {
  if (DepartJeuEnCours || interlocuteur_selectionne || FlagOnRvf) return true;
  if (HelpProcessEnCours) TermineHelpProcess();
  return false;
}

bool EtatValide(int e) { return e >= 0 && e < NB_ETATS && ptEtat[e]; }

}  // namespace

// --- time ---

void RunAn() {
  EffaceJournal();
  AvancerTemps(527040);
}
void RunMois() {
  EffaceJournal();
  AvancerTemps(43920);
}
void RunJour() {
  EffaceJournal();
  AvancerTemps(1440);
}

int gotoavancetime(int a) {
  if (a < 1 || a > 3 || Interdit()) return 0;
  isclik = 4 - a;
  FinishDialog();
  if (a == 1) RunAn();
  else if (a == 2) RunMois();
  else RunJour();
  isclik = 0;
  Update_Dispo_info();
  UpdateStatis();
  Updatethermometre5();
  return 1;
}

int gotothermometre5(int a) {
  if (Interdit()) return 0;
  if (a == 1) {
    if (DispoJoueur > 1) --DispoJoueur;
    thermmoins = 1;
  } else if (a == 2) {
    if (DispoJoueur < 10) ++DispoJoueur;
    thermplus = 1;
  }
  Updatethermometre5();
  return 1;
}

// --- elections ---

int BoutonsElections(int s) {
  if (s < 0 || s >= NB_PROGRAMME) return 0;
  BoutonsElectionsOnOff[s].OnOff = !BoutonsElectionsOnOff[s].OnOff;
  UpdateDialog();
  return 0;
}

// A subject is hidden (0), normal (1) or important (2); at most one of
// each of the marked states.
int SujetsElec(int s) {
  if (s < 0 || s >= NB_PROGRAMME) return 0;
  SBoutonElection* b = BoutonsElectionsOnOff;
  auto vider = [&](int i) {
    b[i].OnOff = 0;
    b[i].Changement = 0;
  };
  const int etat = b[s].Poids;
  if (!SujetImportant && !SujetOcculte) {
    b[s].Poids = 2;
    SujetImportant = 1;
  } else if (SujetImportant && !SujetOcculte) {
    if (etat == 2) SujetImportant = 0;
    b[s].Poids = 0;
    SujetOcculte = 1;
    vider(s);
    if (s == 0)
      for (int i = 1; i <= 4 && i < NB_PROGRAMME; ++i) vider(i);
  } else if (!SujetImportant) {
    if (etat == 1) {
      b[s].Poids = 2;
      SujetImportant = 1;
    } else {
      if (etat == 0) SujetOcculte = 0;
      b[s].Poids = 1;
    }
  } else {
    if (etat == 2) SujetImportant = 0;
    if (etat == 0) SujetOcculte = 0;
    b[s].Poids = 1;
  }
  // Some subjects can never be hidden.
  for (int i : {5, 9, 10})
    if (i < NB_PROGRAMME && b[i].Poids == 0) {
      b[s].OnOff = 1;
      b[s].Poids = 1;
      SujetOcculte = 0;
    }
  UpdateFullWin();
  return 0;
}

int CalculeElection(int) {
  EffaceJournal();
  UpdateStatis();
  if (EtatValide(NumEtatSelect)) ptEtat[NumEtatSelect]->Election();
  return 1;
}

// The lost election's page closes before the verdict: its buttons act
// once, and a game lost with it stays over.  The election is settled
// first, so the newspaper of the defeat goes as from any page and gives
// the panels and time back (a telex of the outcome shown at once stops
// time again, a game over takes them all).
namespace {
void Verdict(bool coup) {
  Election_On = 0;
  ExitDialog(0);
  EffaceJournal();
  UpdateStatis();
  if (EtatValide(NumEtatSelect)) {
    if (coup) ptEtat[NumEtatSelect]->CoupEtatOui();
    else ptEtat[NumEtatSelect]->CoupEtatNon();
  }
  Update_Dispo_info();
  Updateinfo6();
}
}  // namespace

int CoupEtatOui(int) {
  Verdict(true);
  return 0;
}

// A verdict that leaves the player nothing ends the game with no telex: a
// click on a panel, the map or the frame then runs the end.
int CoupEtatNon(int) {
  Verdict(false);
  return 0;
}

int PyramideAges(int a) {
  SelectNumHWin(-1);
  if (a == 100) {
    NumHWinStat = 21;
  } else {
    NumHWinStat = 22;
    const int p = std::clamp<int>(NumPaysSelect, 0, NB_PAYS - 1);
    NumEtatSelect = std::clamp(tNumEtat[p][0] + a, static_cast<int>(tNumEtat[p][0]), static_cast<int>(tNumEtat[p][1]));
  }
  UpdateStatis();
  return 1;
}

// --- treaties ---

int TraiteProposition(int k) {
  const int pays = PartenairePage(NumHWinTrans);
  if (pays < 0 || pays >= NB_PAYS || k < 0 || k >= NB_TRAITES || !pPresidence) return 0;
  if (tTraiteStatus[pays][k]) return 0;
  if (k & 1) {
    // The odd kinds need the partner's earlier mark, and fifty years.
    const bool marque = tTraiteStatus[pays][k - 1] != 0;
    if (!marque || cHorloge.Annee - tAnneeTraite[pays][k - 1] <= 49) {
      pPresidence->ReponseTraite(pays, k, 0);
      return 0;
    }
  }
  if (!pMonde || !pMonde->TestTraite(k, pays)) {
    pPresidence->ReponseTraite(pays, k, 0);
    return 0;
  }
  pPresidence->ReponseTraite(pays, k, 1);
  DaterTraite(pays, k);
  return 0;
}

void ReponseTraiteDia(int pays, int genre, int accepte) {
  if (pays < 0 || pays >= NB_PAYS || genre < 0 || genre >= NB_TRAITES) return;
  if (accepte) AccepterTraite(pays, genre);
  UpdateStatis();
}

// --- the journal ---

void Journal() {
  const int e = NumEtatSelect;
  if (e >= 0 && e < NB_ETATS && tEtatJoueur[e]) {
    cJournal.StartJournal(e);
    pInfo = cJournal.GetInformation(e);
    if (!pInfo) return;
    PushHWin();
    PrendreRunFlags(Arret::Journal, 0xDF);  // time stops while the newspaper shows
    NumHWinStat = 39;
  } else {
    SelectNumHWin(-1);
  }
  UpdateStatis();
}

void EffaceJournal() {
  if (NumHWinStat != 39) return;
  // Mend: the journal gives back the flags it found, where the plain 0xFF
  // let time run behind the page it was opened over (an option page, an
  // election waiting for the player).
  RendreRunFlags(Arret::Journal);
  PopHWin();
  if (NumHWinStat == 39) SelectNumHWin(-1);
  UpdateStatis();
}

int NextTelex(int) {
  const int e = NumEtatSelect;
  pInfo = e >= 0 && e < NB_ETATS ? cJournal.GetInformation(e) : nullptr;
  if (!pInfo) EffaceJournal();
  else UpdateStatis();
  return 0;
}

int GoJournal(int) {
  Journal();
  return 1;
}
