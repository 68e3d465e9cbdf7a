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
  etat->tEmploi[3].Part = 0.8f;
  etat->tEmploi[6].Part = 0.6f;
  etat->PollutionVilles = 12;
  Construire(etat->Terres(), 5000, 9);  // series 2
  LancerChantier(etat->Terres(), pMap);
  struct Cas {
    int groupe, n;
    float v;
  };
  for (const Cas& k : {Cas{0, 4, 0.8f}, Cas{0, 8, 0.6f}, Cas{0, 200, 0}, Cas{2, 0, 0.15f}, Cas{2, 1, 0.25f},
                       Cas{2, 19, 12}, Cas{2, 24, 0.1f}, Cas{2, 25, 0.2f}, Cas{2, 30, 1}, Cas{2, 29, 0},
                       Cas{2, 55, 0.7f}, Cas{2, 60, 0.3f}, Cas{2, 84, 2}, Cas{2, 91, 41}, Cas{3, 7, 0.6f},
                       Cas{3, 10, 0.8f}, Cas{3, 17, 0.7f}, Cas{1, 3, 0}, Cas{5, 3, 0}}) {
    EXPECT_FLOAT_EQ(etat->GetValeurSujet(Sujet(k.groupe, k.n)), k.v) << k.groupe << "/" << k.n;
  }
}
