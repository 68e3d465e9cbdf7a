// CGens: the yearly run (diseases, ageing and training, births, deaths,
// labour figures, needs), morale and performance, and the monthly purchase.
#include <algorithm>
#include <cmath>

#include "model/etat.h"
#include "model/gens.h"
#include "model/horloge.h"
#include "model/journal.h"
#include "model/monde.h"
#include "model/recherche.h"

namespace {

// Reference need of each product per thousand persons: CalcBesoin scales it by the world's
// coefficient and Acheter by the thousands of persons; products 1 and 2 have no reference need.
const float fRefBesoinProd[NB_PRODUITS] = {1.8f, 0, 0, 4.8f, 2.5f, 1.4f, 0.12f, 30, 0.001f, 0.75f, 0.7f};
// Needs of buildings 6-12, copied unchanged by CalcBesoin each year.
const float fRefBesoinBat[7] = {0.01f, 0.0119f, 0.0056f, 0.014f, 0.0077f, 0.0231f, 0.0294f};
// Caps a wish purchase at this many times the basket quantity bought of the product.
const float fRefEnvieMax[NB_PRODUITS] = {4, 4, 4, 4, 4, 4, 4, 4, 100, 4, 4};
// Yearly growth factor of a disease's intensity; the two below weigh intensity in morale and
// performance.
constexpr float tEvolutionMaladie = 0.1f;
constexpr float tMoralMaladie = 1.0f;
constexpr float tPerformanceMaladie = 0.1f;
// Death rate of each disease (row) for each age group of GroupeMort (column); Mourir multiplies it
// by the count and the intensity, so disease 4 adds no deaths.
const float tMortMalade[NB_MALADIES][9] = {
    {0.0001f, 0.00005f, 0.00001f, 0.00001f, 0.00002f, 0.00002f, 0.00005f, 0.0001f, 0.0001f},
    {0.0001f, 0.00005f, 0.00001f, 0.00001f, 0.00003f, 0.00003f, 0.00005f, 0.0001f, 0.00015f},
    {0.01f, 0.01f, 0.005f, 0.01f, 0.015f, 0.02f, 0.03f, 1, 1},
    {0.0001f, 0.0003f, 0.0005f, 0.001f, 0.0015f, 0.003f, 0.005f, 1, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0.005f, 0.009f, 0.01f, 0.05f, 0.1f, 0.05f, 0.01f, 0.005f, 0.002f},
    {0.0005f, 0.001f, 0.005f, 0.01f, 0.015f, 0.02f, 0.0005f, 0.0002f, 0.0001f},
    {0, 0.005f, 0.07f, 0.08f, 0.05f, 0.04f, 0.03f, 0.01f, 0.01f},
};

// Age 42 falls in group 4; only category 0 reaches group 8, since the other categories stop at
// NB_AGES_CAT.
int GroupeMort(int age) {
  if (age < 5) return 0;
  if (age < 15) return 1;
  if (age < 25) return 2;
  if (age < 35) return 3;
  if (age < 50) return 4;
  if (age < 70) return 5;
  if (age < 100) return 6;
  if (age < 150) return 7;
  return 8;
}

// True only when that research has invention n applied; an out-of-range or missing research gives
// false.
bool InventionDe(int recherche, int n) {
  if (recherche < 0 || recherche >= NB_ETATS || !ptRecherche[recherche]) return false;
  return ptRecherche[recherche]->GetStatInvention(n) == INV_APPLIQUEE;
}

// NaN and negatives give 0, values at or above 4294967295 saturate.
uint32_t Tronque(double v) {
  if (!(v > 0)) return 0;
  return v >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
}

// A disease whose risk is gone: an active one starts declining, a
// declining one loses 0.1 of intensity a year and ends at 0.
void SansRisque(SMaladie& m, int32_t annee) {
  if (m.Statut & 1) {
    m.Statut = 2;
    // The year the decline starts.
    m.Annee = annee;
  } else if (m.Statut & 2) {
    m.Intensite -= 0.1f;
    if (!(m.Intensite > 0)) {
      m.Statut = 0;
      m.Intensite = 0;
    }
  }
}

}  // namespace

