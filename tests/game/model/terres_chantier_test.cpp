// Building sites of a state: preparation, hiring, monthly progress,
// completion by kind, and the guards on data values.
#include "terres_fixture.h"

#include "model/parcelle.h"

namespace {
// The parcel at row 100, column 200 of a row-major map that is MAP_LARGEUR wide.
constexpr int32_t P = 100 * MAP_LARGEUR + 200;
}

TEST_F(TerresTest, UrbanisationRunsFromStartToCompletionWithHiring) {
  Amenager(etat->Terres(), P);
  EXPECT_EQ(ChantierCour.But, 240.0f);  // 240 x prairie factor 1.0
  EXPECT_EQ(ChantierCour.Ouvriers, 20);
  // Launching moves ChantierCour into the site table and hires its 20 workers from category 0. The
  // wages come to 20 × 2.0.
  LancerChantier(etat->Terres(), pMap);
  ASSERT_EQ(Chantiers().GetCount(), 1);
  CChantier s;
  ASSERT_TRUE(LireChantier(Chantiers(), P, s));
  EXPECT_EQ(s.Ouvriers, 20);
  EXPECT_FLOAT_EQ(s.Salaires, 20 * 2.0f);
  EXPECT_FLOAT_EQ(s.Taux, 1.0f);  // all hired, no city to limit the rate
  EXPECT_EQ(etat->Gens()->tCat[0].Disponibles, 980u);
  // The top two bits of a cell are 0x4000 while the land is a parcel or a site on it, and 0x8000
  // once an exploitation stands there.
  EXPECT_EQ(pMap->pGeo[P] & 0xC000, 0x4000);

  const int mois = MoisJusquaFin(50);
  EXPECT_EQ(mois, 12);  // 20 workers x rate 1 a month, goal 240
  EXPECT_EQ(Chantiers().GetCount(), 0);
  CParcel parc;
  ASSERT_TRUE(LireParcel(*etat->ParcellesT(), P, parc));
  // On completion the site record is removed and the parcel record gets flags with low bits 2 and
  // Mot2 equal to 1.
  EXPECT_EQ(parc.Flags & 3, 2);
  EXPECT_EQ(parc.Mot2, 1);
  EXPECT_EQ(pMap->pGeo[P] & 0xC000, 0x4000);
  EXPECT_GT(etat->Compta()->ImpotRevenu, 0);
}

TEST_F(TerresTest, ConstructionBecomesAnExploitationAndDemolitionAParcel) {
  CParcel parc;
  parc.Parcelle = P;
  parc.Flags = 2 | 8;
  EcrireParcel(*etat->ParcellesT(), parc);
  Construire(etat->Terres(), P, 13);
  // On urbanised, explored land (flags 2 | 8), building kind 13 adds 100 to the 240 of prairie.
  EXPECT_EQ(ChantierCour.But, 240.0f + 100);
  LancerChantier(etat->Terres(), pMap);
  MoisJusquaFin(100);
  CConst c;
  ASSERT_TRUE(LireConst(*etat->Exploitations(), P, c));
  EXPECT_EQ(c.Type(), 13);
  EXPECT_EQ(c.Code & 4, 4);  // the parcel was explored
  EXPECT_EQ(c.AnneeConstruction, 2010);
  // Completion replaces the parcel record with an exploitation record. Its code keeps bit 4 from
  // the explored flag 8.
  EXPECT_FALSE(LireParcel(*etat->ParcellesT(), P, parc));
  EXPECT_EQ(pMap->pGeo[P] & 0xC000, 0x8000);

  Demolir(etat->Terres(), P);
  LancerChantier(etat->Terres(), pMap);
  MoisJusquaFin(10);
  EXPECT_FALSE(LireConst(*etat->Exploitations(), P, c));
  ASSERT_TRUE(LireParcel(*etat->ParcellesT(), P, parc));
  // Demolition gives back a parcel with exactly the flags it had before building.
  EXPECT_EQ(parc.Flags, 2 | 8);
  EXPECT_EQ(pMap->pGeo[P] & 0xC000, 0x4000);
}

TEST_F(TerresTest, CancellingAConstructionMarksTheCellAsTheExploitationItLeaves) {
  Construire(etat->Terres(), P, 9);
  LancerChantier(etat->Terres(), pMap);
  EXPECT_EQ(pMap->pGeo[P] & 0xC000, 0x4000);
  // The construction is cancelled right after launch, with no progress made.
  InverseChantier(etat->Terres(), pMap, P);
  CConst c;
  ASSERT_TRUE(LireConst(*etat->Exploitations(), P, c));
  EXPECT_EQ(pMap->pGeo[P] & 0xC000, 0x8000);
  EXPECT_EQ(pMap->pGeo[P] & 0x3FFF, CelluleDe(S, SOL_PRAIRIE));
}

