// The parcel window's content for the shell: lines, page, picture, title.
#include <string>

#include "terres_fixture.h"

#include "model/parcelle.h"

namespace {
constexpr int32_t P = 30 * MAP_LARGEUR + 30;
constexpr uint32_t DISPONIBLE = 0x20000;
}  // namespace

TEST_F(TerresTest, ParcelWindowByWhatStandsOnTheParcel) {
  monde.joueur[S] = true;
  NumParcCour = P;
  ParcVilleCour = -1;
  SFenetreParc f;

  etat->GetInfoParc(f);  // virgin land, no kind available
  EXPECT_EQ(f.Page, 30);
  EXPECT_EQ(std::string(f.Info.Ligne[0].Texte), " Vierge");
  EXPECT_EQ(f.Info.Ligne[0].Code, AP_URBANISER);
  EXPECT_EQ(std::string(f.Info.Ligne[2].Texte), " Terrain inconstructible");
  EXPECT_EQ(f.Info.Ligne[2].Action, nullptr);
  EXPECT_EQ(etat->GetImgWinParc(), SOL_PRAIRIE);
  EXPECT_EQ(std::string(etat->GetTitreParc()), "Prairie");

  monde.explo[17].Regles |= DISPONIBLE;
  monde.explo[18].Regles = DISPONIBLE | 0x10000;  // needs a coast
  etat->GetInfoParc(f);
  EXPECT_EQ(NbListeConst, 1);
  EXPECT_EQ(ListeConst[0], 17);
  EXPECT_EQ(f.Info.Ligne[2].Code, AP_CONSTRUIRE);

  CParcel parc;
  parc.Parcelle = P;
  parc.Flags = 2;
  EcrireParcel(*etat->ParcellesT(), parc);
  carte->pGeo[P] |= 0x4000;
  etat->GetInfoParc(f);
  EXPECT_EQ(std::string(f.Info.Ligne[0].Texte), " Urbanisé");
  EXPECT_EQ(f.Info.Ligne[0].Code, AP_DESURBANISER);
  EXPECT_EQ(etat->GetImgWinParc(), 17);

  EffacerRecord(*etat->ParcellesT(), P);
  CConst c;
  c.Parcelle = P;
  c.Code = 17 << 9;
  EcrireConst(*etat->Exploitations(), c);
  carte->pGeo[P] = static_cast<uint16_t>((carte->pGeo[P] & 0x3FFF) | 0x8000);
  etat->GetInfoParc(f);
  EXPECT_EQ(f.Page, 31);
  EXPECT_EQ(f.ExploSelect, 1);
  EXPECT_EQ(f.TypeAffiche, 17);
  EXPECT_STREQ(f.Info.Titre, "Etat");
  EXPECT_EQ(std::string(f.Info.Ligne[0].Texte), "Rien");  // a kind that makes nothing
  monde.explo[17].Code = 7 * 8;  // electricity
  monde.explo[17].Production = 450.7f;
  etat->GetInfoParc(f);
  EXPECT_EQ(std::string(f.Info.Ligne[0].Texte), "Électricité: 450 MWh  par mois");
  EXPECT_EQ(etat->GetImgWinParc(), 16);
  EXPECT_EQ(std::string(etat->GetTitreParc()), NomModeleExplo(17));

  ParcVilleCour = P;
  etat->GetInfoParc(f);
  EXPECT_EQ(f.Page, 32);
  EXPECT_EQ(f.VilleSelect, 1);
  EXPECT_EQ(etat->GetImgWinParc(), 18 + (P & 3));

  // Another state's land: its four lines tell nothing of its works and
  // offer nothing, on its city's page or on the parcel's.
  monde.joueur[S] = false;
  for (int32_t ville : {P, -1}) {
    ParcVilleCour = ville;
    etat->GetInfoParc(f);
    EXPECT_EQ(f.Page, ville == P ? PAGE_PARC_VILLE_ETRANGERE : PAGE_PARC_PARCELLE);
    EXPECT_EQ(f.VilleSelect + f.ExploSelect, 0);
    const char* neutres[NB_LIGNES_PARC] = {" Terre d'un autre État", " Travaux : inconnus", " Sous-sol : inconnu",
                                           " Aucune action possible"};
    for (int i = 0; i < NB_LIGNES_PARC; ++i) {
      EXPECT_STREQ(f.Info.Ligne[i].Texte, neutres[i]) << i;
      EXPECT_EQ(f.Info.Ligne[i].Action, nullptr) << i;
      EXPECT_EQ(f.Info.Ligne[i].Code, AP_AUCUNE) << i;
    }
  }
  EXPECT_EQ(etat->GetImgWinParc(), SOL_PRAIRIE);  // another state's exploitation
}

