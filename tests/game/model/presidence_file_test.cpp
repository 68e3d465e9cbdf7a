// Presidency: queueing by availability, expiry, positions, refusal,
// requests known by number and adviser, treaty dialogues.
#include "acteur_fakes.h"

namespace {
struct AvecJoueur : AvecConseillers {
  AvecJoueur() {
    Naitre();
    acteurs.paysJoueur[0] = true;
    for (int e = 0; e <= 5; ++e) acteurs.etatJoueur[e] = true;
  }
  // A government request of state 3's first minister (country 0).
  SRequete Gouv(uint16_t sujet, int priorite) {
    SRequete r = Requete(sujet, gouvernement->Ministres[0][3], REQ_GOUVERNEMENT);
    gouvernement->AjouterRequete(&r, 0, priorite);
    return r;
  }
  SRequete Espion(uint16_t sujet, int priorite) {
    SRequete r = Requete(sujet, espionnage->Chefs[0], REQ_ESPIONNAGE);
    espionnage->AjouterRequete(&r, 0, priorite);
    return r;
  }
  const SNoeudRequete* Stockee(const CActeur& a, uint16_t numero) {
    for (const auto& n : a.Liste(0))
      if (n.Requete.Numero == numero) return &n;
    return nullptr;
  }
};
}  // namespace

TEST(PresidenceFile, AvailabilityDecidesQueueOrImmediateAnswer) {
  AvecJoueur c;
  c.acteurs.dispo = 5;
  for (int priorite = 0; priorite <= 9; ++priorite) c.Gouv(static_cast<uint16_t>(0x2200 + priorite), priorite);
  ASSERT_EQ(c.presidence->GetNbRequete(), 5);
  EXPECT_EQ(c.presidence->GetRequete(1)->Sujet, 0x2205);
  for (uint16_t n = 0; n < 5; ++n) {
    const SNoeudRequete* s = c.Stockee(*c.gouvernement, n);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Echeance, 180);
    EXPECT_EQ(s->Requete.Flags, REQ_CONSEILLER);
  }
  EXPECT_EQ(VavaLire8(VAVA_RESULTAT), RES_IMMEDIAT);
  EXPECT_EQ(VavaLire8(VAVA_SCORE), 50);
  // Not the player's: answered at once whatever the priority.
  SRequete r = Requete(0x2201, c.gouvernement->Ministres[0][8], REQ_GOUVERNEMENT);
  c.gouvernement->AjouterRequete(&r, 1, 9);
  EXPECT_EQ(c.presidence->GetNbRequete(), 5);
}

TEST(PresidenceFile, PriorityTenBecomesCurrent) {
  AvecJoueur c;
  SRequete r = c.Gouv(0x2203, 10);
  EXPECT_EQ(c.presidence->GetNbRequete(), 1);
  EXPECT_EQ(c.presidence->RequeteCourante.Numero, r.Numero);
  EXPECT_EQ(c.presidence->RequeteCourante.Sujet, 0x2203);
  EXPECT_EQ(c.acteurs.appels, std::vector<std::string>{"AvisUrgent"});
}

// While an election waits for the player its window keeps the screen: an
// urgent subject only queues, and is talked over from the advisers' page
// once the election is settled.
TEST(PresidenceFile, WhileAnElectionWaitsAnUrgentSubjectOnlyQueues) {
  struct Urgent : CActeur {
    using CActeur::OuvrirSiUrgent;
  };
  AvecJoueur c;
  c.acteurs.dispo = 10;
  c.dialogue.fenetre.Election_On = 1;
  Urgent u;
  SRequete r = Requete(0x1607, c.espionnage->Chefs[0], REQ_ESPIONNAGE);
  u.AjouterRequete(&r, 0, 9);
  u.OuvrirSiUrgent(r, 9);
  EXPECT_EQ(c.presidence->GetNbRequete(), 1);
  EXPECT_FALSE(c.presidence->DialogueEnCours());
  EXPECT_TRUE(c.dialogue.debuts.empty());
  EXPECT_EQ(c.acteurs.appels, std::vector<std::string>{});
  c.dialogue.fenetre.Election_On = 0;
  ASSERT_EQ(c.presidence->SelectRequete(1), 1);
  EXPECT_EQ(c.presidence->StartDialogue(), 1);
  EXPECT_EQ(c.dialogue.debuts.size(), 1u);
}

