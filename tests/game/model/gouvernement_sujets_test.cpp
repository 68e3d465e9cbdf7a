// Government: subjects by level and month, one request per category,
// answers that mark or hire, the computer's management, ageing.
#include "acteur_fakes.h"

namespace {
struct AvecGouvernement : AvecConseillers {
  AvecGouvernement() {
    Naitre();
    acteurs.dispo = 10;
    acteurs.etatJoueur[2] = true;
  }
  std::vector<uint16_t> Sujets(int liste = 0) {
    std::vector<uint16_t> s;
    for (const auto& n : gouvernement->Liste(liste)) s.push_back(n.Requete.Sujet);
    return s;
  }
};
}  // namespace

TEST(GouvernementSujets, StateSubjectsByMonthWithTheRightMinister) {
  AvecGouvernement c;
  c.acteurs.valeurs[{0x2209, 2}] = 0.05f;  // first month 2
  c.acteurs.valeurs[{0x4E03, 2}] = 0.9f;   // category 3: the second minister
  c.acteurs.valeurs[{0x2E01, 2}] = 0.0f;   // first month 12: never
  c.acteurs.valeurs[{0x0113, 2}] = 1.0f;   // a country subject
  cHorloge.Mois = 1;
  c.gouvernement->RunMois(2);
  EXPECT_EQ(c.Sujets(), std::vector<uint16_t>{0x4E03});
  const SRequete& r = c.gouvernement->Liste(0).front().Requete;
  EXPECT_EQ(r.Perso(), c.gouvernement->Ministres[1][2].GetId());
  EXPECT_EQ(r.Type, REQ_GOUVERNEMENT);
  EXPECT_EQ(r.Flags, REQ_CONSEILLER);
  cHorloge.Mois = 11;
  c.gouvernement->RunMois(2);
  EXPECT_EQ(c.Sujets(), (std::vector<uint16_t>{0x4E03, 0x2209}));  // followed: not twice
  EXPECT_EQ(c.gouvernement->Liste(0).back().Requete.Perso(), c.gouvernement->Ministres[0][2].GetId());
  // The second minister's subject is queued (priority 3: never opened at
  // once); the first minister speaks for the country, which the player
  // does not hold: answered at once.
  EXPECT_EQ(c.presidence->GetNbRequete(), 1);
  EXPECT_TRUE(c.dialogue.debuts.empty());
  // A state the player does not hold raises nothing.
  c.acteurs.valeurs[{0x2209, 3}] = 0.05f;
  c.gouvernement->RunMois(3);
  EXPECT_EQ(c.gouvernement->Liste(0).size(), 2u);
}

TEST(GouvernementSujets, ANewSubjectReplacesTheStoredOneOfItsCategory) {
  AvecGouvernement c;
  c.acteurs.paysJoueur[0] = true;
  c.acteurs.valeurs[{0x2201, 2}] = 0.5f;
  c.acteurs.valeurs[{0x2202, 2}] = 0.05f;
  c.gouvernement->RunMois(2);
  EXPECT_EQ(c.Sujets(), std::vector<uint16_t>{0x2202});
  ASSERT_EQ(c.presidence->GetNbRequete(), 1);
  EXPECT_EQ(c.presidence->GetRequete(1)->Sujet, 0x2202);
}

TEST(GouvernementSujets, CountrySubjectsOnTheCountrysDay) {
  AvecGouvernement c;
  c.acteurs.paysJoueur[1] = true;
  c.acteurs.valeurs[{0x0115, 32}] = 1.0f;
  c.acteurs.valeurs[{0x0218, 32}] = 1.0f;  // a state subject: not on a country day
  c.gouvernement->RunMois(32);
  ASSERT_EQ(c.Sujets(1), std::vector<uint16_t>{0x0115});
  EXPECT_EQ(c.gouvernement->Liste(1).front().Requete.Perso(), c.gouvernement->Ministres[0][7].GetId());
}

TEST(GouvernementSujets, ComputerManagesUnheldStatesOnTheirDayAndTheirCountrysDay) {
  AvecGouvernement c;
  for (int mois : {2, 3, 4, 5, 6}) {
    cHorloge.Mois = mois;
    c.gouvernement->RunMois(4);   // not held
    c.gouvernement->RunMois(2);   // held
    c.gouvernement->RunMois(31);  // country 0's day, capital 1 unheld
  }
  EXPECT_EQ(c.acteurs.appels, (std::vector<std::string>{"Science4", "Science1", "Dechets4", "Dechets1",
                                                        "MAJ4", "MAJ1"}));
  // A held capital is not managed on its country's day.
  c.acteurs.appels.clear();
  c.acteurs.etatJoueur[1] = true;
  cHorloge.Mois = 3;
  c.gouvernement->RunMois(31);
  EXPECT_TRUE(c.acteurs.appels.empty());
}

TEST(GouvernementSujets, AnswersMarkOrHire) {
  AvecGouvernement c;
  SRequete r = Requete(0x2201, c.gouvernement->Ministres[0][2], REQ_GOUVERNEMENT);
  c.gouvernement->AjouterRequete(&r, 0, 3);
  VavaEcrire16(VAVA_FLAGS, REQ_CONSEILLER);
  VavaEcrire8(VAVA_RESULTAT, RES_MARQUE);
  VavaEcrire8(VAVA_ETAT, 31);  // off range: ignored
  c.gouvernement->RecevoirReponse(r.Numero, 0);
  VavaEcrire8(VAVA_ETAT, 9);
  c.gouvernement->RecevoirReponse(r.Numero, 0);
  for (int e = 0; e < 31; ++e) EXPECT_EQ(c.gouvernement->tEtatMarque[e], e == 9) << e;

  cHorloge.Annee = 2012;
  CPerso ancien = c.gouvernement->Ministres[1][2];
  VavaEcrire16(VAVA_FLAGS, REQ_FERME);
  VavaEcrire8(VAVA_RESULTAT, RES_EMBAUCHE);
  c.gouvernement->RecevoirReponse(r.Numero, 0);
  const CPerso& premier = c.gouvernement->Ministres[0][2];
  EXPECT_EQ(premier.Nom, ancien.Nom);
  EXPECT_EQ(premier.Prenom, ancien.Prenom);
  EXPECT_EQ(premier.Type, PERSO_GOUVERNEMENT);
  EXPECT_EQ(premier.AnneeNaissance, 2012);
  EXPECT_EQ(c.gouvernement->Ministres[1][2].Type, PERSO_MINISTRE2);
  EXPECT_EQ(c.gouvernement->Ministres[1][2].AnneeNaissance, 2012);
  EXPECT_TRUE(c.gouvernement->Liste(0).empty());
}