// A site on the parcel shows kind 112, whose missing product is one of the
// building inputs of the country (the urban unit's needs).
TEST_F(TerresTest, ASitesWindowNamesTheBuildingInputItMisses) {
  monde.joueur[S] = true;
  NumParcCour = P;
  ParcVilleCour = -1;
  monde.unite.tBesoin[3] = 2.0f;  // wood
  etat->Compta()->tStock[3] = 0;
  Explorer(etat->Terres(), P);
  LancerChantier(etat->Terres(), pMap);
  SFenetreParc f;
  etat->GetInfoParc(f);
  EXPECT_EQ(f.TypeAffiche, TYPE_AFFICHE_CHANTIER);
  EXPECT_EQ(f.ExploSelect, 1);
  EXPECT_STREQ(f.txtExpProdManque, ttProduit[3]);
}

TEST_F(TerresTest, QueriesOfTheMapView) {
  etat->Gens()->NbPersTot = 131072;
  CParcel parc;
  parc.Parcelle = P;
  parc.Mot2 = 32768;
  parc.Flags = 2;
  EcrireParcel(*etat->ParcellesT(), parc);
  Ville(P + 10, 10, 16384);
  EXPECT_EQ(etat->GetNbHabitParc(P), 65536);
  EXPECT_EQ(etat->GetNbHabitParc(P + 10), 32768);
  EXPECT_EQ(etat->GetNbHabitParc(P + 20), 0);
  EXPECT_EQ(etat->IsAmenage(P), 1);
  EXPECT_EQ(etat->IsAmenage(P + 10), 1);
  EXPECT_EQ(etat->IsAmenage(P + 20), 0);
  CVille v;
  uint32_t d = 99;
  ASSERT_TRUE(etat->GetVilleProx(P, v, &d));
  EXPECT_EQ(v.Parcelle, P + 10);
  EXPECT_EQ(d, 100u);
  ASSERT_TRUE(etat->GetVilleProx(P + 10, v, &d));
  EXPECT_EQ(d, 0u);
  CConst c;
  EXPECT_FALSE(etat->GetConstProx(P, c));
  EXPECT_FALSE(etat->GetExploHasard(0, 13, c));
  for (int32_t q : {P + 1, P + 3}) {
    c = CConst();
    c.Parcelle = q;
    c.Code = static_cast<uint16_t>(8 << 9);  // group 2
    EcrireConst(*etat->Exploitations(), c);
  }
  ASSERT_TRUE(etat->GetConstProx(P + 2, c, &d));
  EXPECT_EQ(c.Parcelle, P + 1);  // the first of equal distances
  ASSERT_TRUE(etat->GetExploRegion(2, P + 10, c));
  EXPECT_EQ(c.Parcelle, P + 1);
  EXPECT_FALSE(etat->GetExploRegion(3, P + 10, c));
  // The draw is u_random(n - 1): of three matches the last is never drawn.
  c = CConst();
  c.Parcelle = P + 5;
  c.Code = static_cast<uint16_t>(9 << 9);  // group 2
  EcrireConst(*etat->Exploitations(), c);
  int vus[3] = {};
  for (int i = 0; i < 300; ++i) {
    ASSERT_TRUE(etat->GetExploHasard(2, 2, c));
    ++vus[(c.Parcelle - P - 1) / 2];
  }
  EXPECT_GT(vus[0], 0);
  EXPECT_GT(vus[1], 0);
  EXPECT_EQ(vus[2], 0);
  // A single match is drawn (u_random(0) gives 0).
  c = CConst();
  c.Parcelle = P + 7;
  c.Code = static_cast<uint16_t>(12 << 9);  // group 3
  EcrireConst(*etat->Exploitations(), c);
  ASSERT_TRUE(etat->GetExploHasard(3, 3, c));
  EXPECT_EQ(c.Parcelle, P + 7);
}