// --- yearly run ---

void CGens::RunAn() {
  // Diseases are settled before deaths read their status, retirement before ageing uses it, and
  // the total is recounted after births and deaths, before the needs divide by it;
  // EvolutionProfile sets the shares CalcTravail then uses. NbPersAvant keeps last year's count.
  if (!IsValid()) return;
  NbPersAvant = NbPersDernier;
  CalcRetraite();
  RunMaladies();
  Vieillir();
  Naitre();
  Mourir();
  NbPersTot = CalcNbPersTot();
  NbPersDernier = Tronque(NbPersTot);
  EvolutionProfile();

  CalcTravail();
  CalcBesoin();
  SalairesAnPasse = SalairesAn;
  SalairesAn = 0;
}

// Labour figures of the year: inactive persons, the second group, and the
// persons each category offers.
void CGens::CalcTravail() {
  const bool loi9 = pEtat && pEtat->LoiEnVigueur(9);
  const bool loi10 = pEtat && pEtat->LoiEnVigueur(10);
  // e is category 0's own members aged 18 to retirement. Without laws 9 and 10 all are inactive;
  // with either, PartInactifs of e is the base and each law not in force adds a share of the rest:
  // e 1000, law 9 only, PartInactifs 6554, PartFemmes 0.54 gives 100, then 900 × 0.46 = 414, so
  // 514.
  double e = GetNbPersCat(0, 18, static_cast<int>(Retraite));
  double inactifs = (loi9 || loi10) ? e * PartInactifs / 65536 : e;
  inactifs = std::min(inactifs, e);
  if (!loi9) inactifs += (e - inactifs) * PartFemmes;
  if (!loi10) inactifs += (e - inactifs) * (1 - PartFemmes);
  Inactifs = inactifs;
  double surplus = e * PartSurplus / 65536;
  // Inactive and surplus persons never exceed e together; the rest are available, and each
  // category's hired count restarts at 0.
  if (surplus + Inactifs > e) surplus = e - Inactifs;
  Surplus = surplus;
  tCat[0].Disponibles = Tronque(e - Inactifs - Surplus);
  tCat[0].Employes = 0;
  for (int i = 1; i < NB_CATEGORIES; ++i) {
    // Categories 1-6 offer everyone from their entry age up.
    tCat[i].Disponibles = Tronque(GetNbPersCat(i, tCat[i].AgeEntree, tCat[i].NbAges));
    tCat[i].Employes = 0;
  }
}

void CGens::EvolutionProfile() {
  Confort = std::min(Confort, 4.0f);
  double b = GetNbPersCat(0, 18, static_cast<int>(Retraite));
  if (b <= 0) {
    PartInactifs = PartSurplus = 0;
    return;
  }
  double besoin = pEtat ? pEtat->tEmploi[0].Besoin : 0;
  double surplus = b - besoin;
  double c = Confort;
  double d = (c - 2) * (c - 2) / 16;
  double f = 0, e = 0;
  // When the surplus share reaches d = (c - 2)²/16, the surplus beyond b·d is split: up to
  // b·c²·0.33/16 inactive, the rest surplus; otherwise both shares are 0. With b 1000, need 800, c
  // 2: d 0, f 82.5, e 117.5, giving shares 5406 and 7700.
  if (surplus / b >= d) {
    f = b * c * c * 0.33 / 16;
    double g = surplus - b * d;
    f = std::min(f, g);
    e = g - f;
  }
  auto part = [&](double x) {
    // Shares of b in 1/65536, saturating at 65535; a non-positive amount gives 0.
    return x > 0 ? static_cast<uint16_t>(std::min(x * 65536 / b, 65535.0)) : uint16_t{0};
  };
  PartInactifs = part(f);
  PartSurplus = part(e);
}

