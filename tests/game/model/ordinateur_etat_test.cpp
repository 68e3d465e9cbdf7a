// The computer's management of a state: waste (great works), upgrades of
// exploitations over the years, and science.
#include "terres_fixture.h"

#include <algorithm>

#include "model/recherche.h"
#include "model/textes.h"

namespace {
constexpr uint32_t DISPONIBLE = 0x20000;
}

TEST_F(TerresTest, WasteMakesAGreatWorkWithTheLastAvailableKind) {
  etat->Pollution = 1000;
  etat->PollutionOteeAn = 0;
  etat->GererDechets();  // no city: nothing to draw
  EXPECT_EQ(Chantiers().GetCount(), 0);

  const int32_t pv = 60 * MAP_LARGEUR + 60;
  Ville(pv, 10, 1000);
  etat->GererDechets();  // no great-work kind available
  EXPECT_EQ(Chantiers().GetCount(), 0);

  monde.explo[89].Regles |= DISPONIBLE;
  monde.explo[90].Regles |= DISPONIBLE;
  // The player's choice on the major works' window is left as it is.
  const uint16_t joueur[4] = {12, 0xFFFF, 40, 0xFFFF};
  uint16_t avant[4];
  std::copy(tGrandChantier, tGrandChantier + 4, avant);
  std::copy(joueur, joueur + 4, tGrandChantier);
  etat->GererDechets();
  ASSERT_EQ(Chantiers().GetCount(), 1);
  const CChantier s = CChantier::FromLongs(Chantiers().GetRecord(0));
  EXPECT_EQ(s.Code, 0x100 + 90);
  EXPECT_TRUE(std::equal(joueur, joueur + 4, tGrandChantier));
  std::copy(avant, avant + 4, tGrandChantier);
  EXPECT_LE(std::abs(s.Parcelle / MAP_LARGEUR - pv / MAP_LARGEUR), 8);

  etat->GererDechets();  // one under way already
  EXPECT_EQ(Chantiers().GetCount(), 1);
  Chantiers().DelItem(Chantiers().GetRecord(0));
  etat->PollutionOteeAn = 1000 / (33 * 0.8);  // enough removed
  etat->GererDechets();
  EXPECT_EQ(Chantiers().GetCount(), 0);
}

TEST_F(TerresTest, UpgradesOneExploitationOfASeriesARunOverTheYears) {
  // Two exploitations of series 3 (kinds 12-15) and one of series 5.
  for (int32_t p : {1000, 2000}) {
    CConst c;
    c.Parcelle = p;
    c.Code = static_cast<uint16_t>((12 << 9) | 4);
    EcrireConst(*etat->Exploitations(), c);
  }
  CConst c;
  c.Parcelle = 3000;
  c.Code = 21 << 9;
  EcrireConst(*etat->Exploitations(), c);
  auto type = [&](int32_t p) {
    CConst r;
    LireConst(*etat->Exploitations(), p, r);
    return r.Type();
  };

  monde.explo[14].Regles |= DISPONIBLE;
  etat->GererMiseAJourExploit();
  EXPECT_EQ(type(1000), 14);
  EXPECT_EQ(type(2000), 12);  // one a run
  EXPECT_EQ(type(3000), 21);
  CConst r;
  LireConst(*etat->Exploitations(), 1000, r);
  EXPECT_EQ(r.Code & 0x1FF, 4);  // flags kept

  // Years go by, better types come: each month upgrades at most one of a
  // series, and a type the cell does not take is skipped.
  monde.explo[23].Regles = (1u << 15) | DISPONIBLE;  // glacier only
  for (int annee = 0; annee < 3; ++annee) {
    if (annee == 1) monde.explo[15].Regles |= DISPONIBLE;
    for (int mois = 0; mois < 12; ++mois) etat->GererMiseAJourExploit();
    if (annee == 0) {
      EXPECT_EQ(type(2000), 14);
    }
  }
  EXPECT_EQ(type(1000), 15);
  EXPECT_EQ(type(2000), 15);
  EXPECT_EQ(type(3000), 21);
}

TEST_F(TerresTest, ScienceStartsAnInventionWhenBehindThePlayer) {
  const std::string texte = TexteInventionsExemple();
  CRecherche joueur(0, texte.data(), texte.size()), ordi(S, texte.data(), texte.size());
  CRecherche* anciens[2] = {ptRecherche[0], ptRecherche[S]};
  ptRecherche[0] = &joueur;
  ptRecherche[S] = &ordi;
  monde.joueur[0] = true;
  auto enCours = [&] {
    int n = 0;
    for (int a = 0; a < NB_INVENTIONS; ++a) n += ordi.GetStatInvention(a) == INV_RECHERCHE;
    return n;
  };
  etat->GererScience();  // level with the player
  EXPECT_EQ(enCours(), 0);
  joueur.AddNewBrevet(0);
  joueur.AddNewBrevet(1);
  etat->GererScience();
  ASSERT_EQ(enCours(), 1);
  int a = 0;
  while (ordi.GetStatInvention(a) != INV_RECHERCHE) ++a;
  EXPECT_TRUE(ordi.IsInventionPossible(a));
  ptRecherche[0] = anciens[0];
  ptRecherche[S] = anciens[1];
}
