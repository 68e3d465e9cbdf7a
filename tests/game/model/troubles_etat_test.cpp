// Unrest of a state (strikes, demonstrations, riots) and its adviser
// subject figures.
#include "terres_fixture.h"

#include "model/parcelle.h"

namespace {
using Niveau = void (CEtat::*)(float);
struct Trouble {
  Niveau nouveau;
  float CEtat::*niveau;
};
constexpr Trouble kTroubles[] = {{&CEtat::NewGreve, &CEtat::Greve},
                                 {&CEtat::NewManif, &CEtat::Manif},
                                 {&CEtat::NewEmeute, &CEtat::Emeute}};
int Sujet(int groupe, int n) { return (groupe << 10) | n; }
}  // namespace

TEST_F(TerresTest, UnrestKeepsTheHighestLevelUnlessLaw53Holds) {
  for (const Trouble& t : kTroubles) {
    monde.Loi(53, 0);
    (etat.get()->*t.nouveau)(0.4f);
    (etat.get()->*t.nouveau)(0.1f);
    EXPECT_FLOAT_EQ(etat.get()->*t.niveau, 0.4f);
    monde.Loi(53, 1);
    (etat.get()->*t.nouveau)(0.9f);
    EXPECT_EQ(etat.get()->*t.niveau, 0.0f);
  }
}

TEST_F(TerresTest, RiotTelexAboveTwoTenths) {
  monde.Loi(53, 0);
  const int avant = NbTelex(54);
  etat->NewEmeute(0.2f);
  EXPECT_EQ(NbTelex(54), avant);
  etat->NewEmeute(0.21f);
  EXPECT_EQ(NbTelex(54), avant + 1);
}

TEST_F(TerresTest, StrikeThatBecomesARiotStopsTheSites) {
  monde.Loi(53, 0);
  const int32_t p = 20 * MAP_LARGEUR + 20;
  Amenager(etat->Terres(), p);
  LancerChantier(etat->Terres(), pMap);
  auto progres = [&] {
    CChantier s;
    LireChantier(Chantiers(), p, s);
    return s.Progres;
  };
  etat->NewGreve(0.5f);
  etat->RunChantier();
  EXPECT_FLOAT_EQ(progres(), 20 * 0.5f);  // half the month's work
  EXPECT_EQ(etat->GetValeurSujet(Sujet(3, 16)), 0.5f);

  const int telex = NbTelex(54);
  etat->NewEmeute(0.6f);
  EXPECT_EQ(NbTelex(54), telex + 1);
  EXPECT_EQ(etat->GetValeurSujet(Sujet(0, 2)), 0.6f);
  const double tresor = etat->Compta()->Tresor;
  etat->RunChantier();
  EXPECT_FLOAT_EQ(progres(), 10.0f);
  EXPECT_EQ(etat->Compta()->Tresor, tresor);
}

