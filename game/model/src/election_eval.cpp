// CElection: the evaluation of an election (campaign, objectives,
// programme lean and representativeness), the snapshot of the programme
// values and the test whether an outside election can be called.
//
// Decisions: the snapshot groups hold the programme lines 1-6, 7 (the
// pollution, truncated), 8, 9, 10, 12, then 13-17 and 18-21.  The objectives
// compare lines 1-5, 6 (taxes), 8 (research), 9 (defence: the eighth),
// 10 (wages), 12, 13, 15, 14, 16, 17, 18 and 19, then lines 20 and 21
// against 100,000,000.  A state's weight is its last year's production; a
// country's figure its military force; the eight relation entries of a
// country are its treaty statuses; the player's countries' relation flags
// are their tRelation bytes toward it.  The leans start again from 0 at
// each evaluation.
#include "model/election.h"

#include <cmath>

#include "model/host.h"

namespace {

constexpr double OBJECTIF_FIXE = 100000000.0;

// A target is met when the current value lies within 10% of the saved one: for a saved 200,
// anything from 180 to 220 counts, and a saved 0 is met only by an exact 0.
bool Atteint(double actuel, double sauve) { return std::fabs(actuel - sauve) <= 0.1 * sauve; }

// tAvisGroupe: effect of each programme item on parties 0-2, religions 0-1.
constexpr int8_t tAvisGroupe[NB_PROGRAMME][5] = {
    {0, 1, 1, 0, 0},    {-1, 0, 1, -1, 0},  {-1, 1, 1, 0, 1},   {0, 1, 1, 1, -1},   {-1, 0, 1, 0, -1},
    {1, 0, -1, 1, -1},  {-1, -1, 0, -1, -1}, {1, 0, 0, 0, -1},  {-1, 1, 1, -1, -1}, {1, 0, -1, 1, 0},
    {1, -1, 1, 0, -1},  {1, 1, 0, 1, -1},   {1, 0, 0, 1, 0},    {1, 1, -1, 1, -1},  {1, -1, -1, -1, 1},
    {1, 1, -1, 0, 0},   {0, -1, 1, -1, 1},  {0, 1, 1, 1, -1},   {1, 0, -1, 1, -1},  {-1, 1, -1, 0, -1},
};

// Clamps an axis to the range -1 to 1 after the leans have been normalised and reduced.
float Borner(float x) { return x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x); }

// The programme the player sets in the election window.
const SBoutonElection* Programme() { return ModelHost().FenetreElection().BoutonsElectionsOnOff; }

}  // namespace

// --- snapshot and objectives ---

void CElection::Sauver(int acteur) {
  IElectionMonde& m = ElectionMonde();
  // The snapshot groups follow the programme lines named in the header, so Objectifs can pair each
  // current line with its saved slot.
  for (int i = 0; i < 6; ++i) tSauve1[i] = m.Programme(acteur, 1 + i);
  // The pollution line is truncated toward zero into an integer slot, so a later comparison
  // against it uses the whole part only.
  SauvePollution = static_cast<int32_t>(m.Programme(acteur, 7));
  const int g2[4] = {8, 9, 10, 12};
  for (int i = 0; i < 4; ++i) tSauve2[i] = m.Programme(acteur, g2[i]);
  for (int i = 0; i < 5; ++i) tSauve3[i] = m.Programme(acteur, 13 + i);
  for (int i = 0; i < 4; ++i) tSauve4[i] = m.Programme(acteur, 18 + i);
}

// Both entry points take the same snapshot of the record's own actor; ElectionExterne calls them
// on each held record just before evaluating it.
void CElection::BackupOldElecData() { Sauver(NumActeur); }
void CElection::BackupOldElecPaysData() { Sauver(NumActeur); }

float CElection::Objectifs(int acteur) {
  IElectionMonde& m = ElectionMonde();
  auto v = [&](int ligne) { return m.Programme(acteur, ligne); };
  int n = 0;
  // The first eight add 1 when met.
  const double premiers[8][2] = {
      {v(1), tSauve1[0]}, {v(2), tSauve1[1]}, {v(3), tSauve1[2]}, {v(4), tSauve1[3]},
      {v(5), tSauve1[4]}, {v(6), tSauve1[5]}, {v(8), tSauve2[0]}, {v(9), tSauve2[1]},
  };
  // Each of the first eight lines adds 1 when met and nothing otherwise, so this part contributes
  // 0 to 8.
  for (const auto& c : premiers) n += Atteint(c[0], c[1]) ? 1 : 0;
  const bool defense = Atteint(premiers[7][0], premiers[7][1]);
  ObjectifDefense = defense ? 1 : 0;
  // Then eleven more, the first of which only adds.
  const double suivants[11][2] = {
      {v(10), tSauve2[2]}, {v(12), tSauve2[3]}, {v(13), tSauve3[0]}, {v(15), tSauve3[2]},
      {v(14), tSauve3[1]}, {v(16), tSauve3[3]}, {v(17), tSauve3[4]}, {v(18), tSauve4[0]},
      {v(19), tSauve4[1]}, {v(20), OBJECTIF_FIXE}, {v(21), OBJECTIF_FIXE},
  };
  for (int i = 0; i < 11; ++i) {
    if (Atteint(suivants[i][0], suivants[i][1])) ++n;
    else if (i > 0) --n;
  }
  return static_cast<float>(n) * 0.01f;
}

