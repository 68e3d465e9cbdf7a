// CMonde: the yearly world step and the migrations between states.
#include <algorithm>
#include <array>
#include <cmath>

#include "model/banque.h"
#include "model/horloge.h"
#include "model/monde.h"
#include "model/monde_classe.h"
#include "model/nombres.h"
#include "model/pays.h"

CMonde* pMonde = nullptr;

namespace {
// Builds the planned-population table once: entry 0 is 6e9 and each later entry is 0.3 % above the
// one before, so entry 1 is 6.018e9 and entry 2 about 6.036e9.
std::array<double, NB_PREVU> Prevu() {
  std::array<double, NB_PREVU> t{};
  t[0] = 6e9;
  for (int i = 1; i < NB_PREVU; ++i) t[i] = t[i - 1] * 1.003;
  return t;
}
const std::array<double, NB_PREVU> tPrevu = Prevu();
}  // namespace

const double* const tdDemographiePrevu = tPrevu.data();

// Only years from ANNEE_PREVU up to but not including ANNEE_PREVU + NB_PREVU have a plan. For any
// other year the function returns false and leaves population as it was.
bool DemographiePrevue(int annee, double& population) {
  if (annee < ANNEE_PREVU || annee >= ANNEE_PREVU + NB_PREVU) return false;
  population = tPrevu[annee - ANNEE_PREVU];
  return true;
}

// The year runs in a fixed order: trade, migrations, each country's own year with its election
// step, the birth-rate pull, the war counter, the countdown of computer passivity, and the
// computer's attack. Population is set back to 0 just before migrating and is then rebuilt from
// the countries, so the countries' years run on the states as migration left them.
void CMonde::RunAn() {
  IPaysEtats& etats = PaysEtats();
  // 1.
  cBanque.Commerce();
  // 2.
  Population = 0;
  MigrerEtats();
  // 3.
  for (int p = 0; p < NB_PAYS; ++p) {
    if (!ptPays[p]) continue;
    ptPays[p]->RunAn();
    Population += ptPays[p]->Population;
    etats.ElectionRunAn(ACTEUR_PAYS + p);
  }
  // 4. The birth-rate pull toward the planned population (years without
  // a plan and an empty world are skipped).  A world of a few persons
  // raises the fertilities to the float range at most.
  double prevu = 0;
  if (DemographiePrevue(cHorloge.Annee, prevu) && Population > 0) {
    // r moves three quarters of the way from 1 toward the planned ratio. With a plan of 6e9 and a
    // world of 5e9, r = (3.6 + 1) / 4 = 1.15. With a world of 7.5e9, r = (2.4 + 1) / 4 = 0.85.
    const float r = static_cast<float>((3.0 * prevu / Population + 1.0) * 0.25);
    for (int e = 0; e < NB_ETATS; ++e) {
      float f = etats.GetFecondite(e);
      // Only fertilities above a floor are scaled. A pull down touches those above 2.6 and a pull
      // up touches those above 2.5, so low fertilities are never scaled.
      if ((r < 1.0f && f > 2.6f) || (r >= 1.0f && f > 2.5f)) etats.SetFecondite(e, VersFloat(double{f} * r));
    }
  }
  // 5. The war counter.
  if (GuerreEnCours) {
    ++DureeGuerre;
    // A war ends on its fifth yearly step. The attacker's conflict is removed only when its index
    // is in range and the country exists.
    if (DureeGuerre >= 5) {
      GuerreEnCours = 0;
      DureeGuerre = 0;
      if (Pays_Attaquant >= 0 && Pays_Attaquant < NB_PAYS && ptPays[Pays_Attaquant])
        ptPays[Pays_Attaquant]->DelConflit(Pays_Cible);
    }
  }
  // 6.
  if (OrdiPassif) --OrdiPassif;
  // 7. The computer attacks an unbalanced state of the player.
  if (bPresident && !GuerreEnCours && OrdiPassif == 0) {
    // States are tried in index order, and the break after a launch allows at most one attack a
    // year.
    for (int s = 0; s < NB_ETATS; ++s) {
      if (!tEtatJoueur[s] || !etats.EtatIsDesequilibre(s)) continue;
      int attaquant = -1;
      float max = 0;
      // The attacker is the non-player country with the greatest military force strictly above 0,
      // and a tie keeps the lower index. If no country has a positive force, the next state is
      // tried.
      for (int p = 0; p < NB_PAYS; ++p) {
        if (tPaysJoueur[p] || !ptPays[p]) continue;
        float f = ptPays[p]->GetForceMilitaire();
        if (f > max) {
          max = f;
          attaquant = p;
        }
      }
      if (attaquant < 0) continue;
      Pays_Attaquant = attaquant;
      Pays_Cible = GetPaysEtat(static_cast<unsigned char>(s));
      ptPays[attaquant]->AddConflit(s);
      GuerreEnCours = 1;
      // This blocks new attacks for 38 yearly steps, because the count drops by one each year and
      // the attack needs it at 0.
      OrdiPassif = 38;
      break;
    }
  }
}

