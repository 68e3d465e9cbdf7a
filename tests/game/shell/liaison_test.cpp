// The binding callbacks on the sample start state: Mille's formats, each
// callback family's codes, literals and unknown codes, bounds of the
// selection, and the set/get round trips of every writable slider code
// with their ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dialogue/dialogue.h"
#include "model/banque.h"
#include "model/compta.h"
#include "model/election.h"
#include "model/etat.h"
#include "model/etat_terres.h"
#include "model/horloge.h"
#include "model/journal.h"
#include "model/lois.h"
#include "model/monde_classe.h"
#include "model/monde_tables.h"
#include "model/partie.h"
#include "model/pays.h"
#include "model/perso.h"
#include "model/presidence.h"
#include "model/recherche.h"
#include "model/terre.h"
#include "panneaux_points.h"
#include "platform/bitmap.h"
#include "platform/tablelong.h"
#include "shell/actions.h"
#include "shell/codes_liaison.h"
#include "shell/etat_panneaux.h"
#include "shell/globals.h"
#include "shell/hypercontrol.h"
#include "shell/kvapp.h"
#include "shell/liaison.h"
#include "shell/noms.h"
#include "shell/textes.h"
#include "testutil.h"

namespace {

class Liaisons : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { CreerPartieExemple(); }
  static void TearDownTestSuite() { DetruireModele(); }
  void SetUp() override {
    Niveau = 2;
    NumPaysSelect = 0;
    NumEtatSelect = 3;
    bPresident = 0;
    NumHWinTrans = 0;
    LoisElec_On = 0;
    std::fill(std::begin(info), std::end(info), 0);  // no info tab open
  }
};

std::string T(int code, int i) { return GetTexte(ItemId(static_cast<uint8_t>(code), static_cast<uint8_t>(i))); }
double V(int code, int i = 0) { return GetValeur(ItemId(static_cast<uint8_t>(code), static_cast<uint8_t>(i))); }
int S(int code, int i, float v) { return SetValeur(ItemId(static_cast<uint8_t>(code), static_cast<uint8_t>(i)), v); }

}  // namespace

TEST(Mille, FrenchGroupingDecimalsSignsAndBounds) {
  struct Cas {
    double v;
    int largeur, decimales;
    const char* texte;
  } cas[] = {
      {1234567.891, 0, 2, "1.234.567,89"},
      {999, 0, 0, "999"},
      {1000, 0, 0, "1.000"},
      {0, 0, 0, "0"},
      {0, 0, 2, "0,00"},
      {-1234.5, 0, 1, "-1.234,5"},
      {-0.4, 0, 0, "0"},  // rounds to zero: no "-0"
      {-0.001, 0, 2, "0,00"},
      {0.4, 0, 0, "0"},
      {0.05, 0, 2, "0,05"},
      {-0.25, 0, 2, "-0,25"},
      {12, 6, 0, "    12"},
      {-12, 6, 1, "   -12,0"},
      {123456, 3, 0, "123.456"},  // wider than asked: not cut
      {NAN, 0, 0, "n.d."},
      {INFINITY, 8, 0, "n.d."},
  };
  for (const Cas& c : cas) EXPECT_STREQ(Mille(c.v, c.largeur, c.decimales), c.texte) << c.v;
  // The largest finite value and absurd widths stay within the buffer.
  const std::string grand = Mille(1.7e308, 10000, 40);
  EXPECT_GT(grand.size(), 300u);
  EXPECT_LT(grand.size(), 512u);
  EXPECT_EQ(grand.find(',') , grand.size() - 10);  // nine decimals at most
}

TEST_F(Liaisons, LiteralsAndUnknownCodesAnswerAsTheTablesSay) {
  EXPECT_EQ(GetOnOff(0x1234), 1);
  EXPECT_EQ(GetOnOff(0xEF01), 1);
  EXPECT_EQ(GetColor(0x0042), 0x42);
  EXPECT_EQ(GetColor(0xEF01), 0);
  EXPECT_EQ(GetSprCurseur(7), 7);
  EXPECT_EQ(GetSprCurseur(0xEF01), 0);
  EXPECT_EQ(Getspr(0xEF05), 0xEF05);
  EXPECT_EQ(Getspr(12), 12);
  EXPECT_EQ(GetNbItem(0x0305), 0x0300);
  EXPECT_EQ(GetNbItem(0x0005), 0);
  EXPECT_FLOAT_EQ(GetRange(250), 250.0f);
  EXPECT_FLOAT_EQ(GetRange(0xEF07), 7.0f);
  EXPECT_DOUBLE_EQ(GetValeur(321), 321.0);
  EXPECT_DOUBLE_EQ(GetValeur(0xEF09), 9.0);
  EXPECT_EQ(SetValeur(0xEF09, 3), 0);
  EXPECT_STREQ(GetTexte(0xEF00), "Texte");
  EXPECT_STREQ(GetTexte(ItemId(T_VIDE, 4)), "");
}

TEST_F(Liaisons, ListsOfTheCountrysStatesAndTheirNames) {
  Niveau = 0;
  EXPECT_EQ(GetNbItem(ItemId(N_ETATS, 0)), 0);  // no rows at the world level
  Niveau = 1;
  NumPaysSelect = 1;  // states 6-14
  EXPECT_EQ(GetNbItem(ItemId(N_ETATS, 0)), 9);
  EXPECT_EQ(GetNbItem(ItemId(N_ETATS2, 0)), 9);
  EXPECT_EQ(T(T_NOM_ETAT, 0), ttEtat[6]);
  EXPECT_EQ(T(T_NOM_ETAT, 8), ttEtat[14]);
  EXPECT_EQ(T(T_NOM_ETAT, 9), "");  // past the country's last state
  EXPECT_GT(V(V_GENS_ETAT, 0), 0);
  EXPECT_EQ(V(V_GENS_ETAT, 9), 0);
  EXPECT_GT(GetRange(ItemId(R_POP_ETATS, 0)), V(V_GENS_ETAT, 0));
}

TEST_F(Liaisons, SelectionOutsideTheTablesIsNeutral) {
  // States 31 and 32 and country 5 (the world, none) index no table.
  for (int etat : {31, 32, -1}) {
    NumEtatSelect = etat;
    NumPaysSelect = 5;
    Niveau = 2;
    for (int code = 0x80; code <= 0xFF; ++code)
      for (int i : {0, 1, 6, 30, 255}) {
        const int id = (code << 8) | i;
        (void)GetOnOff(id);
        (void)GetColor(id);
        (void)Getspr(id);
        (void)GetNbItem(id);
        EXPECT_TRUE(std::isfinite(GetRange(id))) << std::hex << id;
        EXPECT_TRUE(std::isfinite(GetValeur(id))) << std::hex << id;
        EXPECT_NE(GetTexte(id), nullptr) << std::hex << id;
      }
    EXPECT_EQ(V(V_NB_GENS), 0);
    EXPECT_EQ(GetNbItem(ItemId(N_ETATS, 0)), 0);
    EXPECT_EQ(T(T_ETAT_SELECT, 0), "");
  }
}

