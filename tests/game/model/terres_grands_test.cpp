// Great works around a city (the ring walk on the grid), sub-contracting
// of public buildings, migrations between cities and parcels, task lists.
#include <algorithm>
#include <numeric>
#include <vector>

#include "terres_fixture.h"
#include "model/monde_classe.h"

namespace {
std::vector<int32_t> Anneaux(int32_t centre) {
  std::vector<int32_t> v(1000);
  v.resize(AnneauxAutour(centre, v.data(), static_cast<int>(v.size())));
  return v;
}
}  // namespace

TEST(Anneaux, StayOnTheGridWithColumnsWrappingInTheirRow) {
  // Inside: the 8 rings of 8l cells each, all distinct, at most 8 away.
  const int32_t centre = 180 * MAP_LARGEUR + 360;
  auto v = Anneaux(centre);
  EXPECT_EQ(v.size(), 288u);
  auto tri = v;
  std::sort(tri.begin(), tri.end());
  EXPECT_EQ(std::unique(tri.begin(), tri.end()), tri.end());
  EXPECT_EQ(v.front(), centre - 721);  // one row up, one column left
  EXPECT_EQ(v[1], centre - 1);         // then down

  struct Cas {
    int ligne, col;
  };
  for (const Cas& k : {Cas{0, 0}, Cas{359, 719}, Cas{0, 719}, Cas{359, 0}, Cas{3, 2}}) {
    SCOPED_TRACE(k.ligne * 1000 + k.col);
    for (int32_t c : Anneaux(k.ligne * MAP_LARGEUR + k.col)) {
      ASSERT_GE(c, 0);
      ASSERT_LT(c, MAP_CELLULES);
      const int dl = std::abs(c / MAP_LARGEUR - k.ligne);
      int dc = std::abs(c % MAP_LARGEUR - k.col);
      dc = std::min(dc, MAP_LARGEUR - dc);
      EXPECT_LE(dl, 8);
      EXPECT_LE(dc, 8);  // a wrapped column stays in its row
      EXPECT_GE(std::max(dl, dc), 1);
    }
  }
  EXPECT_EQ(AnneauxAutour(-1, nullptr, 0), 0);
  EXPECT_EQ(AnneauxAutour(MAP_CELLULES, nullptr, 0), 0);
}

TEST_F(TerresTest, GreatWorkNearTheGridCornerPlacesAcrossTheColumnWrap) {
  for (int32_t i = 0; i < MAP_CELLULES; ++i) carte->pGeo[i] = CelluleDe(S, 0);
  const int32_t cible = 2 * MAP_LARGEUR + 719;  // row 2, last column
  carte->pGeo[cible] = CelluleDe(S, SOL_PRAIRIE);
  const CVille v = Ville(0, 10, 1000);
  const uint16_t types[4] = {5, 0xFFFF, 0xFFFF, 0xFFFF};
  ASSERT_EQ(etat->GrandChantier(&v, 0, types, 0), 1);
  CChantier s;
  ASSERT_TRUE(LireChantier(Chantiers(), cible, s));
  EXPECT_EQ(s.Code, 0x105);
  CParcel parc;
  ASSERT_TRUE(LireParcel(*etat->ParcellesT(), cible, parc));
  EXPECT_EQ(parc.Flags & 0x20, 0x20);
  EXPECT_EQ(carte->pGeo[cible] & 0xC000, 0x4000);
  MoisJusquaFin(100);
  CConst c;
  ASSERT_TRUE(LireConst(*etat->Exploitations(), cible, c));
  EXPECT_EQ(c.Type(), 5);
}