float CElection::EvalObjectifs() { return Objectifs(NumActeur); }
float CElection::EvalObjectifsPays() { return Objectifs(NumActeur); }

// --- campaign ---

void CElection::RecupCampagne() {
  for (int i = 0; i < NB_PROGRAMME; ++i) {
    // Items 7 and 15 are not refreshed and keep whatever weight the record already held, whether
    // loaded or from an earlier run.
    if (i == 7 || i == 15) continue;
    int source = i;
    // Items 0-4 share the weight of button 0, and items 10-14 share that of button 10.
    if (i <= 4) source = 0;
    else if (i >= 10 && i <= 14) source = 10;
    tPoids[i] = static_cast<uint8_t>(Programme()[source].Poids);
  }
}

// For each item, its weight percent is multiplied by the absolute change, and the sum is scaled by
// 0.05. A result up to 0.1 is scaled by 0.05 again; anything larger is set to 0.1. Example: weight
// 50 with change 2 gives 1.0, then 0.05, then 0.0025.
float CElection::EvalCampagne() {
  RecupCampagne();
  double c = 0;
  for (int i = 0; i < NB_PROGRAMME; ++i) c += tPoids[i] * 0.01 * std::fabs(Programme()[i].Changement);
  c *= 0.05;
  if (c <= 0.1) c *= 0.05;
  else c = 0.1;
  ScoreCampagne = static_cast<float>(c);
  return ScoreCampagne;
}

// --- programme lean and representativeness ---

void CElection::EvalPolitique() {
  RecupCampagne();
  // Leans are reset first, so each evaluation depends only on the current programme.
  for (float& p : tPenchant) p = 0;
  for (int i = 0; i < NB_PROGRAMME; ++i) {
    const double c = Programme()[i].Changement;
    for (int k = 0; k < 5; ++k) tPenchant[k] += static_cast<float>(tAvisGroupe[i][k] * c * tPoids[i]);
  }
  // The three party leans are divided by the sum of their absolute values; when all are zero they
  // stay at zero.
  float s = std::fabs(tPenchant[0]) + std::fabs(tPenchant[1]) + std::fabs(tPenchant[2]);
  if (s != 0)
    for (int k = 0; k < 3; ++k) tPenchant[k] /= s;
  // The axis is party 2 minus party 0, pulled toward zero by half of a positive party 1 lean
  // without crossing zero. Example: leans -0.2, 0.4, 0.4 give an axis of 0.6, a pull of 0.2 and a
  // result of 0.4.
  float axe = tPenchant[2] - tPenchant[0];
  if (tPenchant[1] > 0) {
    const float d = tPenchant[1] * 0.5f;
    if (axe > 0) axe = axe > d ? axe - d : 0;
    else if (axe < 0) axe = -axe > d ? axe + d : 0;
  }
  AxePolitique = Borner(axe);
  s = std::fabs(tPenchant[3]) + std::fabs(tPenchant[4]);
  if (s != 0) {
    tPenchant[3] /= s;
    tPenchant[4] /= s;
  }
  AxeReligieux = Borner(tPenchant[4] - tPenchant[3]);
  // Party 0 is chosen only when it is strictly above both others, and a tie between 1 and 2 goes
  // to 1. The religion index is 3 or 4, with a tie going to 4; both are group numbers that Rapport
  // passes to Representativite.
  if (tPenchant[0] > tPenchant[1] && tPenchant[0] > tPenchant[2]) PartiProgramme = 0;
  else PartiProgramme = tPenchant[1] >= tPenchant[2] ? 1 : 2;
  ReligionProgramme = tPenchant[4] < tPenchant[3] ? 3 : 4;
}

namespace {
// Returns the share of the programme's party and religion groups within the total of all five
// groups' representativeness, or 0 when that total is not positive.
float Rapport(int acteur, int parti, int religion) {
  IElectionMonde& m = ElectionMonde();
  float total = 0;
  for (int g = 0; g < 5; ++g) total += m.Representativite(acteur, g);
  if (total <= 0) return 0;
  return (m.Representativite(acteur, parti) + m.Representativite(acteur, religion)) / total;
}
}  // namespace

float CElection::EvalRepresentativite() {
  EvalPolitique();
  PartiAuPouvoir = ElectionMonde().Politique(NumActeur);
  float r = Rapport(NumActeur, PartiProgramme, ReligionProgramme);
  // Only an outside election, after the first term, whose programme party differs from the party
  // in power loses 0.1.
  if (!PremierMandat && Externe && PartiProgramme != PartiAuPouvoir) r -= 0.1f;
  Score = r;
  return r;
}

