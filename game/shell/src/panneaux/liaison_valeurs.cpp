// Binding callbacks: displayed values and slider write-back.
#include <algorithm>
#include <cmath>

#include "liaison_interne.h"
#include "model/banque.h"
#include "model/election.h"
#include "model/etat_terres.h"
#include "model/lois.h"
#include "model/monde_classe.h"
#include "model/presidence.h"
#include "model/recherche.h"
#include "platform/dsound_device.h"
#include "platform/music.h"
#include "platform/tablelong.h"
#include "shell/actions_jeu.h"
#include "shell/codes_liaison.h"
#include "shell/etat_panneaux.h"
#include "shell/globals.h"
#include "shell/kvapp.h"
#include "shell/liaison.h"

using namespace liaison;

namespace {

// The country a market page shows: the treaty partner of the page, or the
// selected country (the country's own market page).
int PaysMarche() {
  const int p = PartenairePage(NumHWinTrans);
  if (p >= 0) return p;
  return NumPaysSelect >= 0 && NumPaysSelect < NB_PAYS ? NumPaysSelect : -1;
}

// The selling country of the market pages: the selected state's, else the
// player's first.
int Vendeur() {
  if (NumEtatSelect >= 0 && NumEtatSelect < NB_ETATS) return tPaysEtat[NumEtatSelect];
  return FirstPaysJoueur >= 0 && FirstPaysJoueur < NB_PAYS ? FirstPaysJoueur : 0;
}

// The sale factor of product g to buyer b (cBanque.tCoef, seller row,
// buyer column; 0: no sale).  A country does not buy from itself: toward
// the seller's own country or one the player holds, the factor is the one
// toward the world, the countries the player does not hold (their mean).
bool VersLeMonde(int s, int b) { return b == s || tPaysJoueur[b]; }
double FacteurVente(int g, int b) {
  const int s = Vendeur();
  if (!VersLeMonde(s, b)) return cBanque.tCoef[g][s][b];
  double somme = 0;
  int n = 0;
  for (int a = 0; a < NB_PAYS; ++a) {
    if (VersLeMonde(s, a)) continue;
    somme += cBanque.tCoef[g][s][a];
    ++n;
  }
  return n ? somme / n : 0;
}
// Written for the seller and every country the player holds.
void SetFacteurVente(int g, int b, float f) {
  const int vendeur = Vendeur();
  const bool monde = VersLeMonde(vendeur, b);
  for (int s = 0; s < NB_PAYS; ++s) {
    if (s != vendeur && !tPaysJoueur[s]) continue;
    for (int a = 0; a < NB_PAYS; ++a)
      if (monde ? !VersLeMonde(s, a) : a == b && a != s) cBanque.tCoef[g][s][a] = f;
  }
}

// The slider of a country's Commerce page (code 0x92): every country the
// player holds sells good g to the selected country b at this factor.  A
// country never sells to itself: on a held country's own page its own
// factor stays as it is (the slider then moves only the player's other
// countries' factors, none for a governor).
double FacteurJoueurVers(int g, int b) {
  for (int c = 0; c < NB_PAYS; ++c)
    if (tPaysJoueur[c] && c != b) return cBanque.tCoef[g][c][b];
  return 0;
}
void SetFacteurJoueurVers(int g, int b, float f) {
  for (int c = 0; c < NB_PAYS; ++c)
    if (tPaysJoueur[c] && c != b) cBanque.tCoef[g][c][b] = f;
}

// The world's sums over the player's states, totals 5 to 19.
using FMonde = double (CMonde::*)() const;
constexpr FMonde kTotaux[15] = {&CMonde::GetTaxesTotJoueur,          &CMonde::GetPolluTotJoueur,
                                &CMonde::GetRechercheTotJoueur,      &CMonde::GetDefenseTotJoueur,
                                &CMonde::GetSalairesTotJoueur,       &CMonde::GetVillesTotJoueur,
                                &CMonde::GetSanteTotJoueur,          &CMonde::GetEducationTotJoueur,
                                &CMonde::GetCultureTotJoueur,        &CMonde::GetAdministrationTotJoueur,
                                &CMonde::GetInfrastructuresTotJoueur, &CMonde::GetDemographieTotJoueur,
                                &CMonde::GetImportExportTotJoueur,   &CMonde::GetBudgetEtatTotJoueur,
                                &CMonde::GetDetteTotJoueur};

}  // namespace