TEST(PresidenceFile, PositionsCountFromOne) {
  AvecJoueur c;
  c.Gouv(0x2201, 9);
  c.Gouv(0x2202, 9);
  EXPECT_EQ(c.presidence->GetRequete(0), nullptr);
  EXPECT_EQ(c.presidence->GetRequete(1)->Sujet, 0x2201);
  EXPECT_EQ(c.presidence->GetRequete(2)->Sujet, 0x2202);
  EXPECT_EQ(c.presidence->GetRequete(3), nullptr);
  EXPECT_EQ(c.presidence->SelectRequete(3), 0);
  EXPECT_EQ(c.presidence->SelectRequete(2), 1);
  EXPECT_EQ(c.presidence->RequeteCourante.Sujet, 0x2202);
}

TEST(PresidenceFile, ExpiryOnTheFortyFifthDayWritesItsWholeAnswer) {
  AvecJoueur c;
  c.Gouv(0x2201, 9);
  // What an earlier dialogue left in the block: a closing answer.
  VavaEcrire16(VAVA_FLAGS, REQ_FERME);
  VavaEcrire16(VAVA_DELAI, 7);
  c.Jours(44);
  c.presidence->RunMois(0);
  EXPECT_EQ(c.presidence->GetNbRequete(), 1);
  c.Jours(1);
  c.presidence->RunMois(0);
  EXPECT_EQ(c.presidence->GetNbRequete(), 0);
  EXPECT_EQ(VavaLire8(VAVA_RESULTAT), RES_EXPIRE);
  const SNoeudRequete* s = c.Stockee(*c.gouvernement, 0);
  ASSERT_NE(s, nullptr);  // kept by the adviser, not closed
  EXPECT_EQ(s->Requete.Flags, REQ_CONSEILLER);
  EXPECT_EQ(s->Echeance, 45 + 180);
}

TEST(PresidenceFile, AnAnswerRemovesOnlyItsOwnAdvisersRequest) {
  AvecJoueur c;
  SRequete g = c.Gouv(0x2201, 9);
  SRequete e = c.Espion(0x1606, 9);
  ASSERT_EQ(g.Numero, e.Numero);  // each adviser counts its own
  ASSERT_EQ(c.presidence->GetNbRequete(), 2);

  ASSERT_EQ(c.presidence->SelectRequete(1), 1);
  ASSERT_EQ(c.presidence->StartDialogue(), 1);
  c.dialogue.Terminer(REQ_FERME, 0, 0);
  ASSERT_EQ(c.presidence->GetNbRequete(), 1);
  EXPECT_EQ(c.presidence->GetRequete(1)->Type, REQ_ESPIONNAGE);
  EXPECT_EQ(c.Stockee(*c.gouvernement, g.Numero), nullptr);
  EXPECT_NE(c.Stockee(*c.espionnage, e.Numero), nullptr);

  // Withdrawing a subject also names the adviser.
  EXPECT_EQ(c.presidence->DelSujet(0x1606, 1, 1), 0);
  EXPECT_EQ(c.presidence->DelSujet(0x1606, 1, 2), 1);
}

TEST(PresidenceFile, RefusalAnswersWithARaiseAgainInSixtyDays) {
  AvecJoueur c;
  c.Gouv(0x2201, 9);
  c.Jours(3);
  c.presidence->SelectRequete(1);
  EXPECT_EQ(c.presidence->RefuserDialogue(), 1);
  EXPECT_EQ(c.presidence->GetNbRequete(), 0);
  EXPECT_EQ(VavaLire8(VAVA_RESULTAT), RES_REFUSE);
  const SNoeudRequete* s = c.Stockee(*c.gouvernement, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Requete.Flags, REQ_SUIVI | REQ_RAPPEL);
  EXPECT_EQ(s->Echeance, 63);
  EXPECT_EQ(c.presidence->RefuserDialogue(), 0);
}

TEST(PresidenceFile, ABusyDialogueLeavesTheRequestCurrentAndQueued) {
  AvecJoueur c;
  c.Gouv(0x2201, 9);
  c.dialogue.occupe = true;
  c.presidence->SelectRequete(1);
  EXPECT_EQ(c.presidence->StartDialogue(), 0);
  EXPECT_EQ(c.presidence->GetNbRequete(), 1);
  EXPECT_EQ(c.presidence->RequeteCourante.Sujet, 0x2201);
}