TEST_F(TerresTest, UnrestStopsTheSitesAndTheirPay) {
  struct Cas {
    float greve, emeute;
    bool avance;
  };
  // The site stops once strike plus riot reaches 1.0. So 0.9 still advances, while 1.0 and 1.2 do
  // not. A stopped site is not paid, so the treasury does not fall.
  for (const Cas& k : {Cas{0, 0, true}, Cas{0.5f, 0.4f, true}, Cas{0.5f, 0.5f, false}, Cas{1.0f, 0, false},
                       Cas{0.3f, 0.9f, false}}) {
    SCOPED_TRACE(k.greve + k.emeute);
    while (Chantiers().GetCount()) Chantiers().DelItem(Chantiers().GetRecord(0));
    Explorer(etat->Terres(), P);
    LancerChantier(etat->Terres(), pMap);
    etat->Greve = k.greve;
    etat->Emeute = k.emeute;
    const double tresor = etat->Compta()->Tresor;
    etat->RunChantier();
    CChantier s;
    ASSERT_TRUE(LireChantier(Chantiers(), P, s));
    EXPECT_EQ(s.Progres > 0, k.avance);
    EXPECT_EQ(etat->Compta()->Tresor < tresor, k.avance);
  }
}

TEST_F(TerresTest, RateWithoutUnemployedDependsOnWhoHoldsTheState) {
  etat->Gens()->tCat[0].Disponibles = 0;
  etat->Gens()->tCat[1].Disponibles = 0;
  Explorer(etat->Terres(), P);
  LancerChantier(etat->Terres(), pMap);
  CChantier s;
  ASSERT_TRUE(LireChantier(Chantiers(), P, s));
  // With no unemployed in categories 0 and 1, a state that is not a player's works at rate 0.3 and
  // pays no wages.
  EXPECT_FLOAT_EQ(s.Taux, 0.3f);
  EXPECT_EQ(s.Salaires, 0.0f);

  monde.joueur[S] = true;
  // P still holds its site, so the player's case uses the next parcel.
  const int32_t q = P + 1;
  Explorer(etat->Terres(), q);
  LancerChantier(etat->Terres(), pMap);
  ASSERT_TRUE(LireChantier(Chantiers(), q, s));
  EXPECT_FLOAT_EQ(s.Taux, 0.05f);
}

TEST_F(TerresTest, UrbanisationCostFollowsLawAndGround) {
  struct Cas {
    bool loi57;
    int sol;
    int32_t uc;
    int ouvriers;
  };
  // Law 57 halves the ground-7 cost (240 to 120) and the workers (20 to 10). Ground 1 costs
  // nothing and ground 14 costs 384.
  for (const Cas& k : {Cas{false, 7, 240, 20}, Cas{true, 7, 120, 10}, Cas{true, 3, 168, 10}, Cas{false, 1, 0, 20},
                       Cas{false, 14, 384, 20}}) {
    monde.Loi(57, k.loi57 ? 1.0f : 0.0f);
    pMap->pGeo[P] = CelluleDe(S, k.sol);
    EXPECT_EQ(etat->GetNbUCUrban(P), k.uc) << k.sol;
    etat->InitChantierCour(CODE_URBANISER, 0, P);
    EXPECT_EQ(ChantierCour.Ouvriers, k.ouvriers);
  }
}

TEST_F(TerresTest, DataValuesOfZeroDivideNothing) {
  // Renovation age 0 of the kind and of the exploitation.
  monde.explo[5].AgeRenovation = 0;
  etat->InitChantierCour(0x305, 0, P);
  // An AgeRenovation of 0 must not divide. The goal falls back to 100.
  EXPECT_EQ(ChantierCour.But, 100.0f);
  monde.explo[5].AgeRenovation = 20;
  etat->InitChantierCour(0x305, 50, P);
  // With AgeRenovation 20 the goal is 30 × 100 / 20 = 150.
  EXPECT_EQ(ChantierCour.But, 30 * 100 / 20);
  // A public building without staff or cost.
  monde.bat[7].PersonnelUnite = 0;
  monde.bat[7].CoutNiveau = 0;
  const int avant = NbTelex(120);
  etat->InitChantierCour(0x707, 0, P);
  // A public building kind without staff or cost sends one telex of type 120.
  EXPECT_EQ(NbTelex(120), avant + 1);
  Ville(P, 10, 100);
  ChantierCour.But = 0;
  ChantierCour.Ouvriers = 0;
  etat->NewChantier(ChantierCour);
  // A goal of 0 ends the site in its first month. A cost of 0 raises no network level and still
  // removes the site.
  etat->RunChantier();  // goal 0 reached at once; cost 0 adds no level
  CVille v;
  ASSERT_TRUE(LireVille(*etat->Villes(), P, v));
  EXPECT_EQ(v.tReseau[7], CVille().tReseau[7]);
  EXPECT_EQ(Chantiers().GetCount(), 0);
  // No records at all.
  etat->MigrerParcelles();
  STache t[8];
  NbTaches = 0;
  EXPECT_EQ(etat->GetListeTache(t, 0), t);
  EXPECT_EQ(NbTaches, 0);
}