TEST_F(Liaisons, ValuesOfTheSampleState) {
  CEtat& e = *ptEtat[3];
  EXPECT_DOUBLE_EQ(V(V_NB_GENS), e.Gens()->NbPersTot);
  EXPECT_GT(V(V_NB_GENS), 0);
  EXPECT_NEAR(V(V_TAUX, 0), 100.0 * e.TauxImpot, 1e-4);
  EXPECT_NEAR(V(V_TAUX, 2), 100.0 * e.TVA, 1e-4);
  EXPECT_NEAR(V(V_COMPTE, 0), 0.001 * e.Compta()->Tresor, 1e-6);
  EXPECT_DOUBLE_EQ(V(V_POLLUTION, 0), e.Pollution);
  EXPECT_EQ(V(V_25), 25);
  EXPECT_EQ(V(V_HRES), HRes);
  // Unemployment: a share of the category, 0 only when nobody counts.
  for (int c = 0; c < NB_CATEGORIES; ++c) {
    const double t = V(V_CHOMAGE, c);
    EXPECT_GE(t, 0) << c;
    EXPECT_LE(t, 100) << c;
  }
  // The balance is income less spending, and its colour is its sign.
  const double solde = V(V_BUDGET, 4) + V(V_BUDGET, 5) - V(V_BUDGET, 0) - V(V_BUDGET, 1) - V(V_BUDGET, 2) -
                       V(V_BUDGET, 3);
  EXPECT_NEAR(std::fabs(solde), V(V_BUDGET, 6), 6);
  EXPECT_EQ(GetColor(ItemId(C_BUDGET, 6)), solde >= -3 ? 13 : 11);
  // Ranges leave room over their values.
  EXPECT_GE(GetRange(ItemId(R_BUDGET, 0)), V(V_BUDGET, 4));
  EXPECT_EQ(GetRange(ItemId(R_70, 0)), 70.0f);
}

// The cursor city's counts: persons (the model keeps thousands), and the
// urban parcels without the pollution level packed above them.
TEST_F(Liaisons, CountsOfTheCursorCityAreInPersonsAndParcels) {
  CEtat& e = *ptEtat[3];
  ASSERT_GT(e.Villes()->GetCount(), 0);
  CVille v = CVille::FromLongs(e.Villes()->GetRecord(0));
  v.Chiffre = static_cast<int32_t>(37u << 16 | 5u);  // pollution 37, five parcels
  const CVille avant = CVille::FromLongs(e.Villes()->GetRecord(0));
  v.ToLongs(e.Villes()->GetItem(v.Parcelle, 0));
  const int32_t ancienne = ParcVilleCour;
  ParcVilleCour = v.Parcelle;
  const double habitants = V(V_VILLE_NB, 0), logements = V(V_VILLE_NB, 1);
  EXPECT_DOUBLE_EQ(habitants, 1000.0 * e.HabitantsVille(v));
  EXPECT_DOUBLE_EQ(logements, 1000.0 * static_cast<uint16_t>(v.Capacite));
  EXPECT_GT(logements, habitants);  // the sample cities have room to grow
  EXPECT_EQ(V(V_VILLE_NB, 2), 5);
  EXPECT_EQ(T(T_VILLE_NB, 2), "5");
  ParcVilleCour = -1;
  EXPECT_EQ(V(V_VILLE_NB, 0), 0);
  ParcVilleCour = ancienne;
  avant.ToLongs(e.Villes()->GetItem(v.Parcelle, 0));
}

TEST_F(Liaisons, TextsOfTheSampleWorld) {
  EXPECT_EQ(T(T_PAYS, 2), ttPays[2]);
  EXPECT_EQ(T(T_PAYS, 5), "");
  EXPECT_EQ(T(T_ETAT, 3), ttEtat[3]);
  EXPECT_EQ(T(T_INTERFACE, 0), ttInterface[0]);
  EXPECT_EQ(T(T_ETAT_SELECT, 0), ttEtat[3]);
  // A country's level names its state, the world none.
  Niveau = 1;
  EXPECT_EQ(T(T_ETAT_SELECT, 0), ttEtat[3]);
  Niveau = 0;
  EXPECT_EQ(T(T_ETAT_SELECT, 0), "");
  Niveau = 2;
  EXPECT_EQ(T(T_SELECTION, 0), std::string("Etat : ") + ttEtat[3]);
  bPresident = 1;
  EXPECT_EQ(T(T_SELECTION, 0), std::string("Pays : ") + ttPays[0]);
  // Last year's spending and income, next year's objective.
  EXPECT_EQ(T(T_DEPENSES_AN, 0), "Dépenses en 1999");
  EXPECT_EQ(T(T_RECETTES_AN, 0), "Recettes en 1999");
  // Next year's objective; a rate in percent; an account line in thousands.
  EXPECT_EQ(T(T_OBJECTIF, 0), "Obj: 2001");
  EXPECT_EQ(T(T_OBJECTIF, 1), std::string(Mille(V(V_TAUX, 0), 0, 0)) + " %");
  EXPECT_EQ(T(T_OBJECTIF, 128 + 2), std::string(Mille(V(V_COMPTE, 2), 0, 0)) + " M#");
  EXPECT_EQ(T(T_TITRE_AN, 0), "Budget de 1999");
  EXPECT_EQ(T(T_TITRE_AN, 4), "À la fin de 1999");
  EXPECT_EQ(T(T_TITRE_AN, 5), "Richesse en 1999");
  EXPECT_EQ(T(T_TITRE_AN, 6), "");
  // The budget areas start at the usual effort: no change shown.
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(V(V_BUDGET_PART, i), 100, 1e-4) << i;
    EXPECT_EQ(T(T_POURCENT_ENTIER, i), "0 %") << i;
  }
  EXPECT_EQ(T(T_DATE, 1), "2000");
  EXPECT_EQ(T(T_DATE, 2), "janvier");
  EXPECT_NE(T(T_NB_GENS, 0).find('.'), std::string::npos);  // thousands grouped
  EXPECT_NE(T(T_COMPTE, 0).find(" M#"), std::string::npos);
  // A research slot without research: its domain's interface word, a
  // blank, "Aucune".
  for (int i = 0; i < 4; ++i) {
    const std::string t = T(T_RECHERCHE_SLOT, i), fin = " Aucune";
    ASSERT_GT(t.size(), fin.size()) << i;
    EXPECT_EQ(t.substr(t.size() - fin.size()), fin) << i;
    EXPECT_GE(ChercherMotInterface(t.substr(0, t.size() - fin.size())), 0) << t;
  }
  EXPECT_EQ(T(T_RECHERCHE_SLOT, 2), "Médecine : Aucune");
}

