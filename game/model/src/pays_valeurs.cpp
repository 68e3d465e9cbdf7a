// CPays: getters over the states, the advisers' country subjects and the
// election-programme values.
#include <algorithm>

#include "model/horloge.h"
#include "model/pays.h"
#include "model/recherche.h"

// This returns the largest state population, not the sum. Each value is clamped into uint32: zero
// or less gives 0, and 4294967295 or more gives 0xFFFFFFFF.
uint32_t CPays::GetMustPopulation() const {
  uint32_t max = 0;
  for (int e = PremierEtat; e <= DernierEtat; ++e) {
    double p = PaysEtats().Personnes(e);
    uint32_t n = p > 0 ? (p < 4294967295.0 ? static_cast<uint32_t>(p) : 0xFFFFFFFFu) : 0;
    max = std::max(max, n);
  }
  return max;
}

uint32_t CPays::GetMustNbGens(int categorie) const {
  uint32_t max = 0;
  for (int e = PremierEtat; e <= DernierEtat; ++e) max = std::max(max, PaysEtats().GetNbGens(e, categorie));
  return max;
}

// Mean morale over the states, or 0 when the range is empty.
float CPays::GetMoral() const {
  float s = 0;
  int n = 0;
  for (int e = PremierEtat; e <= DernierEtat; ++e, ++n) s += PaysEtats().GetMoral(e);
  return n ? s / static_cast<float>(n) : 0.0f;
}

double CPays::GetProdRecherche() const {
  double s = 0;
  for (int e = PremierEtat; e <= DernierEtat; ++e) s += PaysEtats().EtatProdRecherche(e);
  return s;
}

// This returns the largest research production among existing countries. The premier flag lets the
// first country set max even when its value is negative. With no country at all, the result is 0.
double CPays::GetMustProdRech() {
  double max = 0;
  bool premier = true;
  for (CPays* p : ptPays) {
    if (!p) continue;
    double v = p->GetProdRecherche();
    if (premier || v > max) max = v;
    premier = false;
  }
  return max;
}

float CPays::GetForceEspion() const {
  float s = 0;
  int n = 0;
  for (int e = PremierEtat; e <= DernierEtat; ++e, ++n) s += PaysEtats().EtatForceEspion(e);
  return n ? s / static_cast<float>(n) : 0.0f;
}

// This returns the state with the largest count × efficiency for the arm. Ties keep the earlier
// state. If no value is above 0, the result is PremierEtat.
int CPays::GetMustEtatMilitaire(int arme) const {
  IPaysEtats& etats = PaysEtats();
  int meilleur = PremierEtat;
  float max = 0;
  for (int e = PremierEtat; e <= DernierEtat; ++e) {
    float v = etats.EtatNbConst(e, arme) * etats.EtatEfficaciteConst(e, arme);
    if (v > max) {
      max = v;
      meilleur = e;
    }
  }
  return meilleur;
}

float CPays::GetForceMilitaire() const {
  IPaysEtats& etats = PaysEtats();
  // The bonus of the country's research, the same for the bases of every
  // state.
  const int r = RechercheDuPays(NumPays);
  // The factor starts at 1.05 or 1.0 and then adds 0.1, 0.1 and 0.2 for the three other
  // inventions. All four applied give 1.45, which scales each state's three-arm force.
  float f = etats.StatutInvention(r, 1) == INV_APPLIQUEE ? 1.05f : 1.0f;
  if (etats.StatutInvention(r, 24) == INV_APPLIQUEE) f += 0.1f;
  if (etats.StatutInvention(r, 37) == INV_APPLIQUEE) f += 0.1f;
  if (etats.StatutInvention(r, 46) == INV_APPLIQUEE) f += 0.2f;
  float total = 0;
  for (int e = PremierEtat; e <= DernierEtat; ++e) {
    float force = 0;
    for (int k = 0; k < 3; ++k) force += etats.EtatNbConst(e, k) * etats.EtatEfficaciteConst(e, k);
    total += force * f;
  }
  return total;
}

