// The world: its year (birth-rate pull, war counter, attacks), migrations,
// the player's career and holdings, treaties and player totals.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include <compat/crt.h>

#include "fakes.h"
#include "model/ethnie.h"
#include "model/horloge.h"
#include "model/nombres.h"
#include "model/parti.h"
#include "model/partie.h"
#include "model/religion.h"
#include "pays_etats_fake.h"

TEST(Monde, BirthRatePullFollowsThePlan) {
  struct Cas {
    double monde;  // world population
    float f;
    bool change;
  };
  // Plan of 2002: 6e9.  Above plan r < 1 lowers only fertilities above
  // 2.6; below plan r >= 1 raises only those above 2.5.  The pull has no
  // bound: a world of 1e9 raises by 4.75, one of 6e10 lowers by 0.325.
  const Cas cas[] = {{12e9, 2.7f, true},  {12e9, 2.55f, false}, {4e9, 2.55f, true}, {4e9, 2.4f, false},
                     {12e9, 2.6f, false}, {1e9, 2.55f, true},   {6e10, 2.7f, true}};
  for (const Cas& c : cas) {
    MondeDeTest m;
    cHorloge.Annee = 2002;
    for (int e = 0; e < NB_ETATS; ++e) {
      m.etats.personnes[e] = c.monde / NB_ETATS;
      m.etats.fecondite[e] = c.f;
    }
    m.monde.RunAn();
    const float f = m.etats.fecondite[3];
    const float r = static_cast<float>((3.0 * 6e9 / m.monde.Population + 1.0) * 0.25);
    if (c.change)
      EXPECT_EQ(f, VersFloat(double{c.f * r})) << c.monde << " " << c.f;
    else
      EXPECT_EQ(f, c.f) << c.monde << " " << c.f;
  }
  {
    // A world of two persons raises a high fertility to the float range,
    // never past it (a saved state refuses a figure that is not finite).
    MondeDeTest m;
    cHorloge.Annee = 2002;
    m.etats.personnes[0] = 2;
    m.etats.fecondite[0] = 2.55f;
    m.etats.fecondite[1] = 1e30f;
    m.monde.RunAn();
    EXPECT_GT(m.etats.fecondite[0], 1e8f);
    EXPECT_EQ(m.etats.fecondite[1], FLT_MAX);
  }
  // An empty world divides by nothing; years outside the plan are skipped.
  for (int annee : {2002, 2001, 2600}) {
    MondeDeTest m;
    cHorloge.Annee = annee;
    for (float& f : m.etats.fecondite) f = 3.0f;
    m.monde.RunAn();
    EXPECT_EQ(m.monde.Population, 0.0);
    EXPECT_EQ(m.etats.fecondite[0], 3.0f) << annee;
  }
  cHorloge.Annee = 2000;
  double p = 0;
  ASSERT_TRUE(DemographiePrevue(2502, p));
  EXPECT_NEAR(p, 6e9 * std::pow(1.003, 500), 1e3);
  EXPECT_FALSE(DemographiePrevue(2503, p));
}

TEST(Monde, ComputerAttacksAnUnbalancedStateThenTheWarEnds) {
  MondeDeTest m;
  FakeEtats& f = m.etats;
  cHorloge.Annee = 2000;
  m.monde.GagnePays(0);
  ASSERT_TRUE(bPresident);
  f.desequilibre[2] = true;
  f.nbConst[7][0] = 5;  // country 1 the strongest
  f.efficacite[7][0] = 1;
  f.nbConst[16][0] = 5;  // country 2 as strong: the lower number wins
  f.efficacite[16][0] = 1;
  m.monde.RunAn();
  EXPECT_EQ(GuerreEnCours, 1);
  EXPECT_EQ(Pays_Attaquant, 1);
  EXPECT_EQ(Pays_Cible, 0);
  EXPECT_EQ(OrdiPassif, 38);
  EXPECT_EQ(m.pays[1]->tConflit[0].Cible, 2);
  for (int an = 1; an <= 4; ++an) {
    m.monde.RunAn();
    EXPECT_EQ(GuerreEnCours, an < 5 ? 1 : 0);
  }
  m.monde.RunAn();  // the fifth yearly step after the start
  EXPECT_EQ(GuerreEnCours, 0);
  EXPECT_EQ(m.pays[1]->tConflit[0].Flags, 0);
  EXPECT_EQ(m.pays[0]->tGuerre[1], 0);
  // No new war until the counter has run down.
  for (int an = 6; an < 38; ++an) m.monde.RunAn();
  EXPECT_EQ(GuerreEnCours, 0);
  EXPECT_EQ(OrdiPassif, 1);
  m.monde.RunAn();
  EXPECT_EQ(GuerreEnCours, 1);
}

