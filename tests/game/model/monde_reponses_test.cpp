// The game's own answers of IModelMonde on the sample world: the account
// items of the sites, the city nearest a parcel and the countries' ageing
// flag, through the real states and countries (no fake installed).
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "fakes.h"
#include "model/champs.h"
#include "model/compta.h"
#include "model/economie_types.h"
#include "model/election.h"
#include "model/etat_terres.h"
#include "model/gens.h"
#include "model/gouvernement.h"
#include "model/etat.h"
#include "model/horloge.h"
#include "model/monde_tables.h"
#include "model/parti.h"
#include "model/monde.h"
#include "model/monde_classe.h"
#include "model/pays.h"
#include "model/revendicateur.h"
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

// Each country's kinds, building kinds and urban unit are its own records
// (from the start state or the saved game), not the sample's; a country
// that does not exist has none.
TEST_F(PartieExemple, EachCountryAnswersItsOwnTablesAndNoCountryNone) {
  IModelMonde& m = ModelMonde();
  CPays& pays = *ptPays[2];
  pays.tTypeExplo[30].Production = 4242.0f;
  pays.tTypeExplo[30].Cout = 77;
  pays.tTypeBat[6].CoutNiveau = 3333;
  pays.tBesoinUU[7] = 9.5f;
  SModeleExplo t;
  SModeleBat b;
  SUniteUrbaine u;
  ASSERT_TRUE(m.ModeleExplo(2, 30, t));
  EXPECT_EQ(t.Production, 4242.0f);
  EXPECT_EQ(t.Cout, 77);
  ASSERT_TRUE(m.ModeleBat(2, 6, b));
  EXPECT_EQ(b.CoutNiveau, 3333);
  ASSERT_TRUE(m.UniteUrbaine(2, u));
  EXPECT_EQ(u.tBesoin[7], 9.5f);
  // Another country keeps its own.
  ASSERT_TRUE(m.ModeleExplo(1, 30, t));
  EXPECT_EQ(t.Production, ptPays[1]->tTypeExplo[30].Production);
  EXPECT_NE(t.Production, 4242.0f);
  // Without the country: nothing, whatever the sample tables hold.
  CPays* tenu = ptPays[2];
  ptPays[2] = nullptr;
  EXPECT_FALSE(m.ModeleExplo(2, 30, t));
  EXPECT_FALSE(m.ModeleBat(2, 6, b));
  EXPECT_FALSE(m.UniteUrbaine(2, u));
  ptPays[2] = tenu;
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
  model::Ecrire(w, pays);
  ASSERT_EQ(w.data().size(), static_cast<size_t>(TAILLE_PAYS));
  EXPECT_EQ(w.data()[15025], 1);
}

// The leans keep their value (-1..1); the disagreement subjects 19-26 hold
// when the claimants' party is not the first minister's.
TEST_F(PartieExemple, DisagreementSubjectsFollowTheFirstMinistersParty) {
  int fractionnaires = 0, desaccords = 0, accords = 0;
  for (int bouton = -1; bouton < NB_PROGRAMME; ++bouton)
    for (double changement : {-30.0, 25.0}) {
      for (SBoutonElection& b : Fenetre().BoutonsElectionsOnOff) b.Changement = 0;
      if (bouton >= 0) Fenetre().BoutonsElectionsOnOff[bouton].Changement = changement;
      for (int s : {2, 17}) {
        SCOPED_TRACE(testing::Message() << bouton << " " << changement << " " << s);
        CEtat& e = *ptEtat[s];
        const float axe = e.GetOrientationPolitique();
        ASSERT_GE(axe, -1.0f);
        ASSERT_LE(axe, 1.0f);
        if (axe != 0 && axe != 1 && axe != -1) ++fractionnaires;
      }
    }
  for (int s : {2, 17})
    for (uint8_t ministre = 0; ministre < 3; ++ministre) {
      pGouvernement->Ministres[0][s].Politique = ministre;
      const int parti = pRevendicateur->GetPolitique(s);
      for (int n = 19; n <= 26; ++n)
        EXPECT_EQ(ptEtat[s]->GetValeurSujet(n), parti != ministre ? 1.0f : 0.0f) << s << " " << n;
      (parti != ministre ? desaccords : accords)++;
    }
  EXPECT_GT(fractionnaires, 0);
  EXPECT_EQ(desaccords, 4);
  EXPECT_EQ(accords, 2);
}

// A state of the player whose exports grew over the year, with cleaner
// cities and less pollution than last year (and a fertility of 2.1): the
// year end makes it a good year for the ruling party.
TEST_F(PartieExemple, AGoodYearAtTheYearEnd) {
  const int s = 4;
  tEtatJoueur[s] = 1;
  CEtat& e = *ptEtat[s];
  // The ruling party is the one of the year's end figures: from equal
  // shares, a good year leaves it alone above a third, a bad year alone
  // below.
  auto annee = [&](double exportAn) {
    e.Compta()->ExportAnnee = 1000;
    e.Compta()->ExportAnneeAn = exportAn;
    e.PollutionVillesAn = 2000000000;
    e.PollutionAn = 1e30;
    for (int k = 0; k < 3; ++k) pParti->tPart[s][k] = 1.0f / 3;
    e.RunAn();
    int dessus = 0;
    for (int k = 0; k < 3; ++k) dessus += pParti->tPart[s][k] > 1.0f / 3;
    return dessus;
  };
  e.Gens()->Fecondite = 2.0f;
  EXPECT_EQ(annee(900), 1);   // good: the others give up a share
  EXPECT_EQ(annee(1000), 2);  // exports flat: a bad year
}