// The player's world total i, signed: the value of last year's production
// of the player's states (0 all, 1 raw materials, 2 farming, 3 industry
// and arms, 4 energy: a sum of quantities would add barrels to tonnes),
// then the world's sums over the player's states.
double liaison::TotalJoueur(int i) {
  if (!pMonde || i < 0 || i >= 20) return 0;
  if (i <= 4) {
    static const int secteurs[5][2] = {{-1, -1}, {0, 0}, {1, 1}, {3, 4}, {2, 2}};
    double v = 0;
    for (int e = 0; e < NB_ETATS; ++e)
      if (tEtatJoueur[e] && ptEtat[e] && ptEtat[e]->Compta()) {
        const CCompta& c = *ptEtat[e]->Compta();
        v += ValeurProduite(c, secteurs[i][0]);
        if (secteurs[i][1] != secteurs[i][0]) v += ValeurProduite(c, secteurs[i][1]);
      }
    return v;
  }
  return Fini((pMonde->*kTotaux[i - 5])());
}

namespace {

template <class T, class C>
double Elec(T& x, int i, C c) {
  switch (i) {
    case 0: return x.GetElecProduction(c);
    case 1: return x.GetElecProdResNat(c);
    case 2: return x.GetElecProdAgr(c);
    case 3: return x.GetElecProdIndu(c);
    case 4: return x.GetElecProdEner(c);
    case 5: return x.GetElecTaxes(c);
    case 6: return x.GetElecPollution(c);
    case 7: return x.GetElecRecherche(c);
    case 8: return x.GetElecDefense(c);
    case 9: return x.GetElecSalaires(c);
    case 10: return x.GetElecVilles(c);
    case 11: return x.GetElecSante(c);
    case 12: return x.GetElecEducation(c);
    case 13: return x.GetElecCulture(c);
    case 14: return x.GetElecAdministration(c);
    case 15: return x.GetElecInfrastructures(c);
    case 16: return x.GetElecDemographie(c);
    case 17: return x.GetElecImportExport(c);
    case 18: return x.GetElecBudgetEtat(c);
    case 19: return x.GetElecDette(c);
    default: return 0;
  }
}

}  // namespace

// Election score line i, signed, for the programme as proposed (lines 0
// and 10 are given no change).
double liaison::ScoreElecSigne(int i) {
  if (i < 0 || i >= NB_PROGRAMME) return 0;
  const double c = (i == 0 || i == 10) ? 0.0 : 0.01 * BoutonsElectionsOnOff[i].Changement;
  if (bPresident) {
    CPays* p = PaysSel();
    return p ? Fini(Elec(*p, i, static_cast<float>(c))) : 0;
  }
  CEtat* e = EtatSel();
  return e ? Fini(Elec(*e, i, c)) : 0;
}