void CMonde::MigrerEtats() {
  IPaysEtats& etats = PaysEtats();
  IModelMonde& monde = ModelMonde();
  // L holds how many may leave each state and category, and P holds how many places each one
  // offers.
  uint32_t L[NB_ETATS][NB_CATEGORIES], P[NB_ETATS][NB_CATEGORIES];
  for (int i = 0; i < NB_ETATS; ++i) {
    bool emigration = !monde.LoiEnVigueur(44, i);
    bool immigration = !monde.LoiEnVigueur(45, i);
    for (int j = 0; j < NB_CATEGORIES; ++j) {
      // Leavers are 15 % of the count, worked out in 64 bits so that the product by 15 cannot
      // overflow. The division truncates: 1000 gives 150 and 6 gives 0.
      L[i][j] = emigration ? static_cast<uint32_t>(uint64_t{etats.GetNbGens(i, j)} * 15 / 100) : 0;
      // Places: 15 % of the unfilled part of the work; a filled fraction
      // above 1 gives no place (never a negative count).
      double libre = (1.0 - static_cast<double>(etats.EtatEmploiRempli(i, j))) * etats.EtatEmploi(i, j);
      // The negated test also sends a NaN to 0. Values at or above the 32-bit maximum are clamped
      // to it.
      uint32_t places = !(libre > 0) ? 0u : libre >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(libre);
      P[i][j] = immigration ? static_cast<uint32_t>(uint64_t{places} * 15 / 100) : 0;
    }
  }
  // For each destination and category, the sources fill the places in index order, so
  // lower-numbered states go first. With 100 leavers in state 0, 100 in state 1 and 150 places in
  // state 2, state 0 sends 100 and state 1 sends 50.
  for (int q = 0; q < NB_ETATS; ++q)
    for (int m = 0; m < NB_CATEGORIES; ++m)
      for (int n = 0; n < NB_ETATS && P[q][m]; ++n) {
        if (n == q || !L[n][m]) continue;
        uint32_t bouge = MigrerCatPop(n, q, m, std::min(L[n][m], P[q][m]));
        // The amount moved can be below the amount asked for. Taking the minimum keeps both
        // counters from wrapping below zero.
        L[n][m] -= std::min(bouge, L[n][m]);
        P[q][m] -= std::min(bouge, P[q][m]);
      }
}

// The age bounds of both states are refreshed before the move. The number moved is the amount
// asked for minus what was left unmoved, and both states' person totals are adjusted by it.
uint32_t CMonde::MigrerCatPop(int de, int vers, int categorie, uint32_t n) {
  IPaysEtats& etats = PaysEtats();
  etats.RafraichirAges(de, categorie);
  etats.RafraichirAges(vers, categorie);
  uint32_t reste = MigrerCatPopAge(de, vers, categorie, n);
  uint32_t bouge = n - reste;
  etats.AjouterPersonnes(de, -static_cast<double>(bouge));
  etats.AjouterPersonnes(vers, bouge);
  return bouge;
}

uint32_t CMonde::MigrerCatPopAge(int de, int vers, int categorie, uint32_t n) {
  IPaysEtats& etats = PaysEtats();
  // Only ages present in both states can move, and the youngest go first. When the two ranges do
  // not overlap, nothing moves and the whole of n comes back.
  int premier = std::max(etats.PremierAge(de, categorie), etats.PremierAge(vers, categorie));
  int dernier = std::min(etats.DernierAge(de, categorie), etats.DernierAge(vers, categorie));
  for (int age = premier; age <= dernier && n; ++age) {
    uint32_t k = std::min(n, etats.NbAge(de, categorie, age));
    if (!k) continue;
    etats.DeplacerAge(de, vers, categorie, age, k);
    n -= k;
  }
  return n;
}