// The slider of a country's Commerce page (0x92) sets, for every country
// the player holds, its factor toward the selected country, and nothing
// else: a governor holds none; a country's own factor (it never sells to
// itself) is left alone.  The partners' pages (0xBE) set the seller's
// factor toward the partner, or toward the world on the seller's own pages.
TEST_F(Liaisons, MarketSlidersShowAndSetTheSaleFactors) {
  float avant[NB_PRODUITS][NB_PAYS][NB_PAYS];
  std::memcpy(avant, cBanque.tCoef, sizeof avant);
  NumHWinTrans = 4;
  const struct {
    const char* nom;
    int tenus[NB_PAYS];
    int page;
  } cas[] = {
      {"gouverneur", {0, 0, 0, 0, 0}, 0},
      {"president chez lui", {1, 0, 0, 0, 0}, 0},
      {"deux pays, chez l'un", {1, 1, 0, 0, 0}, 0},
      {"pays etranger", {1, 0, 0, 0, 0}, 2},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    std::memcpy(cBanque.tCoef, avant, sizeof avant);
    for (int p = 0; p < NB_PAYS; ++p) tPaysJoueur[p] = c.tenus[p];
    NumPaysSelect = c.page;
    S(V_MARCHE_PAYS, 2, 40);
    for (int v = 0; v < NB_PAYS; ++v)
      for (int a = 0; a < NB_PAYS; ++a) {
        const bool ecrit = c.tenus[v] && a == c.page && v != a;
        EXPECT_EQ(cBanque.tCoef[2][v][a], ecrit ? 0.4f : avant[2][v][a]) << v << "->" << a;
        for (int g = 0; g < NB_PRODUITS; ++g) {
          if (g == 2) continue;
          EXPECT_EQ(cBanque.tCoef[g][v][a], avant[g][v][a]);
        }
      }
    bool autre = false;
    for (int v = 0; v < NB_PAYS; ++v) autre |= c.tenus[v] && v != c.page;
    EXPECT_NEAR(V(V_MARCHE_PAYS, 2), autre ? 40 : 0, 1e-4);
  }
  NumPaysSelect = 0;
  std::memcpy(cBanque.tCoef, avant, sizeof avant);
  // A partner's commerce page: that partner alone.
  tPaysJoueur[0] = 1;
  const uint8_t partenaire = tPaysTraite[0];
  tPaysTraite[0] = 2;
  NumHWinTrans = 27;
  EXPECT_NEAR(V(V_MARCHE_TAUX, 2), 100, 1e-4);  // the sample sells at its price everywhere
  S(V_MARCHE_TAUX, 2, 150);
  EXPECT_NEAR(cBanque.tCoef[2][0][2], 1.5f, 1e-6);
  EXPECT_NEAR(cBanque.tCoef[2][0][3], 1.0f, 1e-6);
  EXPECT_EQ(T(T_MARCHE, 2), "150 %");
  // The country's own market page: the world's mean.
  NumHWinTrans = 33;
  EXPECT_NEAR(V(V_MARCHE_TAUX, 2), (3 * 100 + 150) / 4.0, 1e-3);
  tPaysTraite[0] = partenaire;
  tPaysJoueur[0] = 0;
  std::memcpy(cBanque.tCoef, avant, sizeof avant);
}

TEST_F(Liaisons, SlidersWriteBackWithinTheirRanges) {
  CEtat& e = *ptEtat[3];
  // Rates in percent, stored as fractions.
  EXPECT_EQ(S(V_TAUX, 0, 35), 1);
  EXPECT_NEAR(e.TauxImpot, 0.35f, 1e-6);
  EXPECT_NEAR(V(V_TAUX, 0), 35, 1e-3);
  S(V_TAUX, 6, 150);
  EXPECT_NEAR(e.tCurseurRecherche[0], 1.5f, 1e-6);
  EXPECT_NEAR(V(V_TAUX, 6), 150, 1e-3);
  // Budget shares, wages (at least 1), city buildings (whole, bounded).
  S(V_BUDGET_PART, 2, 40);
  EXPECT_NEAR(V(V_BUDGET_PART, 2), 40, 1e-3);
  S(V_SALAIRE, 1, 50);
  EXPECT_NEAR(e.tSalaire[1], 1.0f, 1e-6);
  S(V_SALAIRE, 1, 180);
  EXPECT_NEAR(V(V_SALAIRE, 1), 180, 1e-3);
  S(V_CONSTRUCTION, 4, 3.7f);
  EXPECT_EQ(V(V_CONSTRUCTION, 4), 3);
  S(V_CONSTRUCTION, 4, 250);
  EXPECT_EQ(V(V_CONSTRUCTION, 4), MaxConstBat[4]);
  // Laws: the slider's position over the minimum, stored within the range.
  NumHWinTrans = 7;  // laws 0-21
  const int loi = 5;  // "Durée hebdomadaire du travail", 20 to 80
  ASSERT_NE(sLois[loi].Nom, nullptr);
  S(V_LOI, loi, 25);
  EXPECT_EQ(e.Loi(loi), sLois[loi].Min + 25);
  EXPECT_NEAR(V(V_LOI, loi), 25, 1e-4);
  S(V_LOI, loi, 1000);
  EXPECT_EQ(e.Loi(loi), sLois[loi].Max);
  S(V_LOI, loi, -50);
  EXPECT_EQ(e.Loi(loi), sLois[loi].Min);
  EXPECT_FLOAT_EQ(GetRange(ItemId(R_LOI, loi)), sLois[loi].Max - sLois[loi].Min);
  // Election programme: the first line carries lines 1-4 along, bounded.
  for (auto& b : BoutonsElectionsOnOff) b.Changement = 0;
  BoutonsElectionsOnOff[2].Changement = 90;
  S(V_ELEC_PROG, 0, 130);
  EXPECT_DOUBLE_EQ(BoutonsElectionsOnOff[0].Changement, 30);
  EXPECT_DOUBLE_EQ(BoutonsElectionsOnOff[1].Changement, 30);
  EXPECT_DOUBLE_EQ(BoutonsElectionsOnOff[2].Changement, 100);
  EXPECT_DOUBLE_EQ(BoutonsElectionsOnOff[5].Changement, 0);
  S(V_ELEC_PROG, 7, 20);
  EXPECT_DOUBLE_EQ(V(V_ELEC_PROG, 7), 20);
  EXPECT_EQ(T(T_ELEC_CHANGE, 7), "-80 %");
  for (auto& b : BoutonsElectionsOnOff) b.Changement = 0;
  // Music volume: silence at 0, never past the attenuation's floor.
  S(V_VOLUME, 0, 0);
  EXPECT_EQ(Volume_Courant, 0);
  EXPECT_EQ(AttenuationMusique(0), -10000);
  EXPECT_EQ(AttenuationMusique(Max_Volume), 0);
  EXPECT_GE(AttenuationMusique(1), -10000);
  S(V_VOLUME, 0, 1000);
  EXPECT_EQ(Volume_Courant, Max_Volume);
  // Not a number is refused.
  EXPECT_EQ(S(V_TAUX, 0, NAN), 0);
  EXPECT_NEAR(e.TauxImpot, 0.35f, 1e-6);
}

