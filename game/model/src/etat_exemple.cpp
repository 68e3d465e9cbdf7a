// The sample world's states (see etat_exemple.h).
#include "model/etat_exemple.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/economie_types.h"
#include "model/etat.h"
#include "model/map.h"
#include "model/monde.h"
#include "model/monde_tables.h"
#include "model/nombres.h"
#include "model/noms_villes.h"
#include "model/pays.h"
#include "platform/tablelong.h"

namespace {

// Laws by number: min, max, value, popularity weight.
struct SLoisExemple {
  SLoiExemple t[NB_LOIS + 1] = {};
  SLoisExemple() {
    for (auto& l : t) l = {0, 1, 0, 0};
    t[0] = {0, 200, 100, 0};  // food ration, percent
    t[1] = {0, 200, 100, 0};
    t[2] = {0, 200, 100, 0};
    t[3] = {0, 1, 0, 0};
    t[5] = {20, 60, 40, 0};   // weekly working time
    t[7] = {40, 80, 65, 0};   // retirement age
    t[9] = {0, 1, 1, 0.5f};   // women may work
    t[10] = {0, 1, 1, 0.5f};  // men may work
    t[22] = {0, 0.5f, 0, 0};
    t[23] = {0, 1, 0.01f, 0};  // pollution tax per unit
  }
};
const SLoisExemple& Lois() {
  static const SLoisExemple l;
  return l;
}

// The city of `villes` (their cells) nearest the middle of the state's
// land (of `cases` without a grid): the state's view, centred on its
// capital, shows the state round it.
int32_t VilleDuMilieu(int etat, const uint16_t* grille, const std::vector<int32_t>& cases,
                      const std::vector<int32_t>& villes) {
  if (villes.empty()) return 0;
  int32_t colonne = 0, ligne = 0;
  if (!MilieuEtats(grille, etat, etat, &colonne, &ligne)) {
    if (cases.empty()) return villes.front();
    double l = 0, c = 0;
    for (int32_t p : cases) l += p / MAP_LARGEUR, c += p % MAP_LARGEUR;
    ligne = static_cast<int32_t>(l / static_cast<double>(cases.size()));
    colonne = static_cast<int32_t>(c / static_cast<double>(cases.size()));
  }
  auto ecart = [&](int32_t p) {
    const double dl = p / MAP_LARGEUR - ligne, dc = EcartColonnes(p % MAP_LARGEUR, colonne);
    return dl * dl + dc * dc;
  };
  return *std::min_element(villes.begin(), villes.end(), [&](int32_t a, int32_t b) { return ecart(a) < ecart(b); });
}

// Cells for a state's land records: its own land cells of the grid, spread
// over it, or a block of its own.  With the flooded map, the land that the
// sea takes in 2250 is left virgin while the state has enough besides:
// nothing rebuilds what the flood drops.
std::vector<int32_t> Cases(int etat, const uint16_t* grille, const uint16_t* inondee, size_t voulues) {
  std::vector<int32_t> c;
  if (grille) {
    std::vector<int32_t> toutes, seches;
    for (int32_t p = 0; p < MAP_CELLULES; ++p)
      if (EtatCellule(grille[p]) == etat && !EauCellule(grille[p])) {
        toutes.push_back(p);
        if (inondee && !EauCellule(inondee[p])) seches.push_back(p);
      }
    if (seches.size() >= voulues) toutes.swap(seches);
    if (!toutes.empty()) {
      size_t pas = std::max<size_t>(1, toutes.size() / voulues);
      for (size_t i = 0; i < toutes.size() && c.size() < voulues; i += pas) c.push_back(toutes[i]);
    }
  }
  const int32_t ligne0 = 40 + (etat / 8) * 70, col0 = (etat % 8) * 90 + 10;
  for (int32_t i = 0; c.size() < voulues; ++i) {
    int32_t p = (ligne0 + i / 40) * MAP_LARGEUR + col0 + i % 40;
    if (std::find(c.begin(), c.end(), p) == c.end()) c.push_back(p);
  }
  return c;
}

const float kSalaire[NB_CATEGORIES] = {1.0f, 0.8f, 1.5f, 2.5f, 1.3f, 2.2f, 2.8f};
constexpr int PRODUIT_MINERAI = 2, PRODUIT_BOIS = 3, PRODUIT_ARMES = 8, PRODUIT_BIENS = 10;
const float kPrix[NB_PRODUITS] = {20, 15, 15, 10, 15, 20, 50, 2, 500, 60, 80};
const float kBesoinProd[NB_PRODUITS] = {1.8f, 0, 0, 4.8f, 2.5f, 1.4f, 0.12f, 30, 0.001f, 0.75f, 0.7f};
// The category that makes each product in the sample states.
const int kCategorieProduit[NB_PRODUITS] = {1, 3, 2, 13, 4, 5, 6, 7, 21, 14, 12};
// Share of each category among the persons past its age of entry; the
// scientists' share is the country's (kScientifiques).
const double kPartCat[NB_CATEGORIES] = {0, 0.10, 0.08, 0.02, 0.02, 0.03, 0.03};
// The countries differ: fertility (each state a little around its
// country's, none above 2.5), the age pyramid (younger in the later
// countries, its steepness given as a fertility figure) and scientists.
const float kFeconditePays[NB_PAYS] = {2.1f, 2.2f, 2.25f, 2.3f, 2.35f};
const float kJeunessePays[NB_PAYS] = {2.2f, 2.35f, 2.5f, 2.65f, 2.85f};
const double kScientifiques[NB_PAYS] = {0.035, 0.028, 0.02, 0.014, 0.01};
// The margin each country's states add to their costs when they set their
// prices.  A state's households save what their wages leave over after the
// goods they need (the less those goods cost, the more), and a state short
// of cash borrows those savings to pay its wages: too thin a margin and a
// country's debt outgrows its receipts within two centuries (countries 3
// and 4 with 0.1 everywhere); too thick, and dear goods leave people out of
// work.  Chosen over 500-year runs, with no player and with an idle
// president of each country (the world's course is sensitive to them: a
// change of 0.01 moves the years of its failures by decades), on the sample
// grid and from the disc's start state.  Country 2's was 0.165 while ore
// mines took as many hands as farms; with the mines' smaller staff its
// mining province and its debt gave way first in most runs (state 15 from
// 2083 with an idle governor of country 2, its debt from 2374 with no
// player), and 0.24 holds them; country 4's debt passed five years of its
// receipts near 2390 with no player at 0.339.
const float kMargePays[NB_PAYS] = {0.107f, 0.17f, 0.24f, 0.273f, 0.355f};

// The mining province of a country of four states or more: its least
// peopled state besides the capital.  Its raw goods make more than twice
// all its other trades together, an unbalanced economy that a neighbour
// may attack.  (A country of three states is too small to carry one: its
// president's debt outgrew its receipts within thirty years.)
bool ProvinceMiniere(int etat, int pays) {
  if (tNumEtat[pays][1] - tNumEtat[pays][0] < 3) return false;
  int province = -1;
  for (int e = tNumEtat[pays][0]; e <= tNumEtat[pays][1]; ++e)
    if (e != tNumEtat[pays][2] && (province < 0 || PopulationExemple(e) < PopulationExemple(province)))
      province = e;
  return etat == province;
}

}  // namespace