void CGens::CalcBesoin() {
  IModelMonde& m = ModelMonde();
  const int etat = NumEtat();
  const bool inv29 = pEtat && pEtat->Invention(29);
  for (int i = 0; i < NB_PRODUITS; ++i) {
    tBesoinProd[i] = m.CoefBesoin(etat, i) * fRefBesoinProd[i];
    // Invention 29 raises product 0's need by 10%.
    if (i == 0 && inv29) tBesoinProd[i] *= 1.1f;
  }
  for (int i = 0; i < NB_PRODUITS; ++i) tEnvie[i] = m.Envie(etat, i);
  // Product 7's wish is folded into product 4's and product 7 is then wished at 0.
  tEnvie[4] = m.Envie(etat, 4) + m.Envie(etat, 7);
  tEnvie[7] = 0;

  double t = NbPersTot / 1000;
  // With no population the building needs keep last year's values rather than divide by 0.
  if (t <= 0) return;
  // Building 0: persons aged 4-16 per 6000, per thousand persons.
  tBesoinBat[0] = static_cast<float>(GetNbPersAge(4, 16) / 6000 / t);
  static const int catFormation[5] = {2, 3, 4, 6, 5};
  for (int k = 0; k < 5; ++k) {
    int c = catFormation[k];
    int a = tCat[c].AgeEntree;
    double besoin = pEtat ? std::floor(std::max(0, pEtat->tEmploi[c].Besoin) / 10000.0) : 0;
    // Training need: years of training times the category's job need in tens of thousands,
    // floored, over its working years: entry 27, need 50000, retirement 65 gives 11 × 5 / 38 ≈
    // 1.45 before dividing by t. Retirement is at least 28, so the divisor stays positive;
    // categories map to buildings 1-5 as in Vieillir.
    tBesoinBat[1 + k] = static_cast<float>((a - 16) * besoin / (static_cast<double>(Retraite) - a) / t);
  }
  for (int k = 6; k <= 12; ++k) tBesoinBat[k] = fRefBesoinBat[k - 6];
}

float CGens::GetBesoinBat(int genre) const {
  if (genre < 0 || genre >= NB_BATIMENTS) return 0;
  auto inv = [&](int n) { return pEtat && pEtat->Invention(n); };
  float f = 1;
  // The first invention listed sets the factor and the others add or take off: building 10 with
  // inventions 12 and 29 gets 0.9 + 0.2 = 1.1, with 29 alone 1.2. Other buildings keep 1; an
  // out-of-range one gives 0.
  switch (genre) {
    case 6:
      if (inv(0)) f = 0.95f;
      if (inv(2)) f -= 0.05f;
      if (inv(9)) f -= 0.05f;
      if (inv(10)) f += 0.05f;
      break;
    case 8:
    case 9:
      if (inv(12)) f = 0.9f;
      if (inv(28)) f += 0.1f;
      if (inv(31)) f += 0.1f;
      break;
    case 10:
      if (inv(12)) f = 0.9f;
      if (inv(23)) f -= 0.05f;
      if (inv(29)) f += 0.2f;
      if (inv(34)) f -= 0.05f;
      break;
    case 11:
      if (inv(23)) f = 0.95f;
      if (inv(29)) f += 0.2f;
      if (inv(34)) f -= 0.05f;
      if (inv(37)) f += 0.1f;
      break;
    case 12:
      if (inv(30)) f = 0.95f;
      if (inv(45)) f += 0.1f;
      if (inv(47)) f -= 0.05f;
      break;
    case 15:
      if (inv(33)) f = 0.8f;
      break;
    default:
      break;
  }
  return tBesoinBat[genre] * f;
}