float CPays::GetOrientationPolitique() const {
  return PaysEtats().ElectionOrientation(ACTEUR_PAYS + NumPays, 0);
}
float CPays::GetOrientationReligieuse() const {
  return PaysEtats().ElectionOrientation(ACTEUR_PAYS + NumPays, 1);
}

// --- advisers' country subjects ---

float CPays::GetValeurSujet(UIdSujet sujet) {
  // The low byte is the subject number, and bits 10..12 are the class. For example, 0x1402 gives n
  // = 2 and c = 5: the attack subject aimed at country 1.
  const int n = sujet & 0xFF;
  const int c = (sujet >> 10) & 7;
  IPaysEtats& etats = PaysEtats();
  auto autre = [&](int k) { return k != NumPays; };
  if (c == 0) {
    // Subjects 19..23 map to conflict slots 0..4. Bit 4 is reported once and cleared, so the next
    // call returns 0.
    if (n >= 19 && n <= 23) {
      SConflit& k = tConflit[n - 19];
      if (k.Flags & 4) {
        k.Flags &= ~4;
        return 1.0f;
      }
    }
    return 0.0f;
  }
  if (c != 5) return 0.0f;
  // An attack on country n-1 is advised only if the target exists and is not a player, no war is
  // in progress, no player country is stronger than this one, and this one is stronger than the
  // target.
  if (n >= 1 && n <= 5) {
    int k = n - 1;
    if (tPaysJoueur[k] || GuerreEnCours || !ptPays[k]) return 0.0f;
    float force = GetForceMilitaire();
    for (int j = 0; j < NB_PAYS; ++j)
      if (tPaysJoueur[j] && ptPays[j] && ptPays[j]->GetForceMilitaire() > force) return 0.0f;
    return force > ptPays[k]->GetForceMilitaire() ? 1.0f : 0.0f;
  }
  if (n >= 6 && n <= 10) {
    int k = n - 6;
    // Theft is advised only while no spy operation of kind 0 is running, the target has a new
    // patent, and this country's own research has the invention either not started or still in
    // research.
    if (tPaysJoueur[k] || !autre(k) || etats.StatutOperationEspion(NumPays, 0) != 0) return 0.0f;
    int brevet = etats.NouveauBrevet(RechercheDuPays(k));
    if (brevet < 0) return 0.0f;
    int statut = etats.StatutInvention(RechercheDuPays(NumPays), brevet);
    return statut == INV_NON || statut == INV_RECHERCHE ? 1.0f : 0.0f;
  }
  if (n >= 11 && n <= 15) {
    int k = n - 11;
    if (tPaysJoueur[k] || !autre(k) || etats.StatutOperationEspion(NumPays, 1) != 0) return 0.0f;
    // This gives 1 unless all five low bits of the relation with country k are set.
    return (tRelation[k] & 0x1F) != 0x1F ? 1.0f : 0.0f;
  }
  if (n >= 16 && n <= 20) {
    int k = n - 16;
    // This gives 1 in months 1 and 7 while country k is at war with this one.
    return (cHorloge.Mois == 1 || cHorloge.Mois == 7) && autre(k) && tGuerre[k] ? 1.0f : 0.0f;
  }
  if (n >= 21 && n <= 25) {
    int k = n - 21;
    return autre(k) && (tConflit[k].Flags & 2) ? 1.0f : 0.0f;
  }
  // Subject 26 always gives 1, and any other number gives 0.
  return n == 26 ? 1.0f : 0.0f;
}

// --- election-programme values ---

double CPays::SommeCompta(double (*f)(const CCompta&)) const {
  double s = 0;
  for (int e = PremierEtat; e <= DernierEtat; ++e)
    if (const CCompta* c = PaysEtats().Compta(e)) s += f(*c);
  return s;
}

// The value is stored in tElec[slot] and returned. When facteur is set, it is first scaled by 1 +
// x: 200 with x = 0.1 gives 220.
double CPays::Elec(int slot, double valeur, float x, bool facteur) {
  if (facteur) valeur *= 1.0 + static_cast<double>(x);
  tElec[slot] = valeur;
  return valeur;
}

