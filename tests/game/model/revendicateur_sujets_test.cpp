// Claimants: the winning claimant, the score floor, replaced requests,
// urgent demands, hiring, follow-ups from the table, least concerned party.
#include "acteur_fakes.h"

namespace {
struct AvecClaimants : AvecConseillers {
  AvecClaimants() {
    Naitre();
    acteurs.etatJoueur[10] = true;  // country 1
    acteurs.dispo = 1;
  }
  void Parts(float a, float b, float c) {
    acteurs.repr[10][0] = a;
    acteurs.repr[10][1] = b;
    acteurs.repr[10][2] = c;
  }
};
}  // namespace

TEST(RevendicateurSujets, TheHighestScoreWinsAboveTwenty) {
  struct {
    float parts[3];
    int gagnant;  // -1: nobody
  } cas[] = {
      {{0.3f, 0.5f, 0.2f}, 1},     // 240, 350, 120
      {{0.5f, 0.0f, 0.9f}, 2},     // 400, 0, 540
      {{0.0f, 0.4f, 0.0f}, 1},
      {{0.02f, 0.02f, 0.03f}, -1}, // 16, 14, 18: below 20
  };
  for (const auto& k : cas) {
    AvecClaimants c;
    c.Parts(k.parts[0], k.parts[1], k.parts[2]);
    c.acteurs.valeurs[{0x2A01, 10}] = 0.1f;
    c.revendicateur->RunMois(10);
    if (k.gagnant < 0) {
      EXPECT_TRUE(c.revendicateur->Liste(1).empty());
      continue;
    }
    ASSERT_EQ(c.revendicateur->Liste(1).size(), 1u);
    const SRequete& r = c.revendicateur->Liste(1).front().Requete;
    EXPECT_EQ(r.Type, k.gagnant);
    EXPECT_EQ(r.Perso(), c.revendicateur->Claimants[10][k.gagnant].GetId());
  }
}

TEST(RevendicateurSujets, WithoutAWinnerTheFollowedSubjectIsDropped) {
  AvecClaimants c;
  c.Parts(0.3f, 0.5f, 0.2f);
  c.acteurs.valeurs[{0x2A01, 10}] = 0.1f;
  c.revendicateur->RunMois(10);
  c.revendicateur->RunMois(10);  // followed: not twice
  ASSERT_EQ(c.revendicateur->Liste(1).size(), 1u);
  c.Parts(0.019f, 0.02f, 0.0f);  // 15, 14, 0
  c.revendicateur->RunMois(10);
  EXPECT_TRUE(c.revendicateur->Liste(1).empty());
}

TEST(RevendicateurSujets, ANewDemandReplacesTheClaimantsStoredOne) {
  AvecClaimants c;
  c.acteurs.dispo = 10;
  c.dialogue.refuserScript = true;  // no dialogue holds the stored demand
  c.Parts(0.0f, 0.5f, 0.0f);
  c.acteurs.valeurs[{0x2A01, 10}] = 0.1f;
  c.revendicateur->RunMois(10);
  c.acteurs.valeurs.clear();
  // Find another subject of the start table that claimant 1 raises.
  const SSujetRep* autre = nullptr;
  for (const SSujetRep& e : SujetsRepStart)
    if (e.Sujet != 0x2A01 && e.Priorite[1] > 0 && CActeur::TestSujetValide(e.Sujet, 0.0f, e.Seuil[1]) &&
        e.Priorite[1] * 50 >= 20) {
      autre = &e;
      break;
    }
  ASSERT_NE(autre, nullptr);
  c.acteurs.valeurs[{autre->Sujet, 10}] = 0.0f;
  c.revendicateur->RunMois(10);
  ASSERT_EQ(c.revendicateur->Liste(1).size(), 1u);
  EXPECT_EQ(c.revendicateur->Liste(1).front().Requete.Sujet, autre->Sujet);
  // The presidency's queue lost the replaced demand too.
  ASSERT_EQ(c.presidence->GetNbRequete(), 1);
  EXPECT_EQ(c.presidence->GetRequete(1)->Sujet, autre->Sujet);
}

TEST(RevendicateurSujets, AnUrgentDemandOpensItsDialogue) {
  AvecClaimants c;
  c.Parts(0.0f, 0.5f, 0.0f);
  c.acteurs.valeurs[{0x2A01, 10}] = 0.1f;
  c.acteurs.dispo = 3;  // priority 7 of claimant 1 is above 10 - 3? no
  c.revendicateur->RunMois(10);
  EXPECT_TRUE(c.dialogue.debuts.empty());
  c.revendicateur->Vider();
  c.presidence->Vider();
  c.acteurs.dispo = 4;  // 7 > 6: queued and opened
  c.revendicateur->RunMois(10);
  ASSERT_EQ(c.dialogue.debuts.size(), 1u);
  EXPECT_EQ(c.dialogue.debuts[0].Sujet, 0x2A01);
  EXPECT_EQ(c.presidence->RequeteCourante.Type, 1);
}