namespace {

double ScoreElec(int i) {
  const double v = ScoreElecSigne(i);
  return (i <= 4 || i == 17 || i == 18) ? std::fabs(v) : v;
}

// A budget area's floats, the one in force first: health, culture,
// education, administration, infrastructures (the wanted factor of their
// public-building kind: 1.0 for the usual effort), defence (the state's
// defence factor and its start copy, which the year end puts back in
// force), research (the four domain weights), cities (the wanted factors of
// the other building kinds); the secret services (the spy force and next
// year's, which the year end puts in force).
constexpr int kGenresServices[5] = {6, 8, 0, 12, 13};

struct ZoneBudget {
  float* f[NB_BATIMENTS] = {};
  int n = 0;
  void Ajouter(float* x) { f[n++] = x; }
};

bool GenreService(int genre) {
  for (int g : kGenresServices)
    if (g == genre) return true;
  return false;
}

ZoneBudget Zone(CEtat& e, int i) {
  ZoneBudget z;
  switch (i) {
    case 0: case 1: case 2: case 3: case 4: z.Ajouter(&e.tFacteurBatVoulu[kGenresServices[i]]); break;
    case 5: z.Ajouter(&e.tFacteurProd[24]); z.Ajouter(&e.tFacteurProdDebut[24]); break;
    case 6: for (float& x : e.tCurseurRecherche) z.Ajouter(&x); break;
    case 7:
      for (int k = 0; k < NB_BATIMENTS; ++k)
        if (!GenreService(k)) z.Ajouter(&e.tFacteurBatVoulu[k]);
      break;
    case 8: z.Ajouter(&e.Coef874); z.Ajouter(&e.Coef878); break;
    default: break;
  }
  return z;
}

// People of the selected state by age band, hired and unemployed.
double Ages(int i) {
  CGens* g = GensSel();
  if (!g) return 0;
  static const int bandes[10][2] = {{0, 19}, {20, 39}, {40, 59}, {60, 79}, {80, 200}, {0, 200},
                                    {0, 0},  {0, 0},   {0, 14},  {15, 64}};
  if (i == 6) {
    double n = g->GetNbEmbauche(0);
    for (int c = 2; c < NB_CATEGORIES; ++c) n += g->GetNbEmbauche(c);
    return n;
  }
  if (i == 7) {  // the same categories as the hired (category 0 counts 1 with it)
    double n = g->GetNbChomeur(0);
    for (int c = 2; c < NB_CATEGORIES; ++c) n += g->GetNbChomeur(c);
    return n;
  }
  if (i < 0 || i > 9) return 0;
  return Fini(g->GetNbPersAge(bandes[i][0], bandes[i][1]));
}

// Rank (1 the best) of the selected state among the player's states.
double Classement(int i) {
  if (NumEtatSelect < 0 || NumEtatSelect >= NB_ETATS || !ptEtat[NumEtatSelect]) return 0;
  const int garde = NumEtatSelect;
  auto mesure = [i](int e) -> double {
    CEtat* s = ptEtat[e];
    if (!s || !s->Gens()) return 0;
    switch (i) {
      case 0: return s->Gens()->NbPersTot;
      case 1: return -s->Gens()->GetFCChomage();
      case 2: return ptRecherche[e] ? ptRecherche[e]->GetNivRecherche() : 0.0;
      case 3: return s->Compta() ? s->Compta()->Solde : 0.0;
      case 4: return -s->Pollution;
      default: return s->Gens()->GetMoral();
    }
  };
  const double moi = mesure(garde);
  int rang = 1;
  for (int e = 0; e < NB_ETATS; ++e)
    if (e != garde && tEtatJoueur[e] && mesure(e) > moi) ++rang;
  NumEtatSelect = garde;
  return rang;
}

}  // namespace

int32_t AttenuationMusique(int32_t volume) {
  if (volume <= 0) return -10000;
  return std::clamp((Max_Volume - volume) * -200, -10000, 0);
}