// Whether a slider's write-back asks for its whole page to be redrawn:
// only where the new value changes more than the slider shows (the tax
// rate and VAT of the tax page, budget shares, wages, buildings, the
// programme, the volume).  Each is written its own value back, so the
// model stays as it is.
TEST_F(Liaisons, SliderWriteBackSaysWhenItsPageChanges) {
  tPaysJoueur[0] = 1;
  const uint8_t partenaire = tPaysTraite[0];
  tPaysTraite[0] = 2;
  const struct {
    int code, i, page, redessine;
  } cas[] = {
      {V_ETAT_FLOTTANT, 0, 0, 1}, {V_TAUX, 0, 0, 1},         {V_TAUX, 1, 0, 0},        {V_TAUX, 2, 0, 1},
      {V_TAUX, 3, 2, 0},          {V_TAUX, 5, 2, 0},         {V_TAUX, 6, 3, 0},        {V_TAUX, 9, 3, 0},
      {V_TAUX, 24, 0, 0},         {V_MARCHE_PAYS, 2, 4, 0},  {V_CONSTRUCTION, 4, 32, 1}, {V_SALAIRE, 1, 1, 1},
      {V_BUDGET_PART, 2, 0, 1},   {V_LOI, 5, 7, 0},          {V_ZERO, 0, 0, 0},        {V_TUTORIEL, 0, 0, 0},
      {V_MARCHE_TAUX, 2, 27, 0},  {V_ELEC_PROG, 7, 0, 1},    {V_VOLUME, 0, 37, 1},     {V_SALAIRE_VOULU, 1, 1, 1},
  };
  for (const auto& k : cas) {
    NumHWinTrans = k.page;
    EXPECT_EQ(S(k.code, k.i, static_cast<float>(V(k.code, k.i))), k.redessine) << std::hex << k.code << std::dec << ":" << k.i;
  }
  tPaysTraite[0] = partenaire;
  tPaysJoueur[0] = 0;
}

TEST_F(Liaisons, SubContractingSwitchesOffWithOneState) {
  for (int s = 0; s < NB_ETATS; ++s) tEtatJoueur[s] = 0;
  tEtatJoueur[3] = 1;
  SousTraitanceOn = 1;
  EXPECT_EQ(GetOnOff(ItemId(O_VIDEO_SOUSTRAITANCE, 1)), 0);
  EXPECT_EQ(SousTraitanceOn, 0);
  tEtatJoueur[4] = 1;
  SousTraitanceOn = 1;
  EXPECT_EQ(GetOnOff(ItemId(O_VIDEO_SOUSTRAITANCE, 1)), 1);
  EXPECT_EQ(SousTraitanceOn, 1);
  tEtatJoueur[3] = tEtatJoueur[4] = 0;
}

TEST_F(Liaisons, TabsAndButtonsFollowTheShellsState) {
  Niveau = 0;
  EXPECT_EQ(Getspr(ItemId(S_NIVEAU, 1)), 2);  // the world's tab pressed
  EXPECT_EQ(Getspr(ItemId(S_NIVEAU, 10)), 10);
  Niveau = 3;
  EXPECT_EQ(Getspr(ItemId(S_NIVEAU, 4)), 5);
  Theme = 2;
  EXPECT_EQ(Getspr(ItemId(S_THEME, 7)), 8);
  EXPECT_EQ(Getspr(ItemId(S_THEME, 1)), 1);
  info[3] = 1;
  info[4] = 2;
  EXPECT_EQ(Getspr(ItemId(S_INFO, 8 + 9)), 8 + 9 + 1);
  EXPECT_EQ(Getspr(ItemId(S_INFO, 8 + 12)), 8 + 12 + 2);
  EXPECT_EQ(Getspr(ItemId(S_INFO, 8)), 8);
  info[3] = info[4] = 0;
  Musique_On = 0;
  EXPECT_EQ(Getspr(ItemId(S_OPTION, 0)), 24);
  Popup_On = 1;
  EXPECT_EQ(Getspr(ItemId(S_OPTION, 1)), 25);
  // Laws shown only where they have a name.
  NumHWinTrans = 7;
  EXPECT_EQ(GetOnOff(ItemId(O_LOI_NOMMEE, 0)), 1);
  EXPECT_EQ(GetOnOff(ItemId(O_LOI_NOMMEE, 15)), 0);  // law 15 has none
  NumHWinTrans = 10;                                   // laws 66-87
  EXPECT_EQ(GetOnOff(ItemId(O_LOI_NOMMEE, 0)), 1);
  EXPECT_EQ(T(T_LOI, 0), sLois[66].Nom);
}

// The level, theme and information buttons are framed in their panel's
// bitmap as their sprite is asked for: the chosen or open one sunken (dark
// on the top and left), the others raised; the first button of a panel
// frames the whole panel, the information panel's also its time buttons.
TEST_F(Liaisons, TabsAndButtonsAreFramedInTheirPanel) {
  CBitmap zoom(120, 40, DIB_RGB_COLORS, TRUE, 16), theme(120, 40, DIB_RGB_COLORS, TRUE, 16),
      infos(200, 60, DIB_RGB_COLORS, TRUE, 16);
  pbmzoom2 = &zoom, pbmtheme3 = &theme, pbminfo6 = &infos;
  const uint16_t fond = 0x1234, clair = ((0x8C >> 3) << 10) | ((0x84 >> 3) << 5) | (0x8C >> 3), noir = 0;
  auto px = [](CBitmap& b, int x, int y) { return static_cast<uint16_t>(*b.Pixel16(x, y) & 0x7FFF); };
  const RECT avant[4] = {btZ[0], btZ[1], btZ[2], btZ[3]};
  for (int n = 0; n < 4; ++n) btZ[n] = RECT{10 + 25 * n, 10, 30 + 25 * n, 30};
  Niveau = 1;  // the country's tab (sprite 10, entry 1) sunken
  zoom.Cls(fond);
  EXPECT_EQ(Getspr(ItemId(S_NIVEAU, 1)), 1);
  EXPECT_EQ(Getspr(ItemId(S_NIVEAU, 10)), 11);
  EXPECT_EQ(px(zoom, 0, 20), clair);    // the bar's raised frame: light on the left
  EXPECT_EQ(px(zoom, 119, 20), noir);   // dark on the right
  EXPECT_EQ(px(zoom, 10, 20), clair);   // the world's tab raised
  EXPECT_EQ(px(zoom, 30, 20), noir);
  EXPECT_EQ(px(zoom, 35, 20), noir);    // the country's sunken
  EXPECT_EQ(px(zoom, 55, 20), clair);
  EXPECT_EQ(px(zoom, 60, 20), fond);    // the state's tab not asked for yet
  Theme = 3;
  theme.Cls(fond);
  const RECT btt = btT[3];
  btT[3] = RECT{85, 10, 105, 30};
  EXPECT_EQ(Getspr(ItemId(S_THEME, 10)), 11);
  EXPECT_EQ(px(theme, 85, 20), noir);   // the science tab sunken: dark on the left
  btT[3] = btt;
  for (int n = 0; n < 4; ++n) btZ[n] = avant[n];
  infos.Cls(fond);
  const RECT bti = btI[0];
  btI[0] = RECT{40, 30, 80, 55};
  info[0] = 1;
  EXPECT_EQ(Getspr(ItemId(S_INFO, 8)), 9);
  EXPECT_EQ(px(infos, 0, 10), clair);   // the panel
  EXPECT_EQ(px(infos, 40, 40), noir);   // the open button sunken
  EXPECT_EQ(px(infos, 80, 40), clair);
  info[0] = 0;
  infos.Cls(fond);
  EXPECT_EQ(Getspr(ItemId(S_INFO, 8)), 8);
  EXPECT_EQ(px(infos, 40, 40), clair);  // raised
  btI[0] = bti;
  pbmzoom2 = pbmtheme3 = pbminfo6 = nullptr;
}

