// Espionage: subjects, answers that start operations or end wars, and the
// operations' odds and effects.
#include <climits>

#include "acteur_fakes.h"
#include "model/recherche.h"

namespace {
// The player holds country 1 and states 6 to 14.
struct AvecEspions : AvecConseillers {
  AvecEspions() {
    Naitre();
    acteurs.paysJoueur[1] = true;
    for (int e = 6; e <= 14; ++e) acteurs.etatJoueur[e] = true;
  }
  // An answer of the espionage service to country 1.
  void Repondre(uint8_t resultat, uint8_t pays = 0, uint8_t valeur = 0, uint8_t etat = 0) {
    // The answer's fields are written before the reply is delivered to country 1; every call here
    // passes 999 as the first argument.
    VavaEcrire16(VAVA_FLAGS, REQ_FERME);
    VavaEcrire8(VAVA_RESULTAT, resultat);
    VavaEcrire8(VAVA_PAYS, pays);
    VavaEcrire8(VAVA_VALEUR, valeur);
    VavaEcrire8(VAVA_ETAT, etat);
    espionnage->RecevoirReponse(999, 1);
  }
  // Resolves operation j of country 1 once, started just before.
  void Resoudre() {
    // An operation is due on day 100 and resolves only after it (see the sixty-day test), so 101
    // days is the first point at which it resolves.
    Jours(101);
    espionnage->RunMois(32);
  }
};
}  // namespace

TEST(EspionnageOperations, SubjectsOfTheHeldCountryAreRaised) {
  AvecEspions c;
  c.acteurs.dispo = 10;
  c.acteurs.valeurs[{0x1602, 32}] = 1.0f;  // attack: raised even when followed
  c.acteurs.valeurs[{0x1607, 32}] = 1.0f;  // patent
  // Two monthly steps for actor 32 (country 1) raise 0x1602 both times but 0x1607 only once,
  // giving three entries in that order.
  c.espionnage->RunMois(32);
  c.espionnage->RunMois(32);
  std::vector<uint16_t> sujets;
  for (const auto& n : c.espionnage->Liste(1)) sujets.push_back(n.Requete.Sujet);
  EXPECT_EQ(sujets, (std::vector<uint16_t>{0x1602, 0x1607, 0x1602}));
  // The first subject carries the id of country 1's espionage chief.
  EXPECT_EQ(c.espionnage->Liste(1).front().Requete.Perso(), c.espionnage->Chefs[1].GetId());
  c.espionnage->RunMois(33);  // country 2 is not the player's
  EXPECT_TRUE(c.espionnage->Liste(2).empty());
  c.espionnage->RunMois(5);   // states have no espionage step
  EXPECT_EQ(c.espionnage->Liste(1).size(), 3u);
}

TEST(EspionnageOperations, OddsFollowTheForce) {
  struct {
    float force;
    double attendu;
  } cas[] = {{0.25f, 0.25}, {0.6f, 0.0}, {0.0f, 0.0}, {1e-30f, 0.0}};
  for (const auto& k : cas) {
    AvecEspions c;
    c.acteurs.force[1] = k.force;
    int reussites = 0;
    const int essais = 2000;
    for (int n = 0; n < essais; ++n) {
      // The relation byte is cleared before each try, so a success shows as bit 2 (value 2) being
      // set, that is 0x04.
      c.acteurs.relations[1][3] = 0;
      c.Repondre(RES_RELATIONS, 3, 2);
      c.Resoudre();
      // The operation ends in status 2 whether or not the bit was set.
      ASSERT_EQ(c.espionnage->Operations[1][1].Statut, 2);
      if (c.acteurs.relations[1][3] == 0x04) ++reussites;
    }
    // 2000 tries with a tolerance of 0.03 around the expected rate.
    EXPECT_NEAR(reussites / double(essais), k.attendu, 0.03) << k.force;
  }
}

TEST(EspionnageOperations, RelationBitIsTheValueAndThirtyOne) {
  // Bit (value & 31) of the relation byte: bits 8-31 fall outside it.
  AvecEspions c;
  c.acteurs.force[1] = 1.0f / 3;  // u_random(3) == 1 one time in three
  const struct {
    uint8_t valeur, octet;
  } cas[] = {{7, 0x80}, {8, 0}, {31, 0}, {200, 0}, {33, 0x02}, {226, 0x04}, {0, 0x01}};
  for (const auto& k : cas) {
    uint8_t vu = 0;
    // Up to 60 tries until the bit appears; a case expecting 0 runs all 60.
    for (int n = 0; n < 60 && !vu; ++n) {
      c.acteurs.relations[1][2] = 0;
      c.Repondre(RES_RELATIONS, 2, k.valeur);
      c.Resoudre();
      vu = c.acteurs.relations[1][2];
    }
    EXPECT_EQ(vu, k.octet) << int(k.valeur);
  }
}

TEST(EspionnageOperations, FinishedOperationsClearAfterSixtyDays) {
  AvecEspions c;
  c.Repondre(RES_RELATIONS, 2, 1);
  const SOperation& op = c.espionnage->Operations[1][1];
  EXPECT_EQ(op.Statut, 1);
  // Starting an operation sets status 1 with day 100 as its due day.
  EXPECT_EQ(op.Echeance, 100);
  c.Jours(100);
  c.espionnage->RunMois(32);
  EXPECT_EQ(op.Statut, 1);  // resolves after its due day
  c.Jours(1);
  c.espionnage->RunMois(32);
  EXPECT_EQ(op.Statut, 2);
  // Resolving on day 101 moves the due day 60 days on, to 161.
  EXPECT_EQ(op.Echeance, 161);
  c.Jours(61);
  c.espionnage->RunMois(32);
  // On day 162 the finished operation is cleared back to status 0.
  EXPECT_EQ(op.Statut, 0);
}