namespace {

// A state's figure of its accounts in thousands: the k-th state of the
// selected country.
double MilliersCompteEtat(int k, double CCompta::*figure) {
  CEtat* s = EtatK(k);
  return s && s->Compta() ? Fini(0.001 * (s->Compta()->*figure)) : 0;
}

// The world total i as shown: the production values unsigned.
double TotalJoueurAffiche(int i) {
  const double v = TotalJoueur(i);
  return (i <= 4 || i == 18) ? std::fabs(v) : v;
}

// The political (0) or religious (1) lean of the selection, 0 to 200.
double Orientation(CEtat* e, int i) {
  double o = 0;
  if (bPresident) {
    if (CPays* p = PaysSel()) o = i == 0 ? p->GetOrientationPolitique() : p->GetOrientationReligieuse();
  } else if (e) {
    o = i == 0 ? e->GetOrientationPolitique() : e->GetOrientationReligieuse();
  }
  return 100 + 100 * o;
}

// The selected state's rates in percent: taxes, the production factors of
// the three services, the research domains' shares, the sectors'
// productivity, the cursor city's rating, the factors at the year's start.
double Taux(CEtat* e, int i) {
  if (!e) return 0;
  switch (i) {
    case 0: return 100.0 * e->TauxImpot;
    case 1: return 100.0 * e->TauxImpotAn;
    case 2: return 100.0 * e->TVA;
    case 3: case 4: case 5: return 100.0 * e->tFacteurProd[27 - (i - 3)];
    case 6: case 7: case 8: case 9: return 100.0 * e->tCurseurRecherche[i - 6];
    case 19: case 20: case 21: case 22: return Fini(100.0 * e->GetProductivite(i - 19));
    case 23: {  // the cursor city's rating (its equipment, at most 70)
      CVille v;
      return VilleCour(&v) ? v.tChiffres[0] & 0xFF : 0;
    }
    default:
      return i >= 24 && i - 24 < NB_FACTEURS_PROD ? 100.0 * e->tFacteurProdDebut[i - 24] : 0;
  }
}

// The Commerce page's factor of good i toward the selected country.
double FacteurPageCommerce(int i) {
  const int p = NumPaysSelect;
  return i < NB_PRODUITS && p >= 0 && p < NB_PAYS ? 100.0 * FacteurJoueurVers(i, p) : 0;
}

// The selected accounts' products of the year so far, then their items.
double TableCompte(int i) {
  CCompta* c = ComptaSel();
  if (!c) return 0;
  if (i < NB_PRODUITS) return Fini(c->tProduit[i]);  // this year so far
  return i - NB_PRODUITS < NB_POSTES ? Fini(c->tDepense[i - NB_PRODUITS]) : 0;
}

// The parcel under the cursor: its city's or exploitation's record.
double ParcelleCourante() {
  if (!pEtatCour || !pEtatCour->Exploitations()) return 0;
  const int32_t* r = pEtatCour->Exploitations()->GetItem(NumParcCour, 0);
  return r && pEtatCour->Exploitations()->GetRecordLength() > 3 ? r[3] : 0;
}

// The selected state's pollution, what was taken off this year and what
// was made; past 2, the cursor parcel's figure.
double Pollution(CEtat* e, int i) {
  if (!e) return 0;
  if (i == 0) return Fini(e->Pollution);
  if (i == 1) return Fini(e->PollutionOteeAn);
  if (i == 2) return Fini(e->PollutionAn);
  return ParcelleCourante();
}

// 0 the selection (a country at country level, else a state), 1 + p
// country p.
double NiveauRecherche(int i) {
  if (i > 0) return Fini(CalcNivRecherche(i - 1));
  return Fini(Niveau <= 1 ? CalcNivRecherche(NumPaysSelect) : CalcNivRechercheEtat(NumEtatSelect));
}

// 0 the people of the selected country's states, else the cursor city's.
double SommePays(CEtat* e, int i) {
  if (i == 0) {
    double n = 0;
    for (int k = 0; k < NbEtatsPays(); ++k)
      if (CEtat* s = EtatK(k); s && s->Gens()) n += s->Gens()->NbPersTot;
    return n;
  }
  CVille v;
  return VilleCour(&v) && e ? Fini(1000.0 * e->HabitantsVille(v)) : 0;
}

// A budget area's effort in percent (ZoneBudget).
double PartBudget(CEtat* e, int i) {
  if (!e) return 0;
  const ZoneBudget z = Zone(*e, i);
  return z.n ? 100.0 * *z.f[0] : 0;
}

double FlagCompte(int i) {
  CCompta* c = ComptaSel();
  return c && i < NB_PRODUITS ? c->tFlagProduit[i] : 0;
}

// The cursor city's network i (in what its people need of it, R_BESOIN_VILLE).
double ReseauVille(int i) {
  CVille v;
  if (!VilleCour(&v) || i >= CVille::NB_RESEAUX) return 0;
  return Fini(v.tReseau[i]);
}

// The cursor city's figures: inhabitants and housing in persons (the model
// keeps thousands); the urban parcels counted for the city are the low half
// of its figure (the high half is its pollution level); then its four
// figures.
double ChiffreVille(CEtat* e, int i) {
  CVille v;
  if (!VilleCour(&v) || !e) return 0;
  if (i == 0) return Fini(1000.0 * e->HabitantsVille(v));
  if (i == 1) return 1000.0 * static_cast<uint16_t>(v.Capacite);
  if (i == 2) return static_cast<uint16_t>(static_cast<uint32_t>(v.Chiffre));
  return i - 3 < 4 ? v.tChiffres[i - 3] : 0;
}

// A law slider's position: the value above the law's minimum, as the
// write-back stores minimum + position.
double PositionLoi(int i) {
  const int n = Loi(i);
  if (n < 0) return 0;
  const float v = LoisElec_On ? LoisElec[n]
                  : (NumEtatSelect >= 0 && NumEtatSelect < NB_ETATS) ? sLois[n].Valeur[NumEtatSelect]
                                                                     : 0.0f;
  return v - sLois[n].Min;
}

// 0 the selection's morale in percent, 1 its country's research output,
// else the selected accounts' receipts in thousands.
double Moral(int i) {
  if (i == 0) {
    if (Niveau <= 1) {
      CPays* p = PaysSel();
      return p ? Fini(100.0 * p->GetMoral()) : 0;
    }
    return GensSel() ? Fini(100.0 * GensSel()->GetMoral()) : 0;
  }
  if (i == 1) return PaysSel() ? Fini(PaysSel()->GetProdRecherche()) : 0;
  return ComptaSel() ? Fini(0.001 * ComptaSel()->Recettes) : 0;
}

double PollutionVillesEtat(int k) {
  CEtat* s = EtatK(k);
  return s ? s->PollutionVilles : 0;
}

double GensEtat(int k) {
  CEtat* s = EtatK(k);
  return s && s->Gens() ? Fini(s->Gens()->NbPersTot) : 0;
}

double ChomageEtat(int k) {
  CEtat* s = EtatK(k);
  return s ? Chomage(s->Gens(), -1) : 0;
}

// The representativity of the selection's party i (0-2) or religion (3,
// 4) in percent.
double Representativite(int i) {
  static const int groupes[5] = {2, 1, 0, 4, 3};
  if (!pMonde || i > 4) return 0;
  const int acteur = bPresident ? ACTEUR_PAYS + std::clamp(NumPaysSelect, 0, NB_PAYS - 1)
                                : std::clamp(NumEtatSelect, 0, NB_ETATS - 1);
  return Fini(100.0 * pMonde->GetRepresentativite(static_cast<unsigned char>(acteur),
                                                  static_cast<unsigned char>(groupes[i])));
}

// The market page's balance of good i: 100 even, down to 0 as the demand
// grows, up to 200 as the offer does.
double Marche(int i) {
  const int p = PaysMarche();
  if (p < 0 || i >= NB_PRODUITS || !(dMaxDemandeOffre > 0)) return 100;
  const double d = tdDemande[p][i], o = tdOffre[p][i];
  if (d > 0) return std::max(0.0, 100 - 100 * d / dMaxDemandeOffre);
  return std::min(200.0, 100 + 100 * o / dMaxDemandeOffre);
}

double FacteurMarche(int i) {
  const int p = PaysMarche();
  return p >= 0 && i < NB_PRODUITS ? 100.0 * FacteurVente(i, p) : 0;
}

// The election programme's line i, 100 + its change; lines 0 and 10 (the
// production and the cities) are their change since the term began, kept
// as the line's change.
double ProgrammeElectoral(CEtat* e, int i) {
  if (i >= NB_PROGRAMME) return 100;
  if (i == 0 || i == 10) {
    double debut = 0, maintenant = 0;
    if (bPresident) {
      if (CPays* p = PaysSel()) {
        debut = i == 0 ? p->GetElecProductionStart() : p->GetElecVillesStart();
        maintenant = i == 0 ? p->GetElecProduction() : p->GetElecVilles();
      }
    } else if (e) {
      debut = i == 0 ? e->GetElecProductionStart() : e->GetElecVillesStart();
      maintenant = i == 0 ? e->GetElecProduction(0) : e->GetElecVilles(0);
    }
    if (debut == 0) return 100;
    const double c = Fini(100.0 * (maintenant - debut) / std::fabs(debut));
    BoutonsElectionsOnOff[i].Changement = std::clamp(c, -100.0, 100.0);
    return 100 + BoutonsElectionsOnOff[i].Changement;
  }
  return 100 + BoutonsElectionsOnOff[i].Changement;
}

double SalaireVoulu(CEtat* e, int i) { return e && i < NB_CATEGORIES ? e->tSalaireVoulu[i].Pourcent : 0; }

// The production factors from 24 on in percent; below, the spending lines
// of the three services.
double FacteurProd(CEtat* e, int i) {
  if (!e) return 0;
  if (i >= 24) return i - 24 < NB_FACTEURS_PROD ? 100.0 * e->tFacteurProd[i - 24] : 0;
  return LigneDepense(4 + std::min(i, 2));
}

}  // namespace

