// Persons: birth from the state's shares, ageing and replacement, handles,
// assassination.
#include <set>

#include "acteur_fakes.h"
#include "model/perso.h"

namespace {
// Linear search over the first Nombre entries of a name table; it returns true when one of them
// equals nom.
bool DansTable(const STableauNoms& t, const char* nom) {
  for (int i = 0; i < t.Nombre; ++i)
    if (t.Noms[i] == nom) return true;
  return false;
}
}  // namespace

TEST(PersoNaissance, NameTablesHaveTheCountsSavesRelyOn) {
  // The expected name count for each origin; a saved person's surname index must stay below its
  // origin's count.
  const int comptes[NB_ORIGINES] = {13, 11, 8, 9, 10, 10, 10, 9, 10, 11, 11, 10};
  for (int k = 0; k < NB_ORIGINES; ++k) EXPECT_EQ(sTableauNom[k].Nombre, comptes[k]) << k;
  for (int e = 0; e < NB_ETATS_PERSO; ++e) {
    // Each state has six groups, and each group's origin mask must have at least one bit set in
    // its low 12 bits.
    for (int g = 0; g < 6; ++g) EXPECT_NE(tNomEtatEthnie[e][g] & 0x0FFF, 0) << e << "," << g;
    // The two first-name tables a state uses, one for each sex, must be valid table indices.
    EXPECT_LT(tPrenomEtat[e][0], NB_TABLES_PRENOM);
    EXPECT_LT(tPrenomEtat[e][1], NB_TABLES_PRENOM);
  }
}

TEST(PersoNaissance, TraitsComeFromTheStateAndTheTables) {
  AvecConseillers c;
  cHorloge.Annee = 2031;
  c.acteurs.repr[9][5 + 2] = 1.0f;  // all of state 9 in ethnic group 2
  c.acteurs.repr[9][4] = 1.0f;      // and of religion 1
  std::set<int> origines;
  for (int n = 0; n < 300; ++n) {
    CPerso p;
    // Score and Flag are set beforehand to show that Naitre overwrites them with 50 and 0.
    p.Score = 3;
    p.Flag = 7;
    p.Naitre(PERSO_GOUVERNEMENT, 9);
    ASSERT_EQ(p.Ethnie, 2);
    ASSERT_EQ(p.Religion, 1);
    // Government persons are born aged 40 to 59 in all 300 draws.
    ASSERT_GE(p.Age, 40);
    ASSERT_LE(p.Age, 59);
    ASSERT_LE(p.Sexe, 1);
    ASSERT_EQ(p.Score, 50);
    ASSERT_EQ(p.Flag, 0);
    ASSERT_EQ(p.AnneeNaissance, 2031);
    ASSERT_EQ(p.Etat, 9);
    // The origin is drawn from the bits of the state and group's mask, and the surname and first
    // name must be the table entries at the drawn indices.
    ASSERT_TRUE(tNomEtatEthnie[9][2] & (1u << p.Origine));
    ASSERT_EQ(p.Nom, sTableauNom[p.Origine].Noms[p.IndNom]);
    ASSERT_EQ(p.Prenom, sTableauPrenom[tPrenomEtat[9][p.Sexe]].Noms[p.IndPrenom]);
    origines.insert(p.Origine);
  }
  // Two allowed origins: the last one is never drawn.
  EXPECT_EQ(origines.size(), 1u);
}

TEST(PersoNaissance, StateWithoutSharesGivesTheLastGroups) {
  AvecConseillers c;
  CPerso p;
  // State 3 has no shares in repr, so Naitre falls back to ethnic group 5 and religion 1.
  p.Naitre(PERSO_GOUVERNEMENT, 3);
  EXPECT_EQ(p.Ethnie, 5);
  EXPECT_EQ(p.Religion, 1);
}

TEST(PersoNaissance, ClaimantsKeepTheirGroupByte) {
  AvecConseillers c;
  CPerso parti, religion;
  parti.Politique = 2;
  religion.Religion = 4;
  // Party and religion claimants keep the group byte set before Naitre: Politique 2 and Religion 4
  // survive the birth.
  parti.Naitre(PERSO_PARTI, 12);
  religion.Naitre(PERSO_RELIGION, 12);
  EXPECT_EQ(parti.Politique, 2);
  EXPECT_EQ(religion.Religion, 4);
}

TEST(PersoNaissance, HandlesNameLivePersonsOnly) {
  uint32_t vieux;
  {
    // Each live CPerso has a handle that DeId maps back to its address; a copy gets a new handle,
    // and assignment leaves the target's own handle mapping to the target.
    CPerso a;
    vieux = a.GetId();
    EXPECT_EQ(CPerso::DeId(vieux), &a);
    CPerso b(a);
    EXPECT_NE(b.GetId(), a.GetId());
    EXPECT_EQ(CPerso::DeId(b.GetId()), &b);
    b = a;
    EXPECT_EQ(CPerso::DeId(b.GetId()), &b);
  }
  // Once the person is destroyed, its handle no longer resolves.
  EXPECT_EQ(CPerso::DeId(vieux), nullptr);
  CPerso nouveau;  // may reuse the slot, not the handle
  EXPECT_EQ(CPerso::DeId(vieux), nullptr);
  // Handle 0 and the all-ones handle never name a person.
  EXPECT_EQ(CPerso::DeId(0), nullptr);
  EXPECT_EQ(CPerso::DeId(0xFFFFFFFF), nullptr);
}

