// Elections: campaign score, programme lean, objectives, representativeness,
// the campaign's telexes and candidates, and when an outside election can
// be called.
#include <gtest/gtest.h>

#include <cstring>

#include "election_fake.h"
#include "model/textes.h"

namespace {

TEST_F(ElectionTest, CampaignScore) {
  struct Cas {
    int item;
    uint16_t poids;  // of the panel entry that gives the item its weight
    int entree;
    double changement;
    float attendu;
  };
  const Cas cas[] = {
      {0, 1, 0, 0.0, 0.0f},           // nothing proposed
      {5, 1, 5, 10.0, 0.00025f},      // 0.1 x 0.05, then x 0.05 again
      {5, 1, 5, -10.0, 0.00025f},     // a cut counts as much
      {3, 2, 0, 10.0, 0.0005f},       // items 0-4 take entry 0's weight
      {12, 3, 10, 10.0, 0.00075f},    // items 10-14 take entry 10's
      {7, 50, 7, 10.0, 0.0f},         // item 7 keeps its stored weight (0)
      {0, 100, 0, 100.0, 0.1f},       // above 0.1: 0.1
  };
  for (const Cas& c : cas) {
    for (SBoutonElection& b : Fenetre().BoutonsElectionsOnOff) b = SBoutonElection{};
    for (SBoutonElection& b : Fenetre().BoutonsElectionsOnOff) b.Poids = 0;
    Fenetre().BoutonsElectionsOnOff[c.entree].Poids = c.poids;
    Fenetre().BoutonsElectionsOnOff[c.item].Changement = c.changement;
    CElection e(4);
    EXPECT_FLOAT_EQ(e.EvalCampagne(), c.attendu) << "item " << c.item;
  }
}

TEST_F(ElectionTest, ProgrammeLean) {
  CElection e(4);
  // Nothing proposed: no lean, no division by zero.
  e.EvalPolitique();
  EXPECT_EQ(e.AxePolitique, 0.0f);
  EXPECT_EQ(e.AxeReligieux, 0.0f);
  for (float p : e.tPenchant) EXPECT_EQ(p, 0.0f);
  // Item 0 (0, 1, 1, 0, 0): parties 0, .5, .5; axis .5 moved toward 0 by .25.
  Fenetre().BoutonsElectionsOnOff[0].Changement = 10;
  e.EvalPolitique();
  EXPECT_FLOAT_EQ(e.AxePolitique, 0.25f);
  EXPECT_EQ(e.AxeReligieux, 0.0f);
  EXPECT_EQ(e.PartiProgramme, 1);
  EXPECT_EQ(e.ReligionProgramme, 4);
  // Item 14 (1, -1, -1, -1, 1) alone.
  Fenetre().BoutonsElectionsOnOff[0].Changement = 0;
  Fenetre().BoutonsElectionsOnOff[14].Changement = 10;
  e.EvalPolitique();
  EXPECT_FLOAT_EQ(e.AxePolitique, -2.0f / 3.0f);
  EXPECT_FLOAT_EQ(e.AxeReligieux, 1.0f);
  EXPECT_EQ(e.PartiProgramme, 0);
  EXPECT_EQ(e.ReligionProgramme, 4);
  // A cut of item 14 turns it round (religion 0 leads).
  Fenetre().BoutonsElectionsOnOff[14].Changement = -10;
  e.EvalPolitique();
  EXPECT_FLOAT_EQ(e.AxeReligieux, -1.0f);
  EXPECT_EQ(e.ReligionProgramme, 3);
  EXPECT_EQ(e.PartiProgramme, 1);  // parties -1/3, 1/3, 1/3: party 1 ties party 2
}

TEST_F(ElectionTest, ObjectivesAgainstTheSnapshot) {
  CElection& e = *ptElection[4];
  double* l = monde.lignes[4];
  for (int i = 0; i < NB_LIGNES_PROG; ++i) l[i] = 1000.0 * (i + 1);
  l[20] = l[21] = 100000000.0;
  e.BackupOldElecData();
  EXPECT_EQ(e.tSauve1[0], l[1]);
  EXPECT_EQ(e.SauvePollution, static_cast<int32_t>(l[7]));
  EXPECT_EQ(e.tSauve2[3], l[12]);
  EXPECT_EQ(e.tSauve4[3], l[21]);
  // Everything held: 8 + 11.
  EXPECT_FLOAT_EQ(e.EvalObjectifs(), 0.19f);
  EXPECT_EQ(e.ObjectifDefense, 1);
  // Within 10%: still met.
  for (int i = 1; i < 20; ++i) l[i] *= 1.05;
  EXPECT_FLOAT_EQ(e.EvalObjectifs(), 0.19f);
  // Everything off by half: the first nine score nothing, the ten others -1.
  for (int i = 0; i < NB_LIGNES_PROG; ++i) l[i] = 500.0 * (i + 1);
  EXPECT_FLOAT_EQ(e.EvalObjectifs(), -0.10f);
  EXPECT_EQ(e.ObjectifDefense, 0);
  // A negative snapshot is never met.
  for (int i = 0; i < NB_LIGNES_PROG; ++i) l[i] = -1000.0;
  e.BackupOldElecData();
  EXPECT_FLOAT_EQ(e.EvalObjectifs(), -0.10f);
}

TEST_F(ElectionTest, RepresentativenessAndItsPenalty) {
  CElection& e = *ptElection[4];
  const float rep[5] = {0.2f, 0.5f, 0.3f, 0.6f, 0.4f};
  std::memcpy(monde.rep[4], rep, sizeof rep);
  monde.politique[4] = 2;
  Fenetre().BoutonsElectionsOnOff[0].Changement = 10;  // party 1, religion group 4
  EXPECT_FLOAT_EQ(e.EvalRepresentativite(), 0.45f);
  EXPECT_EQ(e.PartiAuPouvoir, 2);
  e.PremierMandat = 0;
  e.Externe = 1;
  EXPECT_FLOAT_EQ(e.EvalRepresentativite(), 0.35f);
  EXPECT_FLOAT_EQ(e.EvalRepresentativitePays(), 0.45f);  // no penalty
  monde.politique[4] = 1;
  EXPECT_FLOAT_EQ(e.EvalRepresentativite(), 0.45f);
  // No group at all: 0.
  std::memset(monde.rep[4], 0, sizeof monde.rep[4]);
  EXPECT_EQ(e.EvalRepresentativite(), 0.0f);
}

// A full campaign for a state the player governs: countdown telexes, the
// opposing candidate, the election window, then the vote.
TEST_F(ElectionTest, StateCampaignFromCountdownToVote) {
  tEtatJoueur[3] = 1;
  bGouverneur = 1;
  Fenetre().NumEtatSelect = 9;
  CElection& e = *ptElection[3];
  e.Duree = 4;
  const float rep[5] = {0.3f, 0.5f, 0.3f, 0.6f, 0.4f};
  std::memcpy(monde.rep[3], rep, sizeof rep);
  monde.politique[3] = 1;
  for (int i = 0; i < NB_LIGNES_PROG; ++i) monde.lignes[3][i] = 100.0 + i;

  e.RunAn();  // 3 years left
  EXPECT_EQ(Dernier(3).type, TELEX_COMPTE_A_REBOURS);
  EXPECT_STREQ(Dernier(3).txt[0], "3");
  EXPECT_STREQ(Dernier(3).txt[1], "Ysolde Marvan");
  EXPECT_EQ(hote.appels.back(), "Journal3");
  e.RunAn();  // 2
  EXPECT_STREQ(Dernier(3).txt[0], "2");

  cHorloge.Mois = 5;
  const int avant = cJournal.Nouveau(3);
  e.RunMois();
  EXPECT_EQ(cJournal.Nouveau(3), avant);  // not a campaign month
  cHorloge.Mois = 6;
  e.RunMois();
  EXPECT_EQ(e.PartiAuPouvoir, 1);
  EXPECT_EQ(e.PartiCandidat, 2);  // ties with party 0: the later wins
  EXPECT_GE(Dernier(3).type, 134);
  EXPECT_LE(Dernier(3).type, 140);
  EXPECT_STREQ(Dernier(3).txt[0], "Cand3-2");
  EXPECT_STREQ(e.GetCandidat(), "Cand3-2");
  // Every campaign telex names the candidate.
  for (int type = 121; type <= 140; ++type) {
    const char* txt[4] = {"Cand3-2", "", "", ""};
    char out[256];
    FormaterTelex(out, sizeof out, tInfoJournal[type].corps, txt);
    EXPECT_NE(std::strstr(out, "Cand3-2"), nullptr) << type;
  }

  e.RunAn();  // 1
  hote.appels.clear();
  e.RunAn();  // 0: the window opens
  EXPECT_EQ(hote.appels, (std::vector<std::string>{"EffaceJournal", "CreateElecWin"}));
  EXPECT_EQ(Fenetre().Election_On, 1);
  EXPECT_EQ(Fenetre().NiveauElec, 2);
  EXPECT_EQ(Fenetre().NumEtatSelect, 3);
  EXPECT_EQ(Fenetre().OldSelection, 9);
  EXPECT_EQ(e.tSauve1[0], 101.0);
  EXPECT_EQ(e.Duree, 11);  // every other state waits 10 years

  // The vote on a first term: objectives 0, campaign, representativeness.
  Fenetre().BoutonsElectionsOnOff[0].Changement = 10;
  EXPECT_EQ(e.ElectionInterne(), 1);
  EXPECT_EQ(e.ScoreObjectifs, 0.0f);
  EXPECT_EQ(e.ObjectifDefense, 1);
  EXPECT_FLOAT_EQ(e.ScoreCampagne, 0.00025f);
  EXPECT_FLOAT_EQ(e.Score, 0.9f / 2.1f + 0.00025f);
  EXPECT_EQ(e.PremierMandat, 0);
  EXPECT_EQ(Fenetre().Election_On, 0);
  // The second term counts the objectives: all missed now.
  for (double& v : monde.lignes[3]) v *= 3;
  EXPECT_EQ(e.ElectionInterne(), 0);
  EXPECT_FLOAT_EQ(e.ScoreObjectifs, -0.10f);
}

TEST_F(ElectionTest, CountryCountdownTelexesEveryStateShowingTheCapital) {
  tPaysJoueur[2] = 1;
  bPresident = 1;
  CElection& e = *ptElection[ACTEUR_PAYS + 2];
  e.Duree = 4;
  e.RunAn();
  std::vector<std::string> montres;
  for (const std::string& a : hote.appels)
    if (a.rfind("Journal", 0) == 0) montres.push_back(a);
  EXPECT_EQ(montres, (std::vector<std::string>{"Journal16"}));
  for (int s = 15; s <= 19; ++s) EXPECT_EQ(Dernier(s).type, TELEX_COMPTE_A_REBOURS) << s;
  EXPECT_EQ(Dernier(20).type, 0);
  // A state of a president faces no state election.
  tEtatJoueur[16] = 1;
  ptElection[16]->Duree = 1;
  ptElection[16]->RunAn();
  EXPECT_EQ(Fenetre().Election_On, 0);
}

TEST_F(ElectionTest, OutsideStateElection) {
  // The player holds states 0 and 2 of country 0 and runs for state 4.
  tEtatJoueur[0] = tEtatJoueur[2] = 1;
  for (int s : {0, 2})
    for (int i = 0; i < NB_LIGNES_PROG; ++i) monde.lignes[s][i] = 50.0 + i;
  monde.lignes[0][20] = monde.lignes[0][21] = monde.lignes[2][20] = monde.lignes[2][21] = 100000000.0;
  const float rep[5] = {0.2f, 0.5f, 0.3f, 0.6f, 0.4f};
  std::memcpy(monde.rep[4], rep, sizeof rep);
  CElection& e = *ptElection[4];
  for (CElection* x : ptElection) x->Blocage = 0;
  ptElection[35]->Blocage = 2;
  Fenetre().BoutonsElectionsOnOff[0].Changement = 10;
  EXPECT_EQ(e.ElectionExterne(), 1);
  EXPECT_EQ(e.Externe, 1);
  EXPECT_EQ(e.Duree, 11);
  EXPECT_EQ(e.Blocage, 10);  // the general reset came after
  EXPECT_FLOAT_EQ(e.ScoreObjectifs, 0.19f);  // the mean over states 0 and 2
  EXPECT_FLOAT_EQ(e.Score, 0.19f + 0.00025f + 0.45f);
  EXPECT_EQ(ptElection[30]->Blocage, 10);
  EXPECT_EQ(ptElection[35]->Blocage, 2);
}

TEST_F(ElectionTest, WhenAnOutsideElectionCanBeCalled) {
  // States: in the player's first country, not held, not while president,
  // once the blocking period is over, and not heavier than the held states.
  FirstPaysJoueur = 0;
  tEtatJoueur[0] = tEtatJoueur[1] = 1;
  monde.poids[0] = monde.poids[1] = 10;
  monde.poids[4] = 20;
  CElection& e = *ptElection[4];
  e.Blocage = 0;
  EXPECT_EQ(e.IsElectionPossible(), 0);
  monde.poids[4] = 21;
  EXPECT_EQ(e.IsElectionPossible(), 2);
  monde.poids[4] = 5;
  struct Cas {
    const char* quoi;
    void (*faire)(CElection&);
  };
  const Cas refus[] = {
      {"blocked", [](CElection& x) { x.Blocage = 1; }},
      {"president", [](CElection&) { bPresident = 1; }},
      {"held", [](CElection&) { tEtatJoueur[4] = 1; }},
      {"other country", [](CElection&) { FirstPaysJoueur = 1; }},
  };
  for (const Cas& c : refus) {
    c.faire(e);
    EXPECT_EQ(e.IsElectionPossible(), 2) << c.quoi;
    e.Blocage = 0;
    bPresident = 0;
    tEtatJoueur[4] = 0;
    FirstPaysJoueur = 0;
    EXPECT_EQ(e.IsElectionPossible(), 0) << c.quoi;
  }

  // Countries: president of another country, treaties 0, 2 and 1 signed,
  // a figure within 1.5 times the player's mean, no relation flag.
  bPresident = 1;
  tPaysJoueur[0] = 1;
  CElection& p = *ptElection[ACTEUR_PAYS + 3];
  p.Blocage = 0;
  tTraiteStatus[3][0] = tTraiteStatus[3][2] = tTraiteStatus[3][1] = 1;
  monde.figure[0] = 10;
  monde.figure[3] = 15;
  EXPECT_EQ(p.IsElectionPossible(), 0);
  monde.figure[3] = 15.5f;
  EXPECT_EQ(p.IsElectionPossible(), 2);
  monde.figure[3] = 15;
  tTraiteStatus[3][1] = 0;
  EXPECT_EQ(p.IsElectionPossible(), 2);  // no odd treaty
  tTraiteStatus[3][1] = 1;
  tTraiteStatus[3][2] = 2;
  EXPECT_EQ(p.IsElectionPossible(), 2);  // one even treaty only
  tTraiteStatus[3][2] = 1;
  monde.relation[0][3] = 4;
  EXPECT_EQ(p.IsElectionPossible(), 2);
  monde.relation[0][3] = 0;
  tPaysJoueur[3] = 1;
  EXPECT_EQ(p.IsElectionPossible(), 2);  // already held
}

}  // namespace