// The visibility, colour, sprite and range codes as their tables give
// them: the answers of a dialogue from 0 on, the colours of the account
// lines past 90, the subjects' state sprite, and the ranges of the state's
// spending, people, parcel and city.
TEST_F(Liaisons, CodesAsTheirTablesGiveThem) {
  CEtat& e = *ptEtat[NumEtatSelect];
  CCompta& c = *e.Compta();
  // Answers 0 to the count offered; codes that no table has: 1 and the index.
  CDialogue dialogue(CDialogue::Interpretes{}, 8);
  CDialogue* ancien = pDialogue;
  pDialogue = &dialogue;
  dialogue.NbReponses = 2;
  for (const auto& [i, montre] : {std::pair{0, 1}, {1, 1}, {2, 1}, {3, 0}})
    EXPECT_EQ(GetOnOff(ItemId(O_REPONSE, static_cast<uint8_t>(i))), montre) << i;
  pDialogue = ancien;
  for (int i : {0, 1}) EXPECT_EQ(GetOnOff(0xD500 | i), 1) << i;
  EXPECT_EQ(GetRange(0x9F07), 7.0f);
  // Account colours: positive shares to 90, the sign of 0x8F9C + i past it
  // (account line i - 100 from 100 on; an unknown code's index, positive,
  // for 91 to 99).
  for (int i = 91; i <= 99; ++i) EXPECT_EQ(GetColor(ItemId(C_SIGNE_TABLE, static_cast<uint8_t>(i))), 13) << i;
  const double tresor = c.Tresor;
  c.Tresor = -5e6;
  EXPECT_EQ(GetColor(ItemId(C_SIGNE_TABLE, 100)), 11);
  c.Tresor = tresor;
  // A subject's state sprite: 41 + its state, whatever it is.
  const uint16_t poids = BoutonsElectionsOnOff[4].Poids;
  for (uint16_t p : {0, 1, 2, 3}) {
    BoutonsElectionsOnOff[4].Poids = p;
    EXPECT_EQ(Getspr(ItemId(S_SUJET, 4)), 41 + p) << p;
  }
  BoutonsElectionsOnOff[4].Poids = poids;
  // Ranges.  The country's largest state income or spending, in thousands.
  CPays& pays = *ptPays[NumPaysSelect];
  const double recettes = pays.MaxRecettes, depenses = pays.MaxDepenses;
  pays.MaxRecettes = 2e6, pays.MaxDepenses = 3e6;
  EXPECT_FLOAT_EQ(GetRange(ItemId(R_ETATS_PAYS, 0)), static_cast<float>(1.05 * 0.001 * 3e6));
  pays.MaxRecettes = recettes, pays.MaxDepenses = depenses;
  // Defence: its three lines, even under a larger service.
  const double services = c.tDepenseServices[0];
  c.tDepenseServices[0] = 1e9;
  EXPECT_FLOAT_EQ(GetRange(ItemId(R_DEFENSE, 0)),
                  static_cast<float>(V(V_DEPENSE, 4) + V(V_DEPENSE, 5) + V(V_DEPENSE, 6)));
  // The cities: their spending, unscaled.
  EXPECT_FLOAT_EQ(GetRange(ItemId(R_VILLES, 0)), static_cast<float>(e.GetDepenseVilles()));
  c.tDepenseServices[0] = services;
  // The age bands: 1.1 x the people of the state's categories.
  double gens = 0;
  for (int k : {0, 2, 3, 4, 5, 6}) gens = std::max(gens, V(V_NB_GENS, k));
  EXPECT_FLOAT_EQ(GetRange(ItemId(R_AGES, 0)), static_cast<float>(1.1 * gens));
  // The budget: 1.1 x 0.001 x its largest line, the balance's whole part.
  const double impots = c.ImpotsAn, solde = c.Solde, r = c.Recettes, d = c.DepensesBilan;
  const double dep[5] = {c.tDepenseServices[0], c.tDepenseServices[1], c.tDepenseServices[2],
                         c.tDepenseServices[3], c.tDepenseServices[4]};
  for (double& v : c.tDepenseServices) v = 0;
  c.ImpotsAn = 0, c.Solde = 0, c.Recettes = 0, c.DepensesBilan = 1000.75;
  const double budget = c.BudgetRecherche, a0 = c.tBudgetAn[0], a1 = c.tBudgetAn[1], a2 = c.tBudgetAn[2];
  c.BudgetRecherche = c.tBudgetAn[0] = c.tBudgetAn[1] = c.tBudgetAn[2] = 0;
  EXPECT_FLOAT_EQ(GetRange(ItemId(R_BUDGET, 0)), static_cast<float>(1.1 * 0.001 * 1000));
  c.BudgetRecherche = budget, c.tBudgetAn[0] = a0, c.tBudgetAn[1] = a1, c.tBudgetAn[2] = a2;
  for (int k = 0; k < 5; ++k) c.tDepenseServices[k] = dep[k];
  c.ImpotsAn = impots, c.Solde = solde, c.Recettes = r, c.DepensesBilan = d;
  // The cursor parcel: the third value of its record, else 100.
  CEtat* cour = pEtatCour;
  const int32_t parc = NumParcCour;
  pEtatCour = nullptr;
  EXPECT_EQ(GetRange(ItemId(R_PARCELLE, 0)), 100.0f);
  pEtatCour = &e;
  ASSERT_GT(e.Exploitations()->GetCount(), 0);
  const int32_t* rec = e.Exploitations()->GetRecord(0);
  NumParcCour = rec[0];
  EXPECT_EQ(GetRange(ItemId(R_PARCELLE, 0)), static_cast<float>(rec[2]));
  pEtatCour = cour, NumParcCour = parc;
  // The cursor city's needs: twice what its people need of each kind (of
  // kinds 6 + 7 for 16, 8 + 9 for 17, 0-5 for 18, 10-12 for 19), four times
  // a count for 13-15, 100 without a city.
  const int32_t ville = ParcVilleCour;
  ParcVilleCour = -1;
  EXPECT_EQ(GetRange(ItemId(R_BESOIN_VILLE, 0)), 100.0f);
  ASSERT_GT(e.Villes()->GetCount(), 0);
  const CVille v = CVille::FromLongs(e.Villes()->GetRecord(0));
  ParcVilleCour = v.Parcelle;
  const CGens& g = *e.Gens();
  const double pop = e.HabitantsVille(v);
  struct Besoin {
    int i;
    std::vector<int> genres;
  } const besoins[] = {{0, {0}}, {12, {12}}, {16, {6, 7}}, {17, {8, 9}}, {18, {0, 1, 2, 3, 4, 5}}, {19, {10, 11, 12}}};
  for (const Besoin& b : besoins) {
    double n = 0;
    for (int k : b.genres) n += g.GetBesoinBat(k);
    EXPECT_NEAR(GetRange(ItemId(R_BESOIN_VILLE, static_cast<uint8_t>(b.i))), 2 * pop * n, 1e-3 * (1 + 2 * pop * n))
        << b.i;
  }
  EXPECT_EQ(GetRange(ItemId(R_BESOIN_VILLE, 14)), 4.0f * v.tChiffres[1]);
  // Its network in the same unit: the sample city's, built for its people's
  // needs, within its gauge.
  const double part = V(V_VILLE, 0) / GetRange(ItemId(R_BESOIN_VILLE, 0));
  EXPECT_GT(part, 0.2);
  EXPECT_LT(part, 1.0);
  ParcVilleCour = ville;
}