float CElection::EvalRepresentativitePays() {
  EvalPolitique();
  Score = Rapport(NumActeur, PartiProgramme, ReligionProgramme);
  return Score;
}

// --- the two evaluations ---

int CElection::Noter(float total) {
  // Score is overwritten with the final total, replacing the representativeness value stored just
  // before.
  Score = total;
  return total >= SEUIL_ELECTION ? 1 : 0;
}

// PremierMandat is read by the representativeness step before it is cleared, so the first-term
// case skips both the objectives and the 0.1 penalty. Clearing Election_On lets a later RunAn open
// the next window.
int CElection::ElectionInterne() {
  Externe = 0;
  EvalCampagne();
  // A change of 10 or more on item 8 marks a defence increase.
  DefensePlus = Programme()[8].Changement >= 10.0 ? 1 : 0;
  if (PremierMandat) {
    ScoreObjectifs = 0;
    ObjectifDefense = 1;
  } else {
    ScoreObjectifs = EstPays() ? EvalObjectifsPays() : EvalObjectifs();
  }
  const float rep = EstPays() ? EvalRepresentativitePays() : EvalRepresentativite();
  ModelHost().Update_Dispo_info();
  PremierMandat = 0;
  ModelHost().FenetreElection().Election_On = 0;
  return Noter(ScoreObjectifs + ScoreCampagne + rep);
}

int CElection::ElectionExterne() {
  // Both counters get a free term, but ResetPeriodeElectoral then sets Blocage to DUREE_MANDAT on
  // records 0-34, overwriting this record's value unless it is the last one.
  Duree = Blocage = GetNewDuree();
  Externe = 1;
  EvalCampagne();
  float somme = 0;
  int n = 0;
  if (EstPays()) {
    for (int p = 0; p < NB_PAYS; ++p) {
      CElection* e = ptElection[ACTEUR_PAYS + p];
      if (!tPaysJoueur[p] || !e) continue;
      e->BackupOldElecPaysData();
      somme += e->EvalObjectifsPays();
      ++n;
    }
  } else {
    const int pays = GetPaysEtat(static_cast<unsigned char>(NumActeur));
    if (pays < NB_PAYS)
      for (int s = tNumEtat[pays][0]; s <= tNumEtat[pays][1]; ++s) {
        CElection* e = ptElection[s];
        if (!tEtatJoueur[s] || !e) continue;
        e->BackupOldElecData();
        somme += e->EvalObjectifs();
        ++n;
      }
  }
  // Objectives are averaged over the held records evaluated; with none held, they count as 0.
  ScoreObjectifs = n ? somme / static_cast<float>(n) : 0.0f;
  const float rep = EstPays() ? EvalRepresentativitePays() : EvalRepresentativite();
  ResetPeriodeElectoral();
  ModelHost().Update_Dispo_info();
  return Noter(ScoreObjectifs + ScoreCampagne + rep);
}

// --- can an outside election be called? ---

int CElection::IsElectionPossible() const {
  IElectionMonde& m = ElectionMonde();
  if (Blocage != 0) return 2;
  if (!EstPays()) {
    const int s = NumActeur;
    if (s < 0 || s >= NB_ETATS) return 2;
    // A state qualifies only if it lies in the player's first country, is not held, and the player
    // is not president.
    if (GetPaysEtat(static_cast<unsigned char>(s)) != FirstPaysJoueur || bPresident || tEtatJoueur[s]) return 2;
    double tenus = 0;
    for (int e = 0; e < NB_ETATS; ++e)
      if (tEtatJoueur[e]) tenus += m.PoidsEtat(e);
    return m.PoidsEtat(s) <= tenus ? 0 : 2;
  }
  const int n = NumActeur - ACTEUR_PAYS;
  if (n >= NB_PAYS || tPaysJoueur[n] || !bPresident) return 2;
  int pairs = 0, impairs = 0;
  for (int k = 0; k < NB_TRAITES; ++k)
    if (tTraiteStatus[n][k] == 1) ++(k % 2 == 0 ? pairs : impairs);
  if (pairs < 2 || impairs < 1) return 2;
  float somme = 0;
  int tenus = 0;
  for (int p = 0; p < NB_PAYS; ++p) {
    if (!tPaysJoueur[p]) continue;
    // Every held country must have relation 0 toward it.
    if (m.RelationPays(p, n) != 0) return 2;
    somme += m.FigurePays(p);
    ++tenus;
  }
  if (!tenus) return 2;
  // The country's figure must be at most 1.5 times the held countries' average. Held figures of
  // 100 and 200 give an average of 150 and a limit of 225.
  return m.FigurePays(n) <= 1.5f * somme / static_cast<float>(tenus) ? 0 : 2;
}