void CGens::RunMaladies() {
  if (!pEtat) return;
  if (!pEtat->Joueur()) {
    // A state the player does not hold catches no disease; those it caught
    // while he held it decline and end, as when their risk is gone.
    for (SMaladie& m : tMaladie) SansRisque(m, cHorloge.Annee);
    return;
  }
  // Each condition met adds 0.2 to a disease's risk; invention 25 rules out diseases 0-3 and
  // invention 38 diseases 4-5, and halves any risk left.
  auto inv = [&](int n) { return pEtat->Invention(n); };
  const float charge = pEtat->ChargeVilles();
  const float sujet25 = pEtat->GetValeurSujet(25);
  const int32_t annee = cHorloge.Annee;
  const bool demoralise = GetMoral() < 10;
  for (int k = 0; k < NB_MALADIES; ++k) {
    float r = 0;
    switch (k) {
      case 0:
      case 2:
        if (!inv(25) && charge > 500) r = 0.2f;
        break;
      case 1:
        if (!inv(25)) {
          if (charge > 500) r += 0.2f;
          if (sujet25 > 3) r += 0.2f;
          if (inv(35)) r += 0.2f;
        }
        break;
      case 3:
        if (!inv(25)) {
          double fourni = pEtat->tFourniBat[6] * 1000.0;
          // Also counted when building 6 supplies nothing, or when NbPersTot over its supply ×
          // 1000, floored, exceeds 1000.
          if (fourni <= 0 || std::floor(NbPersTot / fourni) > 1000) r += 0.2f;
          if (demoralise) r += 0.2f;
          if (IndiceAchat < 0.6f) r += 0.2f;
          if (IndiceAchat > 1.2f) r += 0.2f;
        }
        break;
      case 4:
        if (!inv(38)) {
          if (charge > 500) r += 0.2f;
          if (inv(35)) r += 0.2f;
        }
        break;
      case 5:
        if (!inv(38)) {
          if (annee > 2414) r += 0.2f;
          if (inv(44)) r += 0.2f;
        }
        break;
      case 6:
        if (GetFCChomage() > 0.5f) r += 0.2f;
        if (demoralise) r += 0.2f;
        if (IndiceAchat > 1.2f) r += 0.2f;
        break;
      case 7:
        if (sujet25 > 3) r += 0.2f;
        if (inv(34)) r += 0.2f;
        if (inv(43)) r *= 0.5f;
        break;
    }
    SMaladie& m = tMaladie[k];
    if (r != 0) {
      if (inv(38)) r *= 0.5f;
      // A new onset sets bit 1, records the year and sends telex 38 + k once; an ongoing disease
      // keeps its onset year.
      if (!(m.Statut & 1)) {
        m.Statut = 1;
        m.Annee = annee;
        cJournal.AddNewTelex(38 + k, pEtat->NumEtat, "", 0);
      }
      // Intensity grows linearly with the years since onset: 0 in the onset year, 0.12 three years
      // later at risk 0.4.
      m.Intensite = static_cast<float>(annee - m.Annee) * r * tEvolutionMaladie;
    } else {
      // No risk sends the disease into decline.
      SansRisque(m, annee);
    }
  }
}

