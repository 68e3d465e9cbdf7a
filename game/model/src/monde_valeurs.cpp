// CMonde: subject values for any actor, group shares, treaty tests and the
// sums over the player's states.
#include <algorithm>

#include "model/compta.h"
#include "model/ethnie.h"
#include "model/monde_classe.h"
#include "model/parti.h"
#include "model/pays.h"
#include "model/religion.h"

// Actors below NB_ETATS are states and ACTEUR_PAYS + p is country p. Any other actor, or a country
// that does not exist, gives 0.
float CMonde::GetValeurSujet(UIdSujet sujet, unsigned char acteur) {
  if (acteur < NB_ETATS) return PaysEtats().EtatValeurSujet(acteur, sujet);
  if (acteur >= ACTEUR_PAYS && acteur < ACTEUR_PAYS + NB_PAYS && ptPays[acteur - ACTEUR_PAYS])
    return ptPays[acteur - ACTEUR_PAYS]->GetValeurSujet(sujet);
  return 0.0f;
}

// Returns the highest ValeurProduction among states that have accounts. It is 0 when there are
// none or when every value is negative.
double CMonde::GetMustPnbEtat() const {
  double max = 0;
  for (int e = 0; e < NB_ETATS; ++e)
    if (const CCompta* c = PaysEtats().Compta(e)) max = std::max(max, c->ValeurProduction);
  return max;
}

double CMonde::GetMustPopulation() const {
  double max = 0;
  for (const CPays* p : ptPays)
    if (p) max = std::max(max, p->Population);
  return max;
}

// Groups 0 to 2 are parties, 3 and 4 are religions at indices 0 and 1, and 5 to 10 are ethnic
// groups at indices 0 to 5. Any other group, or a missing object, gives 0.
float CMonde::GetRepresentativite(unsigned char etat, unsigned char groupe) const {
  if (groupe <= 2) return pParti ? pParti->GetRepresentativite(etat, groupe) : 0.0f;
  if (groupe <= 4) return pReligion ? pReligion->GetRepresentativite(etat, groupe - 3) : 0.0f;
  if (groupe <= 10) return pEthnie ? pEthnie->GetRepresentativite(etat, groupe - 5) : 0.0f;
  return 0.0f;
}

// --- treaties ---

namespace {

// Numerator and denominator of a treaty ratio for one country.
struct Ratio {
  double num = 0, den = 0;
};

// Builds the ratio for each genre. Genre 0 is TotalEco over Population. Genre 1 is PollutionVilles
// over the sum of the states' persons. Genre 2 is Population over the summed category counts.
// Genre 3 is researchers over the summed category counts. A missing country gives 0/0.
Ratio RatioPays(int genre, int p) {
  IPaysEtats& etats = PaysEtats();
  Ratio r;
  const CPays* pays = ptPays[p];
  if (!pays) return r;
  for (int e = tNumEtat[p][0]; e <= tNumEtat[p][1]; ++e) {
    double categories = 0;
    for (int c = 0; c < NB_CATEGORIES; ++c) categories += etats.GetNbGens(e, c);
    switch (genre) {
      case 1: r.den += etats.Personnes(e); break;
      case 2: r.den += categories; break;
      case 3:
        r.num += etats.NbChercheurs(e);
        r.den += categories;
        break;
      default: break;
    }
  }
  switch (genre) {
    case 0:
      r.num = pays->TotalEco;
      r.den = pays->Population;
      break;
    case 1: r.num = pays->PollutionVilles; break;
    case 2: r.num = pays->Population; break;
    default: break;
  }
  return r;
}

}  // namespace

// Types 2k and 2k+1 share a test. The player's ratio pools the numerators and denominators of all
// held countries instead of averaging their ratios.
BOOL CMonde::TestTraite(int type, int pays) const {
  if (type < 0 || type > 7 || pays < 0 || pays >= NB_PAYS) return FALSE;
  const int genre = type / 2;  // 0 economy, 1 environment, 2 society, 3 science
  Ratio candidat = RatioPays(genre, pays);
  Ratio joueur;
  bool tenu = false;
  for (int p = 0; p < NB_PAYS; ++p) {
    if (!tPaysJoueur[p]) continue;
    tenu = true;
    Ratio r = RatioPays(genre, p);
    joueur.num += r.num;
    joueur.den += r.den;
  }
  // The test fails when no country is held or when either denominator is 0.
  if (!tenu || candidat.den == 0 || joueur.den == 0) return FALSE;
  double c = candidat.num / candidat.den;
  double j = joueur.num / joueur.den;
  // For the environment, the player's ratio must be at most two thirds of the candidate's: with c
  // = 0.9, j may be up to 0.6. For the other genres, j must lie within 15 % of c: with c = 2.0, j
  // must fall in 1.7 to 2.3.
  if (genre == 1) return c * 2.0 / 3.0 >= j ? TRUE : FALSE;
  return j >= 0.85 * c && j <= 1.15 * c ? TRUE : FALSE;
}

