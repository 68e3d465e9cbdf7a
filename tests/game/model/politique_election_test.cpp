// State politics: an election's result announced and applied through the
// election globals, the coups after a lost re-election, and the yearly
// drift of the party and religion shares.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "election_fake.h"
#include "model/etat.h"
#include "model/lois.h"
#include "model/monde_classe.h"
#include "model/parti.h"
#include "model/religion.h"

namespace {

struct Resultat : ElectionTest {
  std::unique_ptr<CEtat> etat;
  CMonde cmonde;
  CMonde* ancien = nullptr;
  void SetUp() override {
    ElectionTest::SetUp();
    etat = std::make_unique<CEtat>(12, 1, nullptr);  // the object called on: never used
    ancien = pMonde;
    pMonde = &cmonde;
  }
  void TearDown() override {
    pMonde = ancien;
    etat.reset();
    ElectionTest::TearDown();
  }
  void Gagnant(int acteur) {
    const float rep[5] = {0.2f, 0.5f, 0.3f, 0.6f, 0.4f};
    std::memcpy(monde.rep[acteur], rep, sizeof rep);
    Fenetre().BoutonsElectionsOnOff[0].Changement = 10;
  }
  void Perdant(int acteur) {
    const float rep[5] = {0.4f, 0.1f, 0.5f, 0.9f, 0.1f};
    std::memcpy(monde.rep[acteur], rep, sizeof rep);
    Fenetre().BoutonsElectionsOnOff[0].Changement = 10;
  }
  int Montres() const {
    int n = 0;
    for (const std::string& a : hote.appels) n += a.rfind("Journal", 0) == 0;
    return n;
  }
};

TEST_F(Resultat, LostReElectionThenAFailedCoupEndsTheGame) {
  tEtatJoueur[3] = 1;
  bGouverneur = 1;
  Fenetre().NiveauElec = 2;
  Fenetre().NumEtatSelect = 3;
  Fenetre().OldSelection = 8;
  monde.politique[3] = 0;
  monde.rep[3][2] = 0.5f;
  ptElection[3]->PartiCandidat = 2;
  Perdant(3);
  etat->Election();
  const STelex& t = Dernier(3);
  EXPECT_EQ(t.type, TELEX_DEFAITE);
  EXPECT_STREQ(t.txt[0], "Patrie et Ordre");  // the game's own party names (ttParti)
  EXPECT_STREQ(t.txt[1], "Ysolde Marvan");
  EXPECT_STREQ(t.txt[2], "10");
  EXPECT_STREQ(t.txt[3], "Cand3-2");
  EXPECT_EQ(Fenetre().Election_On, 1);
  EXPECT_EQ(Fenetre().NumEtatSelect, 3);  // the coup acts on the lost state
  EXPECT_EQ(tEtatJoueur[3], 1);  // held until the coup settles it
  EXPECT_NE(std::find(hote.appels.begin(), hote.appels.end(), "Transparence6"), hote.appels.end());
  EXPECT_EQ(hote.appels.front(), "ExitDialog0");
  EXPECT_EQ(hote.niveau, 0);  // the level is given back

  ptElection[3]->DefensePlus = 0;
  etat->CoupEtatOui();
  EXPECT_EQ(Dernier(3).type, TELEX_COUP_ECHOUE);
  EXPECT_STREQ(Dernier(3).txt[1], ttEtat[3]);
  EXPECT_EQ(tEtatJoueur[3], 0);
  EXPECT_EQ(Fenetre().NumEtatSelect, 8);  // the selection before the election
  EXPECT_EQ(hote.flags, RF_FIN_PARTIE);
  EXPECT_EQ(hote.appels.back(), "UpdateMap");
}

TEST_F(Resultat, ACoupWithTheArmyBehindKeepsTheState) {
  tEtatJoueur[3] = tEtatJoueur[4] = 1;
  bGouverneur = 1;
  Fenetre().NiveauElec = 2;
  Fenetre().NumEtatSelect = 3;
  Perdant(3);
  Fenetre().BoutonsElectionsOnOff[8].Changement = 10;  // defence up
  etat->Election();
  ASSERT_EQ(Fenetre().Election_On, 1);
  etat->CoupEtatOui();  // first term: the eighth objective counts as met
  EXPECT_EQ(Dernier(3).type, TELEX_COUP_REUSSI);
  EXPECT_EQ(tEtatJoueur[3], 1);
  EXPECT_EQ(hote.flags, 0);
  // Accepting defeat gives the state up; another is still held.
  Fenetre().NumEtatSelect = 3;
  etat->CoupEtatNon();
  EXPECT_EQ(tEtatJoueur[3], 0);
  EXPECT_EQ(hote.flags, 0);
}

TEST_F(Resultat, WonReElection) {
  tEtatJoueur[3] = 1;
  bGouverneur = 1;
  Fenetre().NiveauElec = 2;
  Fenetre().NumEtatSelect = 3;
  Fenetre().OldSelection = 5;
  Gagnant(3);
  etat->Election();
  EXPECT_EQ(Dernier(3).type, TELEX_VICTOIRE);
  EXPECT_STREQ(Dernier(3).txt[2], "45");
  EXPECT_STREQ(Dernier(3).txt[3], "");
  EXPECT_EQ(Fenetre().Election_On, 0);
  EXPECT_EQ(Fenetre().NumEtatSelect, 5);
  EXPECT_EQ(tEtatJoueur[3], 1);
}

// The telexes give the share of the votes within 0-100 %: the score adds
// objectives, campaign and representativeness and passes 1 when the
// programme's party and religion are the whole state, or falls below 0
// with the outside election's penalty.
TEST_F(Resultat, VoteSharesStayWithin0And100) {
  struct Cas {
    const char* nom;
    bool externe;
    float rep[5];
    int sujets[3];  // programme items promised at 100 %, -1 none
    int type;
    const char* part;
  };
  const Cas cas[] = {
      // Party 0 and religion 0 (group 3) are everyone; items 5, 9 and 12
      // lean to both and fill the campaign: 0 + 0.1 + 1 = 1.1.
      {"unanime", false, {1, 0, 0, 1, 0}, {5, 9, 12}, TELEX_VICTOIRE, "100"},
      // Nothing promised: the programme leans to party 1 and group 4, which
      // nobody holds; the outside penalty gives 0 + 0 + 0 - 0.1.
      {"negatif", true, {1, 0, 0, 1, 0}, {-1, -1, -1}, TELEX_DEFAITE, " 0"},  // "%2d"
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    for (SBoutonElection& b : Fenetre().BoutonsElectionsOnOff) b = SBoutonElection{};
    for (int k : c.sujets)
      if (k >= 0) Fenetre().BoutonsElectionsOnOff[k].Changement = 100;
    std::memset(tEtatJoueur, 0, sizeof tEtatJoueur);
    tEtatJoueur[c.externe ? 20 : 3] = 1;  // outside: no held state in the country
    Fenetre().NiveauElec = 2;
    Fenetre().NumEtatSelect = 3;
    std::memcpy(monde.rep[3], c.rep, sizeof c.rep);
    monde.politique[3] = 0;
    ptElection[3]->PremierMandat = c.externe ? 0 : 1;
    etat->Election();
    EXPECT_EQ(Dernier(3).type, c.type);
    EXPECT_STREQ(Dernier(3).txt[2], c.part) << ptElection[3]->Score;
    Fenetre().Election_On = 0;
  }
}

// A won election puts the programme's laws in force only when the
// programme's law table was filled from the state (its page opened,
// LoisElec_On): a player who never opens a page keeps his laws.  A new
// election starts its table again.
TEST_F(Resultat, AWonElectionKeepsTheStatesLawsUnlessTheProgrammeHoldsItsOwn) {
  SLoi avant[NB_LOIS_TABLE];
  std::memcpy(avant, sLois, sizeof avant);
  for (int l = 0; l < NB_LOIS_TABLE; ++l) sLois[l].Valeur[3] = static_cast<float>(l + 20);
  std::memset(LoisElec, 0, sizeof LoisElec);  // never filled
  auto voter = [&] {
    tEtatJoueur[3] = 1;
    bGouverneur = 1;
    Fenetre().NiveauElec = 2;
    Fenetre().NumEtatSelect = Fenetre().OldSelection = 3;
    Fenetre().Election_On = 1;
    Gagnant(3);
    etat->Election();
    EXPECT_EQ(Dernier(3).type, TELEX_VICTOIRE);
    EXPECT_EQ(Fenetre().LoisElec_On, 0);
  };
  voter();
  for (int l = 0; l < NB_LOIS_TABLE; ++l) EXPECT_EQ(sLois[l].Valeur[3], l + 20) << l;
  // The programme's table filled from the state, one law promised.
  for (int l = 0; l < NB_LOIS_TABLE; ++l) LoisElec[l] = sLois[l].Valeur[3];
  LoisElec[7] = 62;
  Fenetre().LoisElec_On = 1;
  voter();
  EXPECT_EQ(sLois[7].Valeur[3], 62);
  EXPECT_EQ(sLois[8].Valeur[3], 28);
  // The next election of the state: its programme starts again.
  Fenetre().LoisElec_On = 1;
  ptElection[3]->Duree = 1;
  bGouverneur = 0;
  ptElection[3]->RunAn();
  EXPECT_EQ(Fenetre().Election_On, 1);
  EXPECT_EQ(Fenetre().LoisElec_On, 0);
  EXPECT_EQ(hote.appels.back(), "CreateElecWin");
  std::memcpy(sLois, avant, sizeof avant);
}

TEST_F(Resultat, OutsideStateElections) {
  tEtatJoueur[0] = 1;
  bGouverneur = 1;
  Fenetre().NiveauElec = 2;
  Fenetre().NumEtatSelect = 4;
  // Lost: the telex went out while the state was marked held, then not.
  Perdant(4);
  etat->Election();
  EXPECT_EQ(Dernier(4).type, TELEX_DEFAITE);
  EXPECT_EQ(tEtatJoueur[4], 0);
  EXPECT_EQ(Montres(), 1);
  EXPECT_EQ(hote.appels.back(), "info6");
  EXPECT_NE(std::find(hote.appels.begin(), hote.appels.end(), "UpdateMap"), hote.appels.end());
  EXPECT_EQ(Fenetre().NumEtatSelect, 4);  // the selection stays
  // Won: the state joins the player's.
  Gagnant(4);
  etat->Election();
  EXPECT_EQ(Dernier(4).type, TELEX_VICTOIRE);
  EXPECT_EQ(tEtatJoueur[4], 1);
}

// A lost outside election of a country marks its capital held for the
// time of the telex; a player who governs that capital keeps it (set back
// to 0, as written, he would lose the state he governs).
TEST_F(Resultat, LostOutsideCountryElectionKeepsTheCapitalOfItsGovernor) {
  for (uint8_t gouverneur : {0, 1}) {
    SCOPED_TRACE(int(gouverneur));
    tEtatJoueur[16] = gouverneur;
    bGouverneur = gouverneur;
    Fenetre().NiveauElec = 1;
    Fenetre().NumPaysSelect = 2;
    Perdant(ACTEUR_PAYS + 2);
    for (CElection* x : ptElection) x->Blocage = 0;
    etat->Election();
    EXPECT_EQ(Dernier(16).type, TELEX_DEFAITE);
    EXPECT_EQ(tEtatJoueur[16], gouverneur);
    EXPECT_EQ(tPaysJoueur[2], 0);
  }
}

TEST_F(Resultat, CountryElectionWonTelexesEveryStateShowingTheCapital) {
  tPaysJoueur[0] = 1;
  bPresident = 1;
  for (int s = 0; s <= 5; ++s) tEtatJoueur[s] = 1;
  Fenetre().NiveauElec = 1;
  Fenetre().NumPaysSelect = 2;
  Gagnant(ACTEUR_PAYS + 2);
  for (CElection* x : ptElection) x->Blocage = 0;
  etat->Election();
  for (int s = 15; s <= 19; ++s) EXPECT_EQ(Dernier(s).type, TELEX_VICTOIRE) << s;
  EXPECT_EQ(Montres(), 1);
  EXPECT_NE(std::find(hote.appels.begin(), hote.appels.end(), "Journal16"), hote.appels.end());
  EXPECT_NE(tPaysJoueur[2], 0);
  // A lost re-election of that country, accepted: the country goes, the
  // first one stays, the game goes on.
  Fenetre().NumPaysSelect = 2;
  Perdant(ACTEUR_PAYS + 2);
  etat->Election();
  EXPECT_EQ(Dernier(16).type, TELEX_DEFAITE);
  EXPECT_EQ(Fenetre().Election_On, 1);
  Fenetre().NumPaysSelect = 2;
  etat->CoupEtatNon();
  EXPECT_EQ(tPaysJoueur[2], 0);
  EXPECT_NE(tPaysJoueur[0], 0);
  EXPECT_EQ(hote.flags, 0);
}

// The yearly drift: all four conditions make a good year for the ruling
// party (0 without claimants); three of four a bad one.
TEST_F(Resultat, GroupsDriftWithTheYear) {
  CParti parti;
  CReligion religion;
  CParti* ap = pParti;
  CReligion* ar = pReligion;
  pParti = &parti;
  pReligion = &religion;
  struct Cas {
    bool exportPlus, fecondite, villesPropres, moinsPollue;
    bool bonne;
  };
  const Cas cas[] = {
      {true, true, true, true, true},
      {false, true, true, true, false},
      {true, false, true, true, false},
      {true, true, false, true, false},
      {true, true, true, false, false},
  };
  CEtat e(3, 0, nullptr);
  for (const Cas& c : cas) {
    parti.tPart[3][0] = 0.4f, parti.tPart[3][1] = 0.3f, parti.tPart[3][2] = 0.3f;
    religion.tPart[3][0] = religion.tPart[3][1] = 0.5f;
    e.Compta()->ExportAnneeAn = 100;
    e.Compta()->ExportAnnee = c.exportPlus ? 120 : 80;
    e.Gens()->Fecondite = c.fecondite ? 2.2f : 2.5f;
    e.PollutionVilles = 10;
    e.PollutionVillesAn = c.villesPropres ? 12 : 10;
    e.Pollution = 5;
    e.PollutionAn = c.moinsPollue ? 6 : 4;
    e.EvolutionGroupe();
    if (c.bonne) {
      EXPECT_GT(parti.tPart[3][0], 0.4f);
      EXPECT_FLOAT_EQ(religion.tPart[3][0], 0.5f);
    } else {
      EXPECT_LT(parti.tPart[3][0], 0.4f);
      EXPECT_LT(religion.tPart[3][0], 0.5f);
    }
    EXPECT_NEAR(parti.tPart[3][0] + parti.tPart[3][1] + parti.tPart[3][2], 1.0f, 1e-5f);
  }
  pParti = ap;
  pReligion = ar;
}

}  // namespace