void CGens::Vieillir() {
  // The study share is set to 19660 of 65536, about 0.3, each year before the intake reads it.
  PartEtudes = 19660;
  const int r = static_cast<int>(Retraite);  // 28..150
  for (int c = 1; c < NB_CATEGORIES; ++c) {
    uint32_t* t = tCat[c].tAge;
    // Members of categories 1-6 from retirement - 1 up are cleared before the shift, so none stays
    // at or above the retirement age; category 0's array still counts them.
    for (int a = std::max(r - 1, 0); a < tCat[c].NbAges; ++a) t[a] = 0;
    for (int a = tCat[c].NbAges - 1; a > 0; --a) t[a] = t[a - 1];
    t[0] = 0;
  }
  uint32_t* t0 = tCat[0].tAge;
  // The count at category 0's last age is dropped, and age 0 is left empty for Naitre.
  for (int a = NB_AGES - 1; a > 0; --a) t0[a] = t0[a - 1];
  t0[0] = 0;

  const float fourni[NB_BATIMENTS] = {};
  const float* f = pEtat ? pEtat->tFourniBat : fourni;
  // Schooling: the 4-year-olds beyond the schools' room become labourers.
  uint32_t place = Tronque(f[0] * 6000.0 / 12);
  // Room is building 0's supply × 6000 / 12; with law 51 nobody moves. The excess is spread from
  // age 4 upward, each age giving at most its own category 0 members.
  if (t0[4] > place && !(pEtat && pEtat->LoiEnVigueur(51))) {
    uint32_t reste = t0[4] - place;
    for (int a = 4; a < NB_AGES_CAT && reste > 0; ++a) {
      uint32_t pris = std::min(Cat0(a), reste);
      tCat[1].tAge[a] += pris;
      reste -= pris;
    }
  }

  // Intake of categories 2-6 from their training buildings.
  static const int cats[5] = {2, 3, 4, 5, 6};
  static const int genres[5] = {1, 2, 3, 5, 4};
  double entree[5];
  double total = 0;
  for (int k = 0; k < 5; ++k) {
    SCatPop& c = tCat[cats[k]];
    // Wanted intake is the building's supply × 10000 over the training years, less the members
    // already at age 16; when negative, whole ages from 16 up are emptied into it until it is not.
    // Supply 0.5 at entry age 27: 5000 / 11, truncated to 454.
    double x = std::trunc(f[genres[k]] * 10000.0 / (c.AgeEntree - 16) - c.tAge[16]);
    for (int a = 16; x < 0 && a < c.NbAges; ++a) {
      x += c.tAge[a];
      c.tAge[a] = 0;
    }
    entree[k] = std::max(x, 0.0);
    total += entree[k];
  }
  // With no intake wanted, age 16 keeps the shifted counts.
  if (total <= 0) return;
  const bool loi52 = pEtat && pEtat->LoiEnVigueur(52);
  // Candidates are category 0's 16-year-olds times the study share (65535 with law 52), then
  // scaled by inventions, each step floored.
  double b = std::floor(static_cast<double>(t0[16]) * (loi52 ? 65535 : PartEtudes) / 65536);
  auto inv = [&](int n) { return pEtat && pEtat->Invention(n); };
  if (inv(30)) b = std::floor(b * 1.05);
  if (inv(31)) b = std::floor(b * 1.2);
  if (inv(34)) b = std::floor(b * 0.95);
  if (inv(39)) b = std::floor(b * 1.1);
  if (inv(42)) b = std::floor(b * 1.1);
  // More candidates wanted than there are: every intake is scaled down by
  // B / T (as a 16-bit fraction), which also copes with B = 0.
  if (b < total) {
    // Wanted 1000 and 600 candidates give fraction 39321, so an intake of 500 becomes 299.
    double frac = std::floor(b * 65536 / total);
    for (double& x : entree) x = std::floor(x * frac / 65536);
  }
  for (int k = 0; k < 5; ++k) tCat[cats[k]].tAge[16] = Tronque(entree[k]);
}

void CGens::Naitre() {
  const bool inv36 = pEtat && pEtat->Invention(36);
  // Births are 4% of women aged 16-40 times the state's natality; law 50 takes off the women
  // weighted by group 8's representativity over 6. 10000 persons, PartFemmes 0.5, natality 2: 5000
  // × 2 × 0.04 = 400.
  double n = pEtat ? pEtat->GetNbNatal(Fecondite) : Fecondite;
  if (inv36) n *= 0.95;
  double m = GetNbPersAge(16, 40) * PartFemmes;
  if (pEtat && pEtat->LoiEnVigueur(50)) m -= m * ModelMonde().Representativite(5 + 3, pEtat->NumEtat) / 6;
  double naissances = std::max(m * n * 0.04, 0.0);
  if (!std::isfinite(naissances)) naissances = 0;
  tCat[0].tAge[0] = Tronque(naissances);
  // Re-read after truncation so the money laws move whole units.
  naissances = tCat[0].tAge[0];

  CCompta* compta = pEtat ? pEtat->Compta() : nullptr;
  if (compta && pEtat->LoiEnVigueur(66)) {
    // Law 66 pays 1 per birth from the treasury, never more than it holds; law 67 takes 1 per
    // birth from the people's money into the treasury, counted as other taxes.
    double prime = std::max(std::min(naissances, compta->Tresor), 0.0);
    compta->Tresor -= prime;
    Argent += prime;
  }
  if (compta && pEtat->LoiEnVigueur(67)) {
    double taxe = std::max(std::min(naissances, Argent), 0.0);
    Argent -= taxe;
    compta->Tresor += taxe;
    compta->AutresTaxes += taxe;
  }

  // g is the share of women among births: 0.5, changed by laws 72 and 71 only when the country's
  // research has applied invention 36.
  double g = 0.5;
  if (pEtat) {
    if (InventionDe(RechercheDuPays(ModelMonde().PaysDeEtat(pEtat->NumEtat)), 36)) {
      if (pEtat->LoiEnVigueur(72)) g = 0.8;
      if (pEtat->LoiEnVigueur(71)) g -= 0.3;
    }
  }
  // Ages 1-199 hold the people of last year; an empty state keeps its share.
  double tous = GetNbPersAge(0, NB_AGES - 1);
  // The mean of last year's people at the old share and the births at g: 9600 at 0.54 plus 400 at
  // 0.5 over 10000 gives 0.5384.
  if (tous > 0)
    PartFemmes = static_cast<float>((GetNbPersAge(1, NB_AGES - 1) * PartFemmes + naissances * g) / tous);
}

