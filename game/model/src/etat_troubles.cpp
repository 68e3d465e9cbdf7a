// CEtat's unrest (strikes, demonstrations, riots) and the figures of the
// adviser subjects (GetValeurSujet).
//
// Numbers whose figure is ours to choose:
// - Group 0: 9-14 the population record (persons, morale, performance,
//   unemployment factor, unemployed, mean wage); 19-26 give 1 when the
//   claimants' party (CRevendicateur::GetPolitique) is not the first
//   minister's, else 0.
// - Subjects 15 and 16 compare the research spending with the share of the
//   year gone by: q = (month + 1) / 12 as a fraction (in whole numbers q
//   is 0 from January to November, and the raw spending would be compared
//   with the threshold).
// - Group 2, 12-21: persons, morale, performance, unemployment factor,
//   then the persons of categories 0-5.
#include <algorithm>

#include "model/etat.h"
#include "model/horloge.h"
#include "model/journal.h"
#include "model/monde.h"

void CEtat::NewGreve(float niveau) { Greve = LoiEnVigueur(53) ? 0.0f : std::max(Greve, niveau); }
void CEtat::NewManif(float niveau) { Manif = LoiEnVigueur(53) ? 0.0f : std::max(Manif, niveau); }
void CEtat::NewEmeute(float niveau) {
  if (LoiEnVigueur(53)) {
    Emeute = 0;
    return;
  }
  Emeute = std::max(Emeute, niveau);
  if (Emeute > 0.2f) cJournal.AddNewTelex(54, NumEtat, "", 0);
}

namespace {
float ValeurLoiSujet(const CEtat& e, int n) {
  if (n >= 55 && n <= 59) return e.Loi(n - 55);
  if (n >= 60 && n <= 65) return e.Loi(n - 60 + 22);
  if (n >= 66 && n <= 83) return e.Loi(n - 66 + 44);
  if (n >= 84 && n <= 90) return e.Loi(n - 84 + 66);
  if (n >= 91) return e.Loi(n - 86);
  return 0;
}
}  // namespace

float CEtat::GetValeurSujet(int sujet) {
  const int g = GroupeSujet(sujet), n = NumeroSujet(sujet);
  if (!pGens || !pCompta) return 0;
  if (g == 0) {
    static const int cat[6] = {0, 3, 4, 5, 2, 6};
    if (n == 1) return static_cast<float>(pCompta->GetDeficit());
    if (n == 2) return Emeute;
    if (n >= 3 && n <= 8) return tEmploi[cat[n - 3]].Part;
    if (n >= 9 && n <= 14) return ValeurPopulation(n - 9);
    if (n == 15 || n == 16) {
      const double q = (std::clamp(cHorloge.Mois, 0, 11) + 1) / 12.0;
      const double div = q * pCompta->BudgetRecherche;
      const double dep = pCompta->tDepense[14];
      return static_cast<float>(div != 0 ? dep / div : dep);
    }
    if (n == 17 || n == 18) return static_cast<float>(pCompta->tDepense[11] + pCompta->tDepense[12] + pCompta->tDepense[13]);
    // The claimants' party against the first minister's.
    if (n >= 19 && n <= 26) {
      IModelMonde& m = ModelMonde();
      return m.PolitiqueRevendicateur(NumEtat) != m.PolitiqueGouvernement(NumEtat) ? 1.0f : 0.0f;
    }
    return 0;
  }
  if (g == 2) return ValeurSujetEtat(n);
  if (g == 3) {
    static const int cat[6] = {6, 2, 5, 3, 4, 0};
    static const int prod[4] = {1, 0, 2, 3};
    if (n == 1) return pCompta->GetRapportProduit(NB_PRODUITS);  // the mean of the 11
    if (n == 2) return ValeurPopulation(0);
    if (n >= 3 && n <= 6) return pCompta->tSatisfaction[prod[n - 3]];
    if (n >= 7 && n <= 12) return tEmploi[cat[n - 7]].Part;
    if (n == 13) return GetFourniBat(13);
    if (n == 14) return GetFourniBat(15);
    if (n == 15) return GetFourniBat(14);
    if (n == 16) return Greve;
    if (n > 16) return ValeurSujetEtat(n);
  }
  return 0;
}

// Figures of the population record: persons, morale, performance,
// unemployment factor, unemployed, mean wage.
float CEtat::ValeurPopulation(int k) {
  switch (k) {
    case 0: return static_cast<float>(pGens->NbPersTot);
    case 1: return pGens->GetMoral();
    case 2: return pGens->GetPerformance();
    case 3: return pGens->GetFCChomage();
    case 4: {
      double s = 0;
      for (int c = 0; c < NB_CATEGORIES; ++c) s += pGens->GetNbChomeur(c);
      return static_cast<float>(s);
    }
    default: return static_cast<float>(GetSalaireMoyen());
  }
}

// The table of values of group 2 (group 3 reads it above 16).
float CEtat::ValeurSujetEtat(int n) {
  static const int bat[8] = {10, 9, 6, 11, 7, 8, 12, 0};
  if (n >= 28 && n <= 54) return static_cast<float>(GetNbChantierExplo((n - 28) * 4));
  if (n >= 55) return ValeurLoiSujet(*this, n);
  switch (n) {
    case 0: return TauxImpot;
    case 1: return TVA;
    case 2: return static_cast<float>(GetSalaireMoyen());
    case 3: return ValeurPopulation(4);
    case 12: case 13: case 14: case 15: return ValeurPopulation(n - 12);
    case 16: case 17: case 18: case 19: case 20: case 21: return static_cast<float>(GetNbGens(n - 16));
    case 22: return static_cast<float>(PollutionVilles);
    case 23: return PollutionParParcelle;
    case 24: case 25: case 26: return tChiffresRegion[n - 24];
    case 27: {
      const int p = ModelMonde().PolitiqueRevendicateur(NumEtat);
      return p < 0 ? -1.0f : static_cast<float>(p);
    }
    default: return n >= 4 && n <= 11 ? GetFourniBat(bat[n - 4]) : 0.0f;
  }
}
