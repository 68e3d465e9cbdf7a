// Adviser base: the request record and _vava layouts, threshold tests,
// answers and the follow-up pass.
#include "acteur_fakes.h"

namespace {
// A government request of state 2's second minister (country 0), answered
// or queued by the presidency as the fakes say.
struct AvecRequete : AvecConseillers {
  SRequete r;
  // Naitre runs first because the request takes its person from the government's ministers.
  AvecRequete(uint16_t sujet = 0x2A01) {
    Naitre();
    r = Requete(sujet, gouvernement->Ministres[1][2], REQ_GOUVERNEMENT);
  }
  SNoeudRequete& Noeud(int k = 0) {
    auto it = gouvernement->Liste(0).begin();
    std::advance(it, k);
    // Liste returns a const list. The cast lets a test rewrite a node's flags and due day in
    // place.
    return const_cast<SNoeudRequete&>(*it);
  }
};
}  // namespace

// The record is 16 little-endian bytes: Numero at 0, Sujet at 2, Flags at 4, zeros at 6..9, the
// person at 10, then Type and Priorite.
TEST(ActeurRequetes, RecordAndScriptBlockKeepTheirBytes) {
  SRequete r;
  r.Numero = 0x0102;
  r.Sujet = 0x2A05;
  r.Flags = 0x4100;
  r.SetPerso(0xAABBCCDD);
  r.Type = 6;
  r.Priorite = 9;
  uint8_t b[16];
  std::memcpy(b, &r, 16);
  EXPECT_EQ(std::vector<uint8_t>(b, b + 16),
            (std::vector<uint8_t>{0x02, 0x01, 0x05, 0x2A, 0x00, 0x41, 0, 0, 0, 0, 0xDD, 0xCC, 0xBB, 0xAA, 6, 9}));

  std::memset(_vava, 0, sizeof _vava);
  VavaEcrire16(VAVA_FLAGS, 0x8001);
  VavaEcrire16(VAVA_DELAI, 0x0203);
  VavaEcrire16(21, 0xFFFF);  // would run past the block: ignored
  EXPECT_EQ(_vava[0], 0x01);
  EXPECT_EQ(_vava[1], 0x80);
  EXPECT_EQ(_vava[2], 0x03);
  EXPECT_EQ(_vava[3], 0x02);
  EXPECT_EQ(_vava[21], 0);
  EXPECT_EQ(VavaLire16(VAVA_FLAGS), 0x8001);
  EXPECT_EQ(VavaLire8(22), 0);
}

TEST(ActeurRequetes, ThresholdTestsByTheTopBits) {
  struct {
    UIdSujet sujet;
    float valeur, seuil;
    bool valide;
  } cas[] = {
      {0x0A01, 1.0f, 1.0f, true},  {0x0A01, 0.9f, 1.0f, false}, {0x2A01, 0.2f, 0.3f, true},
      {0x2A01, 0.3f, 0.3f, false}, {0x4A01, 0.9f, 0.8f, true},  {0x4A01, 0.8f, 0.8f, false},
      {0x6A01, 0.0f, 0.0f, false}, {0x8A01, 5.0f, 1.0f, false}, {0xEA01, 0.0f, 1.0f, false},
  };
  for (const auto& k : cas)
    EXPECT_EQ(CActeur::TestSujetValide(k.sujet, k.valeur, k.seuil), k.valide) << std::hex << k.sujet;
}