TEST(PresidenceFile, TreatyDialogueAndItsAnswer) {
  AvecJoueur c;
  c.presidence->Presidents[2].Score = 61;
  VavaEcrire16(VAVA_FLAGS, 0x1234);
  ASSERT_EQ(c.presidence->ReponseTraite(2, 3, 1), 1);
  ASSERT_EQ(c.dialogue.debuts.size(), 1u);
  const SRequete& r = c.dialogue.debuts[0];
  EXPECT_EQ(r.Type, REQ_TRAITE);
  EXPECT_EQ(r.Sujet & 0xFF, 5);  // 6 - (3 & 1)
  EXPECT_EQ(r.Perso(), c.presidence->Presidents[2].GetId());
  const auto& v = c.dialogue.vavaAuDebut;
  EXPECT_EQ(v[VAVA_TRAITE], 1);
  EXPECT_EQ(v[VAVA_SCORE], 61);
  EXPECT_EQ(v[VAVA_ETAT], 16);
  EXPECT_EQ(v[0] | v[1] | v[2] | v[3] | v[VAVA_RELANCE], 0);
  c.dialogue.Terminer(0, 0, RES_IMMEDIAT);
  EXPECT_EQ(c.acteurs.appels, (std::vector<std::string>{"OuvrirDialogueTraite", "ReponseTraiteDia2,3,1"}));
  EXPECT_EQ(c.presidence->ReponseTraite(5, 0, 0), 0);
}

// While a dialogue is open the player's answer belongs to its request: new
// requests only queue, _vava keeps the dialogue's values, its request does
// not expire, and the answer goes to that request when it ends.
TEST(PresidenceFile, WhileADialogueIsOpenNewRequestsOnlyQueue) {
  struct Urgent : CActeur {
    using CActeur::OuvrirSiUrgent;
  };
  AvecJoueur c;
  SRequete ouverte = c.Gouv(0x2201, 9);
  ASSERT_EQ(c.presidence->SelectRequete(1), 1);
  ASSERT_EQ(c.presidence->StartDialogue(), 1);
  ASSERT_TRUE(c.presidence->DialogueEnCours());
  VavaEcrire8(VAVA_PAYS, 3);  // the script's own variables
  const std::vector<uint8_t> vava(_vava, _vava + TAILLE_VAVA);
  auto courante = [&] { return std::make_pair(c.presidence->RequeteCourante.Numero, c.presidence->RequeteCourante.Type); };
  const auto avant = courante();

  c.Gouv(0x2203, 10);  // priority 10: queued, not current
  c.Gouv(0x2201, 2);   // answered at once: through _vava, then put back
  SRequete etranger = Requete(0x2202, c.gouvernement->Ministres[0][8], REQ_GOUVERNEMENT);
  c.gouvernement->AjouterRequete(&etranger, 1, 9);  // not the player's: at once
  Urgent u;
  SRequete r = Requete(0x1607, c.espionnage->Chefs[0], REQ_ESPIONNAGE);
  u.AjouterRequete(&r, 0, 9);
  u.OuvrirSiUrgent(r, 9);
  EXPECT_EQ(c.presidence->GetNbRequete(), 3);
  EXPECT_EQ(c.presidence->StartDialogue(), 0);
  EXPECT_EQ(c.presidence->SelectRequete(2), 0);
  EXPECT_EQ(c.presidence->ReponseTraite(1, 2, 0), 0);
  EXPECT_EQ(c.presidence->RefuserDialogue(), 0);
  c.Jours(45);  // every queued request is due; the open one stays
  c.presidence->RunMois(0);
  EXPECT_EQ(c.presidence->GetNbRequete(), 1);
  EXPECT_EQ(courante(), avant);
  EXPECT_EQ(std::vector<uint8_t>(_vava, _vava + TAILLE_VAVA), vava);
  EXPECT_EQ(c.dialogue.debuts.size(), 1u);
  EXPECT_EQ(c.acteurs.appels, std::vector<std::string>{});

  // The answer closes the dialogue's own request.
  c.dialogue.Terminer(REQ_FERME, 0, 0);
  EXPECT_FALSE(c.presidence->DialogueEnCours());
  EXPECT_EQ(c.presidence->GetNbRequete(), 0);
  EXPECT_EQ(c.Stockee(*c.gouvernement, ouverte.Numero), nullptr);
  EXPECT_NE(c.Stockee(*c.gouvernement, static_cast<uint16_t>(ouverte.Numero + 1)), nullptr);

  // Closed: a priority-10 request is current again, a dialogue opens, and
  // one cut short (game over: DelRequete alone) closes too.
  SRequete suivante = c.Gouv(0x2205, 10);
  EXPECT_EQ(c.presidence->RequeteCourante.Numero, suivante.Numero);
  ASSERT_EQ(c.presidence->StartDialogue(), 1);
  c.dialogue.occupe = false;
  c.presidence->DelRequete(c.dialogue.courante);
  EXPECT_FALSE(c.presidence->DialogueEnCours());
  // A script that cannot start leaves no dialogue open.
  c.Gouv(0x2206, 9);
  c.dialogue.refuserScript = true;
  ASSERT_EQ(c.presidence->SelectRequete(1), 1);
  EXPECT_EQ(c.presidence->StartDialogue(), 0);
  EXPECT_FALSE(c.presidence->DialogueEnCours());
}