TEST(PersoVieillir, FiftyNineAgesToSixtyAndTenYearsEndTheTerm) {
  AvecConseillers c;
  CPerso p;
  p.Naitre(PERSO_GOUVERNEMENT, 4);
  // At 59 Vieillir only adds a year; the unchanged name pointer shows that no replacement
  // happened.
  p.Age = 59;
  const char* nom = p.Nom;
  p.Vieillir();
  EXPECT_EQ(p.Age, 60);
  EXPECT_EQ(p.Nom, nom);

  // Ten years in office: kept; eleven: replaced without a telex.
  p.Age = 45;
  // AnneeNaissance counts the years in office: ten years after it the person stays, and at eleven
  // Vieillir replaces them and resets it to the current year.
  cHorloge.Annee = p.AnneeNaissance + 10;
  p.Vieillir();
  EXPECT_EQ(p.Age, 46);
  cHorloge.Annee += 1;
  p.Vieillir();
  EXPECT_EQ(p.AnneeNaissance, cHorloge.Annee);
  EXPECT_EQ(cJournal.Telex(4, cJournal.Nouveau(4)).date, 0u);
}

TEST(PersoVieillir, FromSixtyOneInFiveLeaves) {
  AvecConseillers c;
  CPerso p;
  int departs = 0;
  const int essais = 5000;
  for (int n = 0; n < essais; ++n) {
    // Each trial starts a new person aged 62; Vieillir either ages them to 63 or replaces them,
    // which counts as a departure.
    p.Naitre(PERSO_MINISTRE2, 2);
    p.Age = 62;
    p.Vieillir();
    if (p.Age != 63) ++departs;
  }
  // With 5000 trials, about 1000 departures are expected, and the rate must lie within 0.03 of one
  // in five.
  EXPECT_NEAR(departs / double(essais), 0.2, 0.03);
}

TEST(PersoVieillir, AGovernorWhoDiesIsMourned) {
  AvecConseillers c;
  CPerso p;
  // Tries up to 200 governors aged 70 until one leaves instead of turning 71, then reads the telex
  // that departure wrote.
  for (int n = 0; n < 200; ++n) {
    p.Naitre(PERSO_GOUVERNEMENT, 6);
    p.Age = 70;
    p.Vieillir();
    if (p.Age != 71) break;
  }
  const STelex& t = cJournal.Telex(6, cJournal.Nouveau(6));
  EXPECT_EQ(t.type, 52);
  EXPECT_STREQ(t.txt[0], "Valmorée");
}

TEST(PersoVieillir, ACenturyOfYearEnds) {
  AvecConseillers c;
  c.Naitre();
  int remplaces = 0;
  for (int an = 0; an < 100; ++an) {
    cHorloge.Annee = 2000 + an;
    // With month 11, each RunMois call acts as a year end for the persons of that owner.
    cHorloge.Mois = 11;
    for (int e = 0; e < 31; ++e) {
      int avant = c.gouvernement->Ministres[0][e].AnneeNaissance;
      c.gouvernement->RunMois(static_cast<uint8_t>(e));
      c.revendicateur->RunMois(static_cast<uint8_t>(e));
      if (c.gouvernement->Ministres[0][e].AnneeNaissance != avant) ++remplaces;
    }
    // Espionage owners are numbered 31 to 35, after the 31 states.
    for (int p = 0; p < 5; ++p) c.espionnage->RunMois(static_cast<uint8_t>(31 + p));
    for (int e = 0; e < 31; ++e)
      for (const CPerso* p : {&c.gouvernement->Ministres[0][e], &c.gouvernement->Ministres[1][e],
                              &c.revendicateur->Claimants[e][0], &c.revendicateur->Claimants[e][4]}) {
        // No person checked stays longer than ten years in office, ages stay within 40 to 71, and
        // each stays tied to its state.
        ASSERT_LE(cHorloge.Annee - p->AnneeNaissance, 10);
        ASSERT_GE(p->Age, 40);
        ASSERT_LE(p->Age, 71);
        ASSERT_EQ(p->Etat, e);
      }
    for (const CPerso& chef : c.espionnage->Chefs) ASSERT_LE(cHorloge.Annee - chef.AnneeNaissance, 10);
  }
  // Every first minister is replaced at least every eleven years.
  EXPECT_GE(remplaces, 31 * 9);
  // After a century, the replacements keep their slot's type and the religion claimant's religion
  // byte.
  EXPECT_EQ(c.gouvernement->Ministres[1][3].Type, PERSO_MINISTRE2);
  EXPECT_EQ(c.revendicateur->Claimants[3][4].Type, PERSO_RELIGION);
  EXPECT_EQ(c.revendicateur->Claimants[3][4].Religion, 4);
}

TEST(PersoAssassiner, TheOwnerIsToldAndTheTelexNamesTheVictim) {
  AvecConseillers c;
  c.Naitre();
  CPerso chercheur;
  chercheur.Naitre(PERSO_RECHERCHE, 17);
  // A research person's death is passed to the owner as RechercheAssassiner together with its
  // state.
  chercheur.Assassiner();
  EXPECT_EQ(c.acteurs.appels, std::vector<std::string>{"RechercheAssassiner17"});

  CPerso& ministre = c.gouvernement->Ministres[1][8];
  std::string nom = ministre.Nom;
  // The assassination writes telex 51 naming the victim, then replaces them with a person of the
  // same type, score 50 and a name from their origin's table.
  ministre.Assassiner();
  const STelex& t = cJournal.Telex(8, cJournal.Nouveau(8));
  EXPECT_EQ(t.type, 51);
  EXPECT_EQ(std::string(t.txt[0]), nom);
  EXPECT_EQ(ministre.Type, PERSO_MINISTRE2);
  EXPECT_EQ(ministre.Score, 50);
  EXPECT_TRUE(DansTable(sTableauNom[ministre.Origine], ministre.Nom));
}