// The answer's flags and delay are read from _vava. Flags 0x4800 keep the request, due at day 100
// + 25 = 125. Only exactly 0x8000 closes and removes it, and asking again on the empty list gives
// null.
TEST(ActeurRequetes, AnswerCloseOrKeepWithNewFlagsAndDelay) {
  AvecRequete c;
  c.gouvernement->AjouterRequete(&c.r, 0, 3);  // answered at once (country not held)
  ASSERT_EQ(c.gouvernement->Liste(0).size(), 1u);
  EXPECT_EQ(c.r.Numero, 0);
  EXPECT_EQ(c.gouvernement->Compteur, 1);
  c.Jours(100);
  VavaEcrire16(VAVA_FLAGS, 0x4800);
  VavaEcrire16(VAVA_DELAI, 25);
  SRequete* gardee = c.gouvernement->GetReponse(0, 0);
  ASSERT_NE(gardee, nullptr);
  EXPECT_EQ(gardee->Flags, 0x4800);
  EXPECT_EQ(c.Noeud().Echeance, 125);

  VavaEcrire16(VAVA_FLAGS, 0x8001);  // not exactly the close flag
  EXPECT_NE(c.gouvernement->GetReponse(0, 0), nullptr);
  VavaEcrire16(VAVA_FLAGS, 0x8000);
  EXPECT_EQ(c.gouvernement->GetReponse(0, 0), nullptr);
  EXPECT_TRUE(c.gouvernement->Liste(0).empty());
  EXPECT_EQ(c.gouvernement->GetReponse(0, 0), nullptr);
}

// A followed subject must match the subject, the state (2) and the country (0). Any other state or
// country gives null.
TEST(ActeurRequetes, FollowedSubjectsAndStoredRequests) {
  AvecRequete c;
  c.gouvernement->AjouterRequete(&c.r, 0, 3);
  EXPECT_NE(c.gouvernement->IsSujetSuivi(0x2A01, 2, 0), nullptr);
  EXPECT_EQ(c.gouvernement->IsSujetSuivi(0x2A01, 3, 0), nullptr);
  EXPECT_EQ(c.gouvernement->IsSujetSuivi(0x2A01, 2, 1), nullptr);
  // Category 2: any category argument other than 0 and 3 matches.
  EXPECT_NE(c.gouvernement->GetRequete(REQ_GOUVERNEMENT, 1, 2, 0), nullptr);
  EXPECT_EQ(c.gouvernement->GetRequete(REQ_GOUVERNEMENT, 0, 2, 0), nullptr);
  EXPECT_EQ(c.gouvernement->GetRequete(REQ_GOUVERNEMENT, 3, 2, 0), nullptr);
  EXPECT_EQ(c.gouvernement->GetRequete(REQ_ESPIONNAGE, 1, 2, 0), nullptr);
}

// The intensity is state 2's representativeness for the government (0.25). At day 9 nothing fires.
// At day 10 the strike is recorded before the riot, and the node is removed in the same pass.
TEST(ActeurRequetes, ARiotFiresOnceAndIsClosedInTheSamePass) {
  AvecRequete c;
  c.acteurs.repr[2][REQ_GOUVERNEMENT] = 0.25f;
  c.gouvernement->AjouterRequete(&c.r, 0, 3);
  c.Noeud().Requete.Flags = REQ_SUIVI | REQ_EMEUTE | REQ_GREVE;
  c.Noeud().Echeance = 10;
  c.Jours(9);
  c.gouvernement->RunSuivi(0);
  EXPECT_TRUE(c.acteurs.appels.empty());
  c.Jours(1);
  c.gouvernement->RunSuivi(0);
  EXPECT_EQ(c.acteurs.appels, (std::vector<std::string>{"Greve2:0.250000", "Emeute2:0.250000"}));
  EXPECT_TRUE(c.gouvernement->Liste(0).empty());
}

// Without REQ_SUIVI the pass does not act on REQ_FERME, so the node stays.
TEST(ActeurRequetes, CloseFlagWithoutFollowUpStays) {
  AvecRequete c;
  c.gouvernement->AjouterRequete(&c.r, 0, 3);
  c.Noeud().Requete.Flags = REQ_FERME;
  c.gouvernement->RunSuivi(0);
  EXPECT_EQ(c.gouvernement->Liste(0).size(), 1u);
}