const SLoiExemple& LoiExemple(int loi) { return Lois().t[loi >= 0 && loi < NB_LOIS ? loi : NB_LOIS]; }

float RepresentativiteExemple(int groupe, int etat) {
  if (groupe < 0 || groupe > 10) return 0;
  const int debut = groupe < 3 ? 0 : groupe < 5 ? 3 : 5;
  const int fin = groupe < 3 ? 3 : groupe < 5 ? 5 : 11;
  float poids[11], somme = 0;
  for (int g = debut; g < fin; ++g) {
    poids[g] = 1.0f + static_cast<float>(
                          Melange(static_cast<uint32_t>(etat) * 11u + static_cast<uint32_t>(g) + 7u) % 100) /
                          25.0f;
    somme += poids[g];
  }
  return poids[groupe] / somme;
}

double PopulationExemple(int etat) {
  double somme = 0, mien = 0;
  for (int e = 0; e < NB_ETATS; ++e) {
    double w = 0.5 + static_cast<double>(Melange(static_cast<uint32_t>(e + 1000)) % 100) / 40.0;
    somme += w;
    if (e == etat) mien = w;
  }
  return POPULATION_MONDE_EXEMPLE * mien / somme;
}

void RemplirMortaliteExemple(uint16_t (&t)[NB_AGES]) {
  for (int a = 0; a < NB_AGES; ++a) {
    double r;
    if (a == 0) r = 0.04;
    else if (a < 5) r = 0.006;
    else if (a < 15) r = 0.002;
    else if (a < 30) r = 0.0015;
    else r = std::min(0.0008 * std::exp(0.085 * (a - 30)), 0.9);
    t[a] = a >= 115 ? 0xFFFF : static_cast<uint16_t>(r * 65536);
  }
}