// The city's first figure is masked with 0xFEDA: the sub-contracting flag
// 0x100 goes with bits 0, 2 and 5 of the rating byte.
TEST_F(TerresTest, PublicBuildingCompletionMasksTheCitysFirstFigure) {
  Ville(P, 0x25, 1000);
  CVille v;
  LireVille(*etat->Villes(), P, v);
  v.tChiffres[0] = 0x200 | 0x100 | 0x37;
  v.tReseau[2] = 2;
  EcrireVille(*etat->Villes(), v);
  const int avant = NbTelex(141);
  etat->InitChantierCour(0x702, 0, P);
  EXPECT_EQ(ChantierCour.But, 50.0f);
  EXPECT_EQ(NbTelex(141), avant + 1);
  etat->NewChantier(ChantierCour);
  MoisJusquaFin(20);
  ASSERT_TRUE(LireVille(*etat->Villes(), P, v));
  // 0x337 & 0xFEDA = 0x212. The flag 0x100 is cleared, 0x200 is kept, and 0x37 becomes 0x12.
  EXPECT_EQ(v.tChiffres[0], 0x200 | 0x12);
  // Completing building kind 2 raises network 2 by one level, from 2 to 3.
  EXPECT_FLOAT_EQ(v.tReseau[2], 3.0f);
}

TEST_F(TerresTest, SitesCompletingTheSameMonthAreAllWalked) {
  for (int32_t p : {P, P + 1, P + 2}) {
    Explorer(etat->Terres(), p);
    LancerChantier(etat->Terres(), pMap);
  }
  Amenager(etat->Terres(), P + 3);
  LancerChantier(etat->Terres(), pMap);
  ASSERT_EQ(Chantiers().GetCount(), 4);
  // The three explorations finish in the same month. All of them must be removed, leaving only the
  // urbanisation with its goal of 240.
  for (int m = 0; m < 10; ++m) etat->RunChantier();  // 4 workers, goal 40
  ASSERT_EQ(Chantiers().GetCount(), 1);
  EXPECT_EQ(CChantier::FromLongs(Chantiers().GetRecord(0)).Parcelle, P + 3);
  for (int32_t p : {P, P + 1, P + 2}) {
    CParcel parc;
    ASSERT_TRUE(LireParcel(*etat->ParcellesT(), p, parc));
    // A finished exploration leaves bit 8 set among bits 0xC of its parcel.
    EXPECT_EQ(parc.Flags & 0xC, 8);
  }
}

// An exploration that finds a deposit names its product (deposit kind =
// product + 1) in telex 142 and in the parcel window.
TEST_F(TerresTest, ExplorationNamesTheDepositsProduct) {
  struct Cas {
    uint32_t nappe;
    const char* nom;
  };
  const Cas cas[] = {{1, "Pétrole"}, {2, "Uranium"}, {3, "Minerai"}};
  monde.joueur[S] = true;
  int32_t p = 20 * MAP_LARGEUR + 20;
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    // Stepping by 3 gives each case a fresh parcel. The single deposit is then set to cover
    // exactly that parcel.
    p += 3;
    carte->tNappe[0] = SNappe{k.nappe, static_cast<uint32_t>(p), static_cast<uint32_t>(p), 1e6};
    Explorer(etat->Terres(), p);
    LancerChantier(etat->Terres(), pMap);
    ASSERT_EQ(Chantiers().GetCount(), 1);
    MoisJusquaFin(100);
    ASSERT_EQ(Chantiers().GetCount(), 0);
    // The newest telex of state S must be the one sent when the exploration found the deposit.
    const STelex& t = cJournal.Telex(S, cJournal.Nouveau(S));
    EXPECT_EQ(t.type, 142);
    EXPECT_STREQ(t.txt[0], k.nom);
    NumParcCour = p;
    ParcVilleCour = -1;
    SFenetreParc f;
    etat->GetInfoParc(f);
    EXPECT_STREQ(f.Info.Ligne[1].Texte, k.nom);
  }
}