// Nodes are deleted from the end, the front and the middle. A request added after deleting the
// last one goes after the new last, and an unknown country returns false.
TEST(ActeurRequetes, RemovingNodesKeepsTheListWhole) {
  AvecRequete c;
  for (int k = 0; k < 3; ++k) {
    SRequete r = Requete(static_cast<uint16_t>(0x2A01 + k), c.gouvernement->Ministres[1][2], REQ_GOUVERNEMENT);
    c.gouvernement->AjouterRequete(&r, 0, 3);
  }
  EXPECT_TRUE(c.gouvernement->DelSujet(0x2A03, 2, 0));  // the last
  EXPECT_FALSE(c.gouvernement->DelSujet(0x2A03, 2, 0));
  SRequete r = Requete(0x2A09, c.gouvernement->Ministres[1][2], REQ_GOUVERNEMENT);
  c.gouvernement->AjouterRequete(&r, 0, 3);  // appended after the new last
  std::vector<uint16_t> sujets;
  for (const auto& n : c.gouvernement->Liste(0)) sujets.push_back(n.Requete.Sujet);
  EXPECT_EQ(sujets, (std::vector<uint16_t>{0x2A01, 0x2A02, 0x2A09}));
  EXPECT_TRUE(c.gouvernement->DelSujet(0x2A01, 2, 0));
  EXPECT_TRUE(c.gouvernement->DelSujet(0x2A09, 2, 0));
  EXPECT_TRUE(c.gouvernement->DelSujet(0x2A02, 2, 0));
  EXPECT_TRUE(c.gouvernement->Liste(0).empty());
  EXPECT_FALSE(c.gouvernement->DelSujet(0x2A02, 2, 9));
}

TEST(ActeurRequetes, RaisedAgainWhenDueAndTheWalkSurvivesAnswers) {
  AvecRequete c;
  // Three requests; the first two due and raised again, answered at once
  // by the presidency, which comes back into the list being walked.
  for (int k = 0; k < 3; ++k) {
    SRequete r = Requete(static_cast<uint16_t>(0x2A01 + k), c.gouvernement->Ministres[1][2], REQ_GOUVERNEMENT);
    c.gouvernement->AjouterRequete(&r, 0, 3);
  }
  int k = 0;
  for (auto& n : const_cast<std::list<SNoeudRequete>&>(c.gouvernement->Liste(0))) {
    n.Requete.Flags = REQ_SUIVI | REQ_RAPPEL;
    // With the clock at day 0, the first two nodes are due now and the third at day 50.
    n.Echeance = k++ < 2 ? 0 : 50;
  }
  // The immediate answer writes the request's own flags: kept, no longer
  // followed, due in 180 days.
  c.gouvernement->RunSuivi(0);
  ASSERT_EQ(c.gouvernement->Liste(0).size(), 3u);
  auto it = c.gouvernement->Liste(0).begin();
  EXPECT_EQ(it->Requete.Flags, REQ_CONSEILLER | REQ_RELANCE | REQ_RAPPEL);
  // The raised request was answered at day 0 and is due again at 0 + 180. The third node, not yet
  // due, keeps its flags.
  EXPECT_EQ(it->Echeance, 180);
  EXPECT_EQ(VavaLire8(VAVA_RESULTAT), RES_IMMEDIAT);
  std::advance(it, 2);
  EXPECT_EQ(it->Requete.Flags, REQ_SUIVI | REQ_RAPPEL);

  // Now the player answers for state 2: the re-raised subject is queued.
  c.acteurs.etatJoueur[2] = true;
  // Holding state 2 with enough availability, the request due at day 50 goes to the presidency's
  // queue instead of being answered at once. The first two stay, since they are due at day 180.
  c.acteurs.dispo = 10;
  c.Jours(50);
  c.gouvernement->RunSuivi(0);
  ASSERT_EQ(c.presidence->GetNbRequete(), 1);
  EXPECT_EQ(c.presidence->GetRequete(1)->Sujet, 0x2A03);
  EXPECT_EQ(c.presidence->GetRequete(1)->Flags, REQ_CONSEILLER | REQ_RELANCE | REQ_RAPPEL);
}