void RemplirEtatExemple(CEtat& e, const uint16_t* grille, const uint16_t* inondee) {
  // A state built while a file error was pending has no tables yet.
  if (!e.Villes()) e.Reset();
  CGens& g = *e.Gens();
  CCompta& c = *e.Compta();
  const int s = e.NumEtat;
  const int pays = std::clamp(e.NumPays, 0, NB_PAYS - 1);
  const double pop = PopulationExemple(s);
  const float fecondite =
      kFeconditePays[pays] + static_cast<float>(Melange(static_cast<uint32_t>(s) + 500u) % 11) / 100.0f - 0.05f;

  // Ages: a pyramid thinning with age, nobody past 105; steeper where
  // more children are born.
  const double pente = 0.004 + 0.01 * (kJeunessePays[pays] - 1.5f);
  double poids[NB_AGES], somme = 0;
  for (int a = 0; a < NB_AGES; ++a) {
    poids[a] = a > 105 ? 0 : std::exp(-pente * a) * (1 - std::pow(a / 106.0, 4));
    somme += poids[a];
  }
  for (int a = 0; a < NB_AGES; ++a) g.tCat[0].tAge[a] = static_cast<uint32_t>(pop * poids[a] / somme);
  for (int k = 1; k < NB_CATEGORIES; ++k) {
    const double part = k == 3 ? kScientifiques[pays] : kPartCat[k];
    for (int a = g.tCat[k].AgeEntree; a < std::min(g.AgeRetraite() - 1, NB_AGES_CAT); ++a)
      g.tCat[k].tAge[a] = static_cast<uint32_t>(g.tCat[0].tAge[a] * part);
  }
  g.NbPersTot = g.CalcNbPersTot();
  g.NbPersDernier = g.NbPersAvant = static_cast<uint32_t>(g.NbPersTot);
  RemplirMortaliteExemple(g.tMortalite);
  g.Fecondite = fecondite;
  g.Argent = pop * 0.5;
  g.Epargne = pop * 2;
  for (int i = 0; i < NB_PRODUITS; ++i) g.tBesoinProd[i] = kBesoinProd[i];

  for (int k = 0; k < NB_CATEGORIES; ++k) e.tSalaire[k] = kSalaire[k];
  e.TauxImpot = 0.15f;
  // Next year's spy force, which each year end puts in force: that of a new
  // state, so that the secret service's operations keep a chance.
  e.Coef878 = 0.02f;
  // No pending change of the city budget (1.0), for every building kind.
  std::fill(std::begin(e.tFacteurBatVoulu), std::end(e.tFacteurBatVoulu), 1.0f);
  const double k1000 = pop / 1000;
  for (int i = 0; i < NB_PRODUITS; ++i) {
    c.tPrix[i] = kPrix[i];
    c.tStock[i] = (kBesoinProd[i] + 0.2) * k1000 * 2;
    c.tCapacite[i] = (kBesoinProd[i] + 0.5) * k1000 * 12;
  }
  c.Tresor = pop * 1.5;
  c.Marge = kMargePays[pays];

  // Cities of at most 45 million people each, eight urban parcels apiece.
  const double popK = pop / 1000;
  const int nbVilles = std::clamp(static_cast<int>(std::ceil(popK / 45000)) + 1, 3, 12);
  const int parVille = 8;
  const float besoinBat[13] = {0.025f,  0.004f,  0.004f, 0.004f,  0.004f,  0.004f, 0.01f,
                               0.0119f, 0.0056f, 0.014f, 0.0077f, 0.0231f, 0.0294f};
  // Exploitations: enough of each good for the people, plus a land base and
  // a research office (the first level of each category).
  struct SExplo {
    int genre, nombre;
  };
  std::vector<SExplo> explos;
  const SModeleExplo* types = TypesExploExemple();
  for (int p = 0; p < NB_PRODUITS; ++p) {
    const int genre = kCategorieProduit[p] * 4;
    // Twice the need: the exploitations work at the share of their staff
    // that the state can hire (about two thirds), and goods feed goods.
    // Wood and industrial goods, which no exploitation uses, are short in
    // one country out of two and plentiful in the others: the countries
    // trade them every year, each way.
    double voulu = std::max<double>(kBesoinProd[p], 0.3) * k1000 * 2.0;
    if (p == PRODUIT_BOIS) voulu *= pays % 2 == 0 ? 0.3 : 1.5;
    if (p == PRODUIT_BIENS) voulu *= pays % 2 == 0 ? 1.5 : 0.3;
    int n = std::clamp(static_cast<int>(std::ceil(voulu / types[genre].Production)), 1, 16);
    explos.push_back({genre, n});
  }
  // The mining province: two arms plants, and ore mines until its raw
  // goods (farms, mines, wood) make two and a half times its other trades
  // (at three and a half, country 3's province ran out of cash, prices and
  // wages within 250 years with no player).
  if (ProvinceMiniere(s, pays)) {
    explos[PRODUIT_ARMES].nombre = 2;
    int brut = 0, reste = 0;
    for (int p = 0; p < NB_PRODUITS; ++p)
      (tProdSecteur[p] == tProdSecteur[PRODUIT_MINERAI] ? brut : reste) += explos[p].nombre;
    explos[PRODUIT_MINERAI].nombre += std::max(0, (5 * reste + 1) / 2 - brut);
  }
  explos.push_back({CATEGORIE_BASE_TERRE * 4, 1});
  explos.push_back({24 * 4, 1});
  size_t nbExplos = 0;
  for (const SExplo& x : explos) nbExplos += static_cast<size_t>(x.nombre);
  const size_t nbCases = static_cast<size_t>(nbVilles * (parVille + 1)) + nbExplos + 4;
  std::vector<int32_t> cases = Cases(s, grille, inondee, nbCases);
  size_t prochaine = 0;

  // Shares of the state's persons: 60 % in the cities themselves, 40 % on
  // their urban parcels.
  const uint32_t partVille = static_cast<uint32_t>(65536 * 0.6 / nbVilles);
  const uint32_t partParcelle = static_cast<uint32_t>(65536 * 0.4 / (nbVilles * parVille));
  std::vector<int32_t> villes;
  for (int v = 0; v < nbVilles; ++v) {
    CVille ville;
    ville.Parcelle = cases[prochaine++];
    NomVilleExemple(s, v, ville.Nom, sizeof ville.Nom);
    const double habitants = popK / nbVilles;
    ville.tChiffres[1] = static_cast<uint16_t>(partVille);
    ville.Capacite = static_cast<uint32_t>(std::min(habitants * 1.25, 65535.0));
    for (int k = 0; k < 13; ++k) ville.tReseau[k] = static_cast<float>(habitants * besoinBat[k] * 1.1);
    ville.tReseau[13] = ville.tReseau[14] = static_cast<float>(ville.Capacite) / 2;
    EcrireVille(*e.Villes(), ville);
    villes.push_back(ville.Parcelle);
    for (int i = 0; i < parVille; ++i) {
      CParcel parc;
      parc.Parcelle = cases[prochaine++];
      parc.Flags = 2 | 8;
      parc.Mot2 = static_cast<uint16_t>(partParcelle);
      EcrireParcel(*e.ParcellesT(), parc);
    }
  }
  e.CaseCapitale = VilleDuMilieu(s, grille, cases, villes);
  for (const SExplo& x : explos)
    for (int i = 0; i < x.nombre; ++i) {
      CConst ex;
      ex.Parcelle = cases[prochaine++];
      ex.Code = static_cast<uint16_t>(x.genre << 9);
      ex.Etat = 1.0f;
      ex.AnneeConstruction = static_cast<uint16_t>(1985 + Melange(static_cast<uint32_t>(ex.Parcelle)) % 15);
      EcrireConst(*e.Exploitations(), ex);
    }

  // The figures a first year would have left.
  e.CompteRegion();
  e.CalcBesoinTrav();
  g.CalcRetraite();
  g.EvolutionProfile();
  g.CalcTravail();
  g.CalcBesoin();
  e.Embauche();
  e.CalcPrixUC();
  e.NoteVilles();
  e.InitialisationDeDataDeRb();
}

void CreerPaysExemple() {
  DetruirePaysExemple();
  for (int p = 0; p < NB_PAYS; ++p) {
    ptPays[p] = new CPays(p, NumEtatPays(p));
    RemplirTypesExemple(*ptPays[p]);
  }
}

void DetruirePaysExemple() {
  for (CPays*& p : ptPays) {
    delete p;
    p = nullptr;
  }
}

void CreerEtatsExemple(const uint16_t* grille, const uint16_t* inondee) {
  DetruireEtatsExemple();
  IModelMonde& m = ModelMonde();
  for (int p = 0; p < NB_PAYS; ++p)
    for (int s = m.PremierEtat(p); s <= m.DernierEtat(p) && s < NB_ETATS; ++s) {
      ptEtat[s] = new CEtat(s, p, ptPays[p]);
      if (!ptEtat[s]->Villes()) ptEtat[s]->Reset();
      RemplirEtatExemple(*ptEtat[s], grille, inondee);
    }
}

void DetruireEtatsExemple() {
  for (CEtat*& e : ptEtat) {
    delete e;
    e = nullptr;
  }
}
