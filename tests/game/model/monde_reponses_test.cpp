// The game's own answers of IModelMonde on the sample world: the account
// items of the sites, the city nearest a parcel and the countries' ageing
// flag, through the real states and countries (no fake installed).
#include <gtest/gtest.h>

#include "model/compta.h"
#include "model/economie_types.h"
#include "model/etat.h"
#include "model/horloge.h"
#include "model/monde.h"
#include "model/pays.h"
#include "model/partie.h"
#include "model/terre.h"
#include "platform/tablelong.h"

namespace {

struct PartieExemple : ::testing::Test {
  void SetUp() override { CreerPartieExemple(); }
  void TearDown() override { DetruireModele(); }
};

TEST_F(PartieExemple, AccountItemsComeFromTheTypeAndTheBuildingKind) {
  IModelMonde& m = ModelMonde();
  for (int pays = 0; pays < NB_PAYS; ++pays)
    for (int t = 0; t < NB_TYPES_EXPLO; ++t) {
      SModeleExplo type;
      ASSERT_TRUE(m.ModeleExplo(pays, t, type));
      EXPECT_EQ(m.PosteExploitation(pays, t), type.Produit() < NB_POSTES ? type.Produit() : 19) << t;
    }
  // Hospitals are paid by health (item 15), roads by infrastructure (19).
  EXPECT_EQ(m.PosteGrandTravail(0, 6), 15);
  EXPECT_EQ(m.PosteGrandTravail(0, 13), 19);
  EXPECT_EQ(m.PosteExploitation(0, NB_TYPES_EXPLO), 19);
  EXPECT_EQ(m.PosteGrandTravail(7, 0), 19);

  // Sites book their materials on those items.
  struct Cas {
    uint16_t code;
    int poste;
  };
  SModeleExplo cereales;
  ASSERT_TRUE(m.ModeleExplo(0, 16, cereales));
  const Cas cas[] = {{(CH_CONSTRUIRE << 8) | 16, cereales.Poste()},
                     {(CH_GRANDS_TRAVAUX << 8) | 6, 15},
                     {CODE_URBANISER, 19}};
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.code);
    CEtat& e = *ptEtat[0];
    CChantier site;
    site.Code = k.code;
    EXPECT_EQ(site.GetPoste(0), k.poste);
    CCompta& c = *e.Compta();
    for (int p = 0; p < NB_PRODUITS; ++p) c.tStock[p] = 1e9, c.tPrix[p] = 1;
    double avant[NB_POSTES];
    for (int i = 0; i < NB_POSTES; ++i) avant[i] = c.tDepense[i];
    site.Ouvriers = 100;
    site.Salaires = 0;
    site.Parcelle = 7;
    CTableLong& chantiers = *e.ChantiersT();
    while (chantiers.GetCount()) chantiers.DelItem(chantiers.GetRecord(0));
    int32_t l[6];
    site.ToLongs(l);
    chantiers.AddItem(l);
    e.Greve = e.Emeute = 0;
    e.RunChantier();
    for (int i = 0; i < NB_POSTES; ++i) {
      if (i == k.poste) EXPECT_GT(c.tDepense[i], avant[i]) << i;
      else EXPECT_EQ(c.tDepense[i], avant[i]) << i;
    }
  }
}

TEST_F(PartieExemple, NearestCityOfAParcel) {
  IModelMonde& m = ModelMonde();
  for (int s : {0, 12, 30}) {
    SCOPED_TRACE(s);
    CEtat& e = *ptEtat[s];
    ASSERT_GT(e.Villes()->GetCount(), 0);
    CVille capitale, proche;
    ASSERT_TRUE(m.VilleCapitaleEtat(s, capitale));
    ASSERT_TRUE(m.VilleProche(s, capitale.Parcelle, proche));
    EXPECT_EQ(proche.Parcelle, capitale.Parcelle);
    // One row below the capital is closer to it than to any other city
    // of the state, unless another city stands there.
    CVille attendue;
    uint32_t d = 0;
    ASSERT_TRUE(e.GetVilleProx(capitale.Parcelle + 720, attendue, &d));
    ASSERT_TRUE(m.VilleProche(s, capitale.Parcelle + 720, proche));
    EXPECT_EQ(proche.Parcelle, attendue.Parcelle);
    EXPECT_STREQ(proche.Nom, attendue.Nom);
  }
  CVille aucune;
  EXPECT_FALSE(m.VilleProche(31, 0, aucune));
}

TEST_F(PartieExemple, TheYearlyHiringSetsAndClearsTheCountrysAgeingFlag) {
  CEtat& e = *ptEtat[0];
  CTableLong& explo = *e.Exploitations();
  ASSERT_GT(explo.GetCount(), 0);
  CPays& pays = *ptPays[e.NumPays];
  pays.Vieillissement = 1;
  e.Embauche();
  EXPECT_EQ(pays.Vieillissement, 0);  // the sample world starts new

  CConst vieille = CConst::FromLongs(explo.GetRecord(0));
  SModeleExplo type;
  ASSERT_TRUE(ModelMonde().ModeleExplo(e.NumPays, vieille.Type(), type));
  ASSERT_GT(type.DureeVie, 0);
  vieille.AnneeConstruction = static_cast<uint16_t>(cHorloge.Annee - type.DureeVie * 2);
  vieille.ToLongs(explo.GetRecord(0));
  e.Embauche();
  EXPECT_EQ(pays.Vieillissement, 1);

  // Kept in the country's saved record (byte 15025).
  compat::ByteWriter w;
  pays.Ecrire(w);
  ASSERT_EQ(w.data().size(), static_cast<size_t>(TAILLE_PAYS));
  EXPECT_EQ(w.data()[15025], 1);
}

}  // namespace