// The market bars (0 to 200 about 100) show a product's demand or offer as
// a percentage of the largest demand or offer the market saw: half of it
// 50 units off balance, all of it at the bar's end.  A fraction of it
// (0 to 1) alone would leave every bar within one unit (under a pixel) of
// balance, whatever the market did, since nothing exceeds the largest.
TEST_F(Liaisons, MarketBarsAreAPercentageOfTheLargestFigure) {
  NumHWinTrans = 33;  // the selected country's market page
  const int p = NumPaysSelect;
  double demande[NB_PRODUITS], offre[NB_PRODUITS];
  std::copy(std::begin(tdDemande[p]), std::end(tdDemande[p]), demande);
  std::copy(std::begin(tdOffre[p]), std::end(tdOffre[p]), offre);
  const double max = dMaxDemandeOffre;
  dMaxDemandeOffre = 4e8;
  struct Cas {
    double demande, offre, barre;
  } const cas[] = {{2e8, 0, 50}, {4e8, 0, 0}, {1e8, 3e8, 75}, {0, 4e8, 200}, {0, 1e8, 125}, {0, 0, 100}};
  for (const Cas& k : cas) {
    tdDemande[p][0] = k.demande, tdOffre[p][0] = k.offre;
    EXPECT_DOUBLE_EQ(V(V_MARCHE, 0), k.barre) << k.demande << " " << k.offre;
  }
  std::copy(demande, demande + NB_PRODUITS, tdDemande[p]);
  std::copy(offre, offre + NB_PRODUITS, tdOffre[p]);
  dMaxDemandeOffre = max;
}

// The same money in the same unit on every page: the budget's defence and
// research lines and their detail on the spending and research pages, all
// in thousands ("M#"), the detail adding up to the budget's line.
TEST_F(Liaisons, OneUnitForEachAmountOnEveryPage) {
  auto milliers = [](const std::string& t) {
    EXPECT_EQ(t.size() > 3 ? t.substr(t.size() - 3) : t, " M#") << t;
    std::string n;
    for (char c : t.substr(0, t.size() - 3)) n += c == ',' ? '.' : c == '.' ? '\0' : c;
    n.erase(std::remove(n.begin(), n.end(), '\0'), n.end());
    return std::atof(n.c_str());
  };
  CCompta& c = *ptEtat[NumEtatSelect]->Compta();
  const double budgets[3] = {c.tBudgetAn[0], c.tBudgetAn[1], c.tBudgetAn[2]};
  c.tBudgetAn[0] = 66747036, c.tBudgetAn[1] = 12000400, c.tBudgetAn[2] = 3500;
  EXPECT_EQ(T(T_VALEUR_ETAT, 4), "66.747 M#");  // "Armée de terre" on the spending page
  double defense = 0;
  for (int i = 4; i <= 6; ++i) defense += milliers(T(T_VALEUR_ETAT, i));
  EXPECT_NEAR(defense, milliers(T(T_MONTANT, 2)), 2);  // the budget's "Défense"
  double recherche = 0;
  for (int i = 0; i < 4; ++i) recherche += milliers(T(T_VALEUR_ETAT, i));  // the research page's domains
  EXPECT_NEAR(recherche, 0.001 * (V(V_DEPENSE, 0) + V(V_DEPENSE, 1) + V(V_DEPENSE, 2) + V(V_DEPENSE, 3)), 4);
  for (int i = 0; i < 3; ++i) c.tBudgetAn[i] = budgets[i];
}

// The research figures of the pages: a country's is its states' mean
// level x 80 plus 20 x its scientists against the most of any country (the
// world page's rows and the country page), a state's its own (the state
// page) and each sector's.
TEST_F(Liaisons, ResearchFiguresOfTheCountriesAndTheStates) {
  double scientifiques[NB_PAYS] = {}, plus = 0;
  for (int p = 0; p < NB_PAYS; ++p) {
    for (int e = tNumEtat[p][0]; e <= tNumEtat[p][1]; ++e) scientifiques[p] += ptEtat[e]->GetNbGens(3);
    plus = std::max(plus, scientifiques[p]);
  }
  // One more invention found in the first state of country 2: its
  // country's mean moves by 1/48 x 80 over its states.
  CRecherche& r = *ptRecherche[tNumEtat[2][0]];
  int a = 0;
  while (a < NB_INVENTIONS && r.tInvention[a].Etat() > INV_RECHERCHE) ++a;
  ASSERT_LT(a, NB_INVENTIONS);
  const uint8_t avant = r.tInvention[a].Etat();
  r.tInvention[a].SetEtat(INV_TROUVEE);
  for (int p = 0; p < NB_PAYS; ++p) {
    double niveaux = 0;
    int n = 0;
    for (int e = tNumEtat[p][0]; e <= tNumEtat[p][1]; ++e, ++n) niveaux += ptRecherche[e]->GetNivRecherche();
    const double attendu = niveaux / n * 80 + 20 * std::trunc(scientifiques[p]) / plus;
    EXPECT_NEAR(V(V_NIV_RECHERCHE, 1 + p), attendu, 1e-6) << p;
    EXPECT_EQ(T(T_POURCENT_9C, 1 + p), std::string(Mille(attendu, 0, 0)) + " %") << p;
    Niveau = 1;
    NumPaysSelect = p;
    EXPECT_NEAR(V(V_NIV_RECHERCHE, 0), attendu, 1e-6) << p;
  }
  EXPECT_EQ(V(V_NIV_RECHERCHE, 1 + NB_PAYS), 0);
  // A state: its inventions found and its sectors', with its scientists
  // against the most of any state.
  double plusEtat = 0;
  for (int e = 0; e < NB_ETATS; ++e) plusEtat = std::max(plusEtat, static_cast<double>(ptEtat[e]->GetNbGens(3)));
  Niveau = 2;
  NumEtatSelect = tNumEtat[2][0];
  const double part = 20.0 * ptEtat[NumEtatSelect]->GetNbGens(3) / plusEtat;
  EXPECT_NEAR(V(V_NIV_RECHERCHE, 0), r.GetNivRecherche() * 80 + part, 1e-6);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(V(V_PERF_RECH, k), r.GetPerfSectRech(k) * 80 + part, 1e-6) << k;
  r.tInvention[a].SetEtat(avant);
}