// --- sums over the player's states ---

namespace {

template <class F>
double SommeJoueur(F f) {
  double s = 0;
  for (int e = 0; e < NB_ETATS; ++e)
    if (tEtatJoueur[e]) s += f(e);
  return s;
}

template <class F>
double SommeComptaJoueur(F f) {
  // States without accounts add 0.
  return SommeJoueur([&](int e) {
    const CCompta* c = PaysEtats().Compta(e);
    return c ? f(*c) : 0.0;
  });
}

// Sums tProduit over the inclusive index range from de to a.
double Produits(const CCompta& c, int de, int a) {
  double s = 0;
  for (int g = de; g <= a; ++g) s += c.tProduit[g];
  return s;
}

}  // namespace

double CMonde::GetProductionTotJoueur() const {
  return SommeComptaJoueur([](const CCompta& c) { return Produits(c, 0, 10); });
}
double CMonde::GetProdResNatTotJoueur() const {
  // The sector sums split 0 to 10 without overlap: natural resources 0 to 3, agriculture 4 to 6,
  // energy 7 and industry 8 to 10.
  return SommeComptaJoueur([](const CCompta& c) { return Produits(c, 0, 3); });
}
double CMonde::GetProdAgrTotJoueur() const {
  return SommeComptaJoueur([](const CCompta& c) { return Produits(c, 4, 6); });
}
double CMonde::GetProdInduTotJoueur() const {
  return SommeComptaJoueur([](const CCompta& c) { return Produits(c, 8, 10); });
}
double CMonde::GetProdEnerTotJoueur() const {
  return SommeComptaJoueur([](const CCompta& c) { return Produits(c, 7, 7); });
}
double CMonde::GetTaxesTotJoueur() const {
  return SommeComptaJoueur([](const CCompta& c) { return c.ImpotsAn; });
}
// Pollution is averaged over the held states rather than summed. With no held state the result is
// 0.
double CMonde::GetPolluTotJoueur() const {
  int n = 0;
  for (int e = 0; e < NB_ETATS; ++e) n += tEtatJoueur[e] ? 1 : 0;
  if (!n) return 0;
  return SommeJoueur([](int e) { return static_cast<double>(PaysEtats().EtatPollutionVilles(e)); }) / n;
}
double CMonde::GetRechercheTotJoueur() const {
  return SommeComptaJoueur([](const CCompta& c) { return c.BudgetRecherche; });
}
double CMonde::GetDefenseTotJoueur() const {
  return SommeComptaJoueur([](const CCompta& c) { return c.tBudgetAn[0] + c.tBudgetAn[1] + c.tBudgetAn[2]; });
}
double CMonde::GetSalairesTotJoueur() const {
  return SommeJoueur([](int e) { return PaysEtats().SalairesAn(e); });
}
double CMonde::GetVillesTotJoueur() const {
  // This sums every service entry. The five getters that follow each read one of entries 0 to 4.
  return SommeComptaJoueur([](const CCompta& c) {
    double s = 0;
    for (double v : c.tDepenseServices) s += v;
    return s;
  });
}
double CMonde::GetSanteTotJoueur() const {
  return SommeComptaJoueur([](const CCompta& c) { return c.tDepenseServices[0]; });
}
double CMonde::GetCultureTotJoueur() const {
  return SommeComptaJoueur([](const CCompta& c) { return c.tDepenseServices[1]; });
}
double CMonde::GetEducationTotJoueur() const {
  return SommeComptaJoueur([](const CCompta& c) { return c.tDepenseServices[2]; });
}
double CMonde::GetAdministrationTotJoueur() const {
  return SommeComptaJoueur([](const CCompta& c) { return c.tDepenseServices[3]; });
}
double CMonde::GetInfrastructuresTotJoueur() const {
  return SommeComptaJoueur([](const CCompta& c) { return c.tDepenseServices[4]; });
}
double CMonde::GetDemographieTotJoueur() const {
  return SommeJoueur([](int e) { return PaysEtats().Personnes(e); });
}
double CMonde::GetImportExportTotJoueur() const {
  // This is the net balance, which is negative when imports exceed exports.
  return SommeComptaJoueur([](const CCompta& c) { return c.ExportAnnee - c.ImportAnnee; });
}
double CMonde::GetBudgetEtatTotJoueur() const {
  return SommeComptaJoueur([](const CCompta& c) { return c.DepensesAn; });
}
double CMonde::GetDetteTotJoueur() const {
  return SommeComptaJoueur([](const CCompta& c) { return c.Dette; });
}
