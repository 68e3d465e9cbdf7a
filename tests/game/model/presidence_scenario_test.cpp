// A subject's life against the dialogue driver: raised by a claimant,
// queued, talked over, followed up, raised again and left to expire.
#include "acteur_fakes.h"

TEST(PresidenceScenario, RaiseTalkFollowUpAndExpire) {
  AvecConseillers c;
  c.Naitre();
  c.acteurs.etatJoueur[4] = true;  // the player governs state 4 (country 0)
  c.acteurs.dispo = 5;
  c.acteurs.repr[4][0] = 0.5f;     // party 0 weighs half the state
  c.acteurs.relations[0][2] = 0x21;
  c.acteurs.valeurs[{0x2A01, 4}] = 0.1f;  // below party 0's threshold 0.4
  cHorloge.Mois = 2;

  // The claimant raises subject 0x2A01 (priority 8): queued.
  c.revendicateur->RunMois(4);
  ASSERT_EQ(c.presidence->GetNbRequete(), 1);
  SRequete r = *c.presidence->GetRequete(1);
  EXPECT_EQ(r.Sujet, 0x2A01);
  EXPECT_EQ(r.Type, 0);
  EXPECT_EQ(r.Perso(), c.revendicateur->Claimants[4][0].GetId());
  // Priority 8 above 10 - 5: its dialogue opened at once, with _vava filled.
  ASSERT_EQ(c.dialogue.debuts.size(), 1u);
  EXPECT_EQ(c.acteurs.appels, std::vector<std::string>{"SelectionnerDialogue"});
  const auto& v = c.dialogue.vavaAuDebut;
  EXPECT_EQ(v[VAVA_FLAGS] | v[VAVA_FLAGS + 1] << 8, REQ_CONSEILLER);
  EXPECT_EQ(v[VAVA_DELAI], 30);
  EXPECT_EQ(v[VAVA_SCORE], 50);
  EXPECT_EQ(v[VAVA_ETAT], 4);
  EXPECT_EQ(v[VAVA_RELATIONS + 2], 0x21);
  EXPECT_EQ(v[VAVA_RELANCE], 0);

  // The player answers; the script keeps the subject.  The claimants'
  // table supplies the follow-up: raise again after 720 days.
  c.Jours(2);
  c.dialogue.Terminer(REQ_CONSEILLER, 30, 0);
  EXPECT_EQ(c.presidence->GetNbRequete(), 0);
  ASSERT_EQ(c.revendicateur->Liste(0).size(), 1u);
  const SNoeudRequete& n = c.revendicateur->Liste(0).front();
  EXPECT_EQ(n.Requete.Flags, REQ_SUIVI | REQ_RAPPEL);
  EXPECT_EQ(n.Echeance, 2 + 720);

  // Followed: not raised again by the monthly step.
  c.revendicateur->RunMois(4);
  EXPECT_EQ(c.presidence->GetNbRequete(), 0);

  // Due: the follow-up pass raises it again (priority 0: queued only when
  // the player is fully available), marked for the scripts.
  c.acteurs.dispo = 10;
  c.Jours(720);
  c.revendicateur->RunMois(31);
  ASSERT_EQ(c.presidence->GetNbRequete(), 1);
  EXPECT_EQ(c.presidence->GetRequete(1)->Flags, REQ_CONSEILLER | REQ_RELANCE | REQ_RAPPEL);

  // Nobody opens it: it expires after 45 days, answered with outcome 5;
  // as a subject raised again it takes the table's second follow-up, a
  // riot after 540 days.
  c.Jours(45);
  c.presidence->RunMois(0);
  EXPECT_EQ(c.presidence->GetNbRequete(), 0);
  EXPECT_EQ(VavaLire8(VAVA_RESULTAT), RES_EXPIRE);
  ASSERT_EQ(c.revendicateur->Liste(0).size(), 1u);
  EXPECT_EQ(c.revendicateur->Liste(0).front().Requete.Flags, REQ_SUIVI | REQ_EMEUTE);
  EXPECT_EQ(c.revendicateur->Liste(0).front().Echeance, cHorloge.NbJours + 540);

  // The riot breaks out, and the subject is closed.
  c.Jours(540);
  c.revendicateur->RunMois(31);
  EXPECT_EQ(c.acteurs.appels.back(), "Emeute4:0.500000");
  EXPECT_TRUE(c.revendicateur->Liste(0).empty());
}