TEST_F(TerresTest, GreatWorkPlacesNothingWhenOneKindFitsNowhere) {
  monde.explo[6].Regles = 1u << 15;  // glacier: none on this map
  const CVille v = Ville(50 * MAP_LARGEUR + 50, 10, 1000);
  const uint16_t types[4] = {5, 0xFFFF, 6, 0xFFFF};
  EXPECT_EQ(etat->GrandChantier(&v, 0, types, 0), 0);
  EXPECT_EQ(Chantiers().GetCount(), 0);
  EXPECT_EQ(etat->ParcellesT()->GetCount(), 0);
  // A centre that no state owns, or no map at all: nothing either.
  const uint16_t un[4] = {5, 0xFFFF, 0xFFFF, 0xFFFF};
  carte->pGeo[v.Parcelle] = static_cast<uint16_t>(0xC000 | (ETAT_AUCUN << 8) | (SOL_PRAIRIE << 3));
  EXPECT_EQ(etat->GrandChantier(&v, 0, un, 0), 0);
  pMap = nullptr;
  EXPECT_EQ(etat->GrandChantier(nullptr, v.Parcelle, un, 0), 0);
  EXPECT_EQ(Chantiers().GetCount(), 0);
}

TEST_F(TerresTest, GreatWorkSecondPassWidensTheGroundAndSkipsTakenCells) {
  const int32_t centre = 50 * MAP_LARGEUR + 50;
  for (int32_t i = 0; i < MAP_CELLULES; ++i) carte->pGeo[i] = CelluleDe(S, 0);
  const int32_t a = centre - 721, b = centre + 3 * MAP_LARGEUR;
  carte->pGeo[a] = CelluleDe(S, 4);  // pass 1 of kind 7 adds ground 4
  carte->pGeo[b] = CelluleDe(S, 4);
  monde.explo[7].Regles = 0;
  CParcel dejaLa;
  dejaLa.Parcelle = a;
  EcrireParcel(*etat->ParcellesT(), dejaLa);
  const uint16_t types[4] = {7, 7, 0xFFFF, 0xFFFF};
  // Without reuse the parcel record on a blocks it: only b is free.
  EXPECT_EQ(etat->GrandChantier(nullptr, centre, types, 0), 0);
  ASSERT_EQ(etat->GrandChantier(nullptr, centre, types, 1), 1);
  EXPECT_EQ(etat->IsChantier(a), 0x107);
  EXPECT_EQ(etat->IsChantier(b), 0x107);
  EXPECT_EQ(Chantiers().GetCount(), 2);
}

TEST_F(TerresTest, SubContractingBringsEveryCityToTheModelCitysRatios) {
  etat->Gens()->NbPersTot = 6553600;
  for (float& b : etat->Gens()->tBesoinBat) b = 0.5f;
  const int32_t pv = 10 * MAP_LARGEUR + 10, pw = 40 * MAP_LARGEUR + 40;
  CVille v = Ville(pv, 10, 1000);  // 100 thousand people
  Ville(pw, 10, 2000);             // 200 thousand, levels 10
  for (float& r : v.tReseau) r = 20;
  v.Capacite = 0;  // no ratio for kinds 13-15
  EcrireVille(*etat->Villes(), v);
  etat->ActionsSousTraitance(v, *etat);
  EXPECT_EQ(Chantiers().GetCount(), 13);

  for (int i = 0; i < NB_TYPES_BAT; ++i) {
    SCOPED_TRACE(i);
    CChantier s;
    bool sur = false;
    for (int32_t k = 0; k < Chantiers().GetCount(); ++k) {
      s = CChantier::FromLongs(Chantiers().GetRecord(k));
      EXPECT_NE(s.Parcelle, pv);
      if (s.Code == 0x700 + i) {
        sur = true;
        break;
      }
    }
    if (i >= 13 || etat->Gens()->GetBesoinBat(i) * 100 < 1) {
      EXPECT_FALSE(sur && i >= 13);
      continue;
    }
    ASSERT_TRUE(sur);
    // need x 200 x (20 / need x 100) - 10 = 30 levels of cost 50.
    EXPECT_EQ(s.But, 1500.0f);
    EXPECT_EQ(s.Ouvriers, 30 * 5);
  }
  CVille w;
  ASSERT_TRUE(LireVille(*etat->Villes(), pw, w));
  EXPECT_EQ(w.tChiffres[0] & 0x100, 0x100);

  // A second call finds the levels reached with the sites under way.
  const int32_t n = Chantiers().GetCount();
  std::vector<float> buts;
  for (int32_t k = 0; k < n; ++k) buts.push_back(CChantier::FromLongs(Chantiers().GetRecord(k)).But);
  etat->ActionsSousTraitance(v, *etat);
  ASSERT_EQ(Chantiers().GetCount(), n);
  for (int32_t k = 0; k < n; ++k) EXPECT_EQ(CChantier::FromLongs(Chantiers().GetRecord(k)).But, buts[k]);
}