// The month an urgent demand opens its dialogue, its subject may lose its
// claimant: the demand stays, in the record and the queue, until the
// player's answer reaches it; the subject is dropped the month after.
TEST(RevendicateurSujets, TheOpenDialoguesDemandIsNotDroppedUnderIt) {
  AvecClaimants c;
  c.acteurs.dispo = 4;
  c.Parts(0.0f, 0.5f, 0.0f);
  c.acteurs.valeurs[{0x2A01, 10}] = 0.1f;
  c.revendicateur->RunMois(10);
  ASSERT_TRUE(c.presidence->DialogueEnCours());
  const SRequete ouverte = c.dialogue.courante;
  c.Parts(0.019f, 0.02f, 0.0f);  // no winner: the subject would be dropped
  c.revendicateur->RunMois(10);
  ASSERT_EQ(c.revendicateur->Liste(1).size(), 1u);
  EXPECT_TRUE(c.presidence->EnFile(ouverte.Numero, ouverte.Type));
  EXPECT_EQ(c.presidence->DelSujet(0x2A01, 10), 0);
  c.Jours(3);
  c.dialogue.Terminer(REQ_SUIVI, 30, 1);
  EXPECT_FALSE(c.presidence->EnFile(ouverte.Numero, ouverte.Type));
  ASSERT_EQ(c.revendicateur->Liste(1).size(), 1u);
  EXPECT_EQ(c.revendicateur->Liste(1).front().Requete.Flags, REQ_SUIVI);
  EXPECT_EQ(c.revendicateur->Liste(1).front().Echeance, cHorloge.NbJours + 30);
  c.revendicateur->RunMois(10);
  EXPECT_TRUE(c.revendicateur->Liste(1).empty());
}

TEST(RevendicateurSujets, HiringMakesTheClaimantFirstMinister) {
  AvecClaimants c;
  c.Parts(0.0f, 0.0f, 0.0f);
  c.acteurs.repr[10][4] = 0.5f;  // religion 1: claimant 4
  const SSujetRep& e = SujetsRepStart[2];
  SRequete r = Requete(e.Sujet, c.revendicateur->Claimants[10][4], 4);
  c.revendicateur->AjouterRequete(&r, 1, 3);
  CPerso ancien = c.revendicateur->Claimants[10][4];
  VavaEcrire16(VAVA_FLAGS, REQ_CONSEILLER);
  VavaEcrire16(VAVA_DELAI, 5);
  VavaEcrire8(VAVA_RESULTAT, RES_EMBAUCHE);
  c.revendicateur->RecevoirReponse(r.Numero, 1);
  EXPECT_EQ(c.gouvernement->Ministres[0][10].Nom, ancien.Nom);
  EXPECT_EQ(c.gouvernement->Ministres[0][10].Type, PERSO_GOUVERNEMENT);
  EXPECT_EQ(c.revendicateur->Claimants[10][4].Type, PERSO_PARTI);
  // The start table's entry gives the first follow-up pair.
  const SNoeudRequete& n = c.revendicateur->Liste(1).front();
  EXPECT_EQ(n.Requete.Flags, e.Flags1 | (e.Delai1 ? REQ_SUIVI : 0));
  EXPECT_EQ(n.Echeance, e.Delai1);

  // A closed answer hires nobody.
  CPerso premier = c.gouvernement->Ministres[0][10];
  VavaEcrire16(VAVA_FLAGS, REQ_FERME);
  c.revendicateur->RecevoirReponse(r.Numero, 1);
  EXPECT_EQ(c.gouvernement->Ministres[0][10].Nom, premier.Nom);
  EXPECT_TRUE(c.revendicateur->Liste(1).empty());
}

TEST(RevendicateurSujets, LeastConcernedPartyAndReligion) {
  AvecClaimants c;
  EXPECT_EQ(c.revendicateur->GetPolitique(10), 0);  // no subject applies: the first
  c.acteurs.valeurs[{0x2A01, 10}] = 0.1f;           // priorities 8, 7, 6
  EXPECT_EQ(c.revendicateur->GetPolitique(10), 2);
  c.revendicateur->Occupe = 1;
  EXPECT_EQ(c.revendicateur->GetPolitique(10), 0);
  c.revendicateur->Occupe = 0;
  // A religion claimants' subject: the other religion is the least concerned.
  for (const SSujetRep& e : SujetsRep)
    if (e.Priorite[3] > 0 && e.Priorite[4] == 0) {
      c.acteurs.valeurs.clear();
      c.acteurs.valeurs[{e.Sujet, 10}] = SujetTest(e.Sujet) == 1 ? e.Seuil[3] - 1 : e.Seuil[3] + (SujetTest(e.Sujet) == 2);
      EXPECT_EQ(c.revendicateur->GetReligion(10), 1) << std::hex << e.Sujet;
      break;
    }
}