TEST(EspionnageOperations, ScriptValuesOffRangeChangeNothing) {
  AvecEspions c;
  // Each answer carries an out-of-range value (state 31, countries 31, 5, 200 and 9) or no war to
  // end; none reaches the actors or starts an operation.
  c.Repondre(RES_GUERRE, 0, 0, 31);
  c.Repondre(RES_BREVET, 31);
  c.Repondre(RES_RELATIONS, 5);
  c.Repondre(RES_ASSASSINAT, 200);
  c.Repondre(RES_PAIX, 9);
  c.Repondre(RES_FIN_GUERRE);  // no war: attacker -1
  EXPECT_TRUE(c.acteurs.appels.empty());
  for (const SOperation& op : c.espionnage->Operations[1]) EXPECT_EQ(op.Statut, 0);
}

TEST(EspionnageOperations, WarAndPeace) {
  AvecEspions c;
  c.Repondre(RES_GUERRE, 0, 0, 21);
  // State 21 makes country 1 attack country 3.
  EXPECT_EQ(c.acteurs.appels, std::vector<std::string>{"AddConflit1,21"});
  EXPECT_TRUE(c.acteurs.guerre);
  EXPECT_EQ(c.acteurs.attaquant, 1);
  EXPECT_EQ(c.acteurs.cible, 3);

  // Ending the war drops the conflict with country 3 and telexes states 20 to 27 with type 150.
  c.Repondre(RES_FIN_GUERRE);
  EXPECT_EQ(c.acteurs.appels.back(), "DelConflit1,3");
  EXPECT_FALSE(c.acteurs.guerre);
  for (int e = 20; e <= 27; ++e) {
    const STelex& t = cJournal.Telex(e, cJournal.Nouveau(e));
    EXPECT_EQ(t.type, 150);
    EXPECT_STREQ(t.txt[0], "Brenlande");
    EXPECT_STREQ(t.txt[1], "Dormance");
  }
  c.Repondre(RES_PAIX, 4);
  EXPECT_EQ(c.acteurs.appels.back(), "DelConflit1,4");
  EXPECT_STREQ(cJournal.Telex(6, cJournal.Nouveau(6)).txt[1], "Estaurie");
  // Peace with country 4 telexes state 6 of the player, but state 28 gets no telex.
  EXPECT_EQ(cJournal.Telex(28, cJournal.Nouveau(28)).date, 0u);
}

TEST(EspionnageOperations, AssassinationKillsTheChosenPerson) {
  AvecEspions c;
  c.acteurs.force[1] = 0.5f;  // u_random(2) == 1 one time in two
  std::string nom = c.presidence->Presidents[3].Nom;
  // Tries up to 40 assassinations until state 23, the capital of country 3, receives a telex.
  for (int n = 0; n < 40 && cJournal.Telex(23, cJournal.Nouveau(23)).date == 0; ++n) {
    c.Repondre(RES_ASSASSINAT, 3, 0);
    // The operation records the id of the chosen president.
    EXPECT_EQ(c.espionnage->Operations[1][2].Perso, c.presidence->Presidents[3].GetId());
    c.Resoudre();
  }
  const STelex& t = cJournal.Telex(23, cJournal.Nouveau(23));  // the capital of country 3
  EXPECT_EQ(t.type, 51);
  EXPECT_EQ(std::string(t.txt[0]), nom);
}

TEST(EspionnageOperations, PatentTheftNeedsAnInventionAndWithdrawsThePatentSubjects) {
  AvecEspions c;
  const char* texte = TexteInventionsExemple();
  // The previous laboratory is restored at the end, so the stack object is not left in the table.
  CRecherche* ancien = ptRecherche[28];  // country 4's laboratories: its capital's
  CRecherche cible(28, texte, std::strlen(texte));
  ptRecherche[28] = &cible;
  // With no invention found yet at the target, no patent theft starts.
  c.Repondre(RES_BREVET, 4);  // nothing found there yet
  EXPECT_EQ(c.espionnage->Operations[1][0].Statut, 0);

  cible.tInvention[9].SetEtat(INV_TROUVEE);
  // The two patent subjects are raised so that starting a theft can be seen to withdraw them.
  c.acteurs.valeurs[{0x1606, 32}] = 1.0f;
  c.acteurs.valeurs[{0x1608, 32}] = 1.0f;
  c.espionnage->RunMois(32);
  ASSERT_EQ(c.espionnage->Liste(1).size(), 2u);
  c.Repondre(RES_BREVET, 4);
  EXPECT_EQ(c.espionnage->Operations[1][0].Statut, 1);
  // The operation's value is the patent the target's laboratories would grant next.
  EXPECT_EQ(c.espionnage->Operations[1][0].Valeur, cible.GetNewBrevet());
  EXPECT_TRUE(c.espionnage->Liste(1).empty());
  ptRecherche[28] = ancien;
}