// One line per code: the code's own reading where it takes more than one.
double GetValeur(int id) {
  if (!EstVariable(id)) return id;
  const int i = IndexDe(id);
  CEtat* e = EtatSel();
  switch (CodeDe(id)) {
    case V_PAYS_TOTAL: return i < NB_PAYS && ptPays[i] ? Fini(0.001 * ptPays[i]->TotalEco) : 0;
    case V_ETAT_RECETTES: return MilliersCompteEtat(i, &CCompta::Recettes);
    case V_ETAT_FLOTTANT: return e ? e->Coef878 : 0;
    case V_ETAT_DEPENSES: return MilliersCompteEtat(i, &CCompta::DepensesBilan);
    case V_TOTAL_JOUEUR: return TotalJoueurAffiche(i);
    case V_SCORE_ELEC: return Fini(ScoreElec(i));
    case V_ORIENTATION: return Orientation(e, i);
    case V_BUDGET: return i <= 6 ? std::round(std::fabs(0.001 * LigneBudget(i))) : 0;
    case V_25: return 25;
    case V_COMPTE: return Fini(0.001 * LigneCompte(i));
    case V_TAUX: return Taux(e, i);
    case V_MARCHE_PAYS: return FacteurPageCommerce(i);
    case V_DEPENSE: return LigneDepense(i);
    case V_TABLE_COMPTE: return TableCompte(i);
    case V_PAYS_FLOTTANT: return i < NB_PAYS && ptPays[i] ? ptPays[i]->PollutionVilles : 0;
    case V_POLLU_ETATS: return PollutionVillesEtat(i);
    case V_POLLU_VILLES: return e ? e->PollutionVilles : 0;
    case V_POLLUTION: return Pollution(e, i);
    case V_PARCELLE: return ParcelleCourante();
    case V_CONSTRUCTION: return i < NB_BATIMENTS_URBAINS ? ConstructionUrbaine[i] : 0;
    case V_PAYS_DEMO: return i < NB_PAYS && ptPays[i] ? Fini(ptPays[i]->Population) : 0;
    case V_NIV_RECHERCHE: return NiveauRecherche(i);
    case V_SOMME_PAYS: return SommePays(e, i);
    case V_AGES: return Ages(i);
    case V_CLASSEMENT: return Classement(i);
    case V_NB_GENS: return e && e->Gens() ? Fini(e->Gens()->NbPersTot) : 0;
    case V_CHOMAGE: return i < NB_CATEGORIES ? Chomage(GensSel(), i) : 0;
    case V_SALAIRE: return e && i < NB_CATEGORIES ? std::max(0.01, 100.0 * e->tSalaire[i]) : 0;
    case V_BUDGET_PART: return PartBudget(e, i);
    case V_FLAG_COMPTE: return FlagCompte(i);
    case V_VILLE: return ReseauVille(i);
    case V_VILLE_NB: return ChiffreVille(e, i);
    case V_LOI: return PositionLoi(i);
    case V_MORAL: return Moral(i);
    case V_NB_REQUETES: return pPresidence ? pPresidence->GetNbRequete() : 0;
    case V_GENS_ETAT: return GensEtat(i);
    case V_PERF_RECH: return Fini(CalcPerfSectRecherche(NumEtatSelect, i));
    case V_ZERO: return 0;
    case V_CHOMAGE_ETAT: return ChomageEtat(i);
    case V_TUTORIEL: return test_tut;
    case V_HAUTEUR_REQUETES:
      return pPresidence ? static_cast<double>(pPresidence->GetNbRequete()) * VRes * 53 / 24000 : 0;
    case V_REPRESENTATIVITE: return Representativite(i);
    case V_MARCHE: return Marche(i);
    case V_MARCHE_TAUX: return FacteurMarche(i);
    case V_ELEC_PROG: return ProgrammeElectoral(e, i);
    case V_VOLUME: return i == 0 ? Volume_Courant : SalaireVoulu(e, i);
    case V_SALAIRE_VOULU: return SalaireVoulu(e, i);
    case V_FACTEUR_PROD: return FacteurProd(e, i);
    case V_ETAT_POURCENT: return e && i < 3 ? 100.0 * e->tChiffresRegion[i] : 0;
    case V_VRES: return VRes;
    case V_HRES: return HRes;
    default: return i;
  }
}