TEST(Monde, MigrationsRespectLawsAndPlaces) {
  FakeMonde lois;
  IModelMonde* ancien = SetModelMonde(&lois);
  MondeDeTest m;
  FakeEtats& f = m.etats;
  // State 3 has leavers of category 2; states 4 and 5 have places.
  f.ages[3][2][20] = 600;
  f.ages[3][2][40] = 400;
  f.personnes[3] = 1000;
  f.emploi[4][2] = 1000;
  f.rempli[4][2] = 0.5f;  // 75 places
  f.emploi[5][2] = 1000;
  f.rempli[5][2] = 1.5f;  // over-filled: no place, never a negative count
  m.monde.MigrerEtats();
  EXPECT_EQ(f.GetNbGens(4, 2), 75u);
  EXPECT_EQ(f.GetNbGens(5, 2), 0u);
  EXPECT_EQ(f.GetNbGens(3, 2), 925u);
  EXPECT_EQ(f.personnes[3] + f.personnes[4], 1000);
  EXPECT_EQ(f.ages[4][2][20], 75u);  // youngest common age first

  lois.lois[44][3] = true;  // "Emigration Interdite" in the source
  m.monde.MigrerEtats();
  EXPECT_EQ(f.GetNbGens(4, 2), 75u);
  lois.lois[44][3] = false;
  lois.lois[45][4] = true;  // "Immigration Interdite" in the destination
  m.monde.MigrerEtats();
  EXPECT_EQ(f.GetNbGens(4, 2), 75u);
  SetModelMonde(ancien);

  // Ages outside the destination's range stay.
  f.premierAge[1] = 30;
  f.ages[6][1][10] = 100;
  EXPECT_EQ(m.monde.MigrerCatPop(6, 7, 1, 50), 0u);
  EXPECT_EQ(m.monde.MigrerCatPopAge(6, 7, 1, 50), 50u);
}

TEST(Monde, CareerSequenceAndHoldings) {
  MondeDeTest m;
  InitEtatSuivant(4);  // 30, 29, 28, end
  bGouverneur = 1;
  EXPECT_EQ(m.monde.GagneNextEtat(), 30);
  EXPECT_EQ(m.monde.GagneNextEtat(), 29);
  EXPECT_EQ(m.monde.GagneNextEtat(), 28);
  EXPECT_EQ(NumEtatSuivant, 3);
  EXPECT_EQ(m.monde.GagneNextEtat(), 0xFF);  // at the end: no move
  EXPECT_EQ(NumEtatSuivant, 3);
  EXPECT_TRUE(tEtatJoueur[28] && tEtatJoueur[29] && tEtatJoueur[30]);
  m.monde.PerdreLastEtat();
  EXPECT_FALSE(tEtatJoueur[28]);
  EXPECT_EQ(NumEtatSuivant, 2);

  // Country 0's sequence: 12 codes in memory, 10 saved, the tail restored.
  InitEtatSuivant(0);
  EXPECT_EQ(tEtatSuivant[10], 0xF4);
  EXPECT_EQ(tEtatSuivant[11], 0xFF);
  tEtatSuivant[10] = tEtatSuivant[11] = 0;  // what a load leaves
  RestaurerEtatSuivant();
  EXPECT_EQ(tEtatSuivant[10], 0xF4);
  EXPECT_EQ(tEtatSuivant[11], 0xFF);
  NumEtatSuivant = 6;
  EXPECT_EQ(m.monde.GagneNextEtat(), 0);  // 0xF0: country 0
  EXPECT_TRUE(tPaysJoueur[0]);

  // Gaining and losing countries: the whole espionage row.
  ResetTablesMonde();
  EXPECT_TRUE(m.monde.IsJoueurNoEtat());
  m.monde.GagnePays(2);
  for (int32_t t : tEspions[2]) EXPECT_EQ(t, 1);
  EXPECT_EQ(InitPaysTraite(), 4);
  EXPECT_FALSE(m.monde.IsJoueurNoEtat());
  m.monde.PerdrePays(2);
  for (int32_t t : tEspions[2]) EXPECT_EQ(t, 0);
  EXPECT_FALSE(bPresident);
  EXPECT_TRUE(m.monde.IsJoueurNoEtat());
  EXPECT_EQ(tPaysTraite[0], 0xFF);

  // A state gained elsewhere keeps the presidency; the last state of a
  // country gives the country.
  m.monde.GagnePays(4);
  m.monde.GagneEtat(3);
  EXPECT_TRUE(bPresident);
  for (int e = 0; e <= 5; ++e) m.monde.GagneEtat(e);
  EXPECT_TRUE(tPaysJoueur[0]);
  m.monde.PerdreEtat(1);
  EXPECT_FALSE(tPaysJoueur[0]);
  EXPECT_TRUE(bPresident);  // country 4 is still held
}

