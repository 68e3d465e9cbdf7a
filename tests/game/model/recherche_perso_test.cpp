// A state's head of research killed: the research object's part.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "model/acteur_monde.h"
#include "model/champs.h"
#include "model/perso.h"
#include "model/recherche.h"
#include <compat/bytes.h>

TEST(RecherchePerso, TheKilledHeadOfResearchScoresTen) {
  const char* t = TexteInventionsExemple();
  CRecherche r(17, t, std::strlen(t));
  CPerso chef;
  chef.Type = PERSO_RECHERCHE;
  chef.Etat = 17;
  r.Assassiner(&chef);
  EXPECT_EQ(chef.Score, 10);
  r.Assassiner(nullptr);  // no person: nothing

  // The game's answer to the person's call reaches the state's research
  // object, and only when there is one.
  SetActeurMonde(nullptr);
  ptRecherche[17] = &r;
  for (int etat : {17, 16, -1, NB_ETATS}) {
    chef.Score = 50;
    ActeurMonde().RechercheAssassiner(etat, &chef);
    EXPECT_EQ(chef.Score, etat == 17 ? 10 : 50) << etat;
  }
  ptRecherche[17] = nullptr;

  // The research block keeps its 964 bytes.
  compat::ByteWriter w;
  model::Ecrire(w, r);
  EXPECT_EQ(w.size(), static_cast<size_t>(TAILLE_RECHERCHE));
  EXPECT_EQ(TAILLE_RECHERCHE, 964);
}