TEST_F(TerresTest, SubjectFiguresByGroupAndNumber) {
  monde.Loi(0, 0.7f);
  monde.Loi(22, 0.3f);
  monde.Loi(5, 41);
  monde.Loi(66, 2);
  etat->TVA = 0.25f;
  etat->TauxImpot = 0.15f;
  etat->Greve = 0.1f;
  etat->Manif = 0.2f;
  etat->Emeute = 0.3f;
  etat->tEmploi[3].Part = 0.8f;
  etat->tEmploi[6].Part = 0.6f;
  etat->PollutionVilles = 12;
  etat->PollutionParParcelle = 3;
  etat->tChiffresRegion[0] = 0.5f;
  etat->tChiffresRegion[1] = 1.5f;
  etat->tChiffresRegion[2] = 2.5f;
  monde.politiqueRevendicateur = 2;
  Construire(etat->Terres(), 5000, 9);  // series 2
  LancerChantier(etat->Terres(), pMap);
  struct Cas {
    int groupe, n;
    float v;
  };
  // Group 2, 22-26: PollutionVilles, PollutionParParcelle, the three city
  // figures of the regional count; 27 the claimants' party.
  for (const Cas& k : {Cas{0, 4, 0.8f}, Cas{0, 8, 0.6f}, Cas{0, 200, 0}, Cas{2, 0, 0.15f}, Cas{2, 1, 0.25f},
                       Cas{2, 22, 12}, Cas{2, 23, 3}, Cas{2, 24, 0.5f}, Cas{2, 25, 1.5f}, Cas{2, 26, 2.5f},
                       Cas{2, 27, 2}, Cas{2, 30, 1}, Cas{2, 29, 0}, Cas{2, 55, 0.7f}, Cas{2, 60, 0.3f},
                       Cas{2, 84, 2}, Cas{2, 91, 41}, Cas{3, 7, 0.6f}, Cas{3, 10, 0.8f}, Cas{3, 16, 0.1f},
                       Cas{3, 22, 12}, Cas{3, 26, 2.5f}, Cas{3, 55, 0.7f}, Cas{1, 3, 0}, Cas{5, 3, 0}}) {
    EXPECT_FLOAT_EQ(etat->GetValeurSujet(Sujet(k.groupe, k.n)), k.v) << k.groupe << "/" << k.n;
  }
  // Group 3, 1: the accounts' own mean of the 11 product ratios (summed
  // as floats: in doubles these give another last digit).
  const int rapports[NB_PRODUITS] = {45, 29216, 24198, 17795, 29484, 19650, 14590, 26431, 10705, 18316, 5557};
  for (int p = 0; p < NB_PRODUITS; ++p) etat->Compta()->tRapport[p] = static_cast<float>(rapports[p]) / 3277.0f;
  EXPECT_EQ(etat->GetValeurSujet(Sujet(3, 1)), etat->Compta()->GetRapportProduit(NB_PRODUITS));
  // Group 2, 12-21: population figures, 16-21 the persons of categories
  // 0-5; group 3 reads group 2's table above 16.
  for (int n = 16; n <= 21; ++n)
    EXPECT_EQ(etat->GetValeurSujet(Sujet(2, n)), static_cast<float>(etat->GetNbGens(n - 16))) << n;
  for (int n = 17; n < 256; ++n)
    EXPECT_EQ(etat->GetValeurSujet(Sujet(3, n)), etat->GetValeurSujet(Sujet(2, n))) << n;
}

TEST_F(TerresTest, DisagreementSubjectsCompareTheClaimantsPartyWithTheFirstMinisters) {
  struct Cas {
    int revendicateur, gouvernement;
    float v;
  };
  for (const Cas& c : {Cas{0, 0, 0}, Cas{0, 1, 1}, Cas{2, 1, 1}, Cas{1, 1, 0}, Cas{2, 0, 1}, Cas{2, 2, 0}}) {
    monde.politiqueRevendicateur = c.revendicateur;
    monde.politiqueGouvernement = c.gouvernement;
    for (int n = 19; n <= 26; ++n)
      EXPECT_EQ(etat->GetValeurSujet(Sujet(0, n)), c.v) << c.revendicateur << " " << c.gouvernement << " " << n;
    EXPECT_EQ(etat->GetValeurSujet(Sujet(0, 27)), 0.0f);
  }
}

// Subjects 15 and 16 weigh the research spent so far against the share of
// the year gone by, (month + 1) / 12 as a fraction: in whole numbers the
// share is 0 until December and the subjects would read the raw spending,
// tens of thousands of times their thresholds (1.2 and 0.8).
TEST_F(TerresTest, ResearchSubjectsWeighTheSpendingByTheYearGoneBy) {
  struct Cas {
    int mois;
    double depense, budget;
    float v;
  };
  for (const Cas& c : {Cas{0, 100, 1200, 1.0f}, Cas{5, 600, 1200, 1.0f}, Cas{5, 300, 1200, 0.5f},
                       Cas{10, 1100, 1200, 1.0f}, Cas{11, 1800, 1200, 1.5f}, Cas{3, 250, 0, 250}}) {
    cHorloge.Mois = c.mois;
    etat->Compta()->tDepense[14] = c.depense;
    etat->Compta()->BudgetRecherche = c.budget;
    for (int n : {15, 16})
      EXPECT_FLOAT_EQ(etat->GetValeurSujet(Sujet(0, n)), c.v) << c.mois << " " << c.depense << " " << n;
  }
}