namespace {
template <int De, int A>
double Produits(const CCompta& c) {
  double s = 0;
  for (int g = De; g <= A; ++g) s += c.tProduitAn[g];
  return s;
}
}  // namespace

double CPays::GetElecProductionStart(float x) { return Elec(0, SommeCompta(Produits<0, 10>), x, false); }
// Slot 1 sums slots 2..5 as last stored. Those four getters must run first, or stale values are
// added. Slot 12 depends on slots 13..17 in the same way.
double CPays::GetElecProduction(float x) { return Elec(1, tElec[2] + tElec[3] + tElec[4] + tElec[5], x, false); }
double CPays::GetElecProdResNat(float x) { return Elec(2, SommeCompta(Produits<0, 3>), x, true); }
double CPays::GetElecProdAgr(float x) { return Elec(3, SommeCompta(Produits<4, 6>), x, true); }
double CPays::GetElecProdIndu(float x) { return Elec(4, SommeCompta(Produits<8, 10>), x, true); }
double CPays::GetElecProdEner(float x) { return Elec(5, SommeCompta(Produits<7, 7>), x, true); }
double CPays::GetElecTaxes(float x) {
  return Elec(6, SommeCompta([](const CCompta& c) { return c.ImpotsAn; }), x, true);
}
// This uses the integer mean that RunAn leaves in PollutionVilles.
double CPays::GetElecPollution(float x) { return Elec(7, PollutionVilles, x, true); }
double CPays::GetElecRecherche(float x) {
  return Elec(8, SommeCompta([](const CCompta& c) { return c.BudgetRecherche; }), x, true);
}
double CPays::GetElecDefense(float x) {
  return Elec(9, SommeCompta([](const CCompta& c) { return c.tBudgetAn[0] + c.tBudgetAn[1] + c.tBudgetAn[2]; }), x,
              true);
}
double CPays::GetElecSalaires(float x) {
  double s = 0;
  for (int e = PremierEtat; e <= DernierEtat; ++e) s += PaysEtats().SalairesAn(e);
  return Elec(10, s, x, true);
}
double CPays::GetElecVillesStart(float x) {
  return Elec(11, SommeCompta([](const CCompta& c) {
                double s = 0;
                for (double v : c.tDepenseServices) s += v;
                return s;
              }),
              x, false);
}
double CPays::GetElecVilles(float x) {
  return Elec(12, tElec[13] + tElec[15] + tElec[14] + tElec[16] + tElec[17], x, false);
}
double CPays::GetElecSante(float x) {
  return Elec(13, SommeCompta([](const CCompta& c) { return c.tDepenseServices[0]; }), x, true);
}
double CPays::GetElecCulture(float x) {
  return Elec(14, SommeCompta([](const CCompta& c) { return c.tDepenseServices[1]; }), x, true);
}
double CPays::GetElecEducation(float x) {
  return Elec(15, SommeCompta([](const CCompta& c) { return c.tDepenseServices[2]; }), x, true);
}
double CPays::GetElecAdministration(float x) {
  return Elec(16, SommeCompta([](const CCompta& c) { return c.tDepenseServices[3]; }), x, true);
}
double CPays::GetElecInfrastructures(float x) {
  return Elec(17, SommeCompta([](const CCompta& c) { return c.tDepenseServices[4]; }), x, true);
}
double CPays::GetElecDemographie(float x) { return Elec(18, Population, x, true); }
double CPays::GetElecImportExport(float x) {
  return Elec(19, SommeCompta([](const CCompta& c) { return c.ExportAnnee - c.ImportAnnee; }), x, true);
}
double CPays::GetElecBudgetEtat(float x) {
  return Elec(20, SommeCompta([](const CCompta& c) { return c.DepensesAn; }), x, true);
}
// This is 100000 per state, so 3 states give 300000 before scaling.
double CPays::GetElecDette(float x) { return Elec(21, 100000.0 * (DernierEtat - PremierEtat + 1), x, true); }