// What the shell changes of the player's situation: a name cut to its
// field, the holdings forgotten or all given, a treaty accepted or dated
// (a country or kind off the tables changes nothing).
TEST(Monde, ThePlayersSituationChangesThroughItsFunctions) {
  ResetTablesMonde();
  const std::string longNom(400, 'x');
  NommerJoueur(longNom.c_str());
  EXPECT_EQ(std::string(PlayerName), std::string(sizeof PlayerName - 1, 'x'));
  NommerJoueur("Ysolde");
  EXPECT_STREQ(PlayerName, "Ysolde");

  DonnerTousLesEtats();
  for (uint8_t e : tEtatJoueur) EXPECT_EQ(e, 1);
  tPaysJoueur[3] = 1;
  FirstPaysJoueur = 3;
  bPresident = bGouverneur = 1;
  OublierJoueur();
  for (uint8_t e : tEtatJoueur) EXPECT_EQ(e, 0);
  for (int32_t p : tPaysJoueur) EXPECT_EQ(p, 0);
  EXPECT_EQ(FirstPaysJoueur, 0);
  EXPECT_EQ(bPresident, 0);
  EXPECT_EQ(bGouverneur, 0);

  const int32_t annee = cHorloge.Annee;
  cHorloge.Annee = 2042;
  AccepterTraite(2, 7);
  DaterTraite(2, 7);
  EXPECT_EQ(tTraiteStatus[2][7], 1);
  EXPECT_EQ(tEspions[2][3], 1);
  EXPECT_EQ(tAnneeTraite[2][7], 2042);
  const struct {
    int pays, genre;
  } horsTables[] = {{-1, 0}, {NB_PAYS, 0}, {0, -1}, {0, NB_TRAITES}};
  uint8_t status[NB_PAYS][NB_TRAITES];
  int16_t annees[NB_PAYS][NB_TRAITES];
  int32_t espions[NB_PAYS][4];
  std::memcpy(status, tTraiteStatus, sizeof status);
  std::memcpy(annees, tAnneeTraite, sizeof annees);
  std::memcpy(espions, tEspions, sizeof espions);
  for (const auto& h : horsTables) {
    AccepterTraite(h.pays, h.genre);
    DaterTraite(h.pays, h.genre);
  }
  EXPECT_EQ(std::memcmp(status, tTraiteStatus, sizeof status), 0);
  EXPECT_EQ(std::memcmp(annees, tAnneeTraite, sizeof annees), 0);
  EXPECT_EQ(std::memcmp(espions, tEspions, sizeof espions), 0);

  ChoisirSousTraitance(true);
  EXPECT_EQ(SousTraitanceOn, 1);
  ChoisirSousTraitance(false);
  EXPECT_EQ(SousTraitanceOn, 0);
  cHorloge.Annee = annee;
  ResetTablesMonde();
}

TEST(Monde, SharesTreatiesAndPlayerTotals) {
  MondeDeTest m;
  CEthnie eth;
  CReligion rel;
  CParti par;
  pEthnie = &eth;
  pReligion = &rel;
  pParti = &par;
  par.tPart[4][2] = 0.75f;
  EXPECT_EQ(m.monde.GetRepresentativite(4, 2), 0.75f);
  EXPECT_EQ(m.monde.GetRepresentativite(4, 4), 0.5f);
  EXPECT_FLOAT_EQ(m.monde.GetRepresentativite(4, 10), 1.0f / 6);
  EXPECT_EQ(m.monde.GetRepresentativite(4, 11), 0.0f);
  pEthnie = nullptr;
  pReligion = nullptr;
  pParti = nullptr;

  EXPECT_EQ(m.monde.GetPolluTotJoueur(), 0.0);  // no state held
  EXPECT_FALSE(m.monde.TestTraite(0, 1));       // no country held
  m.monde.GagnePays(0);
  m.pays[0]->TotalEco = 100;
  m.pays[0]->Population = 10;
  m.pays[1]->TotalEco = 110;
  m.pays[1]->Population = 10;
  m.pays[2]->TotalEco = 200;
  m.pays[2]->Population = 10;
  EXPECT_TRUE(m.monde.TestTraite(0, 1));
  EXPECT_FALSE(m.monde.TestTraite(1, 2));
  EXPECT_FALSE(m.monde.TestTraite(8, 1));
  m.etats.compta[2].Dette = 5;
  m.etats.compta[7].Dette = 100;  // not the player's
  m.etats.pollution[0] = 4;
  EXPECT_EQ(m.monde.GetDetteTotJoueur(), 5.0);
  EXPECT_DOUBLE_EQ(m.monde.GetPolluTotJoueur(), 4.0 / 6);
}