// 1 when the new value changes what the panels show beyond the slider
// itself (the page is then redrawn whole).  The production and research
// rates, the laws and the sales rates show their value on their slider's
// own track, which the slider's redraw covers.
int SetValeur(int id, float valeur) {
  if (!EstVariable(id) || !std::isfinite(valeur)) return 0;
  const int i = IndexDe(id);
  CEtat* e = EtatSel();
  const double v = valeur;
  switch (CodeDe(id)) {
    case V_ETAT_FLOTTANT:
      if (!e) return 0;
      e->Coef878 = static_cast<float>(std::max(0.0, v));
      return 1;
    case V_TAUX:
      if (!e) return 0;
      if (i <= 5) {
        const float f = static_cast<float>(0.01 * std::clamp(v, 0.0, 200.0));
        switch (i) {
          case 0: e->TauxImpot = f; break;
          case 1: e->TauxImpotAn = f; break;
          case 2: e->TVA = f; break;
          default: e->tFacteurProd[27 - (i - 3)] = f; break;
        }
        return i == 0 || i == 2 ? 1 : 0;
      }
      if (i <= 9) {
        e->SetRecherche(i - 6, static_cast<float>(0.01 * std::clamp(v, 0.0, 200.0)));
        return 0;
      }
      if (i >= 24 && i - 24 < NB_FACTEURS_PROD) {
        e->tFacteurProdDebut[i - 24] = static_cast<float>(0.01 * std::clamp(v, 0.0, 200.0));
        return 0;
      }
      return 0;
    case V_MARCHE_PAYS: {
      const int p = NumPaysSelect;
      if (i >= NB_PRODUITS || p < 0 || p >= NB_PAYS) return 0;
      SetFacteurJoueurVers(i, p, static_cast<float>(0.01 * std::clamp(v, 0.0, 100.0)));
      return 0;
    }
    case V_CONSTRUCTION:
      if (i >= NB_BATIMENTS_URBAINS) return 0;
      ConstructionUrbaine[i] = static_cast<uint8_t>(std::clamp(std::trunc(v), 0.0, static_cast<double>(MaxConstBat[i])));
      return 1;
    case V_SALAIRE:
      if (!e || i >= NB_CATEGORIES) return 0;
      e->tSalaire[i] = static_cast<float>(std::max(1.0, 0.01 * v));
      return 1;
    case V_BUDGET_PART: {
      if (!e) return 0;
      if (i > 8) {
        if (i >= NB_CATEGORIES) return 0;
        e->tSalaire[i] = static_cast<float>(std::max(1.0, 0.01 * v));
        return 1;
      }
      // Within what the year end keeps: the defence factor between 0.05
      // and 1.5; a spy force above 0.5 makes every operation fail.
      const ZoneBudget z = Zone(*e, i);
      const double bas = i == 5 ? 5.0 : 0.0, haut = i == 5 ? 150.0 : i == 8 ? 50.0 : 200.0;
      const float f = static_cast<float>(0.01 * std::clamp(v, bas, haut));
      for (int k = 0; k < z.n; ++k) *z.f[k] = f;
      return 1;
    }
    case V_LOI: {
      // Stored as minimum + position, rounded up, within the law's range.
      const int n = Loi(i);
      if (n < 0 || !sLois[n].Nom) return 0;
      const float w = std::clamp(std::ceil(sLois[n].Min + static_cast<float>(v)), sLois[n].Min, sLois[n].Max);
      if (LoisElec_On) LoisElec[n] = w;
      else if (NumEtatSelect >= 0 && NumEtatSelect < NB_ETATS) sLois[n].Valeur[NumEtatSelect] = w;
      return 0;
    }
    case V_ZERO:
      return 0;
    case V_TUTORIEL:
      test_tut = static_cast<int32_t>(std::trunc(v));
      return 0;
    case V_MARCHE_TAUX: {
      const int p = PaysMarche();
      if (p < 0 || i >= NB_PRODUITS) return 0;
      SetFacteurVente(i, p, static_cast<float>(0.01 * std::clamp(v, 0.0, 200.0)));
      return 0;
    }
    case V_ELEC_PROG: {
      if (i >= NB_PROGRAMME) return 0;
      const double c = std::clamp(v - 100, -100.0, 100.0);
      if (i == 0 || i == 10) {
        const double d = c - BoutonsElectionsOnOff[i].Changement;
        const int fin = i == 0 ? 4 : 15;
        for (int k = i + 1; k <= fin; ++k)
          BoutonsElectionsOnOff[k].Changement = std::clamp(BoutonsElectionsOnOff[k].Changement + d, -100.0, 100.0);
      }
      BoutonsElectionsOnOff[i].Changement = c;
      return 1;
    }
    case V_VOLUME:
      if (i == 0) {
        Volume_Courant = static_cast<int32_t>(std::clamp(std::trunc(v), 0.0, double(Max_Volume)));
        if (Musique_On && _MusicHandle) C_DSB_SetSoundVolume(_MusicHandle, AttenuationMusique(Volume_Courant));
        return 1;
      }
      [[fallthrough]];
    case V_SALAIRE_VOULU: {
      if (!e || i >= NB_CATEGORIES) return 0;
      SSalaireVoulu& s = e->tSalaireVoulu[i];
      if (s.Salaire >= 0.01f) s.Pourcent = static_cast<float>(std::clamp(v, 0.0, 300.0));
      else s.Salaire = static_cast<float>(v - 100);
      return 1;
    }
    default:
      return 0;
  }
}