TEST_F(TerresTest, CityMigrationMovesSharesToWellRatedCitiesAndKeepsTheSum) {
  etat->NoteMoyenneVilles = 50;
  Ville(1000, 30, 20000);  // gives 20000 x 3000 / 65536 = 915
  Ville(2000, 40, 10000);  // gives 457
  Ville(3000, 50, 15000);  // neither
  Ville(4000, 60, 5000);   // receives
  Ville(5000, 70, 7000);   // receives, last: gets the remainder
  auto parts = [&] {
    std::vector<int> v;
    for (int32_t i = 0; i < etat->Villes()->GetCount(); ++i)
      v.push_back(CVille::FromLongs(etat->Villes()->GetRecord(i)).tChiffres[1]);
    return v;
  };
  const auto avant = parts();
  etat->MigrerVilles();
  const auto apres = parts();
  EXPECT_EQ(std::accumulate(apres.begin(), apres.end(), 0), std::accumulate(avant.begin(), avant.end(), 0));
  EXPECT_EQ(apres, (std::vector<int>{20000 - 915, 10000 - 457, 15000, 5000 + 686, 7000 + 686}));

  // No receiver: nothing moves.
  for (int32_t i = 0; i < etat->Villes()->GetCount(); ++i) {
    CVille v = CVille::FromLongs(etat->Villes()->GetRecord(i));
    v.tChiffres[0] = static_cast<uint16_t>(std::min<int>(v.tChiffres[0], 50));
    v.ToLongs(etat->Villes()->GetRecord(i));
  }
  const auto fixe = parts();
  etat->MigrerVilles();
  EXPECT_EQ(parts(), fixe);
}

TEST_F(TerresTest, ParcelMigrationMarksGainersAndLosersAndKeepsTheSum) {
  etat->NoteMoyenneVilles = 50;
  const int32_t base = 100 * MAP_LARGEUR + 100;
  Ville(base, 70, 1000);  // well rated: parcels near it score +1
  CConst c;
  c.Parcelle = base + 5;
  EcrireConst(*etat->Exploitations(), c);
  struct Cas {
    int32_t p;
    uint16_t flags, part;
  };
  // Near the city and the exploitation: +1 +1; a crowded parcel far away:
  // +1 (city), -1 (far from the exploitation), -1 (crowded).
  for (const Cas& k : {Cas{base + 1, 2, 100}, Cas{base + 2, 2, 120}, Cas{base + 40 * MAP_LARGEUR, 2, 60000},
                       Cas{base + 3, 0, 100}})
  {
    CParcel pa;
    pa.Parcelle = k.p;
    pa.Flags = k.flags;
    pa.Mot2 = k.part;
    EcrireParcel(*etat->ParcellesT(), pa);
  }
  auto somme = [&] {
    int s = 0;
    for (int32_t i = 0; i < etat->ParcellesT()->GetCount(); ++i)
      s += CParcel::FromLongs(etat->ParcellesT()->GetRecord(i)).Mot2;
    return s;
  };
  const int avant = somme();
  etat->MigrerParcelles();
  EXPECT_EQ(somme(), avant);
  CParcel pa;
  LireParcel(*etat->ParcellesT(), base + 40 * MAP_LARGEUR, pa);
  EXPECT_EQ(pa.Flags & 0xC0, 0x80);
  EXPECT_EQ(pa.Mot2, 60000 - 60000 * 3000 / 65536);
  LireParcel(*etat->ParcellesT(), base + 1, pa);
  EXPECT_EQ(pa.Flags & 0xC0, 0x40);
  LireParcel(*etat->ParcellesT(), base + 3, pa);
  EXPECT_EQ(pa.Flags & 0xC0, 0);  // not urbanised
  EXPECT_EQ(pa.Mot2, 100);
}