// The card of the adviser whose head is pressed holds its person's figures
// and the request's priority, also while the overlay holds the last
// conversation's request; a conversation running shows its own; a request
// whose person is gone keeps its priority only.  The adviser's head shows
// the person's face.
// The count of waiting requests agrees with its number, against the
// gauges' tube; past the tube's top (the pile has no bound) it says so
// rather than count more requests than the whole.
TEST_F(Liaisons, TheRequestsCountAgreesWithItsNumber) {
  const int etat = tNumEtat[0][0];
  const uint8_t tenu = tEtatJoueur[etat];
  tEtatJoueur[etat] = 1;
  CPerso perso;
  perso.Naitre(PERSO_RECHERCHE, static_cast<uint8_t>(etat));
  pPresidence->Vider();
  const std::string max = std::to_string(nb_message_max);
  const std::map<int, std::string> attendus = {
      {0, "0 requête sur " + max},
      {1, "1 requête sur " + max},
      {2, "2 requêtes sur " + max},
      {nb_message_max, max + " requêtes sur " + max},
      {nb_message_max + 13, std::to_string(nb_message_max + 13) + " requêtes, le tube s'arrête à " + max},
  };
  for (int n = 0; n <= nb_message_max + 13; ++n) {
    if (attendus.count(n)) {
      EXPECT_EQ(T(T_REQUETES, 0), attendus.at(n));
    }
    SRequete r;
    r.Numero = static_cast<uint16_t>(pPresidence->GetNbRequete() + 1);
    r.Type = 2;
    r.Priorite = 12;
    r.SetPerso(perso.GetId());
    pPresidence->RecevoirRequete(&r, 0, 9);
  }
  tEtatJoueur[etat] = tenu;
  pPresidence->Vider();
}