void CGens::Mourir() {
  const double s = Satisfaction;
  const bool inv8 = pEtat && pEtat->Invention(8);
  const bool inv26 = pEtat && pEtat->Invention(26);
  const bool loi70 = pEtat && pEtat->LoiEnVigueur(70);
  const int etat = NumEtat();
  for (int c = 0; c < NB_CATEGORIES; ++c) {
    uint32_t* t = tCat[c].tAge;
    for (int j = 0; j < tCat[c].NbAges; ++j) {
      uint32_t a = t[j];
      if (!a) continue;
      // Deaths of an age are count × rate / 65536, or the whole count at rate 0xFFFF.
      double d = tMortalite[j] == 0xFFFF ? a : static_cast<double>(a) * tMortalite[j] / 65536;
      // Satisfaction below 1 multiplies deaths by 1 + 3(1 - s), 2.5 at s 0.5; below 0.8 telex 49
      // is sent from inside the loop, for each non-empty age of each category.
      if (s < 1) {
        d *= (1 - s) * 3 + 1;
        if (s < 0.8) cJournal.AddNewTelex(49, etat, "", 0);
      }
      if (j >= 60 && inv8) d *= 0.95;
      if (inv26) d *= 0.9;
      // Only active diseases add deaths: count × the age group's rate × intensity, doubled under
      // law 70; declining ones add none.
      for (int k = 0; k < NB_MALADIES; ++k)
        if (tMaladie[k].Statut & 1) {
          double x = a * static_cast<double>(tMortMalade[k][GroupeMort(j)]) * tMaladie[k].Intensite;
          d += loi70 ? 2 * x : x;
        }
      // Deaths are truncated and never exceed the count.
      t[j] = a - std::min(Tronque(d), a);
    }
  }
  // Category 0's array and the others die separately, so at each age it is raised back to at least
  // the sum of categories 1-6.
  for (int j = 0; j < NB_AGES_CAT; ++j) {
    uint64_t somme = 0;
    for (int c = 1; c < NB_CATEGORIES; ++c) somme += tCat[c].tAge[j];
    if (tCat[0].tAge[j] < somme)
      tCat[0].tAge[j] = static_cast<uint32_t>(std::min<uint64_t>(somme, 0xFFFFFFFFu));
  }
}

// --- morale and performance ---

