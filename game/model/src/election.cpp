// CElection: the record, its saved form, the yearly and monthly runs and
// the opposing candidate.
#include "model/election.h"

#include <compat/crt.h>

#include <vector>

#include "fichier.h"
#include "model/champs.h"
#include "model/horloge.h"
#include "model/host.h"
#include "model/journal.h"

CElection* ptElection[NB_ELECTIONS] = {};

CElection::CElection(int acteur) : NumActeur(acteur) {}

void CreerElections() {
  DetruireElections();
  for (int a = 0; a < NB_ELECTIONS; ++a) ptElection[a] = new CElection(a);
}

void DetruireElections() {
  for (CElection*& e : ptElection) {
    delete e;
    e = nullptr;
  }
}

// --- the saved record ---

namespace {
// The 254-byte record.  The actor is the election's own (one of the 36: its
// number is subtracted from and indexes tables), so that a record saved for
// another actor is refused; the years to count down
// are at most a few dozen in a game, and a negative or huge count would
// overflow the yearly steps.
constexpr int32_t DUREE_MAX = 1000;
constexpr auto kChampsElection = model::Champs({
    CHAMP(CElection, NumActeur).Identique(),
    CHAMP(CElection, PremierMandat),
    CHAMP(CElection, Externe),
    CHAMP(CElection, Duree).Refuser(0, DUREE_MAX),
    CHAMP(CElection, Blocage).Refuser(0, DUREE_MAX),
    CHAMP(CElection, tPoids),
    CHAMP(CElection, tPenchant),
    CHAMP(CElection, PartiAuPouvoir),
    CHAMP(CElection, PartiProgramme),
    CHAMP(CElection, ReligionProgramme),
    CHAMP(CElection, AxePolitique),
    CHAMP(CElection, AxeReligieux),
    CHAMP(CElection, Score),
    CHAMP(CElection, ScoreObjectifs),
    CHAMP(CElection, ScoreCampagne),
    CHAMP(CElection, PartiCandidat),
    CHAMP(CElection, ObjectifDefense),
    CHAMP(CElection, DefensePlus),
    CHAMP(CElection, tSauve1),
    CHAMP(CElection, SauvePollution),
    CHAMP(CElection, tSauve2),
    CHAMP(CElection, tSauve3),
    CHAMP(CElection, tSauve4),
});
}  // namespace

const model::SDisposition CElection::kDisposition =
    model::Disposition<kChampsElection>("CElection", TAILLE_ELECTION);

// --- the runs ---

namespace {

// The player faces this actor's elections: a state held while not
// president, or a country held while president.
bool ElectionDuJoueur(int acteur) {
  if (acteur >= 0 && acteur < NB_ETATS) return tEtatJoueur[acteur] && !bPresident;
  int pays = acteur - ACTEUR_PAYS;
  return pays >= 0 && pays < NB_PAYS && tPaysJoueur[pays] && bPresident;
}

}  // namespace

void CElection::RunAn() {
  if (Duree) --Duree;
  if (Blocage) --Blocage;
  const bool joueur = ElectionDuJoueur(NumActeur);
  IModelHost& h = ModelHost();
  SFenetreElection& f = h.FenetreElection();
  if (Duree == 0 && !f.Election_On && joueur) {
    h.EffaceJournal();
    if (EstPays()) BackupOldElecPaysData();
    else BackupOldElecData();
    Duree = GetNewDuree();
    if (EstPays()) {
      f.OldSelection = f.NumPaysSelect;
      f.NumPaysSelect = NumActeur - ACTEUR_PAYS;
      f.NiveauElec = 1;
    } else {
      f.OldSelection = f.NumEtatSelect;
      f.NumEtatSelect = NumActeur;
      f.NiveauElec = 2;
    }
    f.Election_On = 1;
    // A new programme: its law table is filled from the state again (a
    // table left by an outside election's window is not this state's).
    f.LoisElec_On = 0;
    h.CreateElecWin();
    return;
  }
  if ((Duree == 2 || Duree == 3) && joueur) {
    if (EstPays()) {
      const int p = NumActeur - ACTEUR_PAYS;
      for (int s = tNumEtat[p][0]; s <= tNumEtat[p][1]; ++s)
        cJournal.AddNewTelex(TELEX_COMPTE_A_REBOURS, s, Duree, PlayerName, s == tNumEtat[p][2] ? -1 : 0);
    } else {
      cJournal.AddNewTelex(TELEX_COMPTE_A_REBOURS, NumActeur, Duree, PlayerName, -1);
    }
  }
}

void CElection::RunMois() {
  if (ElectionDuJoueur(NumActeur)) Candidat();
}

void CElection::Candidat() {
  if (Duree != 2 || (cHorloge.Mois != 6 && cHorloge.Mois != 9)) return;
  ChooseCandidat();
  int type;
  if (PartiCandidat == 0) type = 121 + compat::rt_rand() % 6;
  else if (PartiCandidat == 1) type = 127 + compat::rt_rand() % 7;
  else type = 134 + compat::rt_rand() % 7;
  const char* nom = GetCandidat();
  if (!EstPays()) {
    cJournal.AddNewTelex(type, NumActeur, nom, -1);
    return;
  }
  const int p = NumActeur - ACTEUR_PAYS;
  for (int s = tNumEtat[p][0]; s <= tNumEtat[p][1]; ++s)
    cJournal.AddNewTelex(type, s, nom, s == tNumEtat[p][2] ? -1 : 0);
}

void CElection::ChooseCandidat() {
  IElectionMonde& m = ElectionMonde();
  PartiAuPouvoir = m.Politique(NumActeur);
  int meilleur = -1;
  float rep = 0;
  for (int p = 0; p < 3; ++p) {
    if (p == PartiAuPouvoir) continue;
    const float r = m.Representativite(NumActeur, p);
    if (meilleur < 0 || r >= rep) {  // the later party wins a tie
      meilleur = p;
      rep = r;
    }
  }
  PartiCandidat = meilleur;
}

const char* CElection::GetCandidat() const {
  int etat = NumActeur;
  if (EstPays()) {
    const int p = NumActeur - ACTEUR_PAYS;
    if (p >= NB_PAYS) return "";
    etat = tNumEtat[p][2];
  }
  if (etat < 0 || etat >= NB_ETATS || PartiCandidat < 0 || PartiCandidat > 2) return "";
  const char* nom = ElectionMonde().NomCandidat(etat, PartiCandidat);
  return nom ? nom : "";
}

int CElection::GetNewDuree() const {
  const int debut = EstPays() ? ACTEUR_PAYS : 0;
  const int fin = EstPays() ? NB_ELECTIONS : NB_ETATS;
  for (int j = DUREE_MANDAT;; ++j) {
    bool pris = false;
    for (int a = debut; a < fin && !pris; ++a)
      pris = a != NumActeur && ptElection[a] && ptElection[a]->Duree == j;
    if (!pris) return j;
  }
}

// Records 0 to 34: the last country's record keeps its own period.
void CElection::ResetPeriodeElectoral() {
  for (int a = 0; a < NB_ELECTIONS - 1; ++a)
    if (ptElection[a]) ptElection[a]->Blocage = DUREE_MANDAT;
}