TEST_F(TerresTest, TaskListsSkipStatesWithoutExploitationsAndClampIntensity) {
  STache t[8];
  Ville(1000, 10, 1000);
  NbTaches = 0;
  EXPECT_EQ(etat->GetListeTache(t, 0), t);  // no exploitation, no world
  CVille v;
  LireVille(*etat->Villes(), 1000, v);
  v.Chiffre = static_cast<int32_t>(1000u << 16);  // figure at offset 14
  EcrireVille(*etat->Villes(), v);
  STache* fin = etat->GetListeTache(t, 1);
  ASSERT_EQ(fin - t, 1);
  EXPECT_EQ(t[0].Parcelle, 1000);
  EXPECT_FLOAT_EQ(t[0].Intensite, 1.5f);
  EXPECT_EQ(NbTaches, 1);
}

// A city's people are its population share plus its second figure (the
// parcels the regional count gave it): sub-contracting sizes the buildings
// and the task list of type 2 counts by both.
TEST_F(TerresTest, CityPeopleCountTheSecondFigure) {
  etat->Gens()->NbPersTot = 6553600;
  for (float& b : etat->Gens()->tBesoinBat) b = 0.5f;
  const int32_t pv = 10 * MAP_LARGEUR + 10, pw = 40 * MAP_LARGEUR + 40;
  CVille v = Ville(pv, 10, 1000);
  v.tChiffres[2] = 1000;  // 200 thousand people with its parcels
  for (float& r : v.tReseau) r = 20;
  v.Capacite = 0;
  EcrireVille(*etat->Villes(), v);
  Ville(pw, 10, 2000);  // 200 thousand, levels 10
  etat->ActionsSousTraitance(v, *etat);
  CChantier s;
  ASSERT_TRUE(LireChantier(Chantiers(), pw, s));
  EXPECT_EQ(s.But, 500.0f);  // need x 200 x (20 / need x 200) - 10 = 10 levels of 50

  v.Chiffre = 99;  // parcels counted: the divisor of type 2 is 100
  EcrireVille(*etat->Villes(), v);
  etat->Gens()->NbPersTot = 65536.0 * 1e6;
  STache t[8];
  STache* fin = etat->GetListeTache(t, 2);
  ASSERT_GE(fin - t, 1);
  EXPECT_EQ(t[0].Parcelle, pv);
  EXPECT_NEAR(t[0].Intensite, 2000e6 / 100 / 3e7, 1e-5);
}

// The task list of type 0 weighs the cities by the accounts' value of the
// year's production (the balance's), not by the running year's output.
TEST_F(TerresTest, ProductionTasksUseTheYearsProductionValue) {
  CMonde monde;
  CMonde* ancienMonde = pMonde;
  CEtat* ancien = ptEtat[S];
  pMonde = &monde;
  ptEtat[S] = etat.get();
  for (int i = 0; i < 10; ++i) {
    CConst c;
    c.Parcelle = 500 + i;
    EcrireConst(*etat->Exploitations(), c);
  }
  CVille v = Ville(1000, 10, 1000);
  v.tChiffres[3] = 1;  // one exploitation of the ten counted for it
  EcrireVille(*etat->Villes(), v);
  etat->Compta()->ValeurProduction = 1000;
  for (double& q : etat->Compta()->tProduit) q = 0;
  STache t[8];
  STache* fin = etat->GetListeTache(t, 0);
  ptEtat[S] = ancien;
  pMonde = ancienMonde;
  ASSERT_EQ(fin - t, 1);
  EXPECT_NEAR(t[0].Intensite, 0.1 * 1000 / (0.2 * 1000), 1e-6);
}