// The environment treaty compares the countries' city pollution per
// inhabitant: a candidate at least half as polluted again as the player
// signs, a cleaner one does not.
TEST_F(PartieExemple, EnvironmentTreatyWeighsPollutionByInhabitants) {
  pMonde->GagnePays(0);
  auto polluer = [](int pays, int32_t niveau) {
    ptPays[pays]->PollutionVilles = niveau;
    for (int e = tNumEtat[pays][0]; e <= tNumEtat[pays][1]; ++e) ptEtat[e]->PollutionVilles = niveau;
  };
  auto parHabitant = [](int pays) {
    double h = 0;
    for (int e = tNumEtat[pays][0]; e <= tNumEtat[pays][1]; ++e) h += PaysEtats().Personnes(e);
    return ptPays[pays]->PollutionVilles / h;
  };
  polluer(0, 3000);
  for (int candidat = 1; candidat < NB_PAYS; ++candidat) {
    SCOPED_TRACE(candidat);
    for (double facteur : {1.0, 1.6, 3.0}) {
      const double vise = parHabitant(0) * facteur;
      double h = 0;
      for (int e = tNumEtat[candidat][0]; e <= tNumEtat[candidat][1]; ++e) h += PaysEtats().Personnes(e);
      polluer(candidat, static_cast<int32_t>(vise * h));
      EXPECT_EQ(pMonde->TestTraite(2, candidat), facteur > 1.5 ? TRUE : FALSE) << facteur;
      EXPECT_EQ(pMonde->TestTraite(3, candidat), pMonde->TestTraite(2, candidat));
    }
  }
}

// The names follow the numbering of the products (telex rows 1-11) and of
// the exploitation kinds that the yearly events name.
TEST(NomsExploitation, FollowTheNumbering) {
  const char* const produits[NB_NOMS_PRODUITS] = {"Pétrole", "Uranium", "Minerai", "Bois",
                                                  "Céréales", "Viande", "Poisson", "Électricité",
                                                  "Armement", "Produits alimentaires", "Biens industriels"};
  for (int p = 0; p < NB_NOMS_PRODUITS; ++p) EXPECT_STREQ(ttProduit[p], produits[p]);
  EXPECT_STREQ(ttExplo[25], "Base militaire Terre");
  EXPECT_STREQ(ttExplo[26], "Base militaire Mer");
  EXPECT_STREQ(ttExplo[27], "Base militaire Air");
  const std::pair<int, const char*> kinds[] = {
      {45, "Centrale Marémotrice"}, {1, "Ville idéale"}, {17, "Centre biomasse"}, {69, "Ferme piscicole"},
      {9, "Carbo-ressources"}, {5, "Ressources hydro-carburant"}, {85, "Manufacture d'armes"},
      {101, "Régiment de Terre"}, {97, "Laboratoire de recherche"}, {98, "Centre de recherche "},
      {99, "Université de recherche"}, {2, "cité Nomadis"}, {86, "Industrie Armement "},
      {42, "Bio générateur"}, {55, "Collecteur forestier"}, {87, "Spatio-Armement"},
      {66, "Exploitation Aquacole"}};
  for (const auto& [k, nom] : kinds) EXPECT_STREQ(NomModeleExplo(k), nom) << k;
  EXPECT_STREQ(NomModeleExplo(112), "");
  EXPECT_EQ(NomNappe(0), nullptr);
  EXPECT_STREQ(NomNappe(4), "Bois");
  EXPECT_EQ(NomNappe(12), nullptr);
}

// A strike of kind 0 draws among the categories 25-27: it hits the sample
// state's land base.
TEST_F(PartieExemple, AStrikeOfKindZeroHitsAMilitaryBase) {
  CEtat& e = *ptEtat[9];
  const float defense = e.tNbConst[0].Nombre * e.tNbConst[0].Efficacite;
  ASSERT_GT(e.tNbConst[0].Nombre, 0);  // the base is counted by its category
  EXPECT_FLOAT_EQ(e.Attaque(0, defense + 50, 0), defense);
  int touchees = 0;
  for (int32_t i = 0; i < e.Exploitations()->GetCount(); ++i) {
    const CConst c = CConst::FromLongs(e.Exploitations()->GetRecord(i));
    if (!(c.Code & 8)) continue;
    ++touchees;
    EXPECT_TRUE(EstBaseMilitaire(c.Type())) << c.Type();
    EXPECT_EQ(std::string(ttExplo[CategorieExplo(c.Type())]).rfind("Base militaire", 0), 0u);
  }
  EXPECT_EQ(touchees, 1);
}

// Diseases 3 and 6 count a risk of 0.2 when the morale is below 10: a held
// state with a fair morale (a fraction near 1), its people buying what they
// earn, few unemployed and hospitals, catches them from the morale alone.
TEST_F(PartieExemple, AMoraleBelowTenBringsDiseasesThreeAndSix) {
  const int s = 6;
  tEtatJoueur[s] = 1;
  CEtat& e = *ptEtat[s];
  CGens& g = *e.Gens();
  e.tFourniBat[6] = 1e9;
  g.IndiceAchat = 1.0f;
  ASSERT_GT(g.GetMoral(), 0.1f);
  ASSERT_LT(g.GetMoral(), 10.0f);
  ASSERT_LE(g.GetFCChomage(), 0.5f);
  g.RunMaladies();
  for (int k : {3, 6}) {
    EXPECT_EQ(g.tMaladie[k].Statut, 1u) << k;
    EXPECT_EQ(g.tMaladie[k].Annee, cHorloge.Annee) << k;
  }
  // Not held: no disease step at all.
  tEtatJoueur[s] = 0;
  CGens& h = *ptEtat[7]->Gens();
  h.RunMaladies();
  EXPECT_EQ(h.tMaladie[3].Statut, 0u);
}

}  // namespace