float CGens::GetMoral() const {
  IModelMonde& m = ModelMonde();
  const int etat = NumEtat();
  // The mean of four terms each at most 1: city mark in steps of 58 (0 up to 57, 1 from 58),
  // purchase index, the inverse of load × 0.00625 (1 up to load 160, 0.5 at 320), and 1.5 × the
  // claimants' party representativity, the party clamped to 0-2.
  float c = pEtat ? std::min(std::floor(pEtat->NoteMoyenneVilles / 58.0f), 1.0f) : 0;
  float a = std::min(IndiceAchat, 1.0f);
  float f = pEtat ? pEtat->ChargeVilles() * 0.00625f : 0;
  float g = f > 0 ? std::min(1 / f, 1.0f) : 1.0f;
  int parti = std::clamp(m.PolitiqueRevendicateur(etat), 0, 2);
  float o = std::min(1.5f * m.Representativite(parti, etat), 1.0f);
  float t = (c + a + g + o) / 4;
  // Each disease takes off 1% of its intensity and each law in force among 0-87 adds 1% of its
  // weight; laws 46, 47 and inventions then scale it. The result is not clamped and may be 0 or
  // negative.
  for (const SMaladie& d : tMaladie) t -= d.Intensite * tMoralMaladie * 0.01f;
  if (pEtat) {
    for (int l = 0; l < 88; ++l)
      if (pEtat->LoiEnVigueur(l)) t += m.PoidsLoi(l) * 0.01f;
    if (pEtat->LoiEnVigueur(46)) {
      float plus = 0;
      for (int g2 = 5; g2 <= 10; ++g2) plus = std::max(plus, m.Representativite(g2, etat));
      t *= 1 - plus;
    }
    if (pEtat->LoiEnVigueur(47)) t *= m.Representativite(4, etat);
    if (pEtat->Invention(14)) t *= 0.95f;
    if (pEtat->Invention(27)) t *= 1.05f;
    if (pEtat->Invention(46)) t *= 0.9f;
    if (pEtat->Invention(40)) t *= 1.05f;
    if (pEtat->Invention(43)) t *= 0.95f;
  }
  return t;
}

float CGens::GetPerformance() const {
  float a = 0;
  // Intensities take 10% each off 1, down to 0.5: intensities summing 2 give 0.8; inventions then
  // scale it.
  for (const SMaladie& d : tMaladie) a += d.Intensite * tPerformanceMaladie;
  float c = std::max(1 - a, 0.5f);
  if (pEtat) {
    if (pEtat->Invention(15)) c *= 1.1f;
    if (pEtat->Invention(32)) c *= 1.05f;
    if (pEtat->Invention(39)) c *= 1.05f;
  }
  return std::max(c, 0.2f);
}

// --- monthly purchase ---