// Ten requests waiting: the advisers' page of the sample disc shows ten
// heads, one for each of them (the queue counts its places from 1).
TEST_F(Liaisons, EveryHeadOfTheAdvisersPageShowsAWaitingRequest) {
  kvtest::TempDir dir("kvtetes");
  ASSERT_TRUE(kvtest::sample_disc(dir / "disc", dir / "install", "--only 30-panneaux"));
  auto h = std::make_unique<HWIN>();
  ASSERT_TRUE(LireCouche(dir / "disc/transparence1.bin", h.get()));
  uint8_t entree = 0;
  ASSERT_TRUE(ChercherAction("SelectPerso", &entree));
  const int etat = tNumEtat[0][0];
  const uint8_t tenu = tEtatJoueur[etat];
  tEtatJoueur[etat] = 1;
  CPerso perso;
  perso.Naitre(PERSO_RECHERCHE, static_cast<uint8_t>(etat));
  pPresidence->Vider();
  for (int n = 1; n <= 10; ++n) {
    SRequete r;
    r.Numero = static_cast<uint16_t>(n);
    r.Type = 2;
    r.Priorite = 12;
    r.SetPerso(perso.GetId());
    pPresidence->RecevoirRequete(&r, 0, 9);
  }
  ASSERT_EQ(pPresidence->GetNbRequete(), 10);
  std::set<int> places;  // the requests a head shown would select
  const HCONTROL* z = h->Page(31);
  for (int i = 0; z && i < h->NbZones(31); ++i)
    if (z[i].Action >> 8 == entree && (!(z[i].Flags2 & HC2_COND) || GetOnOff(z[i].Item)))
      places.insert(z[i].Action & 0xFF);
  EXPECT_EQ(places, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  tEtatJoueur[etat] = tenu;
  pPresidence->Vider();
}

TEST_F(Liaisons, AdviserCardHoldsThePersonsFigures) {
  const int etat = tNumEtat[0][0];
  CPerso perso;
  perso.Naitre(PERSO_RECHERCHE, static_cast<uint8_t>(etat));
  perso.Sexe = 0;
  perso.Age = 47;
  perso.Ethnie = 2;
  perso.Religion = 1;
  perso.Politique = 1;
  SRequete r;
  r.Numero = 7;
  r.Type = 2;
  r.Priorite = 12;
  r.SetPerso(perso.GetId());
  pPresidence->Vider();
  const uint8_t tenu = tEtatJoueur[etat];
  tEtatJoueur[etat] = 1;
  pPresidence->RecevoirRequete(&r, 0, 9);
  ASSERT_EQ(pPresidence->GetNbRequete(), 1);
  // The card, line by line.
  auto carte = [] {
    std::vector<std::string> v;
    for (int i = 0; i < 7; ++i) v.push_back(T(T_FICHE_PERSO, i));
    return v;
  };
  EXPECT_EQ(carte(), std::vector<std::string>(7, ""));  // no head pressed
  Tete_Enfonce[1] = 1;
  const std::vector<std::string> fiche = carte();
  const std::string parti =
      Mille(100.0 * pMonde->GetRepresentativite(static_cast<unsigned char>(etat), 1), 0, 0);
  EXPECT_EQ(fiche, (std::vector<std::string>{std::string(ttFonction[PERSO_RECHERCHE]) + ", 47 ans",
                                             std::string("De : ") + ttEtat[etat],
                                             std::string("Ethnie : ") + ttEthnie[2],
                                             std::string("Religion : ") + ttReligion[1],
                                             std::string("Parti : ") + ttParti[1], "Représentativité : " + parti,
                                             "Priorité Importante"}));
  // A woman's office is said in the feminine.
  perso.Sexe = 1;
  EXPECT_EQ(T(T_FICHE_PERSO, 0), "Directrice de la recherche, 47 ans");
  perso.Type = PERSO_PRESIDENT;
  EXPECT_EQ(T(T_FICHE_PERSO, 0), "Présidente, 47 ans");
  perso.Sexe = 0;
  // A religious leader, as the claimants are born (his religion byte holds
  // his group, 3 or 4): his religion, and what his group weighs.
  perso.Type = PERSO_RELIGION;
  for (int k = 0; k < NB_RELIGIONS; ++k) {
    perso.Religion = static_cast<uint8_t>(3 + k);
    EXPECT_EQ(T(T_FICHE_PERSO, 3), std::string("Religion : ") + ttReligion[k]);
    EXPECT_EQ(T(T_FICHE_PERSO, 5),
              std::string("Représentativité : ") +
                  Mille(100.0 * pMonde->GetRepresentativite(static_cast<unsigned char>(etat), static_cast<unsigned char>(3 + k)), 0, 0));
  }
  perso.Religion = 1;
  perso.Type = PERSO_RECHERCHE;
  // The head shows the person's face (its ethnic group), pressed 7 further.
  EXPECT_EQ(Getspr(ItemId(S_TETE, 1)), 26 + 2 + 7);
  Tete_Enfonce[1] = 0;
  EXPECT_EQ(Getspr(ItemId(S_TETE, 1)), 26 + 2);
  perso.Ethnie = 5;
  EXPECT_EQ(Getspr(ItemId(S_TETE, 1)), 26 + 5);
  perso.Ethnie = 2;
  Tete_Enfonce[1] = 1;
  // The overlay open, the last conversation's request still in the
  // dialogue: the pressed head's card until a conversation runs.
  CDialogue dialogue(CDialogue::Interpretes{}, 8);
  CDialogue* ancien = pDialogue;
  pDialogue = &dialogue;
  dialogue.Requete = r;
  dialogue.Requete.Numero = 17;
  dialogue.Requete.Priorite = 2;
  dial_ouvert = 1;
  EXPECT_EQ(carte(), fiche);
  dialogue.Occupe = 1;
  EXPECT_EQ(T(T_FICHE_PERSO, 6), "Priorité Faible");
  dialogue.Occupe = 0;
  dial_ouvert = 0;
  pDialogue = ancien;
  pPresidence->GetRequete(1)->SetPerso(0);
  EXPECT_EQ(carte(), (std::vector<std::string>{"", "", "", "", "", "", "Priorité Importante"}));
  Tete_Enfonce[1] = 0;
  tEtatJoueur[etat] = tenu;
  pPresidence->Vider();
}

// The exploitation card reads the kind from the country of the current
// parcel's state: two countries whose records of one kind differ from each
// other (and from the sample's) show each their own production, life and
// cost.  The life is in years (an exploitation ages a year each year): the
// card tells it in months.
TEST_F(Liaisons, ExploitationCardShowsTheKindOfTheParcelsCountry) {
  const int kind = 4 * 7 + 1;  // a power plant's second level: a product, a unit
  const int32_t parc = NumParcCour, choix = ExploSelect;
  struct Cas {
    int pays;
    float production;
    uint16_t vie, cout;
  } const cas[] = {{0, 123456.0f, 17, 4321}, {2, 98765.0f, 63, 1500}};
  SModeleExplo avant[NB_PAYS];
  for (int p = 0; p < NB_PAYS; ++p) avant[p] = ptPays[p]->tTypeExplo[kind];
  for (const Cas& k : cas) {
    SModeleExplo& t = ptPays[k.pays]->tTypeExplo[kind];
    t.Production = k.production, t.DureeVie = k.vie, t.Cout = k.cout;
  }
  ExploSelect = kind;
  for (const Cas& k : cas) {
    const CEtat& e = *ptEtat[tNumEtat[k.pays][0]];
    ASSERT_GT(e.Villes()->GetCount(), 0);
    NumParcCour = e.Villes()->GetRecord(0)[0];
    const int produit = ptPays[k.pays]->tTypeExplo[kind].Produit();
    ASSERT_TRUE(produit >= 0 && produit < NB_NOMS_PRODUITS);
    const std::vector<std::string> carte{T(T_FICHE_EXPLO, 0), T(T_FICHE_EXPLO, 1), T(T_FICHE_EXPLO, 2),
                                         T(T_FICHE_EXPLO, 3)};
    EXPECT_EQ(carte, (std::vector<std::string>{
                         ttExploCourt(kind),
                         std::string("Production : ") + ttProduit[produit] + ": " +
                             std::to_string(static_cast<int>(k.production)) + " " + ttUniteProduit[produit] +
                             " par mois",
                         "Durée de vie : " + std::to_string(12 * k.vie) + " mois ",  // a life of years
                         std::string("Coût : ") + Mille(k.cout, 0, 0) + " M#"}))
        << "pays " << k.pays;
  }
  // No kind chosen: the card says so.
  ExploSelect = NB_TYPES_EXPLO;
  EXPECT_EQ(T(T_FICHE_EXPLO, 0), " Aucune.");
  EXPECT_EQ(T(T_FICHE_EXPLO, 1), "");
  for (int p = 0; p < NB_PAYS; ++p) ptPays[p]->tTypeExplo[kind] = avant[p];
  NumParcCour = parc, ExploSelect = choix;
}

// The budget sliders that set a value in force, the defence effort and the
// secret services' force, keep what the player set across the state's year
// end (which puts the start copy and next year's force back in force, and
// holds the defence factor within 0.05 and 1.5); the force is what the
// country's operations draw on, within its odds.  Last of the suite: the
// year end moves more than these.
TEST_F(Liaisons, BudgetSlidersInForceHoldAcrossTheYearEnd) {
  CEtat& e = *ptEtat[3];
  const struct {
    int zone;
    float pose, attendu;  // slider, then its value after the year end
    float* en_vigueur;
  } cas[] = {{5, 150, 150, &e.tFacteurProd[24]}, {5, 200, 150, &e.tFacteurProd[24]}, {5, 0, 5, &e.tFacteurProd[24]},
             {5, 80, 80, &e.tFacteurProd[24]},   {8, 40, 40, &e.Coef874},           {8, 90, 50, &e.Coef874}};
  for (const auto& k : cas) {
    EXPECT_EQ(S(V_BUDGET_PART, k.zone, k.pose), 1);
    EXPECT_NEAR(*k.en_vigueur, 0.01f * k.attendu, 1e-6) << k.zone;
    e.RunAn();
    EXPECT_NEAR(*k.en_vigueur, 0.01f * k.attendu, 1e-6) << k.zone;
    EXPECT_NEAR(V(V_BUDGET_PART, k.zone), k.attendu, 1e-3) << k.zone;
  }
  EXPECT_EQ(T(T_POURCENT_ENTIER, 8), "+50 %");
  for (int etat = ptPays[0]->PremierEtat; etat <= ptPays[0]->DernierEtat; ++etat) {
    NumEtatSelect = etat;
    S(V_BUDGET_PART, 8, 25);
  }
  ptEtat[3]->RunAn();
  EXPECT_NEAR(ptPays[0]->GetForceEspion(), 0.25f, 1e-6);
}

// The telex page of the sample disc shows the telex it reads: its state,
// its headline and its own date, not today's, when the news is older.
TEST_F(Liaisons, TheTelexPageShowsTheTelexWithItsOwnDate) {
  kvtest::TempDir dir("kvtelex");
  ASSERT_TRUE(kvtest::sample_disc(dir / "disc", dir / "install", "--only 30-panneaux"));
  auto h = std::make_unique<HWIN>();
  ASSERT_TRUE(LireCouche(dir / "disc/hcmaxi.bin", h.get()));
  const CHorloge horloge = cHorloge;
  cJournal = CJournal();
  const std::string jour = cHorloge.GetLTxtDate(cHorloge.GetLongDate());
  cJournal.AddNewTelex(19, 5, "", 0);
  cHorloge.Annee += 1, cHorloge.Mois = 4;  // read a year and more later
  cJournal.StartJournal(5);
  pInfo = cJournal.GetInformation(5);
  ASSERT_NE(pInfo, nullptr);
  std::vector<std::string> textes;
  const HCONTROL* r = h->Page(39);
  for (int i = 0; r && i < h->NbZones(39); ++i)
    if (r[i].Type >= 9 && r[i].Type <= 11) {
      const char* t = GetTexte(r[i].Item2);
      if (t && t != reinterpret_cast<const char*>(-1)) textes.push_back(t);
    }
  auto montre = [&](const std::string& t) { return std::find(textes.begin(), textes.end(), t) != textes.end(); };
  EXPECT_TRUE(montre(ttEtat[5]));
  EXPECT_TRUE(montre(pInfo->Titre));
  EXPECT_TRUE(montre(jour)) << jour;
  EXPECT_FALSE(montre(std::to_string(cHorloge.Annee)));
  pInfo = nullptr;
  cJournal = CJournal();
  cHorloge = horloge;
}