// A headless run of world years on a small world: trade, migrations, the
// countries' months and years, the birth-rate pull and wars.  Nothing
// turns into NaN; no stock or population goes negative.
TEST(Monde, HeadlessYearsStaySound) {
  MondeDeTest m;
  FakeEtats& f = m.etats;
  compat::rt_srand(5);
  for (int e = 0; e < NB_ETATS; ++e) {
    CCompta& c = f.compta[e];
    c.Tresor = 1e6;
    for (int g = 0; g < NB_PRODUITS; ++g) {
      c.tProduit[g] = (e * 7 + g * 3) % 11 * 100.0;
      c.tConsomme[g] = (e * 5 + g * 2) % 13 * 80.0;
      c.tStock[g] = c.tProduit[g];
      c.tDepense[g] = c.tProduit[g] * 2;
    }
    f.personnes[e] = 1e8 + e * 1e6;
    f.fecondite[e] = 2.0f + (e % 5) * 0.3f;
    for (int cat = 0; cat < NB_CATEGORIES; ++cat) {
      f.ages[e][cat][30] = 1000 + e * 10;
      f.emploi[e][cat] = 2000;
      f.rempli[e][cat] = (e % 3) * 0.6f;
    }
    f.nbConst[e][e % 3] = static_cast<float>(e % 4);
    f.efficacite[e][e % 3] = 0.8f;
    f.desequilibre[e] = e % 7 == 0;
  }
  m.monde.GagnePays(0);
  cHorloge.Annee = 2001;
  for (int an = 0; an < 12; ++an) {
    ++cHorloge.Annee;
    for (int mois = 0; mois < 12; ++mois)
      for (CPays* p : m.pays) p->RunMois();
    m.monde.RunAn();
    ASSERT_TRUE(std::isfinite(m.monde.Population));
    for (int e = 0; e < NB_ETATS; ++e) {
      ASSERT_GE(f.personnes[e], 0) << e;
      ASSERT_TRUE(std::isfinite(f.fecondite[e]));
      for (int g = 0; g < NB_PRODUITS; ++g) {
        ASSERT_GE(f.compta[e].tStock[g], -1e-6) << e << " " << g;
        ASSERT_TRUE(std::isfinite(f.compta[e].Tresor));
      }
    }
    for (CPays* p : m.pays) {
      for (double v : p->tPrix) ASSERT_TRUE(std::isfinite(v) && v >= 0);
      ASSERT_TRUE(std::isfinite(p->Population));
    }
    EXPECT_TRUE(std::isfinite(cBanque.MaxTotalEco));
  }
  EXPECT_GT(m.monde.Population, 0);
  EXPECT_EQ(GuerreEnCours || OrdiPassif, true);  // the unbalanced state drew an attack
  cHorloge.Annee = 2000;
}

// The game's answers to the model's questions come from the countries and
// the groups once they exist.
TEST(Monde, TheGamesAnswersComeFromCountriesAndGroups) {
  MondeDeTest m;
  IModelMonde& jeu = ModelMonde();
  jeu.RendreTypeDisponible(1, 30);
  EXPECT_TRUE(m.pays[1]->tTypeExplo[30].Regles & REGLE_DISPONIBLE);
  jeu.RendreTypeDisponible(1, 112);  // off range: nothing
  const float avant = jeu.Representativite(1, 4);
  CParti par;
  CEthnie eth;
  par.tPart[4][1] = 0.625f;
  eth.tBesoin[3][0] = 6.0f;
  pParti = &par;
  pEthnie = &eth;
  EXPECT_EQ(jeu.Representativite(1, 4), 0.625f);
  EXPECT_FLOAT_EQ(jeu.CoefBesoin(4, 3), 1.0f);
  EXPECT_FLOAT_EQ(jeu.Representativite(10, 4), 1.0f / 6);
  pParti = nullptr;
  pEthnie = nullptr;
  EXPECT_EQ(jeu.Representativite(1, 4), avant);
  tEtatJoueur[9] = 1;
  EXPECT_TRUE(jeu.EtatJoueur(9));
  EXPECT_STREQ(jeu.NomPays(4), ttPays[4]);
}