// The month's wage basis is spent by the purchase: it starts again at 0.
// The morale divides the saving share: it is taken at least 0.01.
void CGens::Acheter(CCompta* compta, float taux) {
  if (!compta) return;
  // The basis is reset before the early return, so a month with under 10 in money and savings
  // still consumes it.
  double w = SalairesBase;
  SalairesBase = 0;
  if (Argent + Epargne < 10) return;
  // k is thousands of persons outside the surplus.
  const double k = std::max(NbPersTot - Surplus, 0.0) / 1000;
  const bool inv45 = pEtat && pEtat->Invention(45);
  double q[NB_PRODUITS] = {}, rho[NB_PRODUITS], tva[NB_PRODUITS];
  double c1 = 0, somQ = 0, somB = 0;
  for (int i = 0; i < NB_PRODUITS; ++i) {
    rho[i] = pEtat ? pEtat->GetRationnement(i) : 1.0;
    tva[i] = pEtat ? pEtat->GetTVA(i) : 0.0;
    // Wanted is need × k × rationing (5% more with invention 45); the quantity Commander returns
    // fills the basket, and c1 is its cost with each product's TVA. Satisfaction compares it with
    // the need without rationing.
    double voulu = tBesoinProd[i] * k * rho[i];
    if (inv45) voulu *= 1.05;
    q[i] = compta->Commander(voulu, i);
    c1 += (1 + tva[i]) * compta->tPrix[i] * q[i];
    somQ += q[i];
    somB += tBesoinProd[i] * k;
  }
  Satisfaction = somB > 0 ? static_cast<float>(somQ / somB) : 1.0f;
  // With nothing to pay, over-purchase and comfort fall to 0 and no money moves.
  if (c1 <= 0) {
    SurAchatMoyen = 0;
    Confort = 0;
    return;
  }
  const double u = GetMoral();
  // p is the basket's cost as a percentage of the wage basis; v what is left after it and taux.
  const double p = w != 0 ? c1 / w * 100 : 100 - taux * 100.0;
  const double v = 100 - p - taux;
  double epargne;
  if (u != 0) {
    // w 1000, c1 600, taux 0.1, morale 0.5: p 60, v 39.9, saving ≈ 0.64.
    epargne = w * (taux * (v * v / 100 * 2) / (u * 100)) * 0.01;
  } else {
    // A morale of 0 (a law that weighs it by a share of 0): the saving
    // has no bound, so all that is left is saved (below), or nothing when
    // there is nothing to save; 0 / 0 would make the money NaN.
    const double n = w * taux;
    epargne = n == 0 || v == 0 ? 0.0 : n > 0 ? HUGE_VAL : -HUGE_VAL;
  }
  // Saving and basket are kept within the money, which can make the saving negative and draw on
  // savings, never beyond what they hold; an infinite saving from the branch above becomes finite
  // here.
  if (epargne + c1 > Argent) epargne = Argent - c1 - w * taux;
  if (epargne < 0) epargne = std::max(epargne, -Epargne);
  Argent -= epargne;
  Epargne += epargne;

  // The basket is scaled by the share of its cost the money covers, 0 to 1, then sold; each amount
  // Vendre returns is taken from the money.
  const double part = std::clamp(Argent / c1, 0.0, 1.0);
  double c1b = 0;
  for (int i = 0; i < NB_PRODUITS; ++i) {
    q[i] *= part;
    double paye = compta->Vendre(q[i], i, static_cast<float>(tva[i]));
    Argent -= paye;
    c1b += paye;
  }
  double c2 = 0;
  double extra[NB_PRODUITS] = {};
  if (Argent > 10) {
    // Only above 10 left: taux of it goes to the treasury, counted in TVAAnnee, and the rest buys
    // wishes.
    double impot = taux * Argent;
    compta->Tresor += impot;
    compta->TVAAnnee += impot;
    Argent -= impot;
    for (int i = 0; i < NB_PRODUITS; ++i) {
      if (tEnvie[i] == 0 || Argent <= 0) continue;
      // The wish is a share of the money left after the products before.
      double budget = tEnvie[i] * Argent;
      double unite = (1 + tva[i]) * compta->tPrix[i];
      if (!(unite > 0) || !(budget > 0)) continue;
      // A wish buys what its budget pays at the taxed price, at most fRefEnvieMax times the basket
      // quantity, with rationing applied to the order.
      double quantite = std::min(budget / unite, q[i] * fRefEnvieMax[i]);
      double pris = compta->Commander(rho[i] * quantite, i);
      double paye = compta->Vendre(pris, i, static_cast<float>(tva[i]));
      Argent -= paye;
      c2 += paye;
      extra[i] = pris;
    }
  }
  double den = c2 + c1b + w * taux;
  // w 1000, c1b 600, c2 100, taux 0.1 give 1000 / 800 = 1.25; the index keeps its value when the
  // divisor is 0. GetMoral caps it at 1 and RunMaladies tests 0.6 and 1.2.
  if (den > 0) IndiceAchat = static_cast<float>(w / den);
  double somme = 0;
  int n = 0;
  for (int i = 0; i < NB_PRODUITS; ++i) {
    // Wish quantity over basket quantity; the mean counts only products with a basket.
    tSurAchat[i] = q[i] > 0 ? static_cast<float>(extra[i] / q[i]) : 0.0f;
    if (q[i] > 0) {
      somme += tSurAchat[i];
      ++n;
    }
  }
  SurAchatMoyen = n ? static_cast<float>(somme / n) : 0.0f;
  // Wish spending over basket spending times satisfaction: 100 / 600 × 0.9 = 0.15.
  Confort = c1b > 0 ? static_cast<float>(c2 / c1b * Satisfaction) : 0.0f;
}
